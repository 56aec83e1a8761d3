// The Work page and the device page of the real window, with simulated devices on loopback
// addresses of their own: a program becomes a machine's work list, Start runs it on the device,
// and the device page adds, removes, reorders, connects and disconnects machines. The window runs
// its own ticks; a clock seam moves the host time on so a line of a minute passes at once.
#include "app/mainwindow.h"
#include "clients/clientbase.h"
#include "library/presetbase.h"
#include "library/programbase.h"
#include "simulateddevice.h"
#include "widgets/checkboxdelegate.h"
#include "widgets/progressbardelegate.h"

#include "loopback.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

constexpr int DeviceUp = 30000; // ms a device may take to answer a ping, connect and come up

// Host time that a test moves on.
class TestClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime().addSecs(offset); }
    qint64 offset = 0;
};

Preset presetOf(const QString &name, int version, int minutes, const QString &frequency, const QString &notes)
{
    Preset preset;
    preset.name = name;
    preset.version = version;
    preset.worktime = minutes < 0 ? QTime() : Fields::timeFromMinutes(minutes);
    preset.variable = frequency;
    preset.notes = notes;
    return preset;
}

Program programOf(const QString &name, const QString &notes, const QList<std::pair<QString, int>> &lines)
{
    Program program;
    program.name = name;
    program.version = 1;
    program.notes = notes;
    for (const auto &[preset, minutes] : lines) {
        ProgramLine line;
        line.name = preset;
        line.version = preset == QLatin1StringView("Lymph") ? 2 : 1;
        line.time = minutes < 0 ? QTime() : Fields::timeFromMinutes(minutes);
        program.lines.append(line);
    }
    return program;
}

