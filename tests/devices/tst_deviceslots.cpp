#include "loopback.h"
#include "slotsrig.h"

#include <QTemporaryDir>
#include <QTest>

// Binding, discovery, removals and the poll duty against simulated devices on loopback.
namespace {

constexpr int Count = DeviceSlots::Count;

// The test's address number n: a free loopback address, taken on first use and the same after.
QString address(int n)
{
    static QHash<int, QString> given;
    auto it = given.find(n);
    if (it == given.end())
        it = given.insert(n, Loopback::freeAddress());
    return *it;
}

MachineRecord machineAt(const QString &name, const QString &address)
{
    MachineRecord m;
    m.name = name;
    MachineRecord::parseAddress(address, m.ip);
    m.sip = m.ip;
    return m;
}

} // namespace

class TestDeviceSlots : public QObject
{
    Q_OBJECT

private slots:
    void newSerialIsAddedAtTheTop();
    void sameAnnouncementRefreshes();
    void sixthSerialEvictsTheFifth();
    void sevenMachinesFromAFile();
    void removalReleases_data();
    void removalReleases();
    void removalWhileConnecting();
    void secondMachineRunsUnselected();
    void logFollowsTheRecord();
    void tableStatus_data();
    void tableStatus();
    void announcedDeviceIsConnected();
    void disconnectSurvivesANewDevice();
};

void TestDeviceSlots::newSerialIsAddedAtTheTop()
{
    SlotsRig rig;
    QVERIFY(rig.listening);
    rig.machines.append(machineAt("A", address(120)));
    rig.machines.append(machineAt("B", address(121)));
    rig.machines.records()[0].slot = 0;
    rig.machines.records()[1].slot = 2;
    rig.duty.bindSlots();
    QVERIFY(!rig.poll().tableDirty);

    SimulatedDevice *device = rig.addDevice(address(122), 70001);
    QVERIFY(device);
    QVERIFY(rig.pollUntil([&] { return rig.machines.count() == 3; }, 50));
    QVERIFY(rig.report.tableDirty);

    const MachineRecord &added = rig.machine(0);
    QCOMPARE(added.serialNumber, QStringLiteral("70001"));
    QCOMPARE(added.name, QStringLiteral("70001"));
    QCOMPARE(added.ipText(), address(122));
    QCOMPARE(added.sipText(), address(122));
    QCOMPARE(added.type, 7);
    QCOMPARE(added.port, 8888);
    QCOMPARE(added.netmask, 0xFF000000u);
    QVERIFY(added.autoconnect);
    QCOMPARE(added.slot, 1);
    QCOMPARE(added.lastConnected, rig.clock.time);
    QCOMPARE(added.expiry, rig.clock.time.addSecs(30));
    QCOMPARE(added.status(rig.clock.time), QStringLiteral("Ready to connect"));
    QCOMPARE(rig.machine(1).name, QStringLiteral("A"));
    QCOMPARE(rig.machine(2).slot, 2);
    QCOMPARE(rig.slotFault(), QString());
    QVERIFY(rig.sessions[1].autoConnect());
    QVERIFY(!rig.sessions[0].autoConnect());
}

void TestDeviceSlots::sameAnnouncementRefreshes()
{
    SlotsRig rig;
    QVERIFY(rig.listening);
    SimulatedDevice *device = rig.addDevice(address(123), 70002);
    QVERIFY(device);
    QVERIFY(rig.pollUntil([&] { return rig.machines.count() == 1; }, 50));
    MachineRecord &machine = rig.machines.records()[0];
    // What the operator set stays.
    machine.name = QStringLiteral("Box 1");
    MachineRecord::parseAddress(address(124), machine.sip);
    machine.autoconnect = false;
    const QDateTime firstSeen = machine.lastConnected;

    rig.clock.time = rig.clock.time.addSecs(10);
    QVERIFY(!rig.poll().tableDirty);
    device->announceNow();
    QVERIFY(rig.pollUntil([&] { return rig.machine(0).lastConnected != firstSeen; }, 50));
    QVERIFY(rig.report.tableDirty);
    QCOMPARE(rig.machines.count(), 1);
    QCOMPARE(rig.machine(0).lastConnected, rig.clock.time);
    QCOMPARE(rig.machine(0).expiry, firstSeen.addSecs(40));
    QCOMPARE(rig.machine(0).name, QStringLiteral("Box 1"));
    QCOMPARE(rig.machine(0).sipText(), address(124));
    QVERIFY(!rig.machine(0).autoconnect);
    QCOMPARE(rig.machine(0).slot, 0);

    // With the serial listed twice, the lower one is refreshed.
    MachineRecord twin = rig.machine(0);
    twin.name = QStringLiteral("twin");
    twin.slot = 1;
    rig.machines.append(twin);
    rig.duty.bindSlots();
    rig.clock.time = rig.clock.time.addSecs(5);
    device->announceNow();
    QVERIFY(rig.pollUntil([&] { return rig.machine(1).lastConnected == rig.clock.time; }, 50));
    QCOMPARE(rig.machines.count(), 2);
    QVERIFY(rig.machine(0).lastConnected != rig.clock.time);
}

