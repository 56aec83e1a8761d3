// Where the library pages meet the client pages and the Work page, through the real window.
#include "librarypagesrig.h"

#include "clients/clienthistory.h"
#include "loopback.h"

#include <QHostAddress>

class TestLibrarySeams : public LibraryPagesRig
{
    Q_OBJECT

private slots:
    void init() { initRig(); }
    void cleanup() { cleanupRig(); }

    void openRecordStaysWithItsClient_data();
    void openRecordStaysWithItsClient();
    void programToWorkFillsTheSelectedMachine_data();
    void programToWorkFillsTheSelectedMachine();
    void editorSendsItsOwnProgramWhateverTheSelectionShows();

private:
    // A machine on a loopback address of its own, selected as the only one.
    void addMachine();
    // "Anna" (first) and "Bert", each with the preset "Mine" 1 and the program "Prog" 1.
    void writeTwoClients();
    // Opens the first record of the client base in its editor and changes one field.
    void editClientRecord(bool program);

    QMap<QString, QString> files; // client name -> file
};

void TestLibrarySeams::writeTwoClients()
{
    ClientBase clients;
    clients.setDataDir(data);
    for (const QString &name : {QStringLiteral("Bert"), QStringLiteral("Anna")}) {
        clients.insertNew(); // before the current client: Anna ends up first
        clients.setName(name);
        QVERIFY(clients.saveBase());
        clients.loadHistory();
        clients.history().presets().append(makePreset({"Mine", 1, "42"}));
        clients.history().programs().append(makeProgram("Prog", 1, {{"Mine", 1}}));
        QVERIFY(clients.saveHistory());
        files.insert(name, clients.historyPath());
    }
}

void TestLibrarySeams::addMachine()
{
    MachineList &machines = window->machineList();
    machines.addMachine();
    const quint32 address = QHostAddress(Loopback::freeAddress()).toIPv4Address();
    QVERIFY(address != 0);
    machines.records()[0].ip = machines.records()[0].sip = address;
}

void TestLibrarySeams::editClientRecord(bool program)
{
    if (program) {
        showPrograms(false);
        selectRow("tableWidget_programSelection", 0);
        click("pushButton_programSelection_edit");
        QCOMPARE(window->currentPageIndex(), 3);
        get<QPlainTextEdit>("plainTextEdit_program_notes")->setPlainText("edited");
    } else {
        showPresets(0);
        selectRow("tableWidget_presetSelection", 0);
        click("pushButton_presetSelection_edit");
        QCOMPARE(window->currentPageIndex(), 5);
        get<QLineEdit>("lineEdit_preset_variable")->setText("43");
    }
}

void TestLibrarySeams::openRecordStaysWithItsClient_data()
{
    QTest::addColumn<bool>("program");
    QTest::addColumn<bool>("deleteFirst"); // the client is deleted before another one is opened
    QTest::newRow("preset, other client opened") << false << false;
    QTest::newRow("program, other client opened") << true << false;
    QTest::newRow("preset, its client deleted") << false << true;
    QTest::newRow("program, its client deleted") << true << true;
}