QStringList rowTexts(const QTableWidget *table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

QStringList framesOf(const SimulatedDevice *device)
{
    QStringList frames;
    for (const SimulatedDevice::ReceivedFrame &frame : device->receivedFrames())
        frames << SimulatedDevice::describe(frame);
    return frames;
}

int selectedRowOf(const QTableWidget *table)
{
    const QList<QTableWidgetSelectionRange> ranges = table->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

} // namespace

class TestWorkDevice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void programRunsOnTheDevice();
    void tooLongAListIsRefusedAtStart();
    void withoutAMachineTheWorkPageShowsNothing();

    void addWithFiveMachinesDropsTheLast();
    void moveUpOnTheFirstRowDoesNothing();
    void removingMachinesClosesTheirConnections_data();
    void removingMachinesClosesTheirConnections();
    void disconnectStopsADeviceThatIsUp();
    void statusLeavesReadyWhenTheDeviceQuits();
    void setupFieldsAndTheWorkTabTitle();
    void machineTableOpensNoEditor();

private:
    template <typename T = QWidget>
    T *get(const char *name) const
    {
        T *w = window->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no widget %s", name);
        return w;
    }
    QTableWidget *machineTable() const { return get<QTableWidget>("tableWidget_machinesSelection"); }
    QString machineCell(int row, int column) const
    {
        const QTableWidgetItem *item = machineTable()->item(row, column);
        return item ? item->text() : QString();
    }
    void showPage(int page)
    {
        get<QTabWidget>("MainPage")->setCurrentIndex(page);
    }
    void click(const char *name)
    {
        auto *button = get<QPushButton>(name);
        QVERIFY2(button->isVisible() && button->isEnabled(), name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void writeLibrary();
    // The system ping of loopback unless told otherwise.
    void openWindow(bool realPings = true);
    SimulatedDevice *addDevice(quint32 serial, int announceIntervalMs = 3600 * 1000);
    // The device of the first machine row is connected and up.
    bool waitReady(SimulatedDevice *device, int row = 0);

    std::unique_ptr<QTemporaryDir> home;
    QString data;
    TestClock clock;
    MainWindow *window = nullptr;
    std::vector<std::unique_ptr<SimulatedDevice>> devices;
    QStringList pinged;
};

void TestWorkDevice::init()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    qputenv("XDG_DATA_HOME", home->path().toLocal8Bit());
    Settings paths;
    paths.initPaths(QStringLiteral("settings.dat"));
    data = paths.dataDir();
    clock.offset = 0;
    pinged.clear();
}

void TestWorkDevice::cleanup()
{
    delete window; // its sessions let go of the devices first
    window = nullptr;
    devices.clear();
    // No test may ping the designed link-local default or anything else off loopback.
    for (const QString &address : std::as_const(pinged))
        QVERIFY2(QHostAddress(address).isLoopback(), qPrintable(address));
}

// General presets and programs, and one client whose history records the runs.
void TestWorkDevice::writeLibrary()
{
    PresetBase presets;
    presets.setPath(data + "presets.dat");
    presets.append(presetOf("Lymph", 2, 15, "125.5", "lymph notes"));
    presets.append(presetOf("Liver", 1, 20, "728", "liver notes"));
    presets.append(presetOf("Alpha", 1, 1, "1000", "alpha"));
    presets.append(presetOf("Beta", 1, 1, "2000", "beta"));
    presets.append(presetOf("Hour", 1, 60, "3000", "an hour"));
    QVERIFY(presets.saveBase());

    ProgramBase programs;
    programs.setPath(data + "programs.dat");
    programs.append(programOf("Trio", "trio notes", {{"Lymph", -1}, {"Liver", -1}, {"Ghost", 5}}));
    programs.append(programOf("Duo", "duo notes", {{"Alpha", -1}, {"Beta", -1}}));
    programs.append(programOf("Long", "a day", QList<std::pair<QString, int>>(19, {"Hour", -1})));
    QVERIFY(programs.saveBase());

    ClientBase clients;
    clients.setDataDir(data);
    clients.insertNew();
    clients.setName("Anna");
    QVERIFY(clients.saveBase());
}

void TestWorkDevice::openWindow(bool realPings)
{
    MainWindow::Seams seams;
    seams.clock = &clock;
    seams.discoveryPort = 0; // the system's choice, told to the devices
    seams.discoveryAddress = QHostAddress::LocalHost;
    window = new MainWindow(seams);
    window->appSettings().setProgramsGenuine(true);
    if (!realPings) {
        // Where a test names an address off loopback, no ping leaves the machine: each is
        // recorded, and only loopback answers.
        for (int slot = 0; slot < DeviceSlots::Count; ++slot) {
            Vorel &session = window->slotsOfDevices().session(slot);
            session.setPingRunner([this, &session](const QString &address) {
                pinged << address;
                session.recordPingResult(QHostAddress(address).isLoopback());
            });
        }
    }
    window->resize(1200, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

SimulatedDevice *TestWorkDevice::addDevice(quint32 serial, int announceIntervalMs)
{
    SimulatedDevice::Config config;
    config.address = QHostAddress(Loopback::freeAddress());
    config.serialNumber = serial;
    config.announceTo = QHostAddress::LocalHost;
    config.announcePort = window->discoveryPort();
    config.announceIntervalMs = announceIntervalMs;
    config.warmUpMs = 200;
    auto device = std::make_unique<SimulatedDevice>(config);
    if (!device->start()) {
        qWarning() << config.address << device->errorString();
        return nullptr;
    }
    devices.push_back(std::move(device));
    return devices.back().get();
}

bool TestWorkDevice::waitReady(SimulatedDevice *device, int row)
{
    return QTest::qWaitFor([&] { return device->hasClient() && machineCell(row, 4) == QLatin1StringView("Ready"); },
                           DeviceUp);
}

void TestWorkDevice::programRunsOnTheDevice()
{
    writeLibrary();
    openWindow();
    showPage(7);
    SimulatedDevice *device = addDevice(20001);
    QVERIFY(device);

    // Discovered, connected and up, as the machine table shows it.
    QVERIFY(waitReady(device));
    QTableWidget *table = machineTable();
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(machineCell(0, 2), QString("20001"));
    QCOMPARE(machineCell(0, 3), device->config().address.toString());
    QCOMPARE(machineCell(0, 5), QString("1"));
    QVERIFY(qobject_cast<CheckBoxDelegate *>(table->itemDelegateForColumn(5)));
    QCOMPARE(table->rowHeight(0), 25);

    // A program with a line whose preset exists nowhere: listed, but Start stays off.
    window->programToWork(0);
    QCOMPARE(window->currentPageIndex(), 6);
    auto *work = get<QTableWidget>("tableWidget_work");
    QCOMPARE(get<QLabel>("label_workSelectionDB")->text(), QString("General"));
    QCOMPARE(get<QLabel>("label_programName")->text(), QString("Trio.v.1"));
    QCOMPARE(get<QLabel>("label_programNotes")->text(), QString("trio notes"));
    QCOMPARE(get<QLabel>("label_work_totalTime")->text(), QString("35"));
    QCOMPARE(work->rowCount(), 3);
    QCOMPARE(rowTexts(work, 0), QStringList({"General", "Lymph.v.2", "lymph notes", "125.5", "15", "0", "0"}));
    QCOMPARE(rowTexts(work, 1), QStringList({"General", "Liver.v.1", "liver notes", "728", "20", "0", "0"}));
    QCOMPARE(rowTexts(work, 2), QStringList({"", "Ghost.v.1", "Not found", "", "", "-1", "-1"}));
    QVERIFY(dynamic_cast<ProgressBarDelegate *>(work->itemDelegateForColumn(5)));
    QVERIFY(dynamic_cast<ProgressBarDelegate *>(work->itemDelegateForColumn(6)));
    window->onRefreshTick();
    QVERIFY(!get("pushButton_work_start")->isEnabled());
    QVERIFY(get("pushButton_work_stop")->isEnabled());

    // Two found lines of a minute each.
    window->programToWork(1);
    QCOMPARE(work->rowCount(), 2);
    QCOMPARE(get<QLabel>("label_work_totalTime")->text(), QString("2"));
    window->onRefreshTick();
    QVERIFY(get("pushButton_work_start")->isEnabled());
    QVERIFY(!get("pushButton_work_stop")->isEnabled());
    QVERIFY(QFile::exists(data + "machines.dat"));

    device->clearReceivedFrames();
    click("pushButton_work_start");
    Sequencer &sequencer = *window->slotsOfDevices().sequencerOf(0);
    QVERIFY(sequencer.running());
    QTRY_VERIFY_WITH_TIMEOUT(device->phase() == SimulatedDevice::Phase::Transmitting, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(sequencer.state(), int(Sequencer::S_SEND_LF), 10000);
    QTRY_VERIFY(framesOf(device).contains("CMD_LF 1000"));
    QVERIFY(framesOf(device).contains("CMD_TIME 123")); // two minutes and the margin
    QVERIFY(framesOf(device).indexOf("CMD_TIME 123") < framesOf(device).indexOf("CMD_CONTROL 2"));
    QVERIFY(!get("pushButton_work_start")->isEnabled());
    QVERIFY(get("pushButton_work_stop")->isEnabled());

    // Half the first line gone (and whatever real time the test took on top of it).
    clock.offset += 30;
    QTRY_VERIFY(work->item(0, 5)->text().toInt() >= 50);
    QVERIFY(work->item(0, 5)->text().toInt() < 100);
    QCOMPARE(work->item(1, 5)->text(), QString("0"));
    QCOMPARE(selectedRowOf(work), 0);
    clock.offset += 30;
    QTRY_COMPARE(work->item(0, 5)->text(), QString("100"));
    QTRY_COMPARE(selectedRowOf(work), 1);
    QTRY_VERIFY(framesOf(device).contains("CMD_LF 2000"));
    clock.offset += 60;
    QTRY_COMPARE(work->item(1, 5)->text(), QString("100"));

    // After the last line the device is stopped and the window is ready for the next run.
    QTRY_VERIFY(framesOf(device).contains("CMD_CONTROL 3"));
    QTRY_VERIFY(device->phase() != SimulatedDevice::Phase::Transmitting);
    QTRY_VERIFY(!sequencer.running());
    QTRY_VERIFY(get("pushButton_work_start")->isEnabled());

    // The run is at the top of the client's history, in the client's file.
    ClientBase clients;
    clients.setDataDir(data);
    QVERIFY(clients.readBase());
    clients.first();
    QVERIFY(clients.loadHistory());
    ClientHistory &history = clients.history();
    QCOMPARE(history.count(), 3);
    history.setCurrent(0);
    QCOMPARE(history.typeWord(), QString("Program"));
    QCOMPARE(history.notes(), QString("Duo"));
    history.setCurrent(2);
    QCOMPARE(history.notes(), QString("Beta"));
    QCOMPARE(history.variable(), QString("2000"));
}

void TestWorkDevice::tooLongAListIsRefusedAtStart()
{
    writeLibrary();
    openWindow();
    showPage(7);
    SimulatedDevice *device = addDevice(20002);
    QVERIFY(device);
    QVERIFY(waitReady(device));

    window->programToWork(2); // 19 lines of an hour
    QCOMPARE(get<QLabel>("label_work_totalTime")->text(), QString("1140"));
    window->onRefreshTick();
    device->clearReceivedFrames();
    click("pushButton_work_start");

    auto *popup = get("popup");
    QVERIFY(popup->isVisible());
    QVERIFY(get<QLabel>("popupLabel")->text().startsWith("Not started"));
    QVERIFY(!window->slotsOfDevices().sequencerOf(0)->running());
    // The session goes on polling; by its third status request nothing else has been sent.
    QTRY_VERIFY_WITH_TIMEOUT(framesOf(device).count("CMD_GET 1") + framesOf(device).count("CMD_GET 0") >= 3, 10000);
    const QStringList frames = framesOf(device);
    for (const QString &frame : frames)
        QVERIFY2(frame.startsWith("CMD_GET"), qPrintable(frame));
    QCOMPARE(device->phase(), SimulatedDevice::Phase::Ready);
    QVERIFY(get("pushButton_work_start")->isEnabled());
}

void TestWorkDevice::withoutAMachineTheWorkPageShowsNothing()
{
    writeLibrary();
    openWindow();
    get<QLabel>("label_work_totalTime")->setText("12");
    window->programToWork(1);
    QCOMPARE(window->currentPageIndex(), 6);
    for (const char *label : {"label_workSelectionDB", "label_programName", "label_programNotes",
                              "label_work_totalTime", "label_work_remainingTime"})
        QCOMPARE(get<QLabel>(label)->text(), QString("--"));
    QCOMPARE(get<QTableWidget>("tableWidget_work")->rowCount(), 0);
    window->onRefreshTick();
    QVERIFY(!get("pushButton_work_start")->isEnabled());
    QVERIFY(!get("pushButton_work_stop")->isEnabled());
}

void TestWorkDevice::addWithFiveMachinesDropsTheLast()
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

void TestWorkDevice::moveUpOnTheFirstRowDoesNothing()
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

void TestWorkDevice::removingMachinesClosesTheirConnections_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("deviceCount");
    QTest::newRow("Delete") << "pushButton_workDelete" << 1;
    QTest::newRow("Fluch table") << "pushButton_machinesFluschTable" << 2;
}

void TestWorkDevice::removingMachinesClosesTheirConnections()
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

void TestWorkDevice::disconnectStopsADeviceThatIsUp()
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

void TestWorkDevice::statusLeavesReadyWhenTheDeviceQuits()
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

void TestWorkDevice::setupFieldsAndTheWorkTabTitle()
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

    // A direct address that is not one is passed on as typed but not stored.
    auto *direct = get<QLineEdit>("lineEdit_MachineDirectIP");
    direct->setText("127.0.9.300");
    QMetaObject::invokeMethod(direct, "editingFinished");
    QCOMPARE(window->machineList().records().at(1).sipText(), QString("127.0.9.1"));
    direct->setText("127.0.9.7");
    QMetaObject::invokeMethod(direct, "editingFinished");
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

void TestWorkDevice::machineTableOpensNoEditor()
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

QTEST_MAIN(TestWorkDevice)
#include "tst_workdevice.moc"
