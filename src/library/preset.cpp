#include "library/preset.h"

#include "store/fields.h"

namespace {

constexpr Fields::Word formachineWords[] = {
    {Preset::V5V7, QLatin1StringView("V5 V7")},
    {Preset::V8, QLatin1StringView("V8")},
};

constexpr Fields::Word obtainedWords[] = {
    {Preset::Calc, QLatin1StringView("Calc")},
    {Preset::DnaList, QLatin1StringView("DNA List")},
    {Preset::FScan, QLatin1StringView("FScan")},
};

constexpr QLatin1StringView kCreated("cre");
constexpr QLatin1StringView kModified("mod");
constexpr QLatin1StringView kName("nam");
constexpr QLatin1StringView kVersion("ver");
constexpr QLatin1StringView kFormachine("for");
constexpr QLatin1StringView kNotes("not");
constexpr QLatin1StringView kWorktime("tim");
constexpr QLatin1StringView kVariable("var");
constexpr QLatin1StringView kObtained("obt");
constexpr QLatin1StringView kAuthor("aut");

} // namespace

void Preset::resetToDefaults()
{
    created = Fields::LocalDateTime::now();
    modified = created;
    name.clear();
    version = 0;
    formachine = V5V7;
    notes.clear();
    worktime = Fields::timeFromMinutes(5);
    variable = QStringLiteral("5000.0");
    obtained = Calc;
}

// Kept to the field helpers straight on the decoded map: large bases are read on the GUI thread.
void Preset::read(const StoredObject &object)
{
    Fields::readDateTime(object, kCreated, created, Fields::LibraryDateFormat);
    Fields::readDateTime(object, kModified, modified, Fields::LibraryDateFormat);
    Fields::readText(object, kName, name);
    Fields::readInt(object, kVersion, version);
    Fields::readWord(object, kFormachine, formachine, formachineWords, V5V7);
    Fields::readText(object, kNotes, notes);
    Fields::readMinutes(object, kWorktime, worktime);
    Fields::readText(object, kVariable, variable);
    Fields::readWord(object, kObtained, obtained, obtainedWords, Calc);
    Fields::readText(object, kAuthor, author);
}

void Preset::write(ObjectWriter &out) const
{
    out.text(kCreated, Fields::dateTimeText(created, Fields::LibraryDateFormat));
    out.text(kModified, Fields::dateTimeText(modified, Fields::LibraryDateFormat));
    out.text(kName, name);
    out.text(kVersion, QString::number(version));
    out.text(kFormachine, formachineWord(formachine));
    out.text(kNotes, notes);
    out.text(kWorktime, Fields::minutesText(worktime));
    out.text(kVariable, variable);
    out.text(kObtained, obtainedWord(obtained));
    out.text(kAuthor, author);
}

QString Preset::formachineWord(int value)
{
    return Fields::wordOf(formachineWords, value);
}

int Preset::formachineValue(const QString &word)
{
    return Fields::valueOf(formachineWords, word, V5V7);
}

QString Preset::obtainedWord(int value)
{
    return Fields::wordOf(obtainedWords, value);
}

int Preset::obtainedValue(const QString &word)
{
    return Fields::valueOf(obtainedWords, word, Calc);
}
