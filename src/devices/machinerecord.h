#pragma once

#include "devices/loglist.h"
#include "store/objectwriter.h"
#include "store/storedobject.h"
#include "work/worklist.h"

#include <QDateTime>
#include <QString>

#include <array>

struct Announcement;

// A known device: its addresses and identity, the operator's settings for it, its log and its
// own work list. Addresses are IPv4 in host order.
struct MachineRecord {
    static constexpr quint32 DefaultAddress = 0xA9FE5858; // 169.254.88.88
    static constexpr int ExpirySeconds = 30;

    LogList logs;
    WorkList work;
    // Which machine this is while the application runs, whatever row it moves to; not stored.
    // 0 until the list gives it one.
    quint64 id = 0;
    quint32 ip = DefaultAddress;
    quint32 sip = DefaultAddress;
    quint32 occupierIp = 0;
    int slot = -1;
    int occupied = 0;
    quint32 netmask = 0xFFFF0000;
    std::array<quint8, 6> mac{0x12, 0x34, 0x56, 0x78, 0x90, 0x11};
    int port = 8888;
    QString serialNumber = QStringLiteral("---");
    QString name;
    int type = 0; // 5, 7, or 0 when unknown
    QDateTime lastConnected;
    QDateTime expiry;
    bool booting = false;
    bool ready = false;
    bool autoconnect = false;

    QString typeText() const;
    QString ipText() const { return addressText(ip); }
    QString sipText() const { return addressText(sip); }
    // Where its session connects: the address the operator typed for it, else the announced one.
    quint32 connectAddress() const { return sip != ip && sip != DefaultAddress ? sip : ip; }
    QString occupierIpText() const { return addressText(occupierIp); }
    QString macText() const;
    // What the operator calls it: the nickname, else the serial number.
    QString displayName() const { return name.trimmed().isEmpty() ? serialNumber : name; }
    // "Unresponsive", "Starting", "Ready to connect" or "Occupied".
    QString status(const QDateTime &now) const;

    // What every announcement refreshes; a new machine also takes its name and connecting
    // address from it.
    void refreshFrom(const Announcement &announcement);
    void createFrom(const Announcement &announcement);
    void markSeen(const QDateTime &now);

    void read(const StoredObject &object);
    void write(ObjectWriter &out) const;

    static QString addressText(quint32 address);
    // Exactly four dot-separated decimal numbers 0 to 255; anything else leaves `address` alone.
    static bool parseAddress(const QString &text, quint32 &address);
    static bool parseMac(const QString &text, std::array<quint8, 6> &mac);
};
