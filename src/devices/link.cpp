#include "devices/link.h"

#include "devices/loglist.h"
#include "devices/pingrules.h"
#include "store/logging.h"

#include <QProcessEnvironment>
#include <QTcpSocket>

Link::Link(QObject *parent)
    : QObject(parent), m_ping(new QProcess(this)), m_socket(new QTcpSocket(this))
{
    connect(m_ping, &QProcess::readyReadStandardOutput, this, &Link::readStandardOutput);
    connect(m_ping, &QProcess::readyReadStandardError, this, &Link::readStandardError);
    connect(m_ping, &QProcess::finished, this, &Link::pingFinished);
    connect(m_ping, &QProcess::errorOccurred, this, &Link::pingFailedToStart);
    connect(m_socket, &QTcpSocket::readyRead, this, &Link::markFlagReadyPacket);
    connect(m_socket, &QTcpSocket::connected, this, &Link::markFlagConnected);
    connect(m_socket, &QTcpSocket::disconnected, this, &Link::markFlagDisconnected);
#ifndef Q_OS_WIN
    // The verdict does not depend on the wording, but the log shows it; keep it plain.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    m_ping->setProcessEnvironment(environment);
#endif
}

Link::~Link()
{
    m_socket->disconnect(this);
    m_ping->disconnect(this);
    if (m_ping->state() != QProcess::NotRunning) {
        // Reaped here, not left to QProcess's destructor, which would warn first and then do
        // the same. A killed ping ends at once: this waits for the exit status, not for ping.
        m_ping->kill();
        m_ping->waitForFinished(1000);
    }
}

void Link::markFlagReadyPacket()
{
    m_readyFlag = true;
}

void Link::markFlagConnected()
{
    m_connectedEvent = true;
    m_connected = true;
}

void Link::markFlagDisconnected()
{
    m_disconnectedEvent = true;
    m_connected = false;
}

void Link::setEndpoint(const QString &address, quint16 port)
{
    m_address = address;
    m_port = port;
}

void Link::connectToDevice()
{
    if (m_connected)
        return;
    // A socket still trying an earlier attempt would refuse the new one.
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    m_framesSent = 0;
    m_bytesRead = 0;
    m_socket->connectToHost(m_address, m_port, QIODevice::ReadWrite,
                            QAbstractSocket::AnyIPProtocol);
}

bool Link::writePending() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState && m_socket->bytesToWrite() > 0;
}

void Link::disconnectFromDevice()
{
    // disconnectFromHost() on a socket that is still connecting would only close it once the
    // connection succeeds.
    const QAbstractSocket::SocketState state = m_socket->state();
    if (state == QAbstractSocket::HostLookupState || state == QAbstractSocket::ConnectingState)
        m_socket->abort();
    else
        m_socket->disconnectFromHost();
}

bool Link::sendFrame()
{
    m_transmitBytes = m_frame.finish();
    m_transmitLength = int(m_transmitBytes.size());
    if (m_socket->state() != QAbstractSocket::UnconnectedState && m_socket->isOpen()
        && m_socket->write(m_transmitBytes) == m_transmitBytes.size()) {
        ++m_framesSent;
        // Out now, without waiting: otherwise the event loop wakes once more just to write it.
        m_socket->flush();
    }
    return true;
}

void Link::readSocket()
{
    m_receiveBytes = m_socket->readAll();
    m_receiveLength = int(qMin<qsizetype>(m_receiveBytes.size(), 0x7fffffff));
    m_bytesRead += m_receiveBytes.size();
}

void Link::readIfReady()
{
    if (takeReadyFlag())
        readSocket();
}

qint64 Link::bytesReceived() const
{
    return m_bytesRead + m_socket->bytesAvailable();
}

bool Link::takeEnvelope()
{
    if (m_receiveLength <= 3)
        return false;
    const std::optional<FrameCodec::Envelope> envelope
        = FrameCodec::decodeEnvelope(QByteArrayView(m_receiveBytes).first(m_receiveLength));
    m_receiveLength = 0;
    if (!envelope)
        return false;
    if (envelope->sizeMismatch()) {
        qCDebug(lcDevices).noquote() << QStringLiteral("error packet size %1 : %2")
                                            .arg(envelope->receivedLength)
                                            .arg(envelope->declaredLength);
    }
    m_payloadLength = envelope->receivedLength;
    m_incoming = FrameCodec::PayloadReader(envelope->payload);
    return true;
}

void Link::log(const QString &text)
{
    if (m_logSink)
        appendLog(*m_logSink, text, *m_clock);
}

void Link::startPing()
{
    if (m_address.isEmpty())
        return;
    if (!PingRules::isDottedIPv4(m_address)) {
        qCDebug(lcDevices).noquote() << "ping refused for" << m_address;
        // Once per address, or a mistyped address would fill the log every few seconds.
        if (m_refusedAddress != m_address) {
            m_refusedAddress = m_address;
            log(QStringLiteral("Ping refused, not an IPv4 address: ") + m_address);
        }
        recordPingResult(false);
        return;
    }
    if (m_pingRunner) {
        m_pingRunner(m_address);
        return;
    }
    // The previous ping still runs; its answer will do.
    if (m_ping->state() != QProcess::NotRunning)
        return;
    m_pingTarget = m_address;
    m_pingOutput.clear();
    m_ping->start(QStringLiteral("ping"), PingRules::arguments(m_address), QIODevice::ReadWrite);
}

void Link::recordPingResult(bool reachable)
{
    m_pingOk = reachable;
    m_pingDone = true;
}

void Link::forgetPing()
{
    m_pingOk = false;
    m_pingDone = false;
}

bool Link::pingStillWanted() const
{
    // An answer for the address the link had before must not pass for the new one.
    if (m_pingTarget == m_address)
        return true;
    qCDebug(lcDevices).noquote() << "ping answer for" << m_pingTarget << "dropped";
    return false;
}

void Link::readStandardOutput()
{
    const QString text = QString::fromUtf8(m_ping->readAllStandardOutput());
#ifdef Q_OS_WIN
    const PingRules::Verdict verdict = PingRules::windowsPiece(text);
    if (verdict == PingRules::Verdict::None || !pingStillWanted())
        return;
    recordPingResult(verdict == PingRules::Verdict::Reachable);
    qCDebug(lcDevices).noquote() << "ping" << m_pingTarget << (m_pingOk ? "OK" : "unreachable");
    qCDebug(lcDevices).noquote() << "output:" << text;
#else
    m_pingOutput += text;
#endif
}

void Link::readStandardError()
{
    qCDebug(lcDevices).noquote() << "error:" << QString::fromUtf8(m_ping->readAllStandardError());
}

void Link::pingFinished(int exitCode, QProcess::ExitStatus status)
{
#ifdef Q_OS_WIN
    Q_UNUSED(exitCode);
    Q_UNUSED(status);
#else
    m_pingOutput += QString::fromUtf8(m_ping->readAllStandardOutput());
    if (!pingStillWanted())
        return;
    const PingRules::Verdict verdict
        = PingRules::iputilsResult(m_pingOutput, exitCode, status == QProcess::NormalExit);
    recordPingResult(verdict == PingRules::Verdict::Reachable);
    qCDebug(lcDevices).noquote() << "ping" << m_pingTarget << (m_pingOk ? "OK" : "unreachable");
    qCDebug(lcDevices).noquote() << "output:" << m_pingOutput;
#endif
}

void Link::pingFailedToStart(QProcess::ProcessError error)
{
    if (error == QProcess::FailedToStart)
        qCDebug(lcDevices) << "Could not launch the process";
}
