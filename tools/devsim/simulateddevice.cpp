#include "simulateddevice.h"

#include "devices/framecodec.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

using namespace FrameCodec;

namespace {

const QByteArray announcementMagic = QByteArray::fromHex("22EF441A33E9F134549E78");

void appendBigEndian16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value >> 8));
    bytes.append(char(value));
}

void appendLittleEndian32(QByteArray &bytes, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char(value >> (8 * i)));
}

void appendAddress(QByteArray &bytes, const QHostAddress &address)
{
    const quint32 value = address.toIPv4Address();
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char(value >> shift));
}

} // namespace

SimulatedDevice::SimulatedDevice(Config config, QObject *parent)
    : QObject(parent),
      m_config(std::move(config)),
      m_random(m_config.serialNumber),
      m_server(new QTcpServer(this)),
      m_announcer(new QUdpSocket(this)),
      m_announceTimer(new QTimer(this)),
      m_warmUpTimer(new QTimer(this)),
      m_coolDownTimer(new QTimer(this)),
      m_secondTimer(new QTimer(this))
{
    m_startedAt = QDateTime::currentSecsSinceEpoch();
    m_warmUpTimer->setSingleShot(true);
    m_coolDownTimer->setSingleShot(true);
    connect(m_server, &QTcpServer::newConnection, this, &SimulatedDevice::acceptConnection);
    connect(m_announceTimer, &QTimer::timeout, this, &SimulatedDevice::announceNow);
    connect(m_warmUpTimer, &QTimer::timeout, this, &SimulatedDevice::finishWarmUp);
    connect(m_coolDownTimer, &QTimer::timeout, this, &SimulatedDevice::finishCoolDown);
    connect(m_secondTimer, &QTimer::timeout, this, &SimulatedDevice::secondPassed);
}

SimulatedDevice::~SimulatedDevice()
{
    if (m_client)
        m_client->disconnect(this);
}

bool SimulatedDevice::start()
{
    if (!m_server->listen(m_config.address, m_config.port)) {
        m_error = m_server->errorString();
        return false;
    }
    if (m_config.announce) {
        // Sending from the device's own address makes the datagrams look like a device's.
        if (!m_announcer->bind(m_config.address, 0)) {
            m_error = m_announcer->errorString();
            m_server->close();
            return false;
        }
        m_announceTimer->start(qMax(50, m_config.announceIntervalMs));
        QTimer::singleShot(0, this, &SimulatedDevice::announceNow);
    }
    if (m_config.startTransmitting) {
        m_remaining = m_transmitTime;
        setPhase(Phase::Transmitting);
    }
    return true;
}

quint16 SimulatedDevice::serverPort() const
{
    return m_server->serverPort();
}

quint32 SimulatedDevice::statusWord() const
{
    switch (m_phase) {
    case Phase::StandBy:
        return StandBy;
    case Phase::Ready:
        return Ready;
    case Phase::Warming:
        return Ready | Pow | Hv;
    case Phase::Transmitting:
        return Ready | Pow | Hv | Osc | Transmit;
    case Phase::Cooling:
        return Ready | Pow | Hv | Cooling;
    }
    return 0;
}

void SimulatedDevice::setPhase(Phase phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    if (phase != Phase::Warming)
        m_warmUpTimer->stop();
    if (phase != Phase::Cooling)
        m_coolDownTimer->stop();
    if (phase == Phase::Transmitting && m_config.secondMs > 0)
        m_secondTimer->start(m_config.secondMs);
    else if (phase != Phase::Transmitting)
        m_secondTimer->stop();
    if (phase == Phase::Ready || phase == Phase::StandBy || phase == Phase::Cooling)
        m_remaining = 0;
    emit phaseChanged(phase);
}

void SimulatedDevice::finishWarmUp()
{
    if (m_phase == Phase::Warming)
        setPhase(Phase::Transmitting);
}

void SimulatedDevice::finishCoolDown()
{
    if (m_phase == Phase::Cooling)
        setPhase(Phase::Ready);
}

