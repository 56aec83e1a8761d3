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
    created = Fields::LocalDateTime::now();
    lines.clear();
    modified = created;
    name.clear();
    version = 0;
    formachine = Preset::V5V7;
    notes.clear();
    time = Fields::timeFromMinutes(0);
}

void Program::read(const StoredObject &object)
{
    Fields::readDateTime(object, kCreated, created, Fields::LibraryDateFormat);
    lines.readStored(object);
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

void Program::write(ObjectWriter &out) const
{
    out.text(kCreated, Fields::dateTimeText(created, Fields::LibraryDateFormat));
    out.text(kModified, Fields::dateTimeText(modified, Fields::LibraryDateFormat));
    out.text(kName, name);
    out.text(kVersion, QString::number(version));
    out.text(kFormachine, Preset::formachineWord(formachine));
    out.text(kNotes, notes);
    out.text(kTime, Fields::minutesText(time));
    out.text(kAuthor, author);
    lines.write(out); // "version" and "program"
    out.text(kProgramVersion, QStringLiteral("1"));
}