void TestDeviceSlots::disconnectSurvivesANewDevice()
{
    SlotsRig rig;
    QVERIFY(rig.listening);
    MachineRecord a = machineAt("A", address(125));
    a.autoconnect = true;
    a.slot = 0;
    rig.machines.append(a);
    rig.duty.bindSlots();
    QVERIFY(rig.sessions[0].autoConnect());

    // The operator disconnects A; the record keeps its "Auto" box ticked.
    rig.sessions[0].requestDisconnect();
    QVERIFY(rig.pollUntil([&] { return !rig.sessions[0].autoConnect(); }, 5));

    SimulatedDevice *device = rig.addDevice(address(126), 70009);
    QVERIFY(device);
    QVERIFY(rig.pollUntil([&] { return rig.machines.count() == 2; }, 50));
    QCOMPARE(rig.machine(1).name, QStringLiteral("A"));
    QVERIFY(rig.machine(1).autoconnect);
    QVERIFY(!rig.sessions[0].autoConnect());
    QVERIFY(rig.sessions[rig.machine(0).slot].autoConnect());
}

void TestDeviceSlots::sixthSerialEvictsTheFifth()
{
    SlotsRig rig;
    QVERIFY(rig.listening);
    QList<SimulatedDevice *> devices;
    for (int i = 0; i < 5; ++i) {
        devices << rig.addDevice(address(130 + i), 80000 + i);
        QVERIFY(devices.last());
        QVERIFY(rig.pollUntil([&] { return rig.machines.count() == i + 1; }, 50));
    }
    // The first to announce is now the fifth.
    QCOMPARE(rig.machine(4).serialNumber, QStringLiteral("80000"));
    QCOMPARE(rig.slotFault(), QString());
    QVERIFY(rig.pollUntil([&] {
        for (int i = 0; i < Count; ++i) {
            if (!rig.onlineAndReady(i))
                return false;
        }
        return true;
    }, 400));
    const int evictedSlot = rig.machine(4).slot;
    QVERIFY(rig.goOnAir(4, {"5:1000"}));
    Sequencer &sequencer = rig.sequencers[evictedSlot];

    SimulatedDevice *sixth = rig.addDevice(address(135), 80005);
    QVERIFY(sixth);
    const int evictedAt = rig.polls;
    QVERIFY(rig.pollUntil([&] { return rig.indexOfSerial("80005") == 0; }, 50));
    QCOMPARE(rig.machines.count(), Count);
    QCOMPARE(rig.indexOfSerial("80000"), -1);
    QCOMPARE(rig.machine(0).slot, evictedSlot);
    // Until the slot has let go of the evicted device, the new machine has no session to steer.
    QCOMPARE(rig.duty.sessionOf(0), nullptr);
    QCOMPARE(rig.duty.sequencerOf(0), nullptr);
    QCOMPARE(rig.duty.tableStatus(0), QStringLiteral("Ready to connect"));
    QCOMPARE(sequencer.state(), int(Sequencer::S_IDLE));
    QVERIFY(!sequencer.running());
    QCOMPARE(rig.slotFault(), QString());

    // The evicted device is told to stop and let go of; the slot then serves the new machine.
    QVERIFY(rig.pollUntil([&] { return !devices.first()->hasClient(); }, 200));
    QCOMPARE(rig.framesOf(address(130), evictedAt + 1), QStringList{QStringLiteral("CMD_CONTROL 3")});
    QCOMPARE(devices.first()->phase(), SimulatedDevice::Phase::Ready);
    // The evicted device's news (its disconnection) is not reported as the new machine's.
    QVERIFY(rig.pollUntil([&] { return rig.duty.sessionOf(0) != nullptr; }, 200));
    QVERIFY(!rig.duty.sessionOf(0)->takeNotifyDisconnected());
    // Nothing the session heard from the evicted device is taken for the new machine's.
    QStringList serials;
    QVERIFY(rig.pollUntil([&] {
        serials << rig.machine(0).serialNumber;
        return rig.onlineAndReady(0);
    }, 600));
    serials.removeDuplicates();
    QCOMPARE(serials, QStringList{QStringLiteral("80005")});
    QCOMPARE(rig.slotFault(), QString());
    QVERIFY(sixth->hasClient());
    QCOMPARE(devices.first()->connectionCount(), 1);
    for (int i = 1; i < Count; ++i) {
        QVERIFY(devices.at(i)->hasClient());
        QCOMPARE(devices.at(i)->connectionCount(), 1);
    }
    // The evicted device announcing again comes back as a new machine and evicts the next one.
    devices.first()->announceNow();
    QVERIFY(rig.pollUntil([&] { return rig.indexOfSerial("80000") == 0; }, 50));
    QCOMPARE(rig.indexOfSerial("80001"), -1);
    QCOMPARE(rig.machines.count(), Count);
}

