#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>

// What a device says about itself in its UDP announcement. One instance is reused from one
// datagram to the next: what a datagram does not carry keeps the previous value.
struct Announcement {
    quint32 ip = 0xA9FE5858; // 169.254.88.88
    quint32 netmask = 0xFFFF0000;
    std::array<quint8, 6> mac{0x12, 0x34, 0x56, 0x78, 0x90, 0x11};
    int port = 8888;
    int type = 0; // 5, 7, or 0 when unknown
    bool booting = false;
    QString serialNumber = QStringLiteral("---");
    quint32 occupierIp = 0;
    quint16 reserved16 = 0;
    int occupied = 0;
    bool ready = false;
    quint32 reserved32a = 0;
    quint32 reserved32b = 0;

    static constexpr qsizetype MaxDatagram = 1024;
    static constexpr qsizetype ShortLength = 48;

    // Decodes one datagram (cut to MaxDatagram). Returns false, changing nothing, when it does
    // not start with the announcement magic.
    bool decode(QByteArrayView datagram);
};
