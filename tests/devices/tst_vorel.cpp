#include "devices/devicetexts.h"
#include "devices/framecodec.h"
#include "sessionrig.h"

#include <QPoint>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

// Session flows against simulated devices, each on a free loopback address of its own and ticked
// by hand. Every address and ping stays on loopback.
namespace {

bool contains(const QStringList &lines, const QString &prefix)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QString &line) { return line.startsWith(prefix); });
}

// Starts a transmission and brings the device on air.
bool goOnAir(SessionRig &rig, int presetTime = 120)
{
    rig.session.setPresetTime(presetTime);
    rig.session.requestStart();
    if (!rig.tickUntilState(Vorel::M_MACHINE_WARMING, 40))
        return false;
    rig.device->finishWarmUp();
    return rig.tickUntil([&] { return rig.session.inOnAirLoop(); }, 40);
}

} // namespace

class TestVorel : public QObject
{
    Q_OBJECT

private slots:
    void connectSequence_data();
    void connectSequence();
    void transmission_data();
    void transmission();
    void stopRequest();
    void deviceStopsByItself();
    void unansweredPingIsAbandoned();
    void pingResultWhileIdleConnectsNothing();
    void pingResultWhileOnlineIsLeftAlone();
    void unconfirmedConnectEndsAfter200Ticks();
    void levelLogThresholds_data();
    void levelLogThresholds();
    void watchdogReconnects();
    void droppedConnection();
    void userDisconnectWhileSocketDown();
    void userDisconnectWhileOnline();
    void startBeforeADisconnectIsForgotten();
    void connectRequestWaitsForAPing();
    void disconnectCancelsAWaitingConnect();
    void sameAddressKeepsThePort();
    void newAddressLeavesTheOldDevice();
    void stopWithoutConnectionIsKept();
    void stopWhileTheLinkIsDownIsSentWhenBack();
    void eachSessionFollowsItsOwnDevice();
    void garbageReplies();
    void splitReplies();
};

void TestVorel::connectSequence_data()
{
    QTest::addColumn<quint32>("firmware");
    QTest::addColumn<bool>("livetime");
    QTest::newRow("firmware 356: no livetime") << 356u << false;
    QTest::newRow("firmware 357 asks livetime") << 357u << true;
}