void SimulatedDevice::stopTransmitting()
{
    if (m_config.coolDownMs == 0) {
        setPhase(Phase::Ready);
        return;
    }
    setPhase(Phase::Cooling);
    if (m_config.coolDownMs > 0)
        m_coolDownTimer->start(m_config.coolDownMs);
}

void SimulatedDevice::advanceSeconds(int seconds)
{
    if (m_phase != Phase::Transmitting || seconds <= 0)
        return;
    m_tubeSeconds += quint32(seconds);
    if (seconds >= m_remaining)
        stopTransmitting();
    else
        m_remaining = quint16(m_remaining - seconds);
}

void SimulatedDevice::secondPassed()
{
    advanceSeconds(1);
}

QByteArray SimulatedDevice::announcement() const
{
    QByteArray bytes = announcementMagic;
    appendAddress(bytes, m_config.address);
    appendAddress(bytes, QHostAddress(QStringLiteral("255.0.0.0")));
    // A locally administered MAC derived from the serial number.
    bytes.append(char(0x02));
    bytes.append(char(0x56));
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char(m_config.serialNumber >> shift));
    appendBigEndian16(bytes, serverPort() ? serverPort() : m_config.port);
    bytes.append(m_config.model == 5 ? QByteArrayView("Vorel5S") : QByteArrayView("Vorel7"));
    bytes.append('\0');
    bytes.append(2, '\0'); // two bytes between the model and the serial number
    // The same serial number the configuration reply carries, so both name one device.
    bytes.append(QByteArray::number(m_config.serialNumber));
    bytes.append('\0');
    const bool occupied = m_client != nullptr;
    appendAddress(bytes, occupied ? m_client->peerAddress() : QHostAddress(quint32(0)));
    appendBigEndian16(bytes, 0);
    bytes.append(char(occupied ? 1 : 0));
    appendLittleEndian32(bytes, 0);
    appendLittleEndian32(bytes, 0);
    return bytes;
}

void SimulatedDevice::announceNow()
{
    if (m_config.announce)
        m_announcer->writeDatagram(announcement(), m_config.announceTo, m_config.announcePort);
}

void SimulatedDevice::acceptConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // One host at a time: a new connection replaces the old one, as after a host's reconnect.
        if (m_client) {
            m_client->disconnect(this);
            m_client->abort();
            m_client->deleteLater();
        }
        m_client = socket;
        m_stream.clear();
        ++m_connections;
        m_framesSeen = 0;
        m_bytesSent = 0;
        connect(socket, &QTcpSocket::readyRead, this, &SimulatedDevice::readClient);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (m_client == socket) {
                m_client = nullptr;
                emit clientDisconnected();
            }
            socket->deleteLater();
        });
        emit clientConnected(socket->peerAddress());
    }
}

void SimulatedDevice::dropConnection()
{
    if (!m_client)
        return;
    QTcpSocket *socket = m_client;
    m_client = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    emit clientDisconnected();
}

void SimulatedDevice::stopByItself()
{
    if (m_phase == Phase::Warming || m_phase == Phase::Transmitting)
        stopTransmitting();
}

void SimulatedDevice::sendRaw(const QByteArray &bytes)
{
    if (!m_client)
        return;
    m_bytesSent += bytes.size();
    m_client->write(bytes);
}

void SimulatedDevice::readClient()
{
    if (!m_client)
        return;
    m_stream += m_client->readAll();
    while (const std::optional<StreamFrame> frame = takeFrame(m_stream)) {
        ++m_framesSeen;
        ReceivedFrame received;
        received.connection = m_connections;
        received.code = frame->payload.isEmpty() ? 0 : quint8(frame->payload.at(0));
        received.arguments = frame->payload.mid(1);
        received.checksumOk = frame->checksumOk;
        m_received.append(received);
        emit frameReceived(received);
        if (frame->checksumOk && !frame->payload.isEmpty())
            handle(frame->payload);
        if (!m_client)
            return;
    }
}

