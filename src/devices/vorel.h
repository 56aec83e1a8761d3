#pragma once

#include "devices/link.h"

// The page's copy of a session's status, taken by takeStatus().
struct StatusSnapshot {
    quint32 statusWord = 0;
    quint32 errorWord = 0;
    quint16 remainingSeconds = 0;
    quint8 rfLevel = 0;
    quint8 modLevel = 0;
    int state = 0;
};

// A device session: finds out whether its device answers, connects, identifies and configures
// it, polls its status, starts and stops transmissions for the sequencer, and reconnects when
// the device falls silent. Advanced only by tick(): every state has an entry action and a
// countdown in ticks, and events (ping results, socket notices, requests, replies) are flags
// the tick takes. Nothing here waits.
class Vorel : public Link
{
    Q_OBJECT

public:
    enum State : int {
        M_IDLE = 0,
        M_PING = 1,
        M_PING_STARTED = 2,
        M_PING_FINISH = 3,
        M_MACHINE_CONNECT = 4,
        M_MACHINE_CONNECTED = 5,
        M_MACHINE_RECONNECT_DISCONNECT = 6,
        M_MACHINE_RECONNECT = 7,
        M_MACHINE_RECONNECTED = 8,
        M_MACHINE_GET_CONFIG = 9,
        M_MACHINE_GET_RTC1 = 10,
        M_MACHINE_SET_RTC = 11,
        M_MACHINE_GET_RTC2 = 12,
        M_MACHINE_GET_LIVETIME = 13,
        M_MACHINE_SET_LF = 14,
        M_MACHINE_SET_TRANS_TIME = 15,
        M_MACHINE_GET_STATUS = 16,
        M_MACHINE_WARMING = 17,
        M_MACHINE_WARMING2 = 18,
        M_MACHINE_ON_AIR_PRESET_TIME = 19,
        M_MACHINE_ON_AIR_PRESET_LF = 20,
        M_MACHINE_ON_AIR_STATUS = 21,
        M_MACHINE_ON_AIR_STATUS2 = 22,
        M_MACHINE_COMMAND_BRING_UP = 23,
        M_MACHINE_COMMAND_START_TRANSMIT = 24,
        M_MACHINE_COMMAND_STOP_TRANSMIT = 25,
        M_MACHINE_DISCONNECT = 26,
        M_MACHINE_DISCONNECT2 = 27,
        M_MACHINE_DELAYLED_DISCONNECT = 28,
    };
    static QString stateName(int state);

    static constexpr int WatchdogTicks = 150;
    static constexpr quint32 ConnectLf = 12774;
    static constexpr quint16 ConnectTransmitTime = 100;

    explicit Vorel(QObject *parent = nullptr);
    ~Vorel() override;

    // One 25 ms step.
    void tick();
    void setState(int state);

    int state() const { return m_state; }
    int nextState() const { return m_nextState; }
    int countdown() const { return m_countdown; }
    int watchdog() const { return m_watchdog; }

    // The same address text changes nothing, not even the port. A new address forgets the last
    // ping and closes a connection in progress or established first.
    void setTCPIP(const QString &address, quint16 port);
    void setAutoConnect(bool on);
    bool autoConnect() const { return m_autoConnect; }
    void requestConnect();
    void requestDisconnect();

    // For the sequencer.
    int presetTime() const { return m_presetTime; }
    void setPresetTime(int seconds) { m_presetTime = seconds; }
    int requestedLf() const { return m_requestedLf; }
    void setRequestedLf(int hertz) { m_requestedLf = hertz; }
    int currentLf() const { return m_currentLf; }
    void requestStart() { m_startRequest = true; }
    // Sent on the second tick; asked for while the link is down, it is kept and sent as soon as
    // the session is online again.
    void requestStop() { m_stopRequest = true; }
    bool stopPending() const { return m_stopPending; }
    // Sends the stop at once, outside the tick (a window going away, a device left for another
    // address). False without a connection.
    bool sendStopNow();
    // Whether this session is in its on-air loop now, whichever machine the page shows: the
    // device reported OSC after a start.
    bool inOnAirLoop() const;
    // What the device itself last reported on a link that is still up: HV, OSC or Transmit
    // (a device still cooling down counts), and OSC or Transmit.
    bool isOnAir() const;
    bool isRadiating() const;
    // Online, and the device has answered that it is out of stand-by.
    bool isUp() const;
    quint32 lastStatusWord() const { return m_lastStatus; }
    // The link of an online session went down; cleared when the device is connected again.
    bool linkLost() const { return m_linkLost; }
    // A device found on air right after (re)connecting, with no start of this session behind
    // it, has just been sent the stop.
    bool takeNotifyFoundOnAir() { return std::exchange(m_notifyFoundOnAir, false); }

