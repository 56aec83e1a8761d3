// The device page of the real window with simulated devices: the machine table and its log,
// adding, reordering and removing machines, connecting and disconnecting them.
#include "widgets/checkboxdelegate.h"
#include "windowrig.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>

class TestDevicePage : public QObject, public WindowRig
{
    Q_OBJECT

private slots:
    void init() { initRig(); }
    void cleanup() { cleanupRig(); }

    void addWithFiveMachinesDropsTheLast();
    void moveUpOnTheFirstRowDoesNothing();
    void removingMachinesClosesTheirConnections_data();
    void removingMachinesClosesTheirConnections();
    void disconnectStopsADeviceThatIsUp();
    void statusLeavesReadyWhenTheDeviceQuits();
    void everyRowShowsItsOwnDevicesState();
    void setupFieldsAndTheWorkTabTitle();
    void machineTableOpensNoEditor();
    void firstAnnouncementIsTakenWithoutAPollTick();
    void machineAddedByHandStartsThePollTick();
    void deletingTheLastMachineStopsThePollTick_data();
    void deletingTheLastMachineStopsThePollTick();
    void idleRefreshTickSleepsUntilInput();
    void titleAndFieldsFollowTheList();
    void directAddressKeepsItsDevice();
    void removingATransmittingMachineAsksFirst_data();
    void removingATransmittingMachineAsksFirst();
};

void TestDevicePage::addWithFiveMachinesDropsTheLast()
{
    openWindow(false);
    showPage(7);
    auto *typed = get<QLineEdit>("lineEdit_manulaIP");
    QStringList added;
    for (int n = 0; n < 6; ++n) {
        added.prepend(QStringLiteral("127.0.9.%1").arg(10 + n));
        typed->setText(added.first());
        click("pushButton_addMachine");
        window->onRefreshTick();
    }
    added.removeLast(); // the first one went to make room for the sixth
    QCOMPARE(window->machineList().count(), 5);
    QCOMPARE(machineTable()->rowCount(), 5);
    for (int row = 0; row < 5; ++row) {
        QCOMPARE(machineCell(row, 3), added.at(row));
        QCOMPARE(machineCell(row, 1), QString("Vorel"));
        QCOMPARE(machineCell(row, 5), QString("0"));
    }
    QSet<int> slotsHeld;
    for (const MachineRecord &machine : window->machineList().records())
        slotsHeld << machine.slot;
    QCOMPARE(slotsHeld, QSet<int>({0, 1, 2, 3, 4}));

    // "Add Direct IP" names the designed default, which nothing here pings or connects to.
    click("pushButton_3");
    window->onRefreshTick();
    QCOMPARE(machineCell(0, 0), QString("--"));
    QCOMPARE(window->machineList().records().first().ipText(), QString("169.254.88.88"));
    QCOMPARE(machineCell(0, 5), QString("0"));
}

void TestDevicePage::moveUpOnTheFirstRowDoesNothing()
{
    openWindow();
    showPage(7);
    auto *typed = get<QLineEdit>("lineEdit_manulaIP");
    for (const char *address : {"127.0.9.1", "127.0.9.2"}) {
        typed->setText(address);
        click("pushButton_addMachine");
    }
    window->onRefreshTick();
    QCOMPARE(machineCell(0, 3), QString("127.0.9.2"));
    machineTable()->selectRow(0);

    click("pushButton_workMoveUp");
    window->onRefreshTick();
    QCOMPARE(machineCell(0, 3), QString("127.0.9.2"));
    QCOMPARE(machineCell(1, 3), QString("127.0.9.1"));
    QCOMPARE(selectedRowOf(machineTable()), 0);

    click("pushButton_workMoveDown");
    window->onRefreshTick();
    QCOMPARE(machineCell(0, 3), QString("127.0.9.1"));
    QCOMPARE(machineCell(1, 3), QString("127.0.9.2"));
    QCOMPARE(selectedRowOf(machineTable()), 1);
    QCOMPARE(get<QLineEdit>("lineEdit_MachineDirectIP")->text(), QString("127.0.9.2"));

    click("pushButton_workMoveDown"); // the last row stays last
    window->onRefreshTick();
    QCOMPARE(machineCell(1, 3), QString("127.0.9.2"));
    QCOMPARE(selectedRowOf(machineTable()), 1);
}