void TestDeviceSlots::sevenMachinesFromAFile()
{
    QTemporaryDir dir;
    {
        MachineList file;
        file.setPath(dir.filePath("machines.dat"));
        for (int i = 0; i < 7; ++i)
            file.append(machineAt(QString::number(i), address(140 + i)));
        QVERIFY(file.saveBase());
    }
    SlotsRig rig;
    rig.machines.setPath(dir.filePath("machines.dat"));
    QVERIFY(rig.machines.load());
    rig.duty.bindSlots();
    QCOMPARE(rig.slotFault(), QString());
    QCOMPARE(rig.machine(5).slot, -1);
    QCOMPARE(rig.duty.sessionOf(5), nullptr);
    QCOMPARE(rig.duty.sequencerOf(6), nullptr);
    QCOMPARE(rig.duty.tableStatus(6), QStringLiteral("Unresponsive"));

    // One step per poll for each of the five bound sessions, none for the others.
    for (int i = 0; i < 3; ++i)
        rig.poll();
    for (const Vorel &session : rig.sessions)
        QCOMPARE(session.countdown(), 200 - 3);

    // Adding a machine pushes the fifth past the slots; the new one takes its slot once the
    // session has let go.
    rig.duty.addMachine();
    MachineRecord::parseAddress(address(150), rig.machines.records()[0].ip);
    rig.duty.bindSlots();
    QCOMPARE(rig.machines.count(), 7);
    QCOMPARE(rig.machine(0).slot, 4);
    QCOMPARE(rig.machine(5).name, QStringLiteral("4"));
    QCOMPARE(rig.machine(5).slot, -1);
    QCOMPARE(rig.slotFault(), QString());
    QVERIFY(rig.pollUntil([&] { return !rig.duty.isReleasing(4); }, 200));
    QCOMPARE(rig.slotFault(), QString());
    QCOMPARE(rig.sessions[4].address(), address(150));

    // Moving the sixth up swaps it with the fifth: the slot goes with the place.
    QVERIFY(rig.duty.moveUp(5));
    QCOMPARE(rig.machine(4).name, QStringLiteral("4"));
    QCOMPARE(rig.machine(5).name, QStringLiteral("3"));
    QCOMPARE(rig.slotFault(), QString());
    QVERIFY(rig.pollUntil([&] { return rig.slotFault().isEmpty() && !rig.duty.isReleasing(rig.machine(4).slot); }, 200));
    QCOMPARE(rig.sessions[rig.machine(4).slot].address(), address(144));
    QStringList addresses;
    for (const Vorel &session : rig.sessions)
        addresses << session.address();
    addresses.sort();
    QStringList expected{address(140), address(141), address(142), address(144), address(150)};
    expected.sort();
    QCOMPARE(addresses, expected);

    // Moves among the first five change nothing but the order.
    const QList<Vorel *> before = {rig.duty.sessionOf(0), rig.duty.sessionOf(1)};
    QVERIFY(rig.duty.moveDown(0));
    QCOMPARE(rig.duty.sessionOf(1), before.at(0));
    QCOMPARE(rig.duty.sessionOf(0), before.at(1));
    QCOMPARE(rig.slotFault(), QString());
    QVERIFY(!rig.duty.moveUp(0));
}

