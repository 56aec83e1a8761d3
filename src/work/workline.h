#pragma once

#include "library/basecode.h"
#include "library/programline.h"

#include "store/fields.h"
#include "store/objectwriter.h"
#include "store/storedobject.h"
#include <QString>
#include <QTime>

// One step of a work list: a preset's frequency held for a time.
struct WorkLine {
    // Read defaults: empty texts, both times unset, version 0, type "Preset", and base "Not found"
    // (a line whose origin is unknown blocks a run until the program is sent again).
    QString name;
    int version = 0;
    QString notes;
    int type = LineType::Preset;
    QTime worktime;
    QTime org; // carried through files unchanged
    QString value;
    int base = BaseCode::NotFound;

    // What the line adds to every total and to the transmit time: unset counts 0 minutes.
    int minutes() const;
    // name + ".v." + version, as the Work page and the sequencer label a line.
    QString label() const;

    void read(const StoredObject &object);
    void write(ObjectWriter &out) const;
};
