#pragma once

// A small HTTPS server on loopback for download tests, with a certificate made for the test run
// by the openssl command. Clients trust it by taking certificate() as their only authority.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>

namespace TestHttps {

// A self-signed certificate naming the address. Empty when openssl is missing or failed.
inline QSslCertificate makeCertificate(const QString &dir, const QString &address, QSslKey *key)
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        return QSslCertificate();
    const QString keyPath = dir + QStringLiteral("/test.key");
    const QString certPath = dir + QStringLiteral("/test.crt");
    QProcess process;
    process.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                            QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                            QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=VorelStudio test"),
                            QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:") + address,
                            QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certPath});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QSslCertificate();
    QFile keyFile(keyPath);
    QFile certFile(certPath);
    if (!keyFile.open(QIODevice::ReadOnly) || !certFile.open(QIODevice::ReadOnly))
        return QSslCertificate();
    *key = QSslKey(keyFile.readAll(), QSsl::Ec);
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(certFile.readAll());
    return certificates.isEmpty() ? QSslCertificate() : certificates.first();
}

// The client side: trusts only the test certificate; verification stays on.
inline QSslConfiguration trusting(const QSslCertificate &certificate)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates({certificate});
    return configuration;
}

// Answers every request with one fixed reply (or never, when `silent`), and keeps the request
// heads it received.
class Server
{
public:
    Server(const QSslCertificate &certificate, const QSslKey &key)
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate);
        configuration.setPrivateKey(key);
        server.setSslConfiguration(configuration);
        QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, &server, [this] { accept(); });
    }

    bool listen(const QString &address) { return server.listen(QHostAddress(address), 0); }
    QUrl url() const
    {
        return QUrl(QStringLiteral("https://%1:%2/info/genpresets.dat").arg(server.serverAddress().toString()).arg(server.serverPort()));
    }

    void reply(int status, const QByteArray &body, const QByteArray &reason = "OK")
    {
        answer = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: application/octet-stream\r\n"
            + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        silent = false;
    }
    void neverReply() { silent = true; }
    // Starts a long answer and sends one byte of it every 50 ms.
    void trickle()
    {
        reply(200, QByteArray(100000, 'x'));
        slow = true;
    }

    QList<QByteArray> requests; // each request's head, up to the blank line
    int connections = 0;

private:
    void accept()
    {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            ++connections;
            auto *buffer = new QByteArray;
            QObject::connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                requests << buffer->left(end);
                buffer->clear();
                if (silent)
                    return;
                if (slow) {
                    socket->write(answer.left(answer.indexOf("\r\n\r\n") + 4));
                    auto *timer = new QTimer(socket);
                    QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write("x"); });
                    timer->start(50);
                    return;
                }
                socket->write(answer);
                socket->flush();
                socket->disconnectFromHost();
            });
        }
    }

    QSslServer server;
    QByteArray answer;
    bool silent = false;
    bool slow = false;
};

// An address and port where nothing listens, so a connection is refused.
inline QUrl refusingUrl(const QString &address)
{
    QTcpServer probe;
    probe.listen(QHostAddress(address), 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("https://%1:%2/info/genpresets.dat").arg(address).arg(port));
}

} // namespace TestHttps