void TestDeviceSlots::removalReleases_data()
{
    QTest::addColumn<QString>("deviceAddress");
    QTest::addColumn<QString>("removal");
    QTest::newRow("removeSelected") << address(160) << "selected";
    QTest::newRow("removeAll") << address(161) << "all";
    QTest::newRow("removeUnresponsive keeps it while online") << address(162) << "unresponsive";
    QTest::newRow("moved past the fifth") << address(163) << "moved";
}

void TestDeviceSlots::removalReleases()
{
    QFETCH(QString, deviceAddress);
    QFETCH(QString, removal);

    SlotsRig rig;
    QVERIFY(rig.listening);
    SimulatedDevice *device = rig.addDevice(deviceAddress, 90000);
    QVERIFY(device);
    QVERIFY(rig.pollUntil([&] { return rig.machines.count() == 1; }, 50));
    const int slot = rig.machine(0).slot;
    if (removal == QLatin1StringView("moved")) {
        // Five silent machines below it, reachable by nobody.
        for (int i = 0; i < 5; ++i)
            rig.machines.append(machineAt(QString::number(i), address(170 + i)));
        rig.machines.settleSlots();
        rig.duty.bindSlots();
        QCOMPARE(rig.machine(5).slot, -1);
    }
    QVERIFY(rig.pollUntil([&] { return rig.onlineAndReady(0); }, 400));
    QVERIFY(rig.goOnAir(0, {"5:1000"}));
    Sequencer &sequencer = rig.sequencers[slot];
    Vorel &session = rig.sessions[slot];

    const int removedAt = rig.polls;
    if (removal == QLatin1StringView("selected")) {
        rig.duty.removeSelected(0);
    } else if (removal == QLatin1StringView("all")) {
        rig.duty.removeAll();
    } else if (removal == QLatin1StringView("unresponsive")) {
        // Silent on the network, but its session is online: it is there, and its run goes on.
        rig.clock.time = rig.clock.time.addSecs(31);
        rig.duty.removeUnresponsive();
        QCOMPARE(rig.indexOfSerial("90000"), 0);
        QVERIFY(sequencer.running());
        QVERIFY(!rig.duty.isReleasing(slot));
        QVERIFY(session.online());
        return;
    } else {
        for (int i = 0; i < 5; ++i)
            QVERIFY(rig.duty.moveDown(i));
        QCOMPARE(rig.machine(5).serialNumber, QStringLiteral("90000"));
        QCOMPARE(rig.machine(5).slot, -1);
    }
    QCOMPARE(rig.indexOfSerial("90000") >= 0, removal == QLatin1StringView("moved"));
    QCOMPARE(sequencer.state(), int(Sequencer::S_IDLE));
    QVERIFY(!sequencer.running());
    QVERIFY(rig.duty.isReleasing(slot));
    QCOMPARE(rig.slotFault(), QString());

    QVERIFY(rig.pollUntil([&] { return !device->hasClient(); }, 200));
    QCOMPARE(rig.framesOf(deviceAddress, removedAt + 1), QStringList{QStringLiteral("CMD_CONTROL 3")});
    QCOMPARE(device->phase(), SimulatedDevice::Phase::Ready);
    QVERIFY(rig.pollUntil([&] { return !rig.duty.isReleasing(slot); }, 200));
    QVERIFY(!session.isConnected());
    QVERIFY(!session.online());
    QCOMPARE(rig.slotFault(), QString());
    if (removal != QLatin1StringView("moved")) {
        QVERIFY(!session.autoConnect());
        QCOMPARE(session.logSink(), nullptr);
    }

    // Let go for good: nothing steps it into a new connection.
    rig.pollUntil([] { return false; }, 300);
    QCOMPARE(device->connectionCount(), 1);
    QVERIFY(!device->hasClient());
}

