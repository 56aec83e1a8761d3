#pragma once

#include "store/fields.h"
#include "store/objectwriter.h"
#include "store/storedobject.h"
#include <QString>

// A client: a name, two free texts and the identifier of the client's own file.
struct ClientRecord {
    QString name;
    QString notes1; // shown under "Address"
    QString notes2; // shown under "Notes"
    QString file;

    // Empty texts and a new file identifier.
    void resetToDefaults();
    // 32 lower-case hexadecimal digits from a random UUID.
    static QString newFileId();

    QString filterText() const { return name; }
    void read(const StoredObject &object);
    void write(ObjectWriter &out) const;
};