void SimulatedDevice::handle(const QByteArray &payload)
{
    PayloadReader reader(payload);
    switch (reader.getU8()) {
    case CMD_LF:
        m_frequency = reader.getU32();
        break;
    case CMD_TIME:
        m_transmitTime = reader.getU16();
        break;
    case CMD_RTC:
        m_clockOffset = qint64(reader.getU32()) - QDateTime::currentSecsSinceEpoch();
        break;
    case CMD_CONTROL:
        switch (reader.getU8()) {
        case CONTROL_BRING_UP:
            if (m_phase == Phase::StandBy)
                setPhase(Phase::Ready);
            break;
        case CONTROL_START:
            if (m_phase == Phase::Ready) {
                m_remaining = m_transmitTime;
                setPhase(Phase::Warming);
                if (m_config.warmUpMs == 0)
                    finishWarmUp();
                else if (m_config.warmUpMs > 0)
                    m_warmUpTimer->start(m_config.warmUpMs);
            }
            break;
        case CONTROL_STOP:
            if (m_phase == Phase::Warming || m_phase == Phase::Transmitting)
                stopTransmitting();
            break;
        default:
            break;
        }
        break;
    case CMD_GET:
        switch (reader.getU8()) {
        case GET_STATUS:
            if (m_answerStatus) {
                const bool radiating = m_phase == Phase::Transmitting;
                reply(statusFrame({statusWord(), m_errorWord, m_remaining,
                                   quint8(radiating ? 180 : 0), quint8(radiating ? 90 : 0)}));
            }
            break;
        case GET_CONFIG:
            reply(configFrame({m_config.firmwareVersion, m_config.compiledTime,
                               m_config.serialNumber}));
            break;
        case GET_RTC:
            reply(rtcReplyFrame(
                {quint32(QDateTime::currentSecsSinceEpoch() + m_clockOffset), 0}));
            break;
        case GET_LIVETIME:
            reply(livetimeFrame(
                {quint32(QDateTime::currentSecsSinceEpoch() - m_startedAt), m_tubeSeconds,
                 m_tubeSeconds / 2}));
            break;
        default:
            // GET_POLL and anything unknown: no answer.
            break;
        }
        break;
    default:
        break;
    }
}

void SimulatedDevice::reply(const QByteArray &frame)
{
    if (!m_client)
        return;
    if (m_garbageReplies) {
        QByteArray noise(1 + m_random.bounded(40), Qt::Uninitialized);
        for (char &c : noise)
            c = char(m_random.bounded(256));
        sendRaw(noise);
        return;
    }
    if (!m_splitReplies) {
        sendRaw(frame);
        return;
    }
    // Two writes far enough apart to reach the host as two reads.
    const qsizetype half = frame.size() / 2;
    sendRaw(frame.first(half));
    m_bytesSent += frame.size() - half;
    QPointer<QTcpSocket> socket = m_client;
    const QByteArray rest = frame.sliced(half);
    QTimer::singleShot(30, this, [socket, rest] {
        if (socket)
            socket->write(rest);
    });
}

QString SimulatedDevice::describe(const ReceivedFrame &frame)
{
    PayloadReader reader(frame.arguments);
    QString text;
    switch (frame.code) {
    case CMD_LF:
        text = QStringLiteral("CMD_LF %1").arg(reader.getU32());
        break;
    case CMD_TIME:
        text = QStringLiteral("CMD_TIME %1").arg(reader.getU16());
        break;
    case CMD_GET:
        text = QStringLiteral("CMD_GET %1").arg(reader.getU8());
        break;
    case CMD_RTC:
        text = QStringLiteral("CMD_RTC %1").arg(reader.getU32());
        break;
    case CMD_CONTROL:
        text = QStringLiteral("CMD_CONTROL %1").arg(reader.getU8());
        break;
    default:
        text = QStringLiteral("code %1 %2").arg(frame.code).arg(QString::fromLatin1(frame.arguments.toHex(' ')));
        break;
    }
    if (!frame.checksumOk)
        text += QStringLiteral(" (bad checksum)");
    return text;
}