void TestDeviceSlots::removalWhileConnecting()
{
    SlotsRig rig;
    QVERIFY(rig.listening);
    SimulatedDevice *device = rig.addDevice(address(165), 90001);
    QVERIFY(device);
    QVERIFY(rig.pollUntil([&] { return rig.duty.sessionOf(0) && rig.duty.sessionOf(0)->state() == Vorel::M_MACHINE_CONNECT; }, 300));
    Vorel &session = *rig.duty.sessionOf(0);
    // The connection is under way but not confirmed: no event has been handled since.
    QVERIFY(!session.isConnected());
    rig.duty.removeSelected(0);
    rig.duty.poll(0);
    QVERIFY(rig.pollUntil([&] { return !rig.duty.isReleasing(0); }, 200));
    QTRY_COMPARE_WITH_TIMEOUT(device->connectionCount(), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!device->hasClient(), 5000);
    QVERIFY(!session.isConnected());
}

void TestDeviceSlots::secondMachineRunsUnselected()
{
    SlotsRig rig;
    QVERIFY(rig.listening);
    SimulatedDevice *running = rig.addDevice(address(180), 91000);
    QVERIFY(running);
    QVERIFY(rig.pollUntil([&] { return rig.machines.count() == 1; }, 50));
    QVERIFY(rig.pollUntil([&] { return rig.onlineAndReady(0); }, 400));
    Sequencer *sequencer = rig.duty.sequencerOf(0);
    QVERIFY(rig.goOnAir(0, {"1:1000", "1:2000"}));
    const QDateTime started = rig.clock.time;

    // A second device turns up: it comes first in the list and is the one shown.
    SimulatedDevice *shown = rig.addDevice(address(181), 91001);
    QVERIFY(shown);
    QVERIFY(rig.pollUntil([&] { return rig.machines.count() == 2; }, 50));
    QCOMPARE(rig.duty.sequencerOf(1), sequencer);
    QCOMPARE(sequencer->state(), int(Sequencer::S_SEND_LF));
    QVERIFY(sequencer->running());
    QCOMPARE(sequencer->currentRow(), 0);
    QVERIFY(rig.pollUntil([&] { return rig.onlineAndReady(0); }, 400));

    rig.clock.time = started.addSecs(30);
    rig.poll();
    QCOMPARE(sequencer->progressOf(0), 50);
    rig.clock.time = started.addSecs(60);
    QVERIFY(rig.pollUntil([&] { return running->frequency() == 2000; }, 20));
    QCOMPARE(sequencer->currentRow(), 1);
    QCOMPARE(sequencer->progressOf(0), 100);
    rig.clock.time = started.addSecs(120);
    QVERIFY(rig.pollUntil([&] { return sequencer->state() == Sequencer::S_IDLE; }, 40));
    QCOMPARE(sequencer->progressOf(1), 100);
    QVERIFY(rig.pollUntil([&] { return running->phase() == SimulatedDevice::Phase::Ready; }, 20));

    QStringList sent = rig.framesOf(address(180));
    sent.removeAll(QStringLiteral("CMD_GET 1"));
    sent.removeAll(QStringLiteral("CMD_GET 4"));
    QCOMPARE(sent.mid(sent.indexOf("CMD_TIME 123")),
             (QStringList{"CMD_TIME 123", "CMD_CONTROL 2", "CMD_LF 1000", "CMD_LF 2000", "CMD_CONTROL 3"}));
    QVERIFY(!rig.framesOf(address(181)).contains(QStringLiteral("CMD_CONTROL 2")));
    // The run followed the session; the unselected machine's row follows it too, back to Ready.
    QVERIFY(rig.pollUntil([&] { return rig.duty.tableStatus(1) == QLatin1StringView("Ready"); }, 20));
}