void TestVorel::connectSequence()
{
    QFETCH(quint32, firmware);
    QFETCH(bool, livetime);

    SessionRig rig(firmware);
    QVERIFY2(rig.started, qPrintable(rig.device->errorString()));
    rig.session.setAutoConnect(true);
    QVERIFY(rig.tickUntilState(Vorel::M_PING_STARTED, 250));
    QVERIFY(QTest::qWaitFor([&] { return rig.session.pingDone(); }, 10000));
    QVERIFY(rig.session.pingOk());
    rig.tick();
    QCOMPARE(rig.session.state(), int(Vorel::M_MACHINE_CONNECT));
    QVERIFY(rig.session.sessionActive());
    QVERIFY(rig.session.takeNotifyTryConnect());
    QCOMPARE(stateText(rig.session), QStringLiteral("Disconnected"));

    QVERIFY(rig.tickUntilState(Vorel::M_MACHINE_GET_STATUS, 200));
    QVERIFY(rig.tickUntil([&] { return rig.framesSince(0).count(QStringLiteral("CMD_GET 1")) >= 4; }, 100));

    QStringList expected = {QStringLiteral("CMD_GET 2"), QStringLiteral("CMD_GET 3"),
                            QStringLiteral("CMD_RTC %1").arg(rig.clock.time.toSecsSinceEpoch()),
                            QStringLiteral("CMD_GET 3"), QStringLiteral("CMD_LF 12774"),
                            QStringLiteral("CMD_TIME 100")};
    if (livetime)
        expected << QStringLiteral("CMD_GET 6");
    expected << QStringLiteral("CMD_GET 1") << QStringLiteral("CMD_CONTROL 1")
             << QStringLiteral("CMD_GET 1") << QStringLiteral("CMD_GET 1")
             << QStringLiteral("CMD_GET 1");
    QCOMPARE(rig.framesSince(0), expected);

    // Status polls alternate GET_STATUS (countdown 5) and BRING_UP (10); each countdown also
    // runs down in the tick its state is entered, so a round takes 13 ticks.
    QList<int> polls;
    for (const SessionRig::Seen &seen : rig.received) {
        if (seen.frame == QLatin1StringView("CMD_GET 1"))
            polls << seen.tick;
    }
    for (qsizetype i = 1; i < polls.size(); ++i)
        QCOMPARE(polls.at(i) - polls.at(i - 1), 13);

    QVERIFY(rig.session.online());
    QVERIFY(!rig.session.sessionActive());
    QCOMPARE(stateText(rig.session), QStringLiteral("Ready"));
    QCOMPARE(rig.session.serialNumber(), 20001u);
    QCOMPARE(rig.session.firmwareVersion(), firmware);
    QVERIFY(rig.session.takeConfigFresh());
    QCOMPARE(rig.session.livetimeFresh(), livetime);
    QVERIFY(rig.session.takeNotifyConnecting());
    QVERIFY(rig.session.takeNotifyConnected());
    QVERIFY(rig.session.takeNotifyReady());
    // The session knows the frequency it set while connecting.
    QCOMPARE(rig.session.currentLf(), 12774);
    QCOMPARE(rig.device->frequency(), 12774u);
    QCOMPARE(rig.device->transmitTime(), quint16(100));

    const QString compiled = QDateTime::fromSecsSinceEpoch(1700000000).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    QStringList story = {QStringLiteral("Try to connect"), QStringLiteral("Connecting"),
                         QStringLiteral("SN:20001 compiled:%1 version:%2").arg(compiled).arg(firmware),
                         QStringLiteral("Connected")};
    const QStringList lines = rig.logLines();
    QCOMPARE(lines.first(4), story);
    QCOMPARE(contains(lines, QStringLiteral("Livetime tube:01:00:00 lamp:00:30:00 uptime:")), livetime);
    QCOMPARE(lines.last(2), QStringList({QStringLiteral("Status: Stand by"), QStringLiteral("Status: Ready")}));
    QCOMPARE(rig.log.records().first().cre.toDateTime(), rig.clock.time);
}

void TestVorel::transmission_data()
{
    QTest::addColumn<int>("askedFirst");
    QTest::addColumn<int>("firstLf");
    QTest::newRow("nothing asked: 12345 Hz") << 0 << 12345;
    QTest::newRow("the sequencer asked first") << 20000 << 20000;
}

