#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>

class QTcpServer;
#include <QTcpSocket>
class QTimer;
class QUdpSocket;

// One simulated device: a TCP server answering the device frames, and announcements sent by
// UDP unicast. It starts in stand-by, comes up on CMD_CONTROL 1, warms up on CMD_CONTROL 2
// (POW and HV), then transmits (OSC and Transmit) counting its transmit time down, and stops by
// itself or on CMD_CONTROL 3: OSC goes at once, HV only after a cool-down (Cooling), as a tube's
// high voltage does. Everything it receives is recorded.
class SimulatedDevice : public QObject
{
    Q_OBJECT

public:
    enum StatusBit : quint32 {
        StandBy = 1u << 0,
        Ready = 1u << 1,
        Pow = 1u << 2,
        Hv = 1u << 3,
        Osc = 1u << 4,
        Transmit = 1u << 5,
        Cooling = 1u << 14,
    };
    enum class Phase { StandBy, Ready, Warming, Transmitting, Cooling };

    struct Config {
        QHostAddress address{QStringLiteral("127.0.0.2")};
        quint16 port = 8888; // 0: the system picks one, see serverPort()
        quint32 serialNumber = 20001;
        quint32 firmwareVersion = 357;
        quint32 compiledTime = 1700000000;
        int model = 7; // 7 announces "Vorel7", 5 "Vorel5S"
        bool announce = true;
        QHostAddress announceTo{QStringLiteral("127.0.0.1")};
        quint16 announcePort = 11000;
        int announceIntervalMs = 1000;
        // Time seams: a negative warm-up lasts until finishWarmUp(), a negative cool-down until
        // finishCoolDown(), a cool-down of 0 ms drops HV with OSC; a device second of 0 ms or
        // less passes only by advanceSeconds().
        int warmUpMs = 1500;
        int coolDownMs = 1000;
        int secondMs = 1000;
        // Comes up transmitting, as a device left on air by a host that went away does.
        bool startTransmitting = false;
    };

    struct ReceivedFrame {
        int connection = 0; // 1 for the first accepted connection, and so on
        quint8 code = 0;
        QByteArray arguments; // the payload after the code
        bool checksumOk = true;
    };

    explicit SimulatedDevice(Config config, QObject *parent = nullptr);
    ~SimulatedDevice() override;

    // Binds the server (and the announcing socket); false with errorString() when it cannot.
    bool start();
    QString errorString() const { return m_error; }
    quint16 serverPort() const;
    const Config &config() const { return m_config; }

    Phase phase() const { return m_phase; }
    quint32 statusWord() const;
    quint32 errorWord() const { return m_errorWord; }
    void setErrorWord(quint32 word) { m_errorWord = word; }
    quint16 remainingSeconds() const { return m_remaining; }
    quint16 transmitTime() const { return m_transmitTime; }
    quint32 frequency() const { return m_frequency; }
    bool hasClient() const { return m_client != nullptr; }

    void finishWarmUp();
    void finishCoolDown();
    void setCoolDownMs(int ms) { m_config.coolDownMs = ms; }
    void advanceSeconds(int seconds);

    // The announcement datagram as it would be sent now.
    QByteArray announcement() const;
    void announceNow();

    // Fault switches.
    void setAnswerStatus(bool on) { m_answerStatus = on; }
    void setSplitReplies(bool on) { m_splitReplies = on; }
    void setGarbageReplies(bool on) { m_garbageReplies = on; }
    void dropConnection();
    // Stops transmitting by itself, as on its own button, a fault or a power dip.
    void stopByItself();
    void sendRaw(const QByteArray &bytes);

    const QList<ReceivedFrame> &receivedFrames() const { return m_received; }
    void clearReceivedFrames() { m_received.clear(); }
    int connectionCount() const { return m_connections; }
    // On the current connection: frames taken, and reply bytes written (halves still waiting
    // to be written included).
    int framesSeen() const { return m_framesSeen; }
    qint64 bytesSent() const { return m_bytesSent; }

    static QString describe(const ReceivedFrame &frame);

signals:
    void frameReceived(const SimulatedDevice::ReceivedFrame &frame);
    void clientConnected(const QHostAddress &peer);
    void clientDisconnected();
    void phaseChanged(SimulatedDevice::Phase phase);

private:
    void acceptConnection();
    void readClient();
    void handle(const QByteArray &payload);
    void reply(const QByteArray &frame);
    void setPhase(Phase phase);
    // Off the air: through Cooling unless the cool-down is 0.
    void stopTransmitting();
    void secondPassed();

    Config m_config;
    QRandomGenerator m_random;
    QString m_error;
    QTcpServer *m_server = nullptr;
    QUdpSocket *m_announcer = nullptr;
    QTimer *m_announceTimer = nullptr;
    QTimer *m_warmUpTimer = nullptr;
    QTimer *m_coolDownTimer = nullptr;
    QTimer *m_secondTimer = nullptr;
    QPointer<QTcpSocket> m_client;
    QByteArray m_stream;

    Phase m_phase = Phase::StandBy;
    quint32 m_errorWord = 0;
    quint16 m_transmitTime = 100;
    quint16 m_remaining = 0;
    quint32 m_frequency = 0;
    qint64 m_clockOffset = 0;
    qint64 m_startedAt = 0;
    quint32 m_tubeSeconds = 3600;

    bool m_answerStatus = true;
    bool m_splitReplies = false;
    bool m_garbageReplies = false;

    QList<ReceivedFrame> m_received;
    int m_connections = 0;
    int m_framesSeen = 0;
    qint64 m_bytesSent = 0;
};
