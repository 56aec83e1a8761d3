#include "clients/clientrecord.h"

#include "store/fields.h"

#include <QUuid>

namespace {

constexpr QLatin1StringView kName("name");
constexpr QLatin1StringView kNotes1("notes1");
constexpr QLatin1StringView kNotes2("notes2");
constexpr QLatin1StringView kFile("file");

} // namespace

void ClientRecord::resetToDefaults()
{
    name.clear();
    notes1.clear();
    notes2.clear();
    file = newFileId();
}

QString ClientRecord::newFileId()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

void ClientRecord::read(const StoredObject &object)
{
    Fields::readText(object, kName, name);
    Fields::readText(object, kNotes1, notes1);
    Fields::readText(object, kNotes2, notes2);
    Fields::readText(object, kFile, file);
}

void ClientRecord::write(ObjectWriter &out) const
{
    out.text(kFile, file);
    out.text(kName, name);
    out.text(kNotes1, notes1);
    out.text(kNotes2, notes2);
}