void TestVorel::transmission()
{
    QFETCH(int, askedFirst);
    QFETCH(int, firstLf);

    SessionRig rig;
    QVERIFY(rig.started);
    QVERIFY(rig.bringOnline());
    if (askedFirst)
        rig.session.setRequestedLf(askedFirst);

    const qsizetype mark = rig.received.size();
    rig.session.setPresetTime(120);
    rig.session.requestStart();
    QVERIFY(rig.tickUntilState(Vorel::M_MACHINE_WARMING, 40));
    QVERIFY(rig.session.takeNotifyWarming());
    QStringList frames = rig.framesSince(mark);
    frames.removeAll(QStringLiteral("CMD_GET 1")); // polls while the request waited for its turn
    QCOMPARE(frames, QStringList({QStringLiteral("CMD_TIME 123"), QStringLiteral("CMD_CONTROL 2")}));
    QVERIFY(rig.logLines().contains(QStringLiteral("Request transmit, preset time:123")));

    // Warming: status and poll requests alternate until the device oscillates, however long
    // that takes: 200 ticks are 5 s, more than the 3 s the transmit time has to spare.
    const qsizetype warming = rig.received.size();
    for (int i = 0; i < 200; ++i) {
        rig.tick();
        QVERIFY(rig.session.state() == Vorel::M_MACHINE_WARMING
                || rig.session.state() == Vorel::M_MACHINE_WARMING2);
    }
    const QStringList polls = rig.framesSince(warming);
    QVERIFY(polls.size() >= 4);
    for (qsizetype i = 0; i < polls.size(); ++i)
        QCOMPARE(polls.at(i), i % 2 ? QStringLiteral("CMD_GET 4") : QStringLiteral("CMD_GET 1"));
    QCOMPARE(stateText(rig.session), QStringLiteral("Warming"));
    QVERIFY(!rig.session.inOnAirLoop());
    // HV is up: the device is on air as far as stopping it goes, but does not radiate yet.
    QVERIFY(rig.session.isOnAir());
    QVERIFY(!rig.session.isRadiating());

    rig.device->finishWarmUp();
    QVERIFY(rig.tickUntil([&] { return rig.session.inOnAirLoop(); }, 40));
    QVERIFY(rig.tickUntil([&] { return rig.session.isRadiating(); }, 40));
    QVERIFY(rig.session.takeNotifyTransmitting());
    const QString first = QStringLiteral("CMD_LF %1").arg(firstLf);
    QVERIFY(rig.tickUntil([&] { return rig.framesSince(warming).contains(first); }, 10));
    QVERIFY(!rig.framesSince(mark).contains(QStringLiteral("CMD_LF 12345")) || firstLf == 12345);
    QVERIFY(rig.logLines().contains(QStringLiteral("Preset lf:%1").arg(firstLf)));
    QCOMPARE(rig.device->frequency(), quint32(firstLf));

    // A new frequency goes out within 5 ticks of the next on-air status, once.
    rig.session.setRequestedLf(15000);
    QVERIFY(rig.tickUntil([&] { return rig.session.state() != Vorel::M_MACHINE_ON_AIR_STATUS; }, 20));
    QVERIFY(rig.tickUntilState(Vorel::M_MACHINE_ON_AIR_STATUS, 20));
    const int entered = rig.ticks;
    const qsizetype before = rig.received.size();
    QVERIFY(rig.tickUntil([&] { return rig.framesSince(before).contains(QStringLiteral("CMD_LF 15000")); }, 10));
    for (const SessionRig::Seen &seen : rig.received.sliced(before)) {
        if (seen.frame == QLatin1StringView("CMD_LF 15000"))
            QVERIFY(seen.tick - entered <= 5);
    }
    QVERIFY(rig.logLines().contains(QStringLiteral("Preset lf:15000")));
    rig.tickUntil([] { return false; }, 40);
    QCOMPARE(rig.framesSince(before).count(QStringLiteral("CMD_LF 15000")), 1);
    QVERIFY(rig.session.isOnAir());
    QCOMPARE(stateText(rig.session), QStringLiteral("Transmitting"));
}

void TestVorel::stopRequest()
{
    SessionRig rig;
    QVERIFY(rig.started);
    QVERIFY(rig.bringOnline());
    QVERIFY(goOnAir(rig));

    const qsizetype mark = rig.received.size();
    rig.session.requestStop();
    rig.tick(); // takes the request
    QVERIFY(rig.session.state() != Vorel::M_MACHINE_COMMAND_STOP_TRANSMIT);
    rig.tick();
    QVERIFY(rig.session.state() != Vorel::M_MACHINE_COMMAND_STOP_TRANSMIT);
    rig.tick(); // the second tick after the one that took it
    QCOMPARE(rig.session.state(), int(Vorel::M_MACHINE_COMMAND_STOP_TRANSMIT));
    QVERIFY(rig.tickUntilState(Vorel::M_MACHINE_GET_STATUS, 20));
    QVERIFY(rig.framesSince(mark).contains(QStringLiteral("CMD_CONTROL 3")));
    QVERIFY(rig.logLines().contains(QStringLiteral("Stop transmit")));
    QCOMPARE(rig.device->phase(), SimulatedDevice::Phase::Ready);
    QVERIFY(!rig.session.inOnAirLoop());
}

