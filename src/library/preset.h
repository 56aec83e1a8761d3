#pragma once

#include "store/fields.h"
#include "store/objectwriter.h"
#include "store/storedobject.h"
#include <QDateTime>
#include <QString>
#include <QTime>

// One frequency held for a work time, with its name, version and descriptive data.
struct Preset {
    enum ForMachine { V5V7 = 0, V8 = 1 };
    enum Obtained { Calc = 0, DnaList = 1, FScan = 2 };

    // Read defaults: empty texts, zero numbers, unset dates and an unset work time.
    Fields::LocalDateTime created;
    Fields::LocalDateTime modified;
    QString name;
    int version = 0;
    int formachine = V5V7;
    QString notes;
    QTime worktime;
    QString variable;
    int obtained = Calc;
    QString author;

    // The defaults of a new preset; the author is kept.
    void resetToDefaults();

    QString filterText() const { return name; }
    void read(const StoredObject &object);
    void write(ObjectWriter &out) const;

    static QString formachineWord(int value);
    static int formachineValue(const QString &word); // unknown words give V5V7
    static QString obtainedWord(int value);
    static int obtainedValue(const QString &word); // unknown words give Calc
};
