#include "library/program.h"

#include "library/preset.h"
#include "store/fields.h"

namespace {

constexpr QLatin1StringView kCreated("cre");
constexpr QLatin1StringView kModified("mod");
constexpr QLatin1StringView kName("nam");
constexpr QLatin1StringView kVersion("ver");
constexpr QLatin1StringView kFormachine("for");
constexpr QLatin1StringView kNotes("not");
constexpr QLatin1StringView kTime("tim");
constexpr QLatin1StringView kAuthor("aut");
constexpr QLatin1StringView kProgramVersion("programVersion");

} // namespace

void Program::resetToDefaults()
{
    created = QDateTime::currentDateTime();
    lines.clear();
    modified = created;
    name.clear();
    version = 0;
    formachine = Preset::V5V7;
    notes.clear();
    time = Fields::timeFromMinutes(0);
}

void Program::read(const QCborMap &object)
{
    Fields::readDateTime(object, kCreated, created, Fields::LibraryDateFormat);
    lines.readCbor(object);
    Fields::readDateTime(object, kModified, modified, Fields::LibraryDateFormat);
    Fields::readText(object, kName, name);
    Fields::readInt(object, kVersion, version);
    QString word;
    if (Fields::readText(object, kFormachine, word))
        formachine = Preset::formachineValue(word);
    Fields::readText(object, kNotes, notes);
    Fields::readMinutes(object, kTime, time);
    Fields::readText(object, kAuthor, author);
}

QJsonObject Program::write() const
{
    QJsonObject object;
    object.insert(kCreated, Fields::dateTimeText(created, Fields::LibraryDateFormat));
    object.insert(kModified, Fields::dateTimeText(modified, Fields::LibraryDateFormat));
    object.insert(kName, name);
    object.insert(kVersion, QString::number(version));
    object.insert(kFormachine, Preset::formachineWord(formachine));
    object.insert(kNotes, notes);
    object.insert(kTime, Fields::minutesText(time));
    object.insert(kAuthor, author);
    lines.writeJson(object); // "version" and "program"
    object.insert(kProgramVersion, QStringLiteral("1"));
    return object;
}