void TestDevicePage::removingMachinesClosesTheirConnections_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("deviceCount");
    QTest::newRow("Delete") << "pushButton_workDelete" << 1;
    QTest::newRow("Fluch table") << "pushButton_machinesFluschTable" << 2;
}

void TestDevicePage::removingMachinesClosesTheirConnections()
{
    QFETCH(QString, button);
    QFETCH(int, deviceCount);
    openWindow();
    showPage(7);
    QList<QSignalSpy *> closed;
    for (int n = 0; n < deviceCount; ++n) {
        SimulatedDevice *device = addDevice(21000 + n);
        QVERIFY(device);
        closed << new QSignalSpy(device, &SimulatedDevice::clientDisconnected);
    }
    for (const auto &device : devices)
        QTRY_VERIFY_WITH_TIMEOUT(device->hasClient(), DeviceUp);

    click(qPrintable(button));
    for (int n = 0; n < deviceCount; ++n) {
        QTRY_VERIFY_WITH_TIMEOUT(closed.at(n)->count() >= 1, 10000);
        QVERIFY(!devices.at(n)->hasClient());
    }
    window->onRefreshTick();
    QCOMPARE(window->machineList().count(), 0);
    QCOMPARE(machineTable()->rowCount(), 0);
    qDeleteAll(closed);
}

void TestDevicePage::disconnectStopsADeviceThatIsUp()
{
    openWindow();
    showPage(7);
    SimulatedDevice *device = addDevice(20003, 200);
    QVERIFY(device);
    QVERIFY(waitReady(device));
    window->onRefreshTick();
    QVERIFY(get("pushButton_machine_disconnect")->isEnabled());
    QVERIFY(!get("pushButton_machine_connect")->isEnabled());

    QSignalSpy closed(device, &SimulatedDevice::clientDisconnected);
    click("pushButton_machine_disconnect");
    QCOMPARE(get<QLabel>("label_work_remainingTime")->text(), QString("--"));
    QTRY_VERIFY_WITH_TIMEOUT(closed.count() == 1, 10000);

    // The device keeps announcing itself for two seconds more; nothing connects to it again.
    const QDateTime disconnected = clock.now();
    QTRY_VERIFY_WITH_TIMEOUT(window->machineList().records().first().lastConnected > disconnected.addSecs(2), 10000);
    QCOMPARE(device->connectionCount(), 1);
    QVERIFY(!device->hasClient());
    QVERIFY(!window->slotsOfDevices().session(0).online());
    window->onRefreshTick();
    QVERIFY(get("pushButton_machine_connect")->isEnabled());
    QVERIFY(!get("pushButton_machine_disconnect")->isEnabled());

    // Connect brings it back.
    click("pushButton_machine_connect");
    QVERIFY(waitReady(device));
    QCOMPARE(device->connectionCount(), 2);
}