void TestVorel::deviceStopsByItself()
{
    SessionRig rig;
    QVERIFY(rig.started);
    rig.device->setCoolDownMs(-1); // HV stays up after OSC until finishCoolDown()
    QVERIFY(rig.bringOnline());
    QVERIFY(goOnAir(rig, 60));
    QCOMPARE(rig.device->remainingSeconds(), quint16(63));

    rig.device->advanceSeconds(20);
    QVERIFY(rig.tickUntil([&] { return rig.session.remainingSeconds() == 43; }, 30));
    QCOMPARE(remainingText(rig.session.snapshot().remainingSeconds), QStringLiteral("0:43"));
    QVERIFY(rig.logLines().contains(QStringLiteral("rf: 180 mod: 90")));

    // Out of time: OSC drops at once, HV only after the cool-down. The on-air loop goes on for
    // as long as HV is up.
    rig.device->advanceSeconds(43);
    QCOMPARE(rig.device->phase(), SimulatedDevice::Phase::Cooling);
    QVERIFY(rig.tickUntil([&] { return !(rig.session.statusWord() & SimulatedDevice::Osc); }, 30));
    QVERIFY(rig.session.statusWord() & SimulatedDevice::Hv);
    for (int i = 0; i < 60; ++i) {
        rig.tick();
        QVERIFY2(rig.session.inOnAirLoop(), qPrintable(Vorel::stateName(rig.session.state())));
    }
    QVERIFY(rig.logLines().contains(QStringLiteral("Status: Ready POW HV Cooling")));

    // HV drops: the session leaves the on-air loop for the status polls. Each round decides on
    // the reply to the round before, so this takes up to two rounds of 20 ticks.
    rig.device->finishCoolDown();
    QCOMPARE(rig.device->phase(), SimulatedDevice::Phase::Ready);
    QVERIFY(rig.tickUntilState(Vorel::M_MACHINE_COMMAND_BRING_UP, 45));
    QVERIFY(!rig.session.inOnAirLoop());
    QVERIFY(rig.tickUntilState(Vorel::M_MACHINE_GET_STATUS, 20));
    QVERIFY(rig.tickUntil([&] { return stateText(rig.session) == QLatin1StringView("Ready"); }, 20));
}

void TestVorel::unansweredPingIsAbandoned()
{
    Vorel session;
    int ticks = 0;
    QList<int> pings;
    session.setPingRunner([&](const QString &) { pings << ticks; }); // never answers
    session.setTCPIP(Loopback::freeAddress(), 8888);
    QList<QPair<int, int>> entered; // tick, state
    while (pings.size() < 3 && ticks < 2000) {
        const int before = session.state();
        ++ticks;
        session.tick();
        if (session.state() != before)
            entered.append({ticks, session.state()});
    }
    QCOMPARE(pings.size(), 3);
    // Each countdown also runs down in the tick that enters its state: 200 idle ticks, 10 of
    // M_PING and 400 of waiting for the answer last 199, 9 and 399 ticks.
    const QList<QPair<int, int>> expected = {
        {200, Vorel::M_PING}, {209, Vorel::M_PING_STARTED}, {608, Vorel::M_IDLE},
        {807, Vorel::M_PING}, {816, Vorel::M_PING_STARTED}, {1215, Vorel::M_IDLE},
        {1414, Vorel::M_PING}};
    QCOMPARE(entered, expected);
    QCOMPARE(pings, (QList<int>{200, 807, 1414}));
    QVERIFY(!session.pingDone());
    QVERIFY(!session.pingOk());
}

void TestVorel::pingResultWhileIdleConnectsNothing()
{
    // Neither auto-connect nor a connection under way: a good ping only says the device answers.
    SessionRig rig;
    QVERIFY(rig.started);
    rig.session.setPingRunner([](const QString &) {}); // answered by hand below
    rig.tickUntil([] { return false; }, 50);
    QCOMPARE(rig.session.state(), int(Vorel::M_IDLE));

    rig.session.recordPingResult(true);
    rig.tick();
    QVERIFY(!rig.session.pingDone()); // taken
    QVERIFY(rig.session.pingOk());
    QCOMPARE(rig.session.state(), int(Vorel::M_IDLE));
    // The idle wait starts again from the result: the next ping comes 200 ticks on (199 more,
    // as the countdown also runs down in the tick that took the result).
    const int taken = rig.ticks;
    QVERIFY(rig.tickUntilState(Vorel::M_PING, 300));
    QCOMPARE(rig.ticks - taken, 199);
    QCOMPARE(rig.device->connectionCount(), 0);
    QVERIFY(!rig.session.sessionActive());
    QVERIFY(rig.log.records().isEmpty()); // not even "Try to connect"
}

