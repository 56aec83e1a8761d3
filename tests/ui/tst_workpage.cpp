// The Work page of the real window with a simulated device: a program becomes the selected
// machine's work list, Start runs it on the device line by line, and a list longer than the
// device can count is refused.
#include "widgets/checkboxdelegate.h"
#include "widgets/progressbardelegate.h"
#include "windowrig.h"

#include <QFile>
#include <QLineEdit>

class TestWorkPage : public QObject, public WindowRig
{
    Q_OBJECT

private slots:
    void init() { initRig(); }
    void cleanup() { cleanupRig(); }

    void programRunsOnTheDevice();
    void tooLongAListIsRefusedAtStart();
    void withoutAMachineTheWorkPageShowsNothing();
    void anotherDeviceArrivingMidRunChangesNothing();
    void startOnlyForAListThatCanRun_data();
    void startOnlyForAListThatCanRun();
};

void TestWorkPage::programRunsOnTheDevice()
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
    programToWork(0);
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
    QVERIFY(!get("pushButton_work_stop")->isEnabled()); // nothing is on air

    // Two found lines of a minute each.
    programToWork(1);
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

    // The run is at the top of the client's history, in the client's file, under how it ended.
    ClientBase clients;
    clients.setDataDir(data);
    QVERIFY(clients.readBase());
    clients.first();
    QVERIFY(clients.loadHistory());
    ClientHistory &history = clients.history();
    QCOMPARE(history.count(), 4);
    history.setCurrent(0);
    QCOMPARE(history.typeWord(), QString("Notes"));
    QCOMPARE(history.notes(), QString("Completed 2:00"));
    history.setCurrent(1);
    QCOMPARE(history.typeWord(), QString("Program"));
    QCOMPARE(history.notes(), QString("Duo"));
    history.setCurrent(3);
    QCOMPARE(history.notes(), QString("Beta"));
    QCOMPARE(history.variable(), QString("2000"));
}

