#include "library/presetbase.h"

PresetBase::PresetBase() : RecordBase<Preset>(QStringLiteral("presets"), QStringLiteral("presets")) {}

int PresetBase::find(const QString &name, int version)
{
    return findWhere([&](const Preset &preset) { return preset.version == version && preset.name == name; });
}

void PresetBase::insertNew(const QString &author)
{
    Preset preset;
    preset.resetToDefaults();
    preset.author = author;
    insertAtCurrent(preset);
}
