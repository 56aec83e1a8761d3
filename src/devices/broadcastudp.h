#pragma once

#include "devices/announcement.h"

#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

// Listens for device announcements. Datagrams wait in the socket until they are read; their
// arrival is signalled, so a window without a running poll tick still hears the first device.
class BroadcastUDP : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 DefaultPort = 11000;

    enum class Read { Nothing, Ignored, Valid };

    explicit BroadcastUDP(QObject *parent = nullptr);

    // Binds with address sharing, so other programs may listen on the same port. A failure is
    // only logged: no announcements arrive then.
    bool listen(quint16 port = DefaultPort, const QHostAddress &address = QHostAddress::AnyIPv4);
    // Reads one pending datagram, if any, and decodes it into announcement().
    Read readAnnouncement();
    Announcement announcement() const { return m_announcement; }
    quint16 localPort() const { return socket.localPort(); }

signals:
    void announcementsWaiting();

private:
    void logHostAddress() const;

    QUdpSocket socket;
    QByteArray buffer;
    int datagramLength = 0;
    Announcement m_announcement;
};
