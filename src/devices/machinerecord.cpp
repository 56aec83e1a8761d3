#include "devices/machinerecord.h"

#include "devices/announcement.h"
#include "store/fields.h"
#include "store/logging.h"

namespace {

constexpr QLatin1StringView kWork("Work");
constexpr QLatin1StringView kName("Machine");
constexpr QLatin1StringView kType("Type");
constexpr QLatin1StringView kSerialNumber("SerialNumber");
constexpr QLatin1StringView kIp("IP");
constexpr QLatin1StringView kSip("SIP");
constexpr QLatin1StringView kPort("Port");
constexpr QLatin1StringView kMac("MAC");
constexpr QLatin1StringView kAutoconnect("Autoconnect");
constexpr QLatin1StringView kLastConnected("LastConnected");
constexpr QLatin1StringView kLogs("logs");

constexpr Fields::Word typeWords[] = {
    {5, QLatin1StringView("Vorel")},
    {7, QLatin1StringView("Vorel7")},
};

} // namespace

QString MachineRecord::addressText(quint32 address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xff)
        .arg((address >> 8) & 0xff)
        .arg(address & 0xff);
}

bool MachineRecord::parseAddress(const QString &text, quint32 &address)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    quint32 value = 0;
    for (const QString &part : parts) {
        if (part.isEmpty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit() && c.unicode() < 0x80; }))
            return false;
        const int octet = part.toInt();
        if (octet > 255)
            return false;
        value = (value << 8) | quint32(octet);
    }
    address = value;
    return true;
}

bool MachineRecord::parseMac(const QString &text, std::array<quint8, 6> &mac)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 6)
        return false;
    std::array<quint8, 6> bytes{};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        const uint value = parts.at(i).toUInt(&ok, 16);
        if (!ok || value > 0xff)
            return false;
        bytes[i] = quint8(value);
    }
    mac = bytes;
    return true;
}

QString MachineRecord::typeText() const
{
    const QString word = Fields::wordOf(typeWords, type);
    return word.isEmpty() ? QStringLiteral("Unknown") : word;
}

QString MachineRecord::macText() const
{
    QStringList parts;
    for (quint8 byte : mac)
        parts << QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
    return parts.join(QLatin1Char(':'));
}

QString MachineRecord::status(const QDateTime &now) const
{
    if (!expiry.isValid() || now > expiry)
        return QStringLiteral(QT_TRANSLATE_NOOP("DeviceTexts", "Unresponsive"));
    if (booting)
        return QStringLiteral(QT_TRANSLATE_NOOP("DeviceTexts", "Starting"));
    if (ready)
        return QStringLiteral(QT_TRANSLATE_NOOP("DeviceTexts", "Ready to connect"));
    return QStringLiteral(QT_TRANSLATE_NOOP("DeviceTexts", "Occupied"));
}

void MachineRecord::refreshFrom(const Announcement &a)
{
    booting = a.booting;
    ready = a.ready;
    // A connecting address the operator never changed follows the device's own.
    if (sip == ip)
        sip = a.ip;
    ip = a.ip;
    netmask = a.netmask;
    port = a.port;
    mac = a.mac;
    serialNumber = a.serialNumber;
    type = a.type;
    if (a.occupied != 0)
        occupierIp = a.occupierIp;
    occupied = a.occupied;
}

void MachineRecord::createFrom(const Announcement &a)
{
    refreshFrom(a);
    name = a.serialNumber;
    sip = a.ip;
}

void MachineRecord::markSeen(const QDateTime &now)
{
    lastConnected = now;
    expiry = now.addSecs(ExpirySeconds);
}

void MachineRecord::read(const StoredObject &object)
{
    if (const StoredObject *workObject = object.object(kWork))
        work.readStored(*workObject);
    Fields::readText(object, kName, name);
    Fields::readWord(object, kType, type, typeWords, 0);
    Fields::readText(object, kSerialNumber, serialNumber);
    if (const QString *text = object.text(kIp))
        parseAddress(*text, ip);
    if (const QString *text = object.text(kSip))
        parseAddress(*text, sip);
    Fields::readInt(object, kPort, port);
    if (const QString *text = object.text(kMac))
        parseMac(*text, mac);
    if (const QString *text = object.text(kAutoconnect)) {
        bool ok = false;
        const int value = text->toInt(&ok, 10);
        if (ok)
            autoconnect = value != 0;
        qCDebug(lcDevices) << "autoconnect" << *text << autoconnect << ok;
    }
    if (Fields::readDateTime(object, kLastConnected, lastConnected, Fields::MachineDateFormat))
        expiry = lastConnected.isValid() ? lastConnected.addSecs(ExpirySeconds) : QDateTime();
    if (const StoredObject *logObject = object.object(kLogs))
        logs.readStored(*logObject);
}

void MachineRecord::write(ObjectWriter &out) const
{
    out.object(kWork, [this](ObjectWriter &inner) { work.write(inner); });
    out.text(kName, name);
    out.text(kType, typeText());
    out.text(kSerialNumber, serialNumber);
    out.text(kIp, ipText());
    out.text(kSip, sipText());
    out.text(kPort, QString::number(port));
    out.text(kMac, macText());
    out.text(kAutoconnect, autoconnect ? QStringLiteral("1") : QStringLiteral("0"));
    out.text(kLastConnected, Fields::dateTimeText(lastConnected, Fields::MachineDateFormat));
    out.object(kLogs, [this](ObjectWriter &inner) { logs.write(inner); });
}
