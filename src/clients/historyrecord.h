#pragma once

#include "store/fields.h"
#include "store/objectwriter.h"
#include "store/storedobject.h"
#include <QDateTime>
#include <QString>
#include <QTime>

// Kinds of history records. 0 (none) is written as an empty word.
namespace HistoryType {
inline constexpr int Preset = 1;
inline constexpr int Program = 2;
inline constexpr int Notes = 3;
inline constexpr int PresetNote = 4;
} // namespace HistoryType

// Colour codes of history records; the getter clamps anything outside 0..6 to 0.
namespace HistoryColour {
inline constexpr int Plain = 0;
inline constexpr int Red = 1;
inline constexpr int Yellow = 2;
inline constexpr int Green = 3;
inline constexpr int ProgramRun = 4;
inline constexpr int PresetLine = 5;
inline constexpr int Last = 6;
} // namespace HistoryColour

// One entry of a client's history: a run, a preset line of a run, or a free note.
struct HistoryRecord {
    // Read defaults: unset date and time, empty texts, type 0 (none), version 0, colour 0 (plain).
    Fields::LocalDateTime created;
    int type = 0;
    QString notes;
    int version = 0;
    int colour = HistoryColour::Plain; // stored as read, clamped by the getter
    QString variable;
    QTime worktime;

    // The colour as tables and the notes dialog use it.
    int shownColour() const;

    QString filterText() const { return notes; }
    void read(const StoredObject &object);
    void write(ObjectWriter &out) const;

    // "Preset", "Program", "Notes", "PresetNote"; an empty text for other values.
    static QString typeWord(int type);
    // An unknown word gives `otherwise`.
    static int typeValue(const QString &word, int otherwise);
};
