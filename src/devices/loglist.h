#pragma once

#include "store/fields.h"
#include "store/recordbase.h"

#include <QDateTime>
#include <QString>

class Clock;

// One line of a machine's log.
struct LogRecord {
    Fields::LocalDateTime cre;
    QString log;

    QString filterText() const { return log; }
    void read(const StoredObject &object);
    void write(ObjectWriter &out) const;
};

// A machine's log, newest line first. Stored inside its machine's record under "logs".
class LogList : public RecordBase<LogRecord>
{
public:
    static constexpr int MaxLines = 500;

    LogList() : RecordBase<LogRecord>(QStringLiteral("logs")) {}
};

// Puts a line stamped with the clock's time at the front and drops the oldest beyond MaxLines.
// The cursor stays where it was.
void appendLog(LogList &list, const QString &text, const Clock &clock);
void appendLog(LogList &list, const QString &text);
