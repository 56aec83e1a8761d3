#include "devices/sessionrig.h"
#include "work/sequencer.h"
#include "work/testlines.h"

#include <QTest>

// The sequencer against a real session: on a simulated device where what matters is what
// reaches the device, and against a session that is simply put on air where only the timing
// matters. The host clock is a fake one the tests move by hand.
namespace {

QList<int> progressOf(const Sequencer &sequencer)
{
    QList<int> progress;
    for (int i = 0; i < sequencer.lineCount(); ++i)
        progress << sequencer.progressOf(i);
    return progress;
}

// The tick at which the device received a frame, or -1.
int tickOf(const SessionRig &rig, const QString &frame, qsizetype from = 0)
{
    for (qsizetype i = from; i < rig.received.size(); ++i) {
        if (rig.received.at(i).frame == frame)
            return rig.received.at(i).tick;
    }
    return -1;
}

// A session that has no device: put on air by hand, it answers isOnAir() and stays there, as
// nothing ticks it.
struct OnAirBench {
    FakeClock clock;
    Vorel session;
    Sequencer sequencer{clock};

    explicit OnAirBench(QTime start = QTime(12, 0))
    {
        clock.time.setTime(start);
        sequencer.setDevice(&session);
    }
    void goOnAir() { session.setState(Vorel::M_MACHINE_ON_AIR_STATUS); }
    // Started and on air, with the first line started by one tick.
    void run(const QStringList &lines)
    {
        sequencer.loadLines(workOf(lines));
        sequencer.start();
        goOnAir();
        sequencer.tick();
    }
};

} // namespace

class TestSequencer : public QObject
{
    Q_OBJECT

private slots:
    void loadLines();
    void twoLinesOnTheDevice();
    void runAfterReconnecting();
    void timing_data();
    void timing();
    void callsOutsideTheirStates_data();
    void callsOutsideTheirStates();
    void stopCountsDownTwentyTicks();
};

void TestSequencer::loadLines()
{
    FakeClock clock;
    Sequencer sequencer(clock);
    sequencer.loadLines(workOf({"90:1000", "0:abc", "45:2000"}));
    QCOMPARE(sequencer.lineCount(), 3);
    QCOMPARE(sequencer.totalTime(), QTime(2, 15));
    QCOMPARE(sequencer.lines().at(0).duration, QTime(1, 30));
    QCOMPARE(sequencer.lines().at(0).label, QStringLiteral("preset 1.v.1"));
    QCOMPARE(sequencer.lines().at(1).lfText, QStringLiteral("abc"));
    QCOMPARE(progressOf(sequencer), (QList<int>{0, 0, 0}));
    QCOMPARE(sequencer.progressOf(3), -1);
    QCOMPARE(sequencer.currentRow(), 0);

    // A shorter list drops the old lines; a line with an unset time counts nothing.
    WorkList unset = workOf({"5:1"});
    unset.records()[0].worktime = QTime();
    sequencer.loadLines(unset);
    QCOMPARE(sequencer.lineCount(), 1);
    QCOMPARE(sequencer.lines().at(0).duration, QTime(0, 0));
    QCOMPARE(sequencer.totalTime(), QTime(0, 0));
    QCOMPARE(sequencer.progressOf(1), -1);
}

