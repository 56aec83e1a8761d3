#include "devices/loglist.h"

#include "store/clock.h"
#include "store/fields.h"

void LogRecord::read(const StoredObject &object)
{
    Fields::readDateTime(object, QLatin1StringView("cre"), cre, Fields::LogDateFormat);
    Fields::readText(object, QLatin1StringView("log"), log);
}

void LogRecord::write(ObjectWriter &out) const
{
    out.text(QLatin1StringView("cre"), Fields::dateTimeText(cre, Fields::LogDateFormat));
    out.text(QLatin1StringView("log"), log);
}

void appendLog(LogList &list, const QString &text, const Clock &clock)
{
    list.insertAt(0, LogRecord{Fields::LocalDateTime::fromDateTime(clock.now()), text});
    if (list.count() > LogList::MaxLines)
        list.records().removeLast();
}

void appendLog(LogList &list, const QString &text)
{
    appendLog(list, text, SystemClock());
}
