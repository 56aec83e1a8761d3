#pragma once

#include "store/fields.h"

#include "store/fields.h"
#include "store/objectwriter.h"
#include "store/storedobject.h"
#include <QString>
#include <QTime>

#include <span>

// The kinds of a program line, carried into work lines. 0 is none and is written as an empty word.
namespace LineType {
inline constexpr int Preset = 1;
inline constexpr int Program = 2;
inline constexpr int Notes = 3;
// "Preset", "Program", "Notes"
std::span<const Fields::Word> words();
} // namespace LineType

// A line of a program: a preset named by name and version, optionally with its own time.
struct ProgramLine {
    QString name;
    int version = 0;
    int type = LineType::Preset;
    // Unset: the line follows the preset's own work time.
    QTime time;

    void read(const StoredObject &object);
    void write(ObjectWriter &out) const;
};