void TestSequencer::twoLinesOnTheDevice()
{
    SessionRig rig;
    QVERIFY2(rig.started, qPrintable(rig.device->errorString()));
    Sequencer sequencer(rig.clock);
    sequencer.setDevice(&rig.session);
    rig.afterTick = [&] { sequencer.tick(); };
    // Host clock and device time move together.
    auto advance = [&](int seconds) {
        rig.clock.time = rig.clock.time.addSecs(seconds);
        rig.device->advanceSeconds(seconds);
    };
    QVERIFY(rig.bringOnline());

    sequencer.loadLines(workOf({"1:1000", "1:2000"}));
    const qsizetype mark = rig.received.size();
    sequencer.start();
    QCOMPARE(sequencer.state(), int(Sequencer::S_WAIT_RF_READY));
    QVERIFY(sequencer.running());
    QCOMPARE(rig.session.presetTime(), 120);

    QVERIFY(rig.tickUntilState(Vorel::M_MACHINE_WARMING, 40));
    QCOMPARE(tickOf(rig, QStringLiteral("CMD_TIME 123"), mark) >= 0, true);
    // Warming is not on air: no line starts, however long it takes.
    advance(30);
    for (int i = 0; i < 30; ++i) {
        rig.tick();
        QCOMPARE(sequencer.state(), int(Sequencer::S_WAIT_RF_READY));
    }
    // Asked for before the device is on air, so the session's first on-air frequency is the
    // first line's and not the one it held from before.
    QCOMPARE(rig.session.requestedLf(), 1000);

    rig.device->finishWarmUp();
    QVERIFY(rig.tickUntil([&] { return sequencer.state() == Sequencer::S_SEND_LF; }, 40));
    QVERIFY(rig.session.isOnAir());
    QCOMPARE(rig.session.requestedLf(), 1000);
    QCOMPARE(sequencer.currentRow(), 0);
    QVERIFY(rig.tickUntil([&] { return tickOf(rig, QStringLiteral("CMD_LF 1000"), mark) >= 0; }, 20));
    QCOMPARE(rig.device->frequency(), 1000u);

    advance(30);
    rig.tick();
    QCOMPARE(progressOf(sequencer), (QList<int>{50, 0}));
    advance(29);
    rig.tick();
    QCOMPARE(sequencer.currentRow(), 0);
    QCOMPARE(progressOf(sequencer), (QList<int>{98, 0}));
    QCOMPARE(rig.session.requestedLf(), 1000);

    advance(1); // 60 s into the run
    rig.tick();
    QCOMPARE(sequencer.state(), int(Sequencer::S_SEND_LF));
    QCOMPARE(sequencer.currentRow(), 1);
    QCOMPARE(progressOf(sequencer), (QList<int>{100, 0}));
    QCOMPARE(rig.session.requestedLf(), 2000);
    QVERIFY(rig.tickUntil([&] { return tickOf(rig, QStringLiteral("CMD_LF 2000"), mark) >= 0; }, 20));
    QCOMPARE(rig.device->frequency(), 2000u);

    advance(59);
    rig.tick();
    QCOMPARE(sequencer.state(), int(Sequencer::S_SEND_LF));
    advance(1); // another 60 s
    rig.tick();
    const int requested = rig.ticks;
    QCOMPARE(sequencer.state(), int(Sequencer::S_STOP_TRANSMIT));
    QCOMPARE(progressOf(sequencer), (QList<int>{100, 100}));
    QCOMPARE(rig.device->remainingSeconds(), quint16(3)); // the device was given 3 s to spare

    // The session takes the request on its next tick; the stop goes out two ticks after that.
    QVERIFY(rig.tickUntil([&] { return tickOf(rig, QStringLiteral("CMD_CONTROL 3"), mark) >= 0; }, 10));
    QCOMPARE(tickOf(rig, QStringLiteral("CMD_CONTROL 3"), mark) - requested, 3);

    // The countdown of 20 also runs down in the tick that entered the stop state.
    QVERIFY(rig.tickUntil([&] { return sequencer.state() == Sequencer::S_IDLE; }, 30));
    QCOMPARE(rig.ticks - requested, 19);
    QVERIFY(!sequencer.running());
    QCOMPARE(sequencer.lineIndex(), 0);
    QVERIFY(rig.tickUntil([&] { return rig.device->phase() == SimulatedDevice::Phase::Ready; }, 20));

    QStringList sent = rig.framesSince(mark);
    sent.removeAll(QStringLiteral("CMD_GET 1"));
    sent.removeAll(QStringLiteral("CMD_GET 4"));
    QCOMPARE(sent, (QStringList{"CMD_TIME 123", "CMD_CONTROL 2", "CMD_LF 1000", "CMD_LF 2000", "CMD_CONTROL 3"}));
    QVERIFY(rig.logLines().contains(QStringLiteral("Preset lf:2000")));
}

void TestSequencer::runAfterReconnecting()
{
    SessionRig rig;
    QVERIFY2(rig.started, qPrintable(rig.device->errorString()));
    Sequencer sequencer(rig.clock);
    sequencer.setDevice(&rig.session);
    rig.afterTick = [&] { sequencer.tick(); };
    QVERIFY(rig.bringOnline());

    auto run = [&] {
        sequencer.loadLines(workOf({"1:1000"}));
        sequencer.start();
        if (!rig.tickUntilState(Vorel::M_MACHINE_WARMING, 40))
            return false;
        rig.device->finishWarmUp();
        if (!rig.tickUntil([&] { return sequencer.state() == Sequencer::S_SEND_LF; }, 40))
            return false;
        // Long enough for a new frequency to go out.
        rig.tickUntil([] { return false; }, 20);
        const bool on = rig.device->frequency() == 1000;
        rig.clock.time = rig.clock.time.addSecs(60);
        return rig.tickUntil([&] { return sequencer.state() == Sequencer::S_IDLE; }, 40) && on;
    };
    QVERIFY(run());

    // Connecting again sets the device to the connection frequency; the next run at the same
    // frequency as the last must still send it.
    rig.session.requestDisconnect();
    QVERIFY(rig.tickUntilState(Vorel::M_IDLE, 200));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.device->hasClient(), 5000);
    rig.session.requestConnect();
    QVERIFY(rig.tickUntil([&] { return rig.session.online() && rig.session.state() == Vorel::M_MACHINE_COMMAND_BRING_UP; }, 200));
    QCOMPARE(rig.device->frequency(), 12774u);
    QVERIFY(run());
}

