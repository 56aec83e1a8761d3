// Runs an operator can trust, through the real window and a simulated device: a run ends the way
// the device really ended it, whatever happens to the link or the device, the device is stopped
// whenever it is left on air, and the client's history says how each run ended.
#include "clients/historyrecord.h"
#include "windowrig.h"

#include <QDeadlineTimer>

class TestRunSafety : public QObject, public WindowRig
{
    Q_OBJECT

private slots:
    void init() { initRig(); }
    void cleanup() { cleanupRig(); }

    void droppedLinkStopsTheDeviceWhenItIsBack();
    void deviceThatStopsByItselfEndsTheRun();
    void deviceThatNeverComesOnAirIsReportedAndStopped();
    void quittingStopsTransmittingDevices_data();
    void quittingStopsTransmittingDevices();
    void completedAndStoppedRunsAreRecorded();
    void runIsRecordedForTheClientItStartedFor();
    void clockStepDoesNotCutALineShort();

private:
    // Two lines of a minute at 1000 and 2000 Hz on the device of the first machine row.
    SimulatedDevice *openWithDevice(quint32 serial, const std::function<void(SimulatedDevice::Config &)> &adjust = {});
    void startDuo(bool waitOnAir = true);
    Sequencer &sequencer() const { return *window->slotsOfDevices().sequencerOf(0); }
    // The notes and colours at the top of a client's history, as its file holds them.
    QList<std::pair<QString, int>> historyOf(const QString &client, int top = 1);
    QString bottomBar() const { return get<QLabel>("deviceInfoLabel")->text(); }
    QString popupText() const { return get<QLabel>("popupLabel")->text(); }
    bool popupShows(const QString &text) const { return get("popup")->isVisible() && popupText() == text; }
};

SimulatedDevice *TestRunSafety::openWithDevice(quint32 serial, const std::function<void(SimulatedDevice::Config &)> &adjust)
{
    writeLibrary();
    openWindow();
    showPage(7);
    SimulatedDevice *device = addDevice(serial, 3600 * 1000, adjust);
    if (device && !waitReady(device))
        return nullptr;
    return device;
}