void TestVorel::pingResultWhileOnlineIsLeftAlone()
{
    SessionRig rig;
    QVERIFY(rig.started);
    QVERIFY(rig.bringOnline());
    rig.session.recordPingResult(false);
    rig.tickUntil([] { return false; }, 40);
    // Only the ping states take a result; this one waits for the next of them.
    QVERIFY(rig.session.pingDone());
    QVERIFY(rig.session.online());
    QVERIFY(rig.session.state() == Vorel::M_MACHINE_GET_STATUS
            || rig.session.state() == Vorel::M_MACHINE_COMMAND_BRING_UP);
    QCOMPARE(rig.device->connectionCount(), 1);
}

void TestVorel::unconfirmedConnectEndsAfter200Ticks()
{
    // The attempt's own timer, seen where status replies keep the watchdog from ending the
    // attempt first: a socket already connected never confirms again.
    SessionRig rig;
    QVERIFY(rig.started);
    QVERIFY(rig.bringOnline());
    rig.session.setState(Vorel::M_MACHINE_CONNECT);
    int ticks = 0;
    while (rig.session.state() == Vorel::M_MACHINE_CONNECT && ticks < 400) {
        rig.device->sendRaw(FrameCodec::statusFrame({SimulatedDevice::Ready, 0, 0, 0, 0}));
        rig.tick();
        ++ticks;
    }
    QCOMPARE(ticks, 200);
    QCOMPARE(rig.session.state(), int(Vorel::M_MACHINE_RECONNECT_DISCONNECT));
    QVERIFY(rig.logLines().endsWith(QStringLiteral("Lost connection disconnected")));
}

void TestVorel::levelLogThresholds_data()
{
    QTest::addColumn<QList<QPoint>>("levels"); // rf and mod of each status reply, in turn
    QTest::addColumn<QStringList>("logged");
    QTest::newRow("rf up by 5: quiet") << QList<QPoint>{{5, 0}} << QStringList{};
    QTest::newRow("rf up by 6: logged") << QList<QPoint>{{6, 0}} << QStringList{"rf: 6 mod: 0"};
    QTest::newRow("mod up by 3: quiet") << QList<QPoint>{{0, 3}} << QStringList{};
    QTest::newRow("mod up by 4: logged") << QList<QPoint>{{0, 4}} << QStringList{"rf: 0 mod: 4"};
    QTest::newRow("counted from the last line logged")
        << QList<QPoint>{{4, 2}, {8, 3}} << QStringList{"rf: 8 mod: 3"};
    QTest::newRow("falling levels count too")
        << QList<QPoint>{{180, 90}, {175, 87}, {174, 87}, {174, 83}}
        << QStringList{"rf: 180 mod: 90", "rf: 174 mod: 87", "rf: 174 mod: 83"};
}

void TestVorel::levelLogThresholds()
{
    QFETCH(QList<QPoint>, levels);
    QFETCH(QStringList, logged);

    // A bare peer sends the replies: nothing but the test decides the levels.
    const QString address = Loopback::freeAddress();
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress(address), 8888));
    LogList log;
    Vorel session;
    session.setLogSink(&log);
    session.setPingRunner([](const QString &) {});
    session.setTCPIP(address, 8888);
    session.connectToDevice();
    QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 5000);
    QTcpSocket *peer = server.nextPendingConnection();
    QTRY_VERIFY_WITH_TIMEOUT(session.isConnected(), 5000);

    qint64 sent = 0;
    for (const QPoint &level : levels) {
        const QByteArray frame = FrameCodec::statusFrame({SimulatedDevice::Ready, 0, 0, quint8(level.x()), quint8(level.y())});
        peer->write(frame);
        sent += frame.size();
        QTRY_COMPARE_WITH_TIMEOUT(session.bytesReceived(), sent, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(session.readyFlag(), 5000);
        session.readIfReady();
        session.tick(); // decodes the reply
        session.tick(); // logs what it brought
    }
    QStringList lines;
    for (const LogRecord &record : log.records()) {
        if (record.log.startsWith(QLatin1StringView("rf: ")))
            lines.prepend(record.log);
    }
    QCOMPARE(lines, logged);
}

