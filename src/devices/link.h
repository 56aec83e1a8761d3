#pragma once

#include "devices/framecodec.h"
#include "store/clock.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>

#include <functional>

class LogList;
class QTcpSocket;

// The connection to one device: the TCP socket, the frames, and the reachability test.
//
// It decides nothing. Socket and process notifications only raise flags; the session's tick
// takes them. Nothing here waits: connecting, disconnecting and pinging return at once.
class Link : public QObject
{
    Q_OBJECT

public:
    // Starts one reachability test of an already checked dotted IPv4 address; the answer comes
    // back later through recordPingResult(). Unset, the system ping runs.
    using PingRunner = std::function<void(const QString &address)>;

    explicit Link(QObject *parent = nullptr);
    ~Link() override;

    QString address() const { return m_address; }
    quint16 port() const { return m_port; }
    // The port stays; Vorel::setTCPIP changes both.
    void setAddress(const QString &address) { m_address = address; }
    bool isConnected() const { return m_connected; }
    // Bytes handed to the socket that the system has not taken yet.
    bool writePending() const;

    bool readyFlag() const { return m_readyFlag; }
    bool takeReadyFlag() { return std::exchange(m_readyFlag, false); }
    bool pingOk() const { return m_pingOk; }
    bool pingDone() const { return m_pingDone; }

    void connectToDevice();
    void disconnectFromDevice();

    void beginFrame() { m_frame.beginFrame(); }
    void putU8(quint8 value) { m_frame.putU8(value); }
    void putU16(quint16 value) { m_frame.putU16(value); }
    void putU32(quint32 value) { m_frame.putU32(value); }
    // Completes the frame and hands it to the socket in one write. Reports success always: a
    // socket that is down simply drops the frame.
    bool sendFrame();

    // Replaces the receive bytes with whatever the socket holds: one read is one frame.
    void readSocket();
    // What the poll tick does before stepping the session.
    void readIfReady();

    quint8 getU8() { return m_incoming.getU8(); }
    quint16 getU16() { return m_incoming.getU16(); }
    quint32 getU32() { return m_incoming.getU32(); }

    void startPing();
    bool pingRunning() const { return m_ping->state() != QProcess::NotRunning; }
    void setPingRunner(PingRunner runner) { m_pingRunner = std::move(runner); }
    void recordPingResult(bool reachable);

    QByteArray transmitBytes() const { return m_transmitBytes; }
    int transmitLength() const { return m_transmitLength; }
    QByteArray receiveBytes() const { return m_receiveBytes; }
    int receiveLength() const { return m_receiveLength; }
    int payloadLength() const { return m_payloadLength; }
    // Since the last connectToDevice: frames handed to the socket, and bytes that arrived
    // (read or still waiting). Lets a caller tell when the line has gone quiet.
    int framesSent() const { return m_framesSent; }
    qint64 bytesReceived() const;

    // Where messages for the operator go; nullptr writes none.
    void setLogSink(LogList *sink) { m_logSink = sink; }
    LogList *logSink() const { return m_logSink; }
    // nullptr returns to the system clock.
    void setClock(const Clock *clock) { m_clock = clock ? clock : &m_systemClock; }
    const Clock &clock() const { return *m_clock; }

public slots:
    void markFlagReadyPacket();
    void markFlagConnected();
    void markFlagDisconnected();
    void readStandardOutput();
    void readStandardError();

protected:
    void setEndpoint(const QString &address, quint16 port);
    bool takeConnectedEvent() { return std::exchange(m_connectedEvent, false); }
    bool takeDisconnectedEvent() { return std::exchange(m_disconnectedEvent, false); }
    bool takePingDone() { return std::exchange(m_pingDone, false); }
    void forgetPing();
    // Decodes the envelope of the last read, if it holds more than 3 bytes; the frame code is
    // then the next getU8().
    bool takeEnvelope();
    FrameCodec::PayloadReader &incoming() { return m_incoming; }
    void log(const QString &text);

    bool m_connectRequest = false;
    bool m_disconnectRequest = false;

private:
    bool pingStillWanted() const;
    void pingFinished(int exitCode, QProcess::ExitStatus status);
    void pingFailedToStart(QProcess::ProcessError error);

    bool m_readyFlag = false;
    bool m_connectedEvent = false;
    bool m_disconnectedEvent = false;
    QProcess *m_ping = nullptr;
    PingRunner m_pingRunner;
    QString m_pingTarget;
    QString m_pingOutput;
    QString m_refusedAddress;
    bool m_pingOk = false;
    bool m_pingDone = false;
    QTcpSocket *m_socket = nullptr;
    bool m_connected = false;
    QString m_address;
    quint16 m_port = 8888;
    QByteArray m_transmitBytes;
    int m_transmitLength = 0;
    QByteArray m_receiveBytes;
    int m_receiveLength = 0;
    FrameCodec::FrameBuilder m_frame;
    FrameCodec::PayloadReader m_incoming;
    int m_payloadLength = 0;
    int m_framesSent = 0;
    qint64 m_bytesRead = 0;
    LogList *m_logSink = nullptr;
    SystemClock m_systemClock;
    const Clock *m_clock = &m_systemClock;
};