void TestSequencer::timing_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QTime>("start");
    QTest::addColumn<int>("seconds"); // after the first line started
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("progress");
    QTest::addColumn<int>("hertz");

    const int sending = Sequencer::S_SEND_LF;
    const int stopping = Sequencer::S_STOP_TRANSMIT;
    QTest::newRow("10-minute line after 150 s is at 25")
        << QStringList{"10:1000"} << QTime(12, 0) << 150 << sending << 0 << QList<int>{25} << 1000;
    QTest::newRow("second line is timed from its own start")
        << QStringList{"1:1000", "2:3000"} << QTime(12, 0) << 90 << sending << 1 << QList<int>{100, 0} << 3000;
    QTest::newRow("line from 23:59:30 runs on past midnight")
        << QStringList{"1:1000"} << QTime(23, 59, 30) << 59 << sending << 0 << QList<int>{98} << 1000;
    QTest::newRow("line from 23:59:30 completes at 00:00:30")
        << QStringList{"1:1000"} << QTime(23, 59, 30) << 60 << stopping << 0 << QList<int>{100} << 1000;
    QTest::newRow("empty list stops once on air") << QStringList{} << QTime(12, 0) << 0 << stopping << 0
                                                  << QList<int>{} << 12345;
    QTest::newRow("not a number sends 0 Hz")
        << QStringList{"1:abc"} << QTime(12, 0) << 0 << sending << 0 << QList<int>{0} << 0;
    QTest::newRow("a fraction is truncated")
        << QStringList{"1:1234.9"} << QTime(12, 0) << 0 << sending << 0 << QList<int>{0} << 1234;
    QTest::newRow("beyond 32 bits sends 0 Hz")
        << QStringList{"1:1e30"} << QTime(12, 0) << 0 << sending << 0 << QList<int>{0} << 0;
    QTest::newRow("zero-minute line completes on its first tick")
        << QStringList{"0:500", "1:600"} << QTime(12, 0) << 0 << sending << 1 << QList<int>{100, 0} << 600;
}

void TestSequencer::timing()
{
    QFETCH(QStringList, lines);
    QFETCH(QTime, start);
    QFETCH(int, seconds);
    QFETCH(int, state);
    QFETCH(int, row);
    QFETCH(QList<int>, progress);
    QFETCH(int, hertz);

    OnAirBench bench(start);
    bench.sequencer.loadLines(workOf(lines));
    bench.sequencer.start();
    bench.sequencer.tick();
    QCOMPARE(bench.sequencer.state(), int(Sequencer::S_WAIT_RF_READY));
    bench.goOnAir();
    bench.sequencer.tick();
    if (seconds > 0) {
        bench.clock.time = bench.clock.time.addSecs(seconds);
        bench.sequencer.tick();
    }
    QCOMPARE(bench.sequencer.state(), state);
    QCOMPARE(bench.sequencer.currentRow(), row);
    QCOMPARE(progressOf(bench.sequencer), progress);
    QCOMPARE(bench.session.requestedLf(), hertz);
}

void TestSequencer::callsOutsideTheirStates_data()
{
    QTest::addColumn<QString>("phase"); // where the call finds the sequencer
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("running");

    QTest::newRow("start while waiting does not restart") << "waiting" << "start" << int(Sequencer::S_WAIT_RF_READY) << true;
    QTest::newRow("start while a line runs") << "sending" << "start" << int(Sequencer::S_SEND_LF) << true;
    QTest::newRow("stop in idle") << "idle" << "stop" << int(Sequencer::S_IDLE) << false;
    QTest::newRow("reset while a line runs") << "sending" << "reset" << int(Sequencer::S_SEND_LF) << false;
    QTest::newRow("new lines while a line runs") << "sending" << "load" << int(Sequencer::S_SEND_LF) << true;
    QTest::newRow("no lines while a line runs") << "sending" << "load none" << int(Sequencer::S_SEND_LF) << true;
}