void TestVorel::watchdogReconnects()
{
    SessionRig rig;
    QVERIFY(rig.started);
    QVERIFY(rig.bringOnline());

    rig.device->setAnswerStatus(false);
    QVERIFY(rig.tickUntilState(Vorel::M_MACHINE_RECONNECT_DISCONNECT, 200));
    QCOMPARE(rig.ticks - rig.lastStatusTick, 150);
    QVERIFY(rig.logLines().endsWith(QStringLiteral("Lost connection disconnected")));
    QVERIFY(!rig.session.online());
    QCOMPARE(stateText(rig.session), QStringLiteral("Disconnected"));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.device->hasClient(), 5000);

    const int dropped = rig.ticks;
    QVERIFY(rig.tickUntilState(Vorel::M_MACHINE_CONNECT, 400));
    QCOMPARE(rig.ticks - dropped, 300);
    QTRY_COMPARE_WITH_TIMEOUT(rig.device->connectionCount(), 2, 5000);

    rig.device->setAnswerStatus(true);
    QVERIFY(rig.tickUntil([&] { return rig.session.online(); }, 200));
}

void TestVorel::droppedConnection()
{
    SessionRig rig;
    QVERIFY(rig.started);
    QVERIFY(rig.bringOnline());

    rig.device->dropConnection();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.session.isConnected(), 5000);
    rig.tick();
    QVERIFY(rig.session.takeNotifyDisconnected());
    // The session knows at once that the link is down, and reconnects.
    QVERIFY(rig.tickUntilState(Vorel::M_MACHINE_RECONNECT_DISCONNECT, 200));
    QVERIFY(rig.tickUntil([&] { return rig.session.online(); }, 600));
    QCOMPARE(rig.device->connectionCount(), 2);
}

void TestVorel::userDisconnectWhileSocketDown()
{
    // Nothing listens on this address's device port; the ping of it succeeds.
    Vorel session;
    session.setTCPIP(Loopback::freeAddress(), 8888);
    session.setAutoConnect(true);
    for (int i = 0; i < 250 && session.state() != Vorel::M_PING_STARTED; ++i)
        session.tick();
    QVERIFY(QTest::qWaitFor([&] { return session.pingDone(); }, 10000));
    session.tick();
    QCOMPARE(session.state(), int(Vorel::M_MACHINE_CONNECT));
    QVERIFY(session.sessionActive());

    session.requestDisconnect();
    session.tick();
    QCOMPARE(session.state(), int(Vorel::M_IDLE));
    QVERIFY(!session.sessionActive());
    QVERIFY(!session.online());
    QVERIFY(!session.autoConnect());
    QCOMPARE(session.transmitLength(), 0); // no frame was even built
}

void TestVorel::userDisconnectWhileOnline()
{
    SessionRig rig;
    QVERIFY(rig.started);
    QVERIFY(rig.bringOnline());

    const qsizetype mark = rig.received.size();
    rig.session.requestDisconnect();
    rig.tick();
    QCOMPARE(rig.session.state(), int(Vorel::M_MACHINE_DISCONNECT));
    QVERIFY(!rig.session.online());
    QVERIFY(!rig.session.autoConnect());
    QVERIFY(rig.tickUntilState(Vorel::M_MACHINE_DISCONNECT2, 20));
    QCOMPARE(rig.framesSince(mark), QStringList{QStringLiteral("CMD_CONTROL 3")});
    QVERIFY(rig.logLines().endsWith(QStringLiteral("Disconnected")));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.device->hasClient(), 5000);

    // Pinged again, but not connected again: the user said so.
    QVERIFY(rig.tickUntilState(Vorel::M_PING_STARTED, 400));
    QVERIFY(QTest::qWaitFor([&] { return rig.session.pingDone(); }, 10000));
    rig.tickUntil([] { return false; }, 20);
    QCOMPARE(rig.device->connectionCount(), 1);
    QVERIFY(rig.session.state() != Vorel::M_MACHINE_CONNECT);
}

