// Database files: any bytes decode to an object or to nothing, never to a crash.
#include "store/storedobject.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    bool damaged = false;
    const StoredObject root = StoredObject::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), &damaged);
    if (const QList<StoredObject> *records = root.array(QLatin1StringView("presets"))) {
        for (const StoredObject &record : *records)
            record.text(QLatin1StringView("nam"));
    }
    return 0;
}
