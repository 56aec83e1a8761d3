#include "store/fields.h"


namespace Fields {

QTime timeFromMinutes(int minutes)
{
    const int hours = minutes / 60;
    QTime time;
    time.setHMS(hours, minutes - 60 * hours, 0); // leaves the time invalid when out of range
    return time;
}

int minutesOf(QTime time)
{
    return time.hour() * 60 + time.minute();
}

QString minutesText(QTime time)
{
    return QString::number(minutesOf(time));
}

int countedMinutes(QTime time)
{
    return time.isValid() ? minutesOf(time) : 0;
}

QString shownMinutes(QTime time)
{
    return time.isValid() ? minutesText(time) : QString();
}

bool setMinutesFromText(QTime &time, const QString &minutes)
{
    bool ok = false;
    const int value = minutes.toInt(&ok, 10);
    if (ok)
        time = timeFromMinutes(value);
    return ok;
}

namespace {

// Fixed-width digits at pos, or -1.
int digits(QStringView text, qsizetype pos, int width)
{
    int value = 0;
    for (int i = 0; i < width; ++i) {
        const char16_t c = text[pos + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool isCanonical(QLatin1StringView format)
{
    return format == LibraryDateFormat || format == MachineDateFormat || format == LogDateFormat;
}

// The stored formats are all "dd.MM.yyyy hh:mm" plus optional ":ss" and ".zzz". Reading them by
// hand is far cheaper than QDateTime::fromString.
LocalDateTime parseCanonical(QStringView text, QLatin1StringView format)
{
    if (text.size() != format.size())
        return {};
    static constexpr char16_t separators[] = u"..  ::.";
    static constexpr qsizetype separatorAt[] = {2, 5, 10, 10, 13, 16, 19};
    for (size_t i = 0; i < std::size(separatorAt); ++i) {
        if (separatorAt[i] < text.size() && text[separatorAt[i]] != separators[i])
            return {};
    }
    const int day = digits(text, 0, 2), month = digits(text, 3, 2), year = digits(text, 6, 4);
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2);
    const int second = text.size() >= 19 ? digits(text, 17, 2) : 0;
    const int msec = text.size() >= 23 ? digits(text, 20, 3) : 0;
    if (day < 0 || month < 0 || year < 0 || hour < 0 || minute < 0 || second < 0 || msec < 0)
        return {};
    if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second, msec))
        return {};
    return {QDate(year, month, day), QTime(hour, minute, second, msec)};
}

void appendDigits(QString &out, int value, int width)
{
    char16_t buffer[4];
    for (int i = width - 1; i >= 0; --i) {
        buffer[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
    out.append(QStringView(buffer, width));
}

} // namespace

LocalDateTime parseLocalDateTime(const QString &text, QLatin1StringView format)
{
    if (isCanonical(format)) {
        const LocalDateTime fast = parseCanonical(text, format);
        if (fast.isValid())
            return fast;
    }
    // Anything unusual (a one-digit day, say) gets Qt's own parser and its verdict.
    const QDateTime parsed = QDateTime::fromString(text, QString(format));
    return parsed.isValid() ? LocalDateTime::fromDateTime(parsed) : LocalDateTime();
}

QString dateTimeText(const LocalDateTime &value, QLatin1StringView format)
{
    if (!value.isValid())
        return {};
    const QDate date = value.date;
    const QTime time = value.time;
    if (!isCanonical(format) || date.year() < 1000 || date.year() > 9999)
        return value.toDateTime().toString(QString(format));
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day); // one calendar walk instead of three
    QString out;
    out.reserve(format.size());
    appendDigits(out, day, 2);
    out.append(u'.');
    appendDigits(out, month, 2);
    out.append(u'.');
    appendDigits(out, year, 4);
    out.append(u' ');
    appendDigits(out, time.hour(), 2);
    out.append(u':');
    appendDigits(out, time.minute(), 2);
    if (format.size() >= 19) {
        out.append(u':');
        appendDigits(out, time.second(), 2);
    }
    if (format.size() >= 23) {
        out.append(u'.');
        appendDigits(out, time.msec(), 3);
    }
    return out;
}

QDateTime parseDateTime(const QString &text, QLatin1StringView format)
{
    return parseLocalDateTime(text, format).toDateTime();
}

QString dateTimeText(const QDateTime &value, QLatin1StringView format)
{
    return value.isValid() ? dateTimeText(LocalDateTime::fromDateTime(value), format) : QString();
}

int valueOf(std::span<const Word> words, const QString &text, int otherwise)
{
    for (const Word &word : words) {
        if (text == word.text)
            return word.value;
    }
    return otherwise;
}

QString wordOf(std::span<const Word> words, int value)
{
    for (const Word &word : words) {
        if (word.value == value)
            return word.text;
    }
    return {};
}

namespace {

bool stringAt(const StoredObject &object, QLatin1StringView key, QString &out)
{
    const QString *value = object.text(key);
    if (!value)
        return false;
    out = *value;
    return true;
}

} // namespace

bool readText(const StoredObject &object, QLatin1StringView key, QString &field)
{
    return stringAt(object, key, field);
}

bool readInt(const StoredObject &object, QLatin1StringView key, int &field)
{
    const QString *text = object.text(key);
    if (!text)
        return false;
    // Plain digits, as every file of ours holds them, are read here; anything else (a sign,
    // spaces, more digits than an int is sure to hold) gets Qt's own verdict.
    if (!text->isEmpty() && text->size() <= 9) {
        int value = 0;
        bool digits = true;
        for (QChar c : *text) {
            if (c < u'0' || c > u'9') {
                digits = false;
                break;
            }
            value = value * 10 + (c.unicode() - u'0');
        }
        if (digits) {
            field = value;
            return true;
        }
    }
    bool ok = false;
    const int value = text->toInt(&ok, 10);
    if (ok)
        field = value;
    return ok;
}

bool readMinutes(const StoredObject &object, QLatin1StringView key, QTime &field)
{
    int minutes = 0;
    if (!readInt(object, key, minutes))
        return false;
    field = timeFromMinutes(minutes);
    return true;
}

bool readDateTime(const StoredObject &object, QLatin1StringView key, QDateTime &field,
                  QLatin1StringView format)
{
    QString text;
    if (!stringAt(object, key, text))
        return false;
    field = parseDateTime(text, format);
    return true;
}

bool readDateTime(const StoredObject &object, QLatin1StringView key, LocalDateTime &field,
                  QLatin1StringView format)
{
    const QString *text = object.text(key);
    if (!text)
        return false;
    field = parseLocalDateTime(*text, format);
    return true;
}

bool readWord(const StoredObject &object, QLatin1StringView key, int &field,
              std::span<const Word> words, int otherwise)
{
    QString text;
    if (!stringAt(object, key, text))
        return false;
    field = valueOf(words, text, otherwise);
    return true;
}

bool readKnownWord(const StoredObject &object, QLatin1StringView key, int &field,
                   std::span<const Word> words)
{
    QString text;
    if (!stringAt(object, key, text))
        return false;
    for (const Word &word : words) {
        if (text == word.text) {
            field = word.value;
            return true;
        }
    }
    return false;
}

} // namespace Fields