void TestRunSafety::startDuo(bool waitOnAir)
{
    programToWork(1);
    window->onRefreshTick();
    click("pushButton_work_start");
    if (waitOnAir) {
        QTRY_VERIFY_WITH_TIMEOUT(devices.front()->phase() == SimulatedDevice::Phase::Transmitting, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(sequencer().state(), int(Sequencer::S_SEND_LF), 10000);
    }
}

QList<std::pair<QString, int>> TestRunSafety::historyOf(const QString &client, int top)
{
    ClientBase clients;
    clients.setDataDir(data);
    clients.readBase();
    clients.find(client);
    clients.loadHistory();
    QList<std::pair<QString, int>> entries;
    ClientHistory &history = clients.history();
    for (int i = 0; i < qMin(top, history.count()); ++i) {
        history.setCurrent(i);
        entries.append({history.notes(), history.colour()});
    }
    return entries;
}

void TestRunSafety::droppedLinkStopsTheDeviceWhenItIsBack()
{
    SimulatedDevice *device = openWithDevice(20001);
    QVERIFY(device);
    startDuo();
    if (QTest::currentTestFailed())
        return;
    Sequencer &sequencer = this->sequencer();
    QTRY_VERIFY(bottomBar().contains("TRANSMITTING"));

    device->clearReceivedFrames();
    device->dropConnection();
    // Until the session is back, the bottom bar never says the device transmits.
    bool claimedOnAir = false;
    bool saidDisconnected = false;
    const QDeadlineTimer back(30000);
    while (device->connectionCount() < 2 && !back.hasExpired()) {
        QTest::qWait(20);
        saidDisconnected = saidDisconnected || bottomBar().contains("Disconnected");
        claimedOnAir = claimedOnAir || (saidDisconnected && bottomBar().contains("TRANSMITTING"));
    }
    QCOMPARE(device->connectionCount(), 2);
    QVERIFY(saidDisconnected);
    QVERIFY(!claimedOnAir);
    QVERIFY(!sequencer.running());

    // Back online, the device is found still on air and stopped, and the operator is told.
    const auto stoppedOnTheNewLink = [device] {
        for (const SimulatedDevice::ReceivedFrame &frame : device->receivedFrames()) {
            if (frame.connection == 2 && SimulatedDevice::describe(frame) == "CMD_CONTROL 3")
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(stoppedOnTheNewLink(), 15000);
    QTRY_VERIFY(device->phase() != SimulatedDevice::Phase::Transmitting);
    QTRY_COMPARE(bottomBar(), QString("Vorel 20001 was still transmitting: stopped"));
    QVERIFY(popupShows("Vorel 20001 was still transmitting: stopped"));
    QStringList logged;
    for (const LogRecord &line : window->machineList().records().first().logs.records())
        logged << line.log;
    QVERIFY(logged.contains("Still transmitting when connected"));

    const auto top = historyOf("Anna").value(0);
    QVERIFY2(top.first.startsWith("Interrupted: connection lost at line 1 of 2 after 0:"), qPrintable(top.first));
    QCOMPARE(top.second, HistoryColour::Red);
    // Nothing of the interrupted run is left to start the device again.
    window->onRefreshTick();
    QTRY_VERIFY(get("pushButton_work_start")->isEnabled());
    QVERIFY(!get("pushButton_work_stop")->isEnabled());
}

void TestRunSafety::deviceThatStopsByItselfEndsTheRun()
{
    SimulatedDevice *device = openWithDevice(20002);
    QVERIFY(device);
    startDuo();
    if (QTest::currentTestFailed())
        return;
    Sequencer &sequencer = this->sequencer();
    clock.offset += 20;
    QTRY_VERIFY(sequencer.progressOf(0) >= 33);

    device->clearReceivedFrames();
    device->stopByItself();
    QTRY_VERIFY_WITH_TIMEOUT(!sequencer.running(), 5000);
    QTRY_VERIFY(popupShows("Vorel 20002 stopped transmitting at line 1 of 2"));
    QCOMPARE(bottomBar(), QString("Vorel 20002 stopped transmitting at line 1 of 2"));
    // The line keeps where it got to, and no later line is timed or sent.
    const int reached = sequencer.progressOf(0);
    QVERIFY(reached >= 33 && reached < 100);
    clock.offset += 60;
    QTRY_COMPARE(sequencer.state(), int(Sequencer::S_IDLE));
    QCOMPARE(sequencer.progressOf(0), reached);
    QCOMPARE(sequencer.progressOf(1), 0);
    QVERIFY(!framesOf(device).contains("CMD_LF 2000"));

    const auto top = historyOf("Anna").value(0);
    QVERIFY2(top.first.startsWith("Interrupted: the device stopped transmitting at line 1 of 2 after 0:2"),
             qPrintable(top.first));
    QCOMPARE(top.second, HistoryColour::Red);
}

void TestRunSafety::deviceThatNeverComesOnAirIsReportedAndStopped()
{
    SimulatedDevice *device = openWithDevice(20003, [](SimulatedDevice::Config &config) { config.warmUpMs = -1; });
    QVERIFY(device);
    startDuo(false);
    if (QTest::currentTestFailed())
        return;
    Sequencer &sequencer = this->sequencer();
    QTRY_VERIFY_WITH_TIMEOUT(device->phase() == SimulatedDevice::Phase::Warming, 10000);
    window->onRefreshTick();
    QVERIFY(get("pushButton_work_stop")->isEnabled());
    QCOMPARE(sequencer.state(), int(Sequencer::S_WAIT_RF_READY));

    // Warm-up times differ: it goes on waiting, and says so once after two minutes.
    clock.offset += 121;
    QTRY_VERIFY(popupShows("Vorel 20003 is not on air after 2 min"));
    QCOMPARE(sequencer.state(), int(Sequencer::S_WAIT_RF_READY));
    get<QLabel>("popupLabel")->clear();
    clock.offset += 121;
    const qsizetype polled = device->receivedFrames().size();
    QTRY_VERIFY(device->receivedFrames().size() >= polled + 4);
    window->onRefreshTick();
    QVERIFY(popupText().isEmpty());

    device->clearReceivedFrames();
    click("pushButton_work_stop");
    QTRY_VERIFY_WITH_TIMEOUT(framesOf(device).contains("CMD_CONTROL 3"), 5000);
    QTRY_VERIFY(device->phase() != SimulatedDevice::Phase::Warming);
    QVERIFY(!sequencer.running());
    QTRY_COMPARE(historyOf("Anna").value(0),
                 (std::pair<QString, int>("Stopped by the operator at line 1 of 2 after 0:00", HistoryColour::Yellow)));
}

void TestRunSafety::quittingStopsTransmittingDevices_data()
{
    QTest::addColumn<bool>("close");
    QTest::addColumn<bool>("accept");
    QTest::newRow("closed: Stop and quit") << true << true;
    QTest::newRow("closed: Cancel, then quit") << true << false;
    QTest::newRow("quit by a signal or the restart") << false << false;
}

void TestRunSafety::quittingStopsTransmittingDevices()
{
    QFETCH(bool, close);
    QFETCH(bool, accept);
    SimulatedDevice *device = openWithDevice(20004);
    QVERIFY(device);
    startDuo();
    if (QTest::currentTestFailed())
        return;
    device->clearReceivedFrames();

    if (close) {
        services->confirmAnswers = {accept};
        window->close();
        QCOMPARE(services->questions, QStringList({"1 devices are transmitting. Stop them and quit?"}));
        // Cancel keeps the window and the run.
        QCOMPARE(window->isVisible(), !accept);
        if (!accept) {
            QVERIFY(window->slotsOfDevices().sequencerOf(0)->running());
            QVERIFY(!framesOf(device).contains("CMD_CONTROL 3"));
        }
    }
    // The application ends: the window goes, whatever ended it.
    delete window;
    window = nullptr;
    QTRY_VERIFY(framesOf(device).contains("CMD_CONTROL 3"));
    QVERIFY(device->phase() != SimulatedDevice::Phase::Transmitting);
    const auto top = historyOf("Anna").value(0);
    QVERIFY2(top.first.startsWith("Stopped by the operator at line 1 of 2 after 0:"), qPrintable(top.first));
}

void TestRunSafety::completedAndStoppedRunsAreRecorded()
{
    SimulatedDevice *device = openWithDevice(20005);
    QVERIFY(device);
    // Before a run the page names the machine, its state and the client the run is for.
    programToWork(1);
    QTRY_COMPARE(get<QLabel>("label_work_machine")->text(), QString("Vorel 20005: Ready"));
    QCOMPARE(get<QLabel>("label_work_client")->text(), QString("Client: Anna"));
    QCOMPARE(get<QLabel>("label_work_runTime")->text(), QString("--"));

    startDuo();
    if (QTest::currentTestFailed())
        return;
    Sequencer &sequencer = this->sequencer();
    clock.offset += 30;
    QTRY_COMPARE(get<QLabel>("label_work_machine")->text(), QString("Vorel 20005: Transmitting"));
    QTRY_VERIFY(get<QLabel>("label_work_runTime")->text().startsWith("Run 0:3"));
    QVERIFY(get<QLabel>("label_work_runTime")->text().endsWith(" of 2:00 (min:s)"));
    clock.offset += 30;
    QTRY_COMPARE(sequencer.currentRow(), 1);
    clock.offset += 60;
    QTRY_VERIFY(!sequencer.running());
    QTRY_COMPARE(historyOf("Anna").value(0), (std::pair<QString, int>("Completed 2:00", HistoryColour::Green)));
    // The start record stays under it.
    QCOMPARE(historyOf("Anna", 2).value(1).first, QString("Duo"));

    QTRY_VERIFY_WITH_TIMEOUT(get("pushButton_work_start")->isEnabled(), 10000);
    startDuo();
    if (QTest::currentTestFailed())
        return;
    clock.offset += 70;
    QTRY_COMPARE(sequencer.currentRow(), 1);
    click("pushButton_work_stop");
    QTRY_VERIFY(!sequencer.running());
    QTRY_VERIFY(device->phase() != SimulatedDevice::Phase::Transmitting);
    QTRY_VERIFY(historyOf("Anna").value(0).first != "Duo");
    const auto top = historyOf("Anna").value(0);
    QVERIFY2(top.first.startsWith("Stopped by the operator at line 2 of 2 after 1:1"), qPrintable(top.first));
    QCOMPARE(top.second, HistoryColour::Yellow);
}

void TestRunSafety::runIsRecordedForTheClientItStartedFor()
{
    writeLibrary();
    {
        ClientBase clients;
        clients.setDataDir(data);
        QVERIFY(clients.readBase());
        clients.insertNew();
        clients.setName("Bob");
        QVERIFY(clients.saveBase());
        clients.startEmptyHistory();
        QVERIFY(clients.saveHistory());
    }
    openWindow();
    showPage(7);
    SimulatedDevice *device = addDevice(20006);
    QVERIFY(device);
    QVERIFY(waitReady(device));
    showPage(0);
    auto *table = get<QTableView>("tableWidget_clientSelection");
    const int anna = table->model()->index(0, 0).data().toString() == "Anna" ? 0 : 1;
    table->selectRow(anna);
    click("pushButton_clientSelection_edit");
    showPage(7);
    startDuo();
    if (QTest::currentTestFailed())
        return;
    Sequencer &sequencer = this->sequencer();
    QCOMPARE(get<QLabel>("label_work_client")->text(), QString("Client: Anna"));

    // Another client is opened while the run goes on; the run stays Anna's.
    showPage(0);
    table->selectRow(1 - anna);
    click("pushButton_clientSelection_edit");
    showPage(6);
    QTRY_COMPARE(get<QLabel>("label_work_client")->text(), QString("Client: Anna"));
    clock.offset += 60;
    QTRY_COMPARE(sequencer.currentRow(), 1);
    clock.offset += 60;
    QTRY_VERIFY(!sequencer.running());
    QTRY_COMPARE(historyOf("Anna").value(0).first, QString("Completed 2:00"));
    QVERIFY(historyOf("Bob").isEmpty());
    QTRY_COMPARE(get<QLabel>("label_work_client")->text(), QString("Client: Bob"));
}

void TestRunSafety::clockStepDoesNotCutALineShort()
{
    SimulatedDevice *device = openWithDevice(20007);
    QVERIFY(device);
    startDuo();
    if (QTest::currentTestFailed())
        return;
    Sequencer &sequencer = this->sequencer();
    clock.offset += 20;
    QTRY_VERIFY(sequencer.progressOf(0) >= 33);

    // The clock goes back an hour (or on a day): the line goes on where it was.
    const auto someTicksLater = [device] {
        const qsizetype polled = device->receivedFrames().size();
        return QTest::qWaitFor([&] { return device->receivedFrames().size() >= polled + 4; }, 5000);
    };
    clock.wallOffset -= 3600;
    QVERIFY(someTicksLater());
    QVERIFY(sequencer.progressOf(0) < 100);
    clock.wallOffset += 2 * 86400;
    QVERIFY(someTicksLater());
    QVERIFY(sequencer.progressOf(0) < 100);
    QCOMPARE(sequencer.currentRow(), 0);
    QVERIFY(!framesOf(device).contains("CMD_LF 2000"));

    clock.offset += 40;
    QTRY_COMPARE(sequencer.currentRow(), 1);
    QTRY_VERIFY(framesOf(device).contains("CMD_LF 2000"));
}

QTEST_MAIN(TestRunSafety)
#include "tst_runsafety.moc"
