#include "library/programline.h"

namespace {

constexpr Fields::Word typeWords[] = {
    {LineType::Preset, QLatin1StringView("Preset")},
    {LineType::Program, QLatin1StringView("Program")},
    {LineType::Notes, QLatin1StringView("Notes")},
};

constexpr QLatin1StringView kName("nam");
constexpr QLatin1StringView kVersion("ver");
constexpr QLatin1StringView kType("typ");
constexpr QLatin1StringView kTime("tim");

} // namespace

std::span<const Fields::Word> LineType::words()
{
    return typeWords;
}

void ProgramLine::read(const StoredObject &object)
{
    Fields::readText(object, kName, name);
    Fields::readInt(object, kVersion, version);
    Fields::readKnownWord(object, kType, type, typeWords);
    Fields::readMinutes(object, kTime, time);
}

void ProgramLine::write(ObjectWriter &out) const
{
    out.text(kName, name);
    out.text(kVersion, QString::number(version));
    out.text(kType, Fields::wordOf(typeWords, type));
    out.text(kTime, Fields::minutesText(time));
}
