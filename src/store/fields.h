#pragma once

#include "store/storedobject.h"

#include <QDateTime>
#include <QJsonObject>
#include <QLatin1StringView>
#include <QString>
#include <QTime>

#include <span>

// The field rules every record shares: each scalar is stored as a JSON string, a field is
// taken only when its key is present with a string value, and anything else keeps the default.
namespace Fields {

inline constexpr QLatin1StringView LibraryDateFormat{"dd.MM.yyyy hh:mm"};
inline constexpr QLatin1StringView MachineDateFormat{"dd.MM.yyyy hh:mm:ss"};
inline constexpr QLatin1StringView LogDateFormat{"dd.MM.yyyy hh:mm:ss.zzz"};

// A local date and time as library records keep it. Unlike a local QDateTime it costs no
// time-zone lookup to make, which matters when thousands of records are read.
struct LocalDateTime {
    QDate date;
    QTime time;

    bool isValid() const { return date.isValid() && time.isValid(); }
    QDateTime toDateTime() const { return isValid() ? QDateTime(date, time) : QDateTime(); }
    static LocalDateTime fromDateTime(const QDateTime &value) { return {value.date(), value.time()}; }
    static LocalDateTime now() { return fromDateTime(QDateTime::currentDateTime()); }
    bool operator==(const LocalDateTime &) const = default;
};

// A fixed enumeration word and the value it stands for.
struct Word {
    int value;
    QLatin1StringView text;
};

// Durations are times of day held as whole minutes. Qt's own QTime arithmetic gives the stored
// form: an unset (invalid) time has hour -1 and minute -1, so it is written as "-61".
QTime timeFromMinutes(int minutes);
int minutesOf(QTime time);
QString minutesText(QTime time);
// What a time adds to a total: an unset time counts as 0 minutes, never as -61.
int countedMinutes(QTime time);
// How a time is shown in tables and editors: an unset time is an empty text.
QString shownMinutes(QTime time);
// Sets `time` from decimal minutes text typed by the user; text that is not a whole number leaves
// it unchanged, values outside 0..1439 make it unset.
bool setMinutesFromText(QTime &time, const QString &minutes);

// Text in one of the formats above to a date and time; anything else is unset.
LocalDateTime parseLocalDateTime(const QString &text, QLatin1StringView format);
QString dateTimeText(const LocalDateTime &value, QLatin1StringView format);
QDateTime parseDateTime(const QString &text, QLatin1StringView format);
QString dateTimeText(const QDateTime &value, QLatin1StringView format);

int valueOf(std::span<const Word> words, const QString &text, int otherwise);
QString wordOf(std::span<const Word> words, int value);

// Reading one field. Each leaves `field` untouched unless the key holds a string value that
// fits the field; the return value says whether the field was taken.
bool readText(const StoredObject &object, QLatin1StringView key, QString &field);
bool readInt(const StoredObject &object, QLatin1StringView key, int &field);
bool readMinutes(const StoredObject &object, QLatin1StringView key, QTime &field);
bool readDateTime(const StoredObject &object, QLatin1StringView key, QDateTime &field,
                  QLatin1StringView format);
bool readDateTime(const StoredObject &object, QLatin1StringView key, LocalDateTime &field,
                  QLatin1StringView format);
// Sets `field` to the value of the matching word (compared exactly), else to `otherwise`.
bool readWord(const StoredObject &object, QLatin1StringView key, int &field,
              std::span<const Word> words, int otherwise);
// Sets `field` only when the text is one of the words; any other text leaves it alone.
bool readKnownWord(const StoredObject &object, QLatin1StringView key, int &field,
                   std::span<const Word> words);

} // namespace Fields
