// Announcement datagrams: any bytes decode or are ignored, never read past the buffer.
#include "devices/announcement.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Announcement announcement; // carried over, as between real datagrams
    announcement.decode(QByteArrayView(data, qsizetype(size)));
    return 0;
}