void TestVorel::startBeforeADisconnectIsForgotten()
{
    SessionRig rig;
    QVERIFY(rig.started);
    QVERIFY(rig.bringOnline());

    // The start waits for the next bring-up, which the disconnect never reaches.
    rig.session.requestStart();
    rig.session.requestDisconnect();
    rig.tick();
    QCOMPARE(rig.session.state(), int(Vorel::M_MACHINE_DISCONNECT));
    QVERIFY(rig.tickUntilState(Vorel::M_IDLE, 200));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.device->hasClient(), 5000);

    const qsizetype mark = rig.received.size();
    rig.session.requestConnect();
    QVERIFY(rig.tickUntil([&] { return rig.session.online(); }, 200));
    rig.tickUntil([] { return false; }, 40);
    QVERIFY(rig.framesSince(mark).contains(QStringLiteral("CMD_GET 1")));
    QVERIFY(!rig.framesSince(mark).contains(QStringLiteral("CMD_CONTROL 2")));
    QVERIFY(!rig.logLines().contains(QStringLiteral("Request transmit, preset time:123")));
}

void TestVorel::connectRequestWaitsForAPing()
{
    SessionRig rig;
    QVERIFY(rig.started);
    bool reachable = false;
    int pings = 0;
    rig.session.setPingRunner([&](const QString &) {
        ++pings;
        rig.session.recordPingResult(reachable);
    });

    rig.session.requestConnect();
    QVERIFY(rig.tickUntil([&] { return pings == 1; }, 250));
    rig.tickUntil([] { return false; }, 20);
    QCOMPARE(rig.session.state(), int(Vorel::M_IDLE));
    QCOMPARE(rig.device->connectionCount(), 0);

    reachable = true;
    QVERIFY(rig.tickUntilState(Vorel::M_MACHINE_CONNECT, 250));
    QCOMPARE(pings, 2);
    QVERIFY(!rig.session.autoConnect());
    QVERIFY(rig.tickUntil([&] { return rig.session.online(); }, 200));
}

void TestVorel::disconnectCancelsAWaitingConnect()
{
    // Nothing listens on this address's device port; the session must not even try.
    Vorel session;
    bool reachable = false;
    int pings = 0;
    session.setPingRunner([&](const QString &) {
        ++pings;
        session.recordPingResult(reachable);
    });
    session.setTCPIP(Loopback::freeAddress(), 8888);

    session.requestConnect();
    for (int i = 0; i < 250 && pings < 1; ++i)
        session.tick();
    QCOMPARE(pings, 1);
    session.requestDisconnect();
    session.tick();

    reachable = true;
    for (int i = 0; i < 1000 && pings < 3; ++i) {
        session.tick();
        QVERIFY(session.state() != Vorel::M_MACHINE_CONNECT);
    }
    QCOMPARE(pings, 3);
    QVERIFY(session.pingOk());
    QVERIFY(!session.sessionActive());
}

void TestVorel::sameAddressKeepsThePort()
{
    Vorel session;
    session.setPingRunner([&](const QString &) { session.recordPingResult(true); });
    const QString first = Loopback::freeAddress();
    const QString second = Loopback::freeAddress();
    session.setTCPIP(first, 8888);
    session.startPing();
    session.setTCPIP(first, 9999);
    QCOMPARE(session.port(), quint16(8888));
    QVERIFY(session.pingOk());
    session.setTCPIP(second, 9999);
    QVERIFY(!session.pingOk()); // that ping was of the other address
    QCOMPARE(session.address(), second);
    QCOMPARE(session.port(), quint16(9999));
    QCOMPARE(session.state(), int(Vorel::M_IDLE)); // nothing to close
}

void TestVorel::newAddressLeavesTheOldDevice()
{
    SessionRig rig;
    QVERIFY(rig.started);
    SimulatedDevice::Config otherConfig;
    const QString otherAddress = Loopback::freeAddress();
    otherConfig.address = QHostAddress(otherAddress);
    otherConfig.serialNumber = 30003;
    otherConfig.announce = false;
    SimulatedDevice other(otherConfig);
    QVERIFY(other.start());
    QVERIFY(rig.bringOnline());

    // Online, not connecting: the old connection must not go on steering the old device.
    rig.session.setTCPIP(otherAddress, 8888);
    QCOMPARE(rig.session.state(), int(Vorel::M_MACHINE_DELAYLED_DISCONNECT));
    QVERIFY(!rig.session.online());
    QVERIFY(!rig.session.pingOk());
    QTRY_VERIFY_WITH_TIMEOUT(!rig.device->hasClient(), 5000);

    QVERIFY(rig.tickUntilState(Vorel::M_PING_STARTED, 400));
    QVERIFY(QTest::qWaitFor([&] { return rig.session.pingDone(); }, 10000));
    QVERIFY(rig.tickUntil([&] { return rig.session.online(); }, 300));
    QCOMPARE(rig.session.serialNumber(), 30003u);
    QCOMPARE(other.connectionCount(), 1);
    QCOMPARE(rig.device->connectionCount(), 1);
}