void TestWorkPage::tooLongAListIsRefusedAtStart()
{
    writeLibrary();
    openWindow();
    showPage(7);
    SimulatedDevice *device = addDevice(20002);
    QVERIFY(device);
    QVERIFY(waitReady(device));

    programToWork(2); // 19 lines of an hour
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

void TestWorkPage::withoutAMachineTheWorkPageShowsNothing()
{
    writeLibrary();
    openWindow();
    get<QLabel>("label_work_totalTime")->setText("12");
    // Program to Work says why nothing was sent, and stays where it was.
    programToWork(1);
    QCOMPARE(window->currentPageIndex(), 0);
    QCOMPARE(get<QLabel>("popupLabel")->text(),
             QString("Not sent to work: no machine is selected (choose one on the Vorel page)"));
    showPage(6);
    for (const char *label : {"label_workSelectionDB", "label_programName", "label_programNotes",
                              "label_work_totalTime", "label_work_remainingTime"})
        QCOMPARE(get<QLabel>(label)->text(), QString("--"));
    QCOMPARE(get<QTableWidget>("tableWidget_work")->rowCount(), 0);
    window->onRefreshTick();
    QVERIFY(!get("pushButton_work_start")->isEnabled());
    QVERIFY(!get("pushButton_work_stop")->isEnabled());
}

void TestWorkPage::anotherDeviceArrivingMidRunChangesNothing()
{
    writeLibrary();
    openWindow();
    showPage(7);
    SimulatedDevice *first = addDevice(20011);
    QVERIFY(first);
    QVERIFY(waitReady(first));
    programToWork(1);
    window->onRefreshTick();
    click("pushButton_work_start");
    Sequencer &sequencer = *window->slotsOfDevices().sequencerOf(0);
    QTRY_COMPARE_WITH_TIMEOUT(sequencer.state(), int(Sequencer::S_SEND_LF), 10000);

    // Switched on mid-run, the second device comes in at the top of the list.
    SimulatedDevice *second = addDevice(20012);
    QVERIFY(second);
    QTRY_COMPARE(window->machineList().count(), 2);
    QCOMPARE(window->machineList().records().first().serialNumber, QString("20012"));
    QTRY_VERIFY_WITH_TIMEOUT(second->hasClient(), DeviceUp);

    // The page goes on showing and driving the first device's run.
    auto *work = get<QTableWidget>("tableWidget_work");
    QCOMPARE(work->rowCount(), 2);
    QCOMPARE(get<QLabel>("label_programName")->text(), QString("Duo.v.1"));
    clock.offset += 30;
    QTRY_VERIFY(work->item(0, 5)->text().toInt() >= 50);
    QVERIFY(get("pushButton_work_stop")->isEnabled());

    second->clearReceivedFrames();
    click("pushButton_work_stop");
    QTRY_VERIFY(framesOf(first).contains("CMD_CONTROL 3"));
    QTRY_VERIFY(first->phase() != SimulatedDevice::Phase::Transmitting);
    QVERIFY(!framesOf(second).contains("CMD_CONTROL 3"));
    QVERIFY(!sequencer.running());
    QTRY_VERIFY(!window->slotsOfDevices().sessionOf(1)->isOnAir());
    QTRY_COMPARE(get<QLabel>("label_work_machine")->text(), QString("Vorel 20011: Ready"));

    // The machine goes: nothing is selected, and the page says so.
    showPage(7);
    machineTable()->selectRow(1);
    QCOMPARE(get<QLineEdit>("lineEdit_workMachineName")->text(), QString("20011"));
    click("pushButton_workDelete");
    QCOMPARE(window->machineList().count(), 1);
    QVERIFY(get<QLineEdit>("lineEdit_workMachineName")->text().isEmpty());
    showPage(6);
    QCOMPARE(get<QLabel>("label_work_machine")->text(), QString("No machine selected"));
    QCOMPARE(work->rowCount(), 0);
    QCOMPARE(get<QLabel>("label_programName")->text(), QString("--"));
    window->onRefreshTick();
    QVERIFY(!get("pushButton_work_start")->isEnabled());
    QVERIFY(!get("pushButton_work_stop")->isEnabled());
}

void TestWorkPage::startOnlyForAListThatCanRun_data()
{
    QTest::addColumn<int>("program"); // -1: none sent to the machine
    QTest::addColumn<bool>("disconnect");
    QTest::addColumn<bool>("offered");
    QTest::newRow("two found lines on a device that is up") << 1 << false << true;
    QTest::newRow("an empty work list") << -1 << false << false;
    QTest::newRow("a line not found") << 0 << false << false;
    QTest::newRow("a device not online") << 1 << true << false;
}

void TestWorkPage::startOnlyForAListThatCanRun()
{
    QFETCH(int, program);
    QFETCH(bool, disconnect);
    QFETCH(bool, offered);
    writeLibrary();
    openWindow();
    showPage(7);
    SimulatedDevice *device = addDevice(20013);
    QVERIFY(device);
    QVERIFY(waitReady(device));
    if (disconnect) {
        window->onRefreshTick();
        click("pushButton_machine_disconnect");
        QTRY_VERIFY_WITH_TIMEOUT(!device->hasClient(), 10000);
    }
    if (program >= 0)
        programToWork(program);
    else
        showPage(6);
    window->onRefreshTick();
    QCOMPARE(get("pushButton_work_start")->isEnabled(), offered);
    QVERIFY(!get("pushButton_work_stop")->isEnabled());
    if (offered)
        return;

    // Even pressed, nothing reaches the device or the client's history.
    device->clearReceivedFrames();
    QMetaObject::invokeMethod(get<QPushButton>("pushButton_work_start"), "clicked");
    QVERIFY(!window->slotsOfDevices().sequencerOf(0)->running());
    ClientBase clients;
    clients.setDataDir(data);
    QVERIFY(clients.readBase());
    clients.first();
    clients.loadHistory();
    QCOMPARE(clients.history().count(), 0);
    QVERIFY(!framesOf(device).contains("CMD_CONTROL 2"));
}

QTEST_MAIN(TestWorkPage)
#include "tst_workpage.moc"
