// Database files: any bytes decode to an object or to nothing, never to a crash, and the decoder
// agrees with QCborValue::fromCbor (under the store's own rules on top) on whether the bytes are
// damaged and on every member they hold.
#include "store/storedobject.h"

#include "../tests/store/storedreference.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    bool damaged = false;
    const StoredObject root = StoredObject::decode(bytes, &damaged);
    if (damaged && !root.isEmpty())
        std::abort();

    const StoredReference::Verdict verdict = StoredReference::judge(bytes);
    if (damaged != verdict.damaged) {
        std::fprintf(stderr, "decode says %s, QCborValue %s\n", damaged ? "damaged" : "whole",
                     verdict.damaged ? "damaged" : "whole");
        std::abort();
    }
    QString why;
    if (!damaged && !StoredReference::holdsByteOrderMark(bytes)
        && !StoredReference::sameObject(root, verdict.root, &why)) {
        std::fprintf(stderr, "members differ: %s\n", qPrintable(why));
        std::abort();
    }
    return 0;
}