void TestVorel::stopWithoutConnectionIsKept()
{
    Vorel session;
    session.requestStop();
    for (int i = 0; i < 5; ++i)
        session.tick();
    QCOMPARE(session.state(), int(Vorel::M_IDLE));
    QVERIFY(!session.online());
    QCOMPARE(session.transmitLength(), 0);
    QVERIFY(session.stopPending());
}

void TestVorel::stopWhileTheLinkIsDownIsSentWhenBack()
{
    SessionRig rig;
    QVERIFY(rig.started);
    QVERIFY(rig.bringOnline());
    QVERIFY(goOnAir(rig));
    QVERIFY(rig.session.isOnAir());

    rig.device->dropConnection();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.session.isConnected(), 5000);
    rig.tick();
    QVERIFY(rig.session.linkLost());
    QVERIFY(!rig.session.isOnAir());
    QVERIFY(!rig.session.takeNotifyTransmitting());
    rig.session.requestStop();
    rig.tick();
    QVERIFY(rig.session.stopPending());

    // Back online: the kept stop goes out first, and the device was still on air, so it says so.
    const qsizetype mark = rig.received.size();
    QVERIFY(rig.tickUntil([&] { return rig.framesSince(mark).contains(QStringLiteral("CMD_CONTROL 3")); }, 700));
    QVERIFY(!rig.session.linkLost());
    QVERIFY(!rig.session.stopPending());
    QVERIFY(rig.session.takeNotifyFoundOnAir());
    QVERIFY(rig.logLines().contains(QStringLiteral("Still transmitting when connected")));
    QVERIFY(!rig.framesSince(mark).contains(QStringLiteral("CMD_CONTROL 1")));
    QTRY_VERIFY(rig.device->phase() != SimulatedDevice::Phase::Transmitting);
}

void TestVorel::eachSessionFollowsItsOwnDevice()
{
    SessionRig shown;
    SessionRig other(357, 40004);
    QVERIFY(shown.started && other.started);
    other.takeStatusEachTick = false; // the page shows the first machine only
    QVERIFY(shown.bringOnline());
    QVERIFY(other.bringOnline());

    QVERIFY(goOnAir(other));
    QCOMPARE(other.session.snapshot().state, 0); // never taken
    QVERIFY(!shown.session.isOnAir());
    QVERIFY(!shown.framesSince(0).contains(QStringLiteral("CMD_CONTROL 2")));
    QCOMPARE(shown.session.serialNumber(), 20001u);
    QCOMPARE(other.session.serialNumber(), 40004u);
}

void TestVorel::garbageReplies()
{
    SessionRig rig;
    QVERIFY(rig.started);
    QVERIFY(rig.bringOnline());

    rig.device->setGarbageReplies(true);
    for (int i = 0; i < 200; ++i) {
        rig.device->sendRaw(QByteArray(i % 7, char(i)));
        rig.tick(false);
    }
    rig.device->setGarbageReplies(false);
    // Whatever the noise did, the session finds its way back.
    QVERIFY(rig.tickUntil([&] {
        return rig.session.online() && rig.session.statusWord() == SimulatedDevice::Ready;
    }, 1000, false));
}

void TestVorel::splitReplies()
{
    SessionRig rig;
    QVERIFY(rig.started);
    QVERIFY(rig.bringOnline());

    // Halves written 30 ms apart arrive as two reads, each decoded as a frame of its own.
    rig.device->setSplitReplies(true);
    for (int i = 0; i < 100; ++i) {
        QTest::qWait(3);
        rig.session.readIfReady();
        rig.session.tick();
    }
    QVERIFY(rig.session.online());
    QVERIFY(!rig.logLines().contains(QStringLiteral("Lost connection disconnected")));
    QCOMPARE(rig.device->connectionCount(), 1);
}

QTEST_GUILESS_MAIN(TestVorel)
#include "tst_vorel.moc"
