#include "clients/historyrecord.h"

#include "store/fields.h"

namespace {

constexpr Fields::Word typeWords[] = {
    {HistoryType::Preset, QLatin1StringView("Preset")},
    {HistoryType::Program, QLatin1StringView("Program")},
    {HistoryType::Notes, QLatin1StringView("Notes")},
    {HistoryType::PresetNote, QLatin1StringView("PresetNote")},
};

constexpr QLatin1StringView kCreated("cre");
constexpr QLatin1StringView kType("typ");
constexpr QLatin1StringView kNotes("not");
constexpr QLatin1StringView kVersion("ver");
constexpr QLatin1StringView kColour("col");
constexpr QLatin1StringView kVariable("var");
constexpr QLatin1StringView kWorktime("tim");

} // namespace

int HistoryRecord::shownColour() const
{
    return colour >= HistoryColour::Plain && colour <= HistoryColour::Last ? colour : HistoryColour::Plain;
}

void HistoryRecord::read(const StoredObject &object)
{
    Fields::readDateTime(object, kCreated, created, Fields::LibraryDateFormat);
    Fields::readKnownWord(object, kType, type, typeWords);
    Fields::readText(object, kNotes, notes);
    Fields::readInt(object, kVersion, version);
    Fields::readInt(object, kColour, colour);
    Fields::readText(object, kVariable, variable);
    Fields::readMinutes(object, kWorktime, worktime);
}

void HistoryRecord::write(ObjectWriter &out) const
{
    out.text(kCreated, Fields::dateTimeText(created, Fields::LibraryDateFormat));
    out.text(kType, typeWord(type));
    out.text(kNotes, notes);
    out.text(kVersion, QString::number(version));
    out.text(kColour, QString::number(colour));
    out.text(kVariable, variable);
    out.text(kWorktime, Fields::minutesText(worktime));
}

QString HistoryRecord::typeWord(int type)
{
    return Fields::wordOf(typeWords, type);
}

int HistoryRecord::typeValue(const QString &word, int otherwise)
{
    return Fields::valueOf(typeWords, word, otherwise);
}
