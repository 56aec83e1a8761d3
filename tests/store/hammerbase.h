#pragma once

#include "library/presetbase.h"

// The base the save hammer writes: 5,000 presets, in one of two versions that differ in every
// record, so any mix of the two would show.
inline PresetBase hammerBase(int variant)
{
    PresetBase base;
    for (int i = 0; i < 5000; ++i) {
        Preset preset;
        preset.name = QStringLiteral("Preset %1 of version %2").arg(i).arg(variant);
        preset.version = variant + 1;
        preset.notes = QStringLiteral("Notes of preset %1, long enough to make the file a few hundred KB.").arg(i);
        preset.worktime = QTime(0, 0).addSecs(60 * (i % 1440));
        base.append(preset);
    }
    return base;
}