    // For the page.
    bool takeStatus();
    const StatusSnapshot &snapshot() const { return m_snapshot; }
    bool online() const { return m_online; }
    bool sessionActive() const { return m_sessionActive; }
    quint32 statusWord() const { return m_statusWord; }
    quint32 errorWord() const { return m_errorWord; }
    quint16 remainingSeconds() const { return m_remainingSeconds; }
    quint8 rfLevel() const { return m_rfLevel; }
    quint8 modLevel() const { return m_modLevel; }
    quint32 firmwareVersion() const { return m_firmwareVersion; }
    quint32 compiledTime() const { return m_compiledTime; }
    quint32 serialNumber() const { return m_serialNumber; }
    bool takeConfigFresh() { return std::exchange(m_configFresh, false); }
    quint32 uptime() const { return m_uptime; }
    quint32 tubeTime() const { return m_tubeTime; }
    quint32 lampTime() const { return m_lampTime; }
    bool livetimeFresh() const { return m_livetimeFresh; }
    void clearLivetimeFresh() { m_livetimeFresh = false; }

    bool takeNotifyTryConnect() { return std::exchange(m_notifyTryConnect, false); }
    bool takeNotifyConnecting() { return std::exchange(m_notifyConnecting, false); }
    bool takeNotifyConnected() { return std::exchange(m_notifyConnected, false); }
    bool takeNotifyReady() { return std::exchange(m_notifyReady, false); }
    bool takeNotifyWarming() { return std::exchange(m_notifyWarming, false); }
    bool takeNotifyTransmitting() { return std::exchange(m_notifyTransmitting, false); }
    bool takeNotifyDisconnected() { return std::exchange(m_notifyDisconnected, false); }

private:
    void enter(int state);
    void connectSession();
    void decodeFrame();
    void sendGet(quint8 selector);
    void sendControl(quint8 action);
    void sendLf(quint32 hertz);
    void sendTime(quint16 seconds);
    void sendRtc(quint32 unixTime);
    void linkDown();

    int m_watchdog = 0;
    int m_state = M_IDLE;
    int m_nextState = M_IDLE;
    int m_countdown = 0;
    quint32 m_statusWord = 0;
    quint32 m_errorWord = 0;
    quint8 m_rfLevel = 0;
    quint8 m_modLevel = 0;
    quint16 m_remainingSeconds = 0;
    // Written only by a status reply, for change detection, and what was last logged.
    quint32 m_replyStatusWord = 0;
    quint32 m_replyErrorWord = 0;
    quint32 m_loggedStatusWord = 0;
    quint32 m_loggedErrorWord = 0;
    quint8 m_loggedRfLevel = 0;
    quint8 m_loggedModLevel = 0;
    StatusSnapshot m_snapshot;
    int m_requestedLf = 12345;
    int m_currentLf = 10000;
    int m_presetTime = 120;
    bool m_startRequest = false;
    bool m_stopRequest = false;
    bool m_stopPending = false;
    bool m_checkAtConnect = false;
    bool m_linkLost = false;
    bool m_notifyFoundOnAir = false;
    quint32 m_lastStatus = 0; // the last status reply on this connection
    bool m_statusFresh = false;
    quint32 m_firmwareVersion = 0;
    quint32 m_compiledTime = 0;
    quint32 m_serialNumber = 0;
    bool m_configFresh = false;
    int m_livetimeAsked = 0;
    quint32 m_uptime = 0;
    quint32 m_tubeTime = 0;
    quint32 m_lampTime = 0;
    bool m_livetimeFresh = false;
    bool m_notifyTryConnect = false;
    bool m_notifyConnecting = false;
    bool m_notifyConnected = false;
    bool m_notifyReady = false;
    bool m_notifyWarming = false;
    bool m_notifyTransmitting = false;
    bool m_notifyDisconnected = false;
    bool m_sessionActive = false;
    bool m_online = false;
    bool m_autoConnect = false;
};