void TestDeviceSlots::logFollowsTheRecord()
{
    SlotsRig rig;
    QVERIFY(rig.listening);
    SimulatedDevice *device = rig.addDevice(address(185), 92000);
    QVERIFY(device);
    QVERIFY(rig.pollUntil([&] { return rig.machines.count() == 1; }, 50));
    // A copy of the list held elsewhere: the next change to a record moves the list's storage.
    const QList<MachineRecord> copy = rig.machines.records();
    device->announceNow();
    QVERIFY(rig.pollUntil([&] { return rig.duty.sessionOf(0)->state() == Vorel::M_MACHINE_CONNECT; }, 300));
    QCOMPARE(rig.machine(0).logs.count(), 1);
    QCOMPARE(rig.machine(0).logs.records().first().log, QStringLiteral("Try to connect"));
    QCOMPARE(copy.first().logs.count(), 0);
}

void TestDeviceSlots::tableStatus_data()
{
    QTest::addColumn<QString>("state"); // of the announcements
    QTest::addColumn<bool>("pinged");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ready, no ping yet") << "ready" << false << "Ready to connect";
    QTest::newRow("ready, ping ok") << "ready" << true << "Ping OK";
    QTest::newRow("silent, ping ok") << "silent" << true << "Ping OK";
    QTest::newRow("silent, no ping") << "silent" << false << "Unresponsive";
    QTest::newRow("occupied, ping ok") << "occupied" << true << "Occupied";
    QTest::newRow("booting, ping ok") << "booting" << true << "Starting";
}

void TestDeviceSlots::tableStatus()
{
    QFETCH(QString, state);
    QFETCH(bool, pinged);
    QFETCH(QString, expected);

    SlotsRig rig;
    MachineRecord m = machineAt("A", address(190)); // nothing listens there
    if (state != QLatin1StringView("silent"))
        m.markSeen(rig.clock.time.addSecs(-5));
    m.ready = state == QLatin1StringView("ready");
    m.booting = state == QLatin1StringView("booting");
    rig.machines.append(m);
    rig.machines.settleSlots();
    rig.duty.bindSlots();
    if (pinged) {
        Vorel &session = *rig.duty.sessionOf(0);
        session.setPingRunner({});
        session.startPing();
        QTRY_VERIFY_WITH_TIMEOUT(session.pingDone(), 10000);
        QVERIFY(session.pingOk());
    }
    QCOMPARE(rig.duty.tableStatus(0), expected);
    QCOMPARE(rig.duty.tableStatus(1), QString());
}

void TestDeviceSlots::announcedDeviceIsConnected()
{
    SlotsRig rig;
    QVERIFY(rig.listening);
    rig.realPings();
    SimulatedDevice *device = rig.addDevice(address(2), 20001);
    QVERIFY(device);
    QStringList shown;
    QString remaining;
    bool typed = false;
    // 320 poll ticks are 8 s of the window's 25 ms timer.
    QVERIFY(rig.pollUntilWithPings([&] {
        if (rig.machines.count() == 0)
            return false;
        // The serial number the device reports on connecting is the one the list keeps.
        if (!typed) {
            rig.machines.records()[0].serialNumber = QStringLiteral("20001 typed by hand");
            typed = true;
        }
        const QString status = rig.duty.tableStatus(0);
        if (shown.isEmpty() || shown.last() != status)
            shown << status;
        if (rig.report.statusFresh)
            remaining = rig.report.remainingText;
        return status == QLatin1StringView("Ready");
    }, 320));
    QCOMPARE(rig.machines.count(), 1);
    QCOMPARE(rig.machine(0).serialNumber, QStringLiteral("20001"));
    QVERIFY(rig.machine(0).autoconnect);
    QCOMPARE(shown.first(), QStringLiteral("Ready to connect"));
    QVERIFY(shown.contains(QStringLiteral("Ping OK")));
    QCOMPARE(remaining, QStringLiteral("0:00"));
    QVERIFY(rig.duty.sessionOf(0)->pingOk());
    QVERIFY(device->hasClient());
    QCOMPARE(rig.report.selected, 0);
    QCOMPARE(rig.report.slot, 0);
}

QTEST_GUILESS_MAIN(TestDeviceSlots)
#include "tst_deviceslots.moc"