void TestDevicePage::statusLeavesReadyWhenTheDeviceQuits()
{
    openWindow();
    showPage(7);
    SimulatedDevice *device = addDevice(20004);
    QVERIFY(device);
    QVERIFY(waitReady(device));

    // The log of the selected machine, newest line first.
    showPage(8);
    showPage(7);
    const LogList &log = window->machineList().records().first().logs;
    auto *logTable = get<QTableWidget>("tableWidget_vorelLogs");
    QVERIFY(log.count() > 3);
    QCOMPARE(logTable->rowCount(), log.count());
    for (int row = 0; row < log.count(); ++row) {
        QCOMPARE(logTable->item(row, 1)->text(), log.records().at(row).log);
        QCOMPARE(logTable->item(row, 0)->text(), Fields::dateTimeText(log.records().at(row).cre, Fields::LogDateFormat));
        if (row > 0)
            QVERIFY(log.records().at(row - 1).cre.toDateTime() >= log.records().at(row).cre.toDateTime());
    }

    // Gone without a word: the timed rebuild shows what the status rules make of it.
    devices.clear();
    QTRY_VERIFY_WITH_TIMEOUT(machineCell(0, 4) != QLatin1StringView("Ready"), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(machineCell(0, 4), QString("Ping OK"), 15000);

    // Silent for more than 30 s: "Del Unresponsive" takes it whatever its cell shows.
    clock.offset += 31;
    click("pushButton_machinesDelUnresposive");
    QCOMPARE(window->machineList().count(), 0);
    QCOMPARE(machineTable()->rowCount(), 0);
}

void TestDevicePage::everyRowShowsItsOwnDevicesState()
{
    openWindow();
    showPage(7);
    SimulatedDevice *first = addDevice(20021);
    QVERIFY(first);
    QVERIFY(waitReady(first));

    // The second device comes in at the top; the first machine stays the selected one.
    SimulatedDevice *second = addDevice(20022);
    QVERIFY(second);
    QTRY_COMPARE(window->machineList().count(), 2);
    QTRY_COMPARE(machineCell(0, 2), QString("20022"));
    QCOMPARE(get<QLineEdit>("lineEdit_workMachineName")->text(), QString("20021"));
    QTRY_VERIFY_WITH_TIMEOUT(window->slotsOfDevices().sessionOf(0) && window->slotsOfDevices().sessionOf(0)->isUp(),
                             DeviceUp);

    // Its row tells what its own device says, not what it said before anyone looked.
    QTRY_COMPARE_WITH_TIMEOUT(machineCell(0, 4), QString("Ready"), 15000);
    QCOMPARE(machineCell(1, 4), QString("Ready"));
    QCOMPARE(get<QLineEdit>("lineEdit_workMachineName")->text(), QString("20021"));

    // And it follows its device when that one goes.
    std::erase_if(devices, [&](const std::unique_ptr<SimulatedDevice> &device) { return device.get() == second; });
    QTRY_VERIFY_WITH_TIMEOUT(machineCell(0, 4) != QLatin1StringView("Ready"), 20000);
    QCOMPARE(machineCell(1, 4), QString("Ready"));
}

void TestDevicePage::setupFieldsAndTheWorkTabTitle()
{
    openWindow();
    showPage(7);
    auto *typed = get<QLineEdit>("lineEdit_manulaIP");
    for (const char *address : {"127.0.9.1", "127.0.9.2"}) {
        typed->setText(address);
        click("pushButton_addMachine");
    }
    window->onRefreshTick();
    machineTable()->selectRow(1);
    QCOMPARE(get<QLineEdit>("lineEdit_MachineDirectIP")->text(), QString("127.0.9.1"));
    QCOMPARE(get<QLabel>("label_workNetIP")->text(), QString("127.0.9.1"));

    auto *name = get<QLineEdit>("lineEdit_workMachineName");
    name->clear();
    QTest::keyClicks(name, "box 2");
    QCOMPARE(get<QTabWidget>("MainPage")->tabText(6), QString("Work\nbox 2"));
    window->onRefreshTick();
    QCOMPARE(machineCell(1, 0), QString("box 2"));

    // A direct address that is not one is refused, next to the field; nothing takes it.
    auto *direct = get<QLineEdit>("lineEdit_MachineDirectIP");
    direct->setText("127.0.9.300");
    QMetaObject::invokeMethod(direct, "editingFinished");
    QCOMPARE(window->machineList().records().at(1).sipText(), QString("127.0.9.1"));
    QCOMPARE(window->slotsOfDevices().sessionOf(1)->address(), QString("127.0.9.1"));
    QCOMPARE(get<QLabel>("label_vorel_directIPError")->text(), QString("Not a valid IPv4 address"));
    direct->setText("127.0.9.7");
    QMetaObject::invokeMethod(direct, "editingFinished");
    QVERIFY(get<QLabel>("label_vorel_directIPError")->text().isEmpty());
    window->onRefreshTick();
    QCOMPARE(machineCell(1, 3), QString("127.0.9.7"));
    QCOMPARE(window->slotsOfDevices().sessionOf(1)->address(), QString("127.0.9.7"));
    click("pushButton_copyNetIP");
    window->onRefreshTick();
    QCOMPARE(machineCell(1, 3), QString("127.0.9.1"));

    // "Auto" flips the check box and the session's own switch.
    click("pushButton_vorelAuto");
    window->onRefreshTick();
    QCOMPARE(machineCell(1, 5), QString("1"));
    QVERIFY(window->slotsOfDevices().sessionOf(1)->autoConnect());
    click("pushButton_vorelAuto");
    window->onRefreshTick();
    QCOMPARE(machineCell(1, 5), QString("0"));
}

void TestDevicePage::machineTableOpensNoEditor()
{
    openWindow();
    showPage(7);
    auto *typed = get<QLineEdit>("lineEdit_manulaIP");
    for (const char *address : {"127.0.9.1", "127.0.9.2"}) {
        typed->setText(address);
        click("pushButton_addMachine");
    }
    window->onRefreshTick();
    QTableWidget *table = machineTable();
    QCOMPARE(table->rowCount(), 2);
    for (int column = 0; column < table->columnCount(); ++column)
        QVERIFY(!(table->item(0, column)->flags() & Qt::ItemIsEditable));

    // The table starts editing when the current cell changes; no cell may open an editor.
    const QPoint centre = table->visualRect(table->model()->index(0, 5)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
    table->setCurrentCell(1, 5);
    table->setCurrentCell(1, 0);
    QVERIFY(table->findChildren<QCheckBox *>().isEmpty());
    QVERIFY(table->findChildren<QLineEdit *>().isEmpty());
    QCOMPARE(table->item(0, 5)->text(), QString("0"));
    QCOMPARE(table->item(0, 5)->toolTip(), QString("Automatic device connection."));
    QCOMPARE(table->item(0, 4)->toolTip(), QString("Device status"));
    QCOMPARE(table->item(0, 3)->toolTip(), QString("IP: connecting address\nScan IP:127.0.9.2\nMaster PC:"));
}

void TestDevicePage::titleAndFieldsFollowTheList()
{
    openWindow(false);
    showPage(7);
    auto *typed = get<QLineEdit>("lineEdit_manulaIP");
    // An address that is not one adds nothing.
    typed->setText("box 1");
    click("pushButton_addMachine");
    QCOMPARE(window->machineList().count(), 0);
    QCOMPARE(get<QLabel>("label_vorel_manualIPError")->text(), QString("Not a valid IPv4 address"));
    for (const char *address : {"127.0.9.1", "127.0.9.2", "127.0.9.3"}) {
        typed->setText(address);
        click("pushButton_addMachine");
    }
    QVERIFY(get<QLabel>("label_vorel_manualIPError")->text().isEmpty());
    window->onRefreshTick();
    auto *name = get<QLineEdit>("lineEdit_workMachineName");
    machineTable()->selectRow(1);
    name->setText("box 2");
    machineTable()->selectRow(0);
    name->setText("box 3");
    QCOMPARE(get<QTabWidget>("MainPage")->tabText(6), QString("Work\nbox 3"));

    // The selected machine goes: nothing of it stays in the title or the fields.
    click("pushButton_workDelete");
    window->onRefreshTick();
    QCOMPARE(machineTable()->rowCount(), 2);
    QCOMPARE(selectedRowOf(machineTable()), -1);
    QCOMPARE(get<QTabWidget>("MainPage")->tabText(6), QString("Work"));
    for (const char *field : {"lineEdit_workMachineName", "lineEdit_MachineDirectIP"})
        QVERIFY2(get<QLineEdit>(field)->text().isEmpty(), field);
    for (const char *field : {"label_workNetSerialNumber", "label_workNetIP"})
        QVERIFY2(get<QLabel>(field)->text().isEmpty(), field);

    machineTable()->selectRow(0);
    QCOMPARE(name->text(), QString("box 2"));
    QCOMPARE(get<QTabWidget>("MainPage")->tabText(6), QString("Work\nbox 2"));
    click("pushButton_machinesFluschTable");
    QCOMPARE(get<QTabWidget>("MainPage")->tabText(6), QString("Work"));
    QVERIFY(name->text().isEmpty());
    QVERIFY(get<QLineEdit>("lineEdit_MachineDirectIP")->text().isEmpty());
    QVERIFY(get<QLabel>("label_workNetIP")->text().isEmpty());
}

void TestDevicePage::directAddressKeepsItsDevice()
{
    openWindow();
    showPage(7);
    // A device whose announcements do not reach this computer, reached on a typed address.
    SimulatedDevice *direct = addDevice(22001, 3600 * 1000, [](SimulatedDevice::Config &config) { config.announce = false; });
    QVERIFY(direct);
    const QString address = direct->config().address.toString();
    get<QLineEdit>("lineEdit_manulaIP")->setText(Loopback::freeAddress()); // nothing answers there
    click("pushButton_addMachine");
    window->onRefreshTick();
    auto *field = get<QLineEdit>("lineEdit_MachineDirectIP");
    field->setText(address);
    QMetaObject::invokeMethod(field, "editingFinished");
    click("pushButton_machine_connect");
    QVERIFY(waitReady(direct));
    QSignalSpy dropped(direct, &SimulatedDevice::clientDisconnected);

    // Another device is switched on: a new machine at the top, every slot bound again.
    SimulatedDevice *announced = addDevice(22002);
    QVERIFY(announced);
    QTRY_COMPARE(window->machineList().count(), 2);
    // Not the selected machine: its row shows no live state, its session comes up all the same.
    QTRY_VERIFY_WITH_TIMEOUT(announced->hasClient() && window->slotsOfDevices().sessionOf(0)->isUp(), DeviceUp);
    // The typed machine stays selected in its new row, and moves back to the top.
    QCOMPARE(get<QLineEdit>("lineEdit_MachineDirectIP")->text(), address);
    click("pushButton_workMoveUp");
    window->onRefreshTick();
    QCOMPARE(dropped.count(), 0);
    QCOMPARE(direct->connectionCount(), 1);
    QVERIFY(direct->hasClient());
    QCOMPARE(window->slotsOfDevices().sessionOf(0)->address(), address);

    // Silent on the network but online: not unresponsive.
    clock.offset += 31;
    click("pushButton_machinesDelUnresposive");
    QCOMPARE(window->machineList().count(), 2);
    QCOMPARE(dropped.count(), 0);
}

void TestDevicePage::removingATransmittingMachineAsksFirst_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    QTest::newRow("Delete") << "pushButton_workDelete" << "Vorel 23001 is transmitting. Stop it and delete the machine?";
    QTest::newRow("Fluch table") << "pushButton_machinesFluschTable"
                                 << "Transmitting now: Vorel 23001. Stop and remove every machine?";
}

void TestDevicePage::removingATransmittingMachineAsksFirst()
{
    QFETCH(QString, button);
    QFETCH(QString, question);
    writeLibrary();
    openWindow();
    showPage(7);
    SimulatedDevice *device = addDevice(23001);
    QVERIFY(device);
    QVERIFY(waitReady(device));
    programToWork(1);
    window->onRefreshTick();
    click("pushButton_work_start");
    QTRY_VERIFY_WITH_TIMEOUT(device->phase() == SimulatedDevice::Phase::Transmitting, 10000);
    showPage(7);

    // Cancel, the default, changes nothing.
    click(qPrintable(button));
    QCOMPARE(services->questions, QStringList({question}));
    QCOMPARE(window->machineList().count(), 1);
    QVERIFY(window->slotsOfDevices().sequencerOf(0)->running());
    QCOMPARE(device->phase(), SimulatedDevice::Phase::Transmitting);

    services->confirmAnswers = {true};
    click(qPrintable(button));
    QCOMPARE(window->machineList().count(), 0);
    QTRY_VERIFY(framesOf(device).contains("CMD_CONTROL 3"));
    QTRY_VERIFY(device->phase() != SimulatedDevice::Phase::Transmitting);
}

QTEST_MAIN(TestDevicePage)
#include "tst_devicepage.moc"

void TestDevicePage::firstAnnouncementIsTakenWithoutAPollTick()
{
    openWindow(false);
    QVERIFY(!window->pollTickRunning());
    SimulatedDevice *device = addDevice(31001);
    QVERIFY(device);
    QTRY_COMPARE(window->machineList().count(), 1);
    QCOMPARE(window->machineList().records().first().serialNumber, QString("31001"));
    QVERIFY(window->pollTickRunning());
    // The tick that now runs connects the announced device.
    QTRY_VERIFY_WITH_TIMEOUT(device->hasClient(), DeviceUp);
}

void TestDevicePage::machineAddedByHandStartsThePollTick()
{
    openWindow(false);
    showPage(7);
    QVERIFY(!window->pollTickRunning());
    get<QLineEdit>("lineEdit_manulaIP")->setText("127.0.9.20");
    click("pushButton_addMachine");
    QVERIFY(window->pollTickRunning());
    QCOMPARE(window->machineList().count(), 1);
}

void TestDevicePage::deletingTheLastMachineStopsThePollTick_data()
{
    QTest::addColumn<bool>("connected");
    QTest::newRow("never connected") << false;
    QTest::newRow("connected to its device") << true;
}

void TestDevicePage::deletingTheLastMachineStopsThePollTick()
{
    QFETCH(bool, connected);
    openWindow(false);
    showPage(7);
    SimulatedDevice *device = nullptr;
    if (connected) {
        device = addDevice(31002);
        QVERIFY(device);
        QTRY_VERIFY_WITH_TIMEOUT(device->hasClient(), DeviceUp);
    } else {
        get<QLineEdit>("lineEdit_manulaIP")->setText("127.0.9.21");
        click("pushButton_addMachine");
    }
    window->onRefreshTick();
    machineTable()->selectRow(0);
    std::unique_ptr<QSignalSpy> closed;
    if (device)
        closed = std::make_unique<QSignalSpy>(device, &SimulatedDevice::clientDisconnected);
    click("pushButton_workDelete");
    QCOMPARE(window->machineList().count(), 0);
    if (closed) {
        // The session is still letting go of the device: the tick steps it until it has.
        QVERIFY(window->pollTickRunning());
        QTRY_VERIFY_WITH_TIMEOUT(closed->count() >= 1, 10000);
    }
    QTRY_VERIFY(!window->pollTickRunning());
    for (int slot = 0; slot < DeviceSlots::Count; ++slot)
        QVERIFY(!window->slotsOfDevices().session(slot).isConnected());
}

void TestDevicePage::idleRefreshTickSleepsUntilInput()
{
    openWindow(false);
    showPage(0);
    // Without machines, popups or input it falls asleep after a couple of seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!window->refreshTickRunning(), 5000);
    QTest::mouseClick(get<QTabWidget>("MainPage")->tabBar(), Qt::LeftButton);
    QVERIFY(window->refreshTickRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!window->refreshTickRunning(), 5000);
    window->showPopup("news");
    QVERIFY(window->refreshTickRunning());
    // It counts the popup down and closes it.
    QTRY_VERIFY_WITH_TIMEOUT(!get<QWidget>("popup")->isVisible(), 10000);
    // A machine wakes it for the sessions' notices and keeps it awake.
    QTRY_VERIFY_WITH_TIMEOUT(!window->refreshTickRunning(), 5000);
    addDevice(31003);
    QTRY_COMPARE(window->machineList().count(), 1);
    QVERIFY(window->refreshTickRunning());
    QTest::qWait(2500);
    QVERIFY(window->refreshTickRunning());
}
