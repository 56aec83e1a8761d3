#pragma once

#include "library/programlinebase.h"

#include "store/fields.h"
#include "store/objectwriter.h"
#include "store/storedobject.h"
#include <QDateTime>
#include <QString>
#include <QTime>

// A named, versioned list of preset lines. Its lines are written into the program's own object
// ("programVersion", "version" and "program" beside the program's keys).
struct Program {
    // Read defaults: empty texts, zero numbers, unset dates and an unset total.
    Fields::LocalDateTime created;
    ProgramLineBase lines;
    Fields::LocalDateTime modified;
    QString name;
    int version = 0;
    int formachine = 0; // the preset words: 0 "V5 V7", 1 "V8"
    QString notes;
    // The total of the preset lines when the program was last committed; unset from 1440 minutes.
    QTime time;
    QString author;

    // The defaults of a new program; the author is kept.
    void resetToDefaults();

    QString filterText() const { return name; }
    void read(const StoredObject &object);
    void write(ObjectWriter &out) const;
};
