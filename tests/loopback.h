#pragma once

// Loopback addresses for tests that run a device or a server: each test takes one that nothing
// listens on, so a simulator a user runs on 127.0.0.2 (or another test run) never gets in the way.

#include <QHostAddress>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QTcpServer>

namespace Loopback {

// An address in 127.0.0.0/8 whose device port (8888 unless told) is free now, never one handed
// out before in this process, never 127.0.0.1 or 127.0.0.2.
inline QString freeAddress(quint16 port = 8888)
{
    static QSet<QString> taken;
    for (int attempt = 0; attempt < 200; ++attempt) {
        const quint32 host = QRandomGenerator::global()->bounded(3, 250);
        const quint32 net = QRandomGenerator::global()->bounded(1, 250);
        const QString address = QStringLiteral("127.%1.%2.%3")
                                    .arg(QRandomGenerator::global()->bounded(0, 250))
                                    .arg(net)
                                    .arg(host);
        if (taken.contains(address))
            continue;
        QTcpServer probe;
        if (!probe.listen(QHostAddress(address), port))
            continue;
        taken.insert(address);
        return address;
    }
    return QString();
}

} // namespace Loopback
