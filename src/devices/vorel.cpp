#include "devices/vorel.h"

#include "devices/devicetexts.h"
#include "store/fields.h"
#include "store/logging.h"

#include <QTime>

using namespace FrameCodec;

namespace {

constexpr quint32 StandByBit = 1u << 0;
constexpr quint32 HvBit = 1u << 3;
constexpr quint32 OscBit = 1u << 4;
constexpr quint32 TransmitBit = 1u << 5;
constexpr quint32 OnAirBits = HvBit | OscBit | TransmitBit;

constexpr const char *stateNames[] = {
    "M_IDLE",
    "M_PING",
    "M_PING_STARTED",
    "M_PING_FINISH",
    "M_MACHINE_CONNECT",
    "M_MACHINE_CONNECTED",
    "M_MACHINE_RECONNECT_DISCONNECT",
    "M_MACHINE_RECONNECT",
    "M_MACHINE_RECONNECTED",
    "M_MACHINE_GET_CONFIG",
    "M_MACHINE_GET_RTC1",
    "M_MACHINE_SET_RTC",
    "M_MACHINE_GET_RTC2",
    "M_MACHINE_GET_LIVETIME",
    "M_MACHINE_SET_LF",
    "M_MACHINE_SET_TRANS_TIME",
    "M_MACHINE_GET_STATUS",
    "M_MACHINE_WARMING",
    "M_MACHINE_WARMING2",
    "M_MACHINE_ON_AIR_PRESET_TIME",
    "M_MACHINE_ON_AIR_PRESET_LF",
    "M_MACHINE_ON_AIR_STATUS",
    "M_MACHINE_ON_AIR_STATUS2",
    "M_MACHINE_COMMAND_BRING_UP",
    "M_MACHINE_COMMAND_START_TRANSMIT",
    "M_MACHINE_COMMAND_STOP_TRANSMIT",
    "M_MACHINE_DISCONNECT",
    "M_MACHINE_DISCONNECT2",
    "M_MACHINE_DELAYLED_DISCONNECT",
};

QString clockText(quint32 seconds)
{
    return QTime(0, 0).addSecs(int(seconds % 86400)).toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

QString Vorel::stateName(int state)
{
    if (state >= 0 && state < int(std::size(stateNames)))
        return QLatin1StringView(stateNames[state]);
    return QString::number(state);
}

Vorel::Vorel(QObject *parent) : Link(parent)
{
    setState(M_IDLE);
}

Vorel::~Vorel() = default;

void Vorel::setState(int state)
{
    qCDebug(lcDevices).noquote() << "Setstate :" << stateName(m_state) << "->" << stateName(state);
    m_state = state;
    m_countdown = 0;
    enter(state);
}

void Vorel::sendGet(quint8 selector)
{
    beginFrame();
    putU8(CMD_GET);
    putU8(selector);
    sendFrame();
}

void Vorel::sendControl(quint8 action)
{
    beginFrame();
    putU8(CMD_CONTROL);
    putU8(action);
    sendFrame();
}

void Vorel::sendLf(quint32 hertz)
{
    beginFrame();
    putU8(CMD_LF);
    putU32(hertz);
    sendFrame();
}

void Vorel::sendTime(quint16 seconds)
{
    beginFrame();
    putU8(CMD_TIME);
    putU16(seconds);
    sendFrame();
}

void Vorel::sendRtc(quint32 unixTime)
{
    beginFrame();
    putU8(CMD_RTC);
    putU32(unixTime);
    sendFrame();
}

void Vorel::enter(int state)
{
    auto next = [this](int nextState, int countdown) {
        m_nextState = nextState;
        m_countdown = countdown;
    };

    switch (state) {
    case M_IDLE:
        m_watchdog = 0;
        next(M_PING, 200);
        break;
    case M_PING:
        startPing();
        next(M_PING_STARTED, 10);
        break;
    case M_PING_STARTED:
        next(M_IDLE, 400);
        break;
    case M_MACHINE_CONNECT:
        // A start asked of the previous connection must not fire by itself on this one, and the
        // first status of this one is checked for a device left on air.
        m_startRequest = false;
        m_lastStatus = 0;
        m_checkAtConnect = true;
        m_sessionActive = true;
        m_notifyTryConnect = true;
        m_watchdog = 0;
        log(QStringLiteral("Try to connect"));
        connectToDevice();
        m_watchdog = WatchdogTicks;
        next(M_MACHINE_RECONNECT_DISCONNECT, 200);
        break;
    case M_MACHINE_CONNECTED:
        m_linkLost = false;
        m_watchdog = WatchdogTicks;
        m_notifyConnecting = true;
        log(QStringLiteral("Connecting"));
        next(M_MACHINE_GET_CONFIG, 5);
        break;
    case M_MACHINE_RECONNECT_DISCONNECT:
        m_watchdog = 0;
        if (m_online)
            linkDown();
        // The device is gone until the next connection proves otherwise.
        m_online = false;
        log(QStringLiteral("Lost connection disconnected"));
        disconnectFromDevice();
        next(M_MACHINE_CONNECT, 300);
        break;
    case M_MACHINE_GET_CONFIG:
        m_watchdog = WatchdogTicks;
        m_notifyConnected = true;
        sendGet(GET_CONFIG);
        m_livetimeAsked = 1;
        next(M_MACHINE_GET_RTC1, 3);
        break;
    case M_MACHINE_GET_RTC1:
        m_watchdog = WatchdogTicks;
        sendGet(GET_RTC);
        next(M_MACHINE_SET_RTC, 10);
        break;
    case M_MACHINE_SET_RTC:
        m_watchdog = WatchdogTicks;
        sendRtc(quint32(clock().now().toSecsSinceEpoch()));
        next(M_MACHINE_GET_RTC2, 10);
        break;
    case M_MACHINE_GET_RTC2:
        m_watchdog = WatchdogTicks;
        m_notifyConnected = true;
        log(QStringLiteral("Connected"));
        sendGet(GET_RTC);
        next(M_MACHINE_SET_LF, 10);
        break;
    case M_MACHINE_SET_LF:
        sendLf(ConnectLf);
        // What the device holds now: a run that asks for the frequency of the last one must
        // still send it.
        m_currentLf = int(ConnectLf);
        next(M_MACHINE_SET_TRANS_TIME, 10);
        break;
    case M_MACHINE_SET_TRANS_TIME:
        sendTime(ConnectTransmitTime);
        next(M_MACHINE_GET_LIVETIME, 10);
        break;
    case M_MACHINE_GET_LIVETIME:
        if (m_firmwareVersion > 356)
            sendGet(GET_LIVETIME);
        next(M_MACHINE_GET_STATUS, 3);
        break;
    case M_MACHINE_GET_STATUS:
        m_notifyReady = true;
        m_sessionActive = false;
        m_online = true;
        sendGet(GET_STATUS);
        m_errorWord = 0;
        m_statusWord = 0;
        next(M_MACHINE_COMMAND_BRING_UP, 5);
        break;
    case M_MACHINE_COMMAND_BRING_UP:
        // The first status after connecting: a device still on air was left so by a run that
        // is over for this window (a dropped link, a crash, another host). It is stopped.
        if (m_checkAtConnect && m_statusWord != 0) {
            m_checkAtConnect = false;
            if (m_statusWord & OnAirBits) {
                log(QStringLiteral("Still transmitting when connected"));
                m_notifyFoundOnAir = true;
                m_stopPending = true;
            }
        }
        if (m_stopPending && !m_checkAtConnect) {
            m_stopPending = false;
            next(M_MACHINE_COMMAND_STOP_TRANSMIT, 2);
            break;
        }
        if (m_statusWord != 0 && (m_statusWord & StandByBit))
            sendControl(CONTROL_BRING_UP);
        if (m_startRequest) {
            m_startRequest = false;
            next(M_MACHINE_COMMAND_START_TRANSMIT, 2);
        } else {
            next(M_MACHINE_GET_STATUS, 10);
        }
        break;
    case M_MACHINE_COMMAND_START_TRANSMIT:
        m_notifyWarming = true;
        log(QStringLiteral("Request transmit, preset time:") + QString::number(m_presetTime + 3));
        sendTime(quint16(m_presetTime + 3));
        next(M_MACHINE_ON_AIR_PRESET_TIME, 10);
        break;
    case M_MACHINE_ON_AIR_PRESET_TIME:
        sendControl(CONTROL_START);
        next(M_MACHINE_WARMING, 10);
        break;
    case M_MACHINE_WARMING:
        sendGet(GET_STATUS);
        if (m_statusWord & OscBit)
            next(M_MACHINE_ON_AIR_STATUS, 10);
        else
            next(M_MACHINE_WARMING2, 10);
        break;
    case M_MACHINE_WARMING2:
        sendGet(GET_POLL);
        next(M_MACHINE_WARMING, 5);
        break;
    case M_MACHINE_ON_AIR_STATUS:
        m_notifyTransmitting = true;
        sendGet(GET_STATUS);
        if (m_requestedLf != m_currentLf) {
            m_currentLf = m_requestedLf;
            next(M_MACHINE_ON_AIR_PRESET_LF, 5);
        } else if (m_statusWord & HvBit) {
            next(M_MACHINE_ON_AIR_STATUS2, 10);
        } else {
            next(M_MACHINE_COMMAND_BRING_UP, 5);
        }
        break;
    case M_MACHINE_ON_AIR_STATUS2:
        sendGet(GET_POLL);
        next(M_MACHINE_ON_AIR_STATUS, 10);
        break;
    case M_MACHINE_ON_AIR_PRESET_LF:
        sendLf(quint32(m_currentLf));
        log(QStringLiteral("Preset lf:") + QString::number(m_currentLf));
        next(M_MACHINE_ON_AIR_STATUS, 2);
        break;
    case M_MACHINE_COMMAND_STOP_TRANSMIT:
        log(QStringLiteral("Stop transmit"));
        sendControl(CONTROL_STOP);
        next(M_MACHINE_GET_STATUS, 10);
        break;
    case M_MACHINE_DISCONNECT:
        sendControl(CONTROL_STOP);
        m_watchdog = 0;
        m_sessionActive = false;
        m_online = false;
        next(M_MACHINE_DISCONNECT2, 10);
        break;
    case M_MACHINE_DISCONNECT2:
        m_lastStatus = 0;
        log(QStringLiteral("Disconnected"));
        disconnectFromDevice();
        m_watchdog = 0;
        m_sessionActive = false;
        m_online = false;
        next(M_IDLE, 100);
        break;
    case M_MACHINE_DELAYLED_DISCONNECT:
        m_lastStatus = 0;
        disconnectFromDevice();
        m_online = false;
        forgetPing();
        m_watchdog = 0;
        next(M_IDLE, 100);
        break;
    default:
        // The reserved numbers: nothing enters them, and nothing leaves them but a request.
        break;
    }
}

void Vorel::connectSession()
{
    m_online = false;
    m_notifyTryConnect = m_notifyConnecting = m_notifyConnected = m_notifyReady = false;
    m_notifyWarming = m_notifyTransmitting = m_notifyDisconnected = false;
    m_sessionActive = false;
    m_firmwareVersion = m_compiledTime = m_serialNumber = 0;
    m_uptime = m_tubeTime = m_lampTime = 0;
    m_statusWord = m_errorWord = 0;
    m_remainingSeconds = 0;
    m_rfLevel = m_modLevel = 0;
    setState(M_MACHINE_CONNECT);
}

void Vorel::linkDown()
{
    // Whatever the device was doing, this session no longer sees it: nothing it said about
    // warming or transmitting holds now.
    m_linkLost = true;
    m_lastStatus = 0;
    m_notifyWarming = m_notifyTransmitting = false;
    m_notifyDisconnected = true;
}

void Vorel::tick()
{
    if (m_replyStatusWord != m_loggedStatusWord || m_replyErrorWord != m_loggedErrorWord) {
        m_loggedStatusWord = m_replyStatusWord;
        m_loggedErrorWord = m_replyErrorWord;
        log(statusText(m_loggedStatusWord, m_loggedErrorWord));
    }

    if (qAbs(int(m_rfLevel) - int(m_loggedRfLevel)) > 5
        || qAbs(int(m_modLevel) - int(m_loggedModLevel)) > 3) {
        m_loggedRfLevel = m_rfLevel;
        m_loggedModLevel = m_modLevel;
        log(QStringLiteral("rf: %1 mod: %2").arg(m_rfLevel).arg(m_modLevel));
    }

    if ((m_state == M_IDLE || m_state == M_PING_STARTED) && takePingDone()) {
        setState(M_IDLE);
        if (pingOk() && (m_autoConnect || m_sessionActive))
            connectSession();
    }

    if (m_connectRequest && pingOk()) {
        m_connectRequest = false;
        setAutoConnect(false);
        connectSession();
    }

    if (m_disconnectRequest) {
        m_disconnectRequest = false;
        // A connect still waiting for a ping would otherwise undo the user's disconnect later.
        m_connectRequest = false;
        setAutoConnect(false);
        if (!isConnected() && m_state != M_IDLE) {
            // A connection still being made would otherwise complete behind the idle session.
            disconnectFromDevice();
            m_sessionActive = false;
            m_online = false;
            setState(M_IDLE);
            return;
        }
        setState(M_MACHINE_DISCONNECT);
    }

    if (takeConnectedEvent() && m_state == M_MACHINE_CONNECT)
        setState(M_MACHINE_CONNECTED);

    if (takeDisconnectedEvent()) {
        m_notifyDisconnected = true;
        qCDebug(lcDevices) << "disconnected";
        // The socket closed under an established session: it knows the link is down now, not
        // only when its watchdog fires, and starts reconnecting.
        const bool established = m_state == M_MACHINE_CONNECTED
            || (m_state >= M_MACHINE_GET_CONFIG && m_state <= M_MACHINE_COMMAND_STOP_TRANSMIT);
        if (established && !isConnected()) {
            linkDown();
            setState(M_MACHINE_RECONNECT_DISCONNECT);
        }
    }

    if (m_stopRequest) {
        m_stopRequest = false;
        // Without a connection the stop state would lead on to the polling states as if the
        // device were there: the stop waits for the next connection instead.
        if (isConnected() && m_online) {
            m_nextState = M_MACHINE_COMMAND_STOP_TRANSMIT;
            m_countdown = 2;
        } else {
            qCDebug(lcDevices) << "stop request kept until the device is online";
            m_stopPending = true;
        }
    } else {
        if (m_countdown == 1) {
            m_countdown = 0;
            setState(m_nextState);
        }
        if (m_countdown > 1)
            --m_countdown;
    }

    if (m_watchdog == 1) {
        qCDebug(lcDevices) << " * * * * * * * * * * * * * Vorel Disconnected try to reconnect";
        m_watchdog = 0;
        setState(M_MACHINE_RECONNECT_DISCONNECT);
    }
    if (m_watchdog > 1)
        --m_watchdog;

    decodeFrame();
}

void Vorel::decodeFrame()
{
    if (!takeEnvelope())
        return;
    switch (getU8()) {
    case REPLY_STATUS: {
        const StatusReply reply = readStatus(incoming());
        m_statusWord = m_replyStatusWord = reply.statusWord;
        m_errorWord = m_replyErrorWord = reply.errorWord;
        m_remainingSeconds = reply.remainingSeconds;
        m_rfLevel = reply.rfLevel;
        m_modLevel = reply.modLevel;
        m_lastStatus = reply.statusWord;
        qCDebug(lcDevices) << "status:" << m_statusWord << m_errorWord << m_remainingSeconds
                           << m_rfLevel << m_modLevel;
        m_statusFresh = true;
        m_watchdog = WatchdogTicks;
        break;
    }
    case REPLY_RTC:
        readRtc(incoming());
        break;
    case REPLY_CONFIG: {
        const ConfigReply reply = readConfig(incoming());
        m_firmwareVersion = reply.firmwareVersion;
        m_compiledTime = reply.compiledTime;
        m_serialNumber = reply.serialNumber;
        const QDateTime compiled = QDateTime::fromSecsSinceEpoch(qint64(m_compiledTime));
        log(QStringLiteral("SN:") + QString::number(m_serialNumber) + QStringLiteral(" compiled:")
            + Fields::dateTimeText(compiled, Fields::MachineDateFormat)
            + QStringLiteral(" version:") + QString::number(m_firmwareVersion));
        m_configFresh = true;
        break;
    }
    case REPLY_LIVETIME: {
        m_livetimeFresh = true;
        const LivetimeReply reply = readLivetime(incoming());
        m_uptime = reply.uptime;
        m_tubeTime = reply.tube;
        m_lampTime = reply.lamp;
        log(QStringLiteral("Livetime tube:") + clockText(m_tubeTime) + QStringLiteral(" lamp:")
            + clockText(m_lampTime) + QStringLiteral(" uptime:") + clockText(m_uptime));
        break;
    }
    default:
        break;
    }
}

void Vorel::setTCPIP(const QString &address, quint16 port)
{
    qCDebug(lcDevices).noquote() << "setTCPIP new" << address << ">> old " << this->address();
    if (address == this->address())
        return;
    setEndpoint(address, port);
    // The last ping said nothing about this address.
    forgetPing();
    // The device at the old address is not left on air behind the operator's back; a stop kept
    // for it means nothing to the next one.
    if (isOnAir())
        sendStopNow();
    m_stopPending = false;
    // A session that keeps talking to the old address would steer the wrong device.
    if (m_sessionActive || m_online || isConnected())
        setState(M_MACHINE_DELAYLED_DISCONNECT);
}

void Vorel::setAutoConnect(bool on)
{
    qCDebug(lcDevices).noquote() << "setAutoConnect new" << (on ? "true" : "false") << ">> IP "
                                 << address();
    m_autoConnect = on;
}

void Vorel::requestConnect()
{
    if (!isConnected())
        m_connectRequest = true;
}

void Vorel::requestDisconnect()
{
    m_disconnectRequest = true;
}

bool Vorel::sendStopNow()
{
    if (!isConnected())
        return false;
    log(QStringLiteral("Stop transmit"));
    sendControl(CONTROL_STOP);
    return true;
}

bool Vorel::inOnAirLoop() const
{
    return m_state == M_MACHINE_ON_AIR_STATUS || m_state == M_MACHINE_ON_AIR_STATUS2;
}

bool Vorel::isOnAir() const
{
    return isConnected() && (m_lastStatus & OnAirBits) != 0;
}

bool Vorel::isRadiating() const
{
    return isConnected() && (m_lastStatus & (OscBit | TransmitBit)) != 0;
}

bool Vorel::isUp() const
{
    return m_online && isConnected() && m_lastStatus != 0 && !(m_lastStatus & StandByBit);
}

bool Vorel::takeStatus()
{
    if (!m_statusFresh)
        return false;
    m_statusFresh = false;
    m_snapshot.remainingSeconds = m_remainingSeconds;
    m_snapshot.state = m_state;
    m_snapshot.statusWord = m_statusWord;
    m_snapshot.errorWord = m_errorWord;
    m_snapshot.rfLevel = m_rfLevel;
    m_snapshot.modLevel = m_modLevel;
    return true;
}
