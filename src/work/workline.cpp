#include "work/workline.h"

#include "store/fields.h"

namespace {

constexpr QLatin1StringView kName("nam");
constexpr QLatin1StringView kVersion("ver");
constexpr QLatin1StringView kNotes("not");
constexpr QLatin1StringView kType("typ");
constexpr QLatin1StringView kWorktime("tim");
constexpr QLatin1StringView kOrg("org");
constexpr QLatin1StringView kValue("val");
constexpr QLatin1StringView kBase("bse");

} // namespace

int WorkLine::minutes() const
{
    return Fields::countedMinutes(worktime);
}

QString WorkLine::label() const
{
    return name + QLatin1StringView(".v.") + QString::number(version);
}

void WorkLine::read(const StoredObject &object)
{
    Fields::readText(object, kName, name);
    Fields::readInt(object, kVersion, version);
    Fields::readText(object, kNotes, notes);
    Fields::readKnownWord(object, kType, type, LineType::words());
    Fields::readMinutes(object, kWorktime, worktime);
    Fields::readMinutes(object, kOrg, org);
    Fields::readText(object, kValue, value);
    Fields::readInt(object, kBase, base);
}

void WorkLine::write(ObjectWriter &out) const
{
    out.text(kName, name);
    out.text(kVersion, QString::number(version));
    out.text(kNotes, notes);
    out.text(kType, Fields::wordOf(LineType::words(), type));
    out.text(kWorktime, Fields::minutesText(worktime));
    out.text(kOrg, Fields::minutesText(org));
    out.text(kValue, value);
    out.text(kBase, QString::number(base));
}
