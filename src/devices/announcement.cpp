#include "devices/announcement.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::array<quint8, 11> Magic{0x22, 0xEF, 0x44, 0x1A, 0x33, 0xE9, 0xF1, 0x34, 0x54, 0x9E, 0x78};

struct Model {
    const char *text; // matched with its NUL
    int type;
    bool booting;
    int advance;
};
constexpr Model Models[] = {
    {"Vorel5S", 5, false, 8},
    {"BootVorel5s", 5, true, 13},
    {"Vorel7", 7, false, 7},
    {"BootVorel7", 7, true, 12},
};

constexpr qsizetype MaxSerial = 30;

} // namespace

bool Announcement::decode(QByteArrayView datagram)
{
    // Bytes past the end of a short datagram read as zeros, never as a previous datagram's.
    std::array<quint8, MaxDatagram> buffer{};
    const qsizetype length = std::min(datagram.size(), MaxDatagram);
    if (length > 0) // an empty view may have no data pointer at all, which memcpy must not get
        std::memcpy(buffer.data(), datagram.data(), size_t(length));
    if (length < qsizetype(Magic.size()) || !std::equal(Magic.begin(), Magic.end(), buffer.begin()))
        return false;

    const quint8 *b = buffer.data();
    ip = qFromBigEndian<quint32>(b + 11);
    netmask = qFromBigEndian<quint32>(b + 15);
    std::copy_n(b + 19, 6, mac.begin());
    port = qFromBigEndian<quint16>(b + 25);

    qsizetype p = 27;
    for (const Model &model : Models) {
        const size_t size = std::strlen(model.text) + 1;
        if (std::memcmp(b + p, model.text, size) == 0) {
            type = model.type;
            booting = model.booting;
            p += model.advance;
            break;
        }
    }

    const char *serial = reinterpret_cast<const char *>(b + p + 2);
    const qsizetype serialLength = qsizetype(::strnlen(serial, MaxSerial));
    serialNumber = QString::fromUtf8(serial, serialLength);
    const qsizetype n = p + 2 + serialLength;

    if (length == ShortLength) {
        ready = true;
        occupierIp = 0;
        occupied = 0;
        reserved16 = 0;
        reserved32a = reserved32b = 0;
    } else if (booting) {
        occupied = 0;
        reserved16 = 0;
        reserved32a = reserved32b = 0;
    } else {
        occupierIp = qFromBigEndian<quint32>(b + n + 1);
        reserved16 = qFromBigEndian<quint16>(b + n + 5);
        occupied = qint8(b[n + 7]);
        ready = b[n + 7] == 0;
        reserved32a = qFromLittleEndian<quint32>(b + n + 8);
        reserved32b = qFromLittleEndian<quint32>(b + n + 12);
    }
    return true;
}