void TestSequencer::callsOutsideTheirStates()
{
    QFETCH(QString, phase);
    QFETCH(QString, call);
    QFETCH(int, state);
    QFETCH(bool, running);

    OnAirBench bench;
    Sequencer &sequencer = bench.sequencer;
    sequencer.loadLines(workOf({"1:1000", "1:2000"}));
    if (phase != QLatin1StringView("idle")) {
        sequencer.start();
        if (phase == QLatin1StringView("sending")) {
            bench.goOnAir();
            sequencer.tick();
            bench.clock.time = bench.clock.time.addSecs(30);
            sequencer.tick();
            QCOMPARE(sequencer.progressOf(0), 50);
        }
    }
    // The session's preset time is written only on entering S_START_TRANSMIT.
    bench.session.setPresetTime(999);

    if (call == QLatin1StringView("start"))
        sequencer.start();
    else if (call == QLatin1StringView("stop"))
        sequencer.stop();
    else if (call == QLatin1StringView("reset"))
        sequencer.reset();
    else if (call == QLatin1StringView("load"))
        sequencer.loadLines(workOf({"1:7000"}));
    else
        sequencer.loadLines(WorkList());

    QCOMPARE(sequencer.state(), state);
    QCOMPARE(sequencer.running(), running);
    QCOMPARE(sequencer.lineIndex(), 0);
    QCOMPARE(sequencer.currentRow(), 0);
    QCOMPARE(sequencer.countdown(), 0);
    QCOMPARE(bench.session.presetTime(), 999);

    // The line that was on air is still timed to its end; nothing is written for it, as no line
    // is current any more, and what comes next is the first line of the list it now has.
    const QList<int> before = progressOf(sequencer);
    bench.clock.time = bench.clock.time.addSecs(10);
    sequencer.tick();
    QCOMPARE(progressOf(sequencer), before);
    if (phase == QLatin1StringView("sending")) {
        bench.clock.time = bench.clock.time.addSecs(20);
        sequencer.tick();
        if (sequencer.lineCount() > 0) {
            QCOMPARE(sequencer.state(), int(Sequencer::S_SEND_LF));
            QCOMPARE(sequencer.lineIndex(), 1);
            QCOMPARE(bench.session.requestedLf(), sequencer.lines().at(0).lfText.toInt());
        } else {
            QCOMPARE(sequencer.state(), int(Sequencer::S_STOP_TRANSMIT));
        }
    }
}

void TestSequencer::stopCountsDownTwentyTicks()
{
    OnAirBench bench;
    bench.run({"5:1000"});
    QCOMPARE(bench.sequencer.state(), int(Sequencer::S_SEND_LF));
    bench.sequencer.stop();
    QCOMPARE(bench.sequencer.state(), int(Sequencer::S_STOP_TRANSMIT));
    QVERIFY(!bench.sequencer.running());
    QCOMPARE(bench.sequencer.lineIndex(), 0);
    QCOMPARE(bench.sequencer.countdown(), 20);
    // Counted out: nineteen ticks stay, the twentieth goes back to idle.
    int ticks = 0;
    while (bench.sequencer.state() == Sequencer::S_STOP_TRANSMIT && ticks < 100) {
        bench.sequencer.tick();
        ++ticks;
    }
    QCOMPARE(ticks, 20);
    QCOMPARE(bench.sequencer.state(), int(Sequencer::S_IDLE));
    QCOMPARE(bench.sequencer.countdown(), 0);

    // A stop while waiting for the device goes the same way.
    bench.sequencer.start();
    bench.session.setState(Vorel::M_IDLE);
    bench.sequencer.tick();
    QCOMPARE(bench.sequencer.state(), int(Sequencer::S_WAIT_RF_READY));
    bench.sequencer.stop();
    QCOMPARE(bench.sequencer.state(), int(Sequencer::S_STOP_TRANSMIT));
    ticks = 0;
    while (bench.sequencer.state() == Sequencer::S_STOP_TRANSMIT && ticks < 100) {
        bench.sequencer.tick();
        ++ticks;
    }
    QCOMPARE(ticks, 20);
    QVERIFY(!bench.sequencer.running());
}

QTEST_GUILESS_MAIN(TestSequencer)
#include "tst_sequencer.moc"
