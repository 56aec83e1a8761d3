#pragma once

#include "library/basecode.h"
#include "library/preset.h"
#include "library/presetbase.h"
#include "library/programline.h"

#include <QList>
#include <QString>

// The three preset bases a line is looked up in; the client's base is the current client's.
struct PresetBases {
    PresetBase &general;
    PresetBase &client;
    PresetBase &genuine;
};

struct ResolvedLine {
    Preset preset; // a copy of the preset found, or the placeholder
    int base = BaseCode::NotFound;
    bool found() const { return base < BaseCode::NotFound; }
};

// Finds the preset a line names. Exactly one match in exactly one base gives that preset and its
// base; no match gives a "Not found" placeholder, anything else a "Duplicate" one (both with 0
// minutes and an empty frequency). Uses each base's find: their filters are switched off and their
// cursors moved.
ResolvedLine resolveLine(const PresetBases &bases, const QString &name, int version);
// The notes a line of a work list shows: the placeholder notes a line stores in English, in the
// operator's language; any other notes as they are.
QString shownNotes(int base, const QString &notes);

// The line's own time when set, else the resolved preset's work time; unset times count 0.
int effectiveTime(const ProgramLine &line, const ResolvedLine &resolved);
int effectiveTime(const ProgramLine &line, const PresetBases &bases);
// The sum of the effective times of the "Preset" lines, in minutes (may pass 1439: the caller
// stores it as a time, which leaves a total of 1440 or more unset).
int programTotal(const QList<ProgramLine> &lines, const PresetBases &bases);