void TestLibrarySeams::openRecordStaysWithItsClient()
{
    QFETCH(bool, program);
    QFETCH(bool, deleteFirst);
    files.clear();
    writeTwoClients();
    const QByteArray bert = TestFiles::readBytes(files.value("Bert"));
    start();
    QCOMPARE(get<QLineEdit>("lineEdit_client_name")->text(), QString("Anna"));
    editClientRecord(program);
    const int editor = program ? 3 : 5;
    const int selection = program ? 2 : 4;

    pages()->setCurrentIndex(0);
    if (deleteFirst) {
        selectRow("tableWidget_clientSelection", 0);
        services->confirmAnswers << true;
        click("pushButton_clientSelection_delete");
        QVERIFY(!QFile::exists(files.value("Anna")));
        selectRow("tableWidget_clientSelection", 0);
    } else {
        selectRow("tableWidget_clientSelection", 1);
    }
    click("pushButton_clientSelection_edit");
    QCOMPARE(window->currentPageIndex(), 1);
    QCOMPARE(get<QLineEdit>("lineEdit_client_name")->text(), QString("Bert"));

    // The editor holds nothing now; leaving it writes nothing anywhere.
    pages()->setCurrentIndex(editor);
    QVERIFY(!get(program ? "tab_program" : "tab_preset")->isEnabled());
    pages()->setCurrentIndex(selection);
    pages()->setCurrentIndex(0);
    QCOMPARE(TestFiles::readBytes(files.value("Bert")), bert);
    if (deleteFirst) {
        QVERIFY(!QFile::exists(files.value("Anna")));
        return;
    }
    ClientHistory anna;
    anna.setPath(files.value("Anna"));
    QVERIFY(anna.readBase());
    if (program)
        QCOMPARE(anna.programs().records().at(0).notes, QString("edited"));
    else
        QCOMPARE(anna.presets().records().at(0).variable, QString("43"));
}

void TestLibrarySeams::programToWorkFillsTheSelectedMachine_data()
{
    QTest::addColumn<bool>("fromEditor");
    QTest::newRow("selection page") << false;
    QTest::newRow("editor") << true;
}

void TestLibrarySeams::programToWorkFillsTheSelectedMachine()
{
    QFETCH(bool, fromEditor);
    writePresets(data + "presets.dat", {{"Alpha", 1, "1000", 3}, {"Beta", 2, "2000", 4}});
    writePrograms(data + "programs.dat",
                  {makeProgram("Other", 1, {{"Alpha", 1}}), makeProgram("Duo", 1, {{"Alpha", 1}, {"Beta", 2, 7}})});
    start();
    addMachine();
    const MachineList &machines = window->machineList();

    showPrograms(true);
    selectRow("tableWidget_programSelection", 1);
    const char *button = "pushButton_programSelection_toWork";
    if (fromEditor) {
        click("pushButton_programSelection_edit");
        QCOMPARE(window->currentPageIndex(), 3);
        button = "pushButton_program_programToWork";
    }
    QTRY_VERIFY(get(button)->isEnabled());
    click(button);

    QCOMPARE(window->currentPageIndex(), 6);
    const WorkList &work = machines.records().at(0).work;
    QCOMPARE(work.headerName(), QString("Duo"));
    QCOMPARE(work.count(), 2);
    QCOMPARE(work.records().at(1).name, QString("Beta"));
    QCOMPARE(get<QLabel>("label_programName")->text(), QString("Duo.v.1"));
    QCOMPARE(get<QTableWidget>("tableWidget_work")->rowCount(), 2);
}

void TestLibrarySeams::editorSendsItsOwnProgramWhateverTheSelectionShows()
{
    writePresets(data + "presets.dat", {{"Alpha", 1, "1000", 3}});
    writePrograms(data + "programs.dat", {makeProgram("General", 1, {{"Alpha", 1}})});
    files.clear();
    writeTwoClients();
    start();
    addMachine();

    // Anna's program open in the editor; the selection page then shows the General base.
    editClientRecord(true);
    pages()->setCurrentIndex(2);
    QTest::mouseClick(get<QRadioButton>("radioButton_programGenuine"), Qt::LeftButton);
    QVERIFY(get<QRadioButton>("radioButton_programGenuine")->isChecked());
    selectRow("tableWidget_programSelection", 0);
    pages()->setCurrentIndex(3);
    QTRY_VERIFY(get("pushButton_program_programToWork")->isEnabled());
    click("pushButton_program_programToWork");

    QCOMPARE(window->currentPageIndex(), 6);
    const WorkList &work = window->machineList().records().at(0).work;
    QCOMPARE(work.headerName(), QString("Prog"));
    QCOMPARE(work.headerBaseWord(), QString("Client"));
    QCOMPARE(work.count(), 1);
    QCOMPARE(work.records().at(0).name, QString("Mine"));
}

QTEST_MAIN(TestLibrarySeams)
#include "tst_libraryseams.moc"
