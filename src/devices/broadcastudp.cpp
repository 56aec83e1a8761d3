#include "devices/broadcastudp.h"

#include "store/logging.h"

#include <QHostInfo>
#include <QNetworkInterface>

BroadcastUDP::BroadcastUDP(QObject *parent)
    : QObject(parent)
    , socket(this)
    , buffer(Announcement::MaxDatagram, '\0')
{
    connect(&socket, &QUdpSocket::readyRead, this, &BroadcastUDP::announcementsWaiting);
}

void BroadcastUDP::logHostAddress() const
{
    qCDebug(lcDiscovery) << "Localhost name: " << QHostInfo::localHostName();
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() != QAbstractSocket::IPv4Protocol || ip.isLoopback())
                continue;
            qCDebug(lcDiscovery) << "IP = " << ip.toString();
            qCDebug(lcDiscovery) << "MAC = " << interface.hardwareAddress();
            qCDebug(lcDiscovery) << "Netmask = " << entry.netmask().toString();
            return;
        }
    }
}

bool BroadcastUDP::listen(quint16 port, const QHostAddress &address)
{
    logHostAddress();
    const bool bound = socket.bind(address, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
    if (!bound)
        qCWarning(lcDiscovery) << "Couldn't listen for announcements on port" << port << socket.errorString();
    return bound;
}

BroadcastUDP::Read BroadcastUDP::readAnnouncement()
{
    if (!socket.hasPendingDatagrams())
        return Read::Nothing;
    // A longer datagram is cut to the buffer.
    const qint64 size = socket.readDatagram(buffer.data(), buffer.size());
    datagramLength = int(qMax<qint64>(size, 0));
    if (!m_announcement.decode(QByteArrayView(buffer.constData(), datagramLength))) {
        qCDebug(lcDiscovery) << "Ignored a datagram of" << datagramLength << "bytes without the announcement magic";
        return Read::Ignored;
    }
    return Read::Valid;
}
