// What the preset and program pages act on, through the real window: the record the operator
// selected and nothing else, new records that reach the disk only once named, deletes that are
// asked first, and editors that do what their buttons say. Files are read back after each step.
#include "librarypagesrig.h"

#include "loopback.h"

#include <QHostAddress>
#include <QItemSelectionModel>

class TestLibraryActions : public LibraryPagesRig
{
    Q_OBJECT

private slots:
    void init() { initRig(); }
    void cleanup() { cleanupRig(); }

    void newRecordReachesTheDiskOnlyNamed_data();
    void newRecordReachesTheDiskOnlyNamed();
    void deleteAsksAndNamesTheRecord_data();
    void deleteAsksAndNamesTheRecord();
    void deleteWithNothingSelectedDoesNothing_data();
    void deleteWithNothingSelectedDoesNothing();
    void searchAndRowsAgreeAfterALookup();
    void editorAddsItsOwnPreset();
    void addedToProgramOnlyOnceSaved();
    void programToWorkWithARefusedNameSendsNothing();
    void renameSaysHowManyLinesUseTheRecord_data();
    void renameSaysHowManyLinesUseTheRecord();
    void cloneMakesTheNextFreeVersion_data();
    void cloneMakesTheNextFreeVersion();
    void cloneStandsBesideItsOriginal_data() { presetAndProgramRows(); }
    void cloneStandsBesideItsOriginal();
    void editWithNothingListedKeepsTheOpenRecord_data() { presetAndProgramRows(); }
    void editWithNothingListedKeepsTheOpenRecord();
    void nextRecordOpensWithoutTheLastOnesWarnings_data() { presetAndProgramRows(); }
    void nextRecordOpensWithoutTheLastOnesWarnings();
    void newRecordWithAnotherBasesNameIsDropped_data() { presetAndProgramRows(); }
    void newRecordWithAnotherBasesNameIsDropped();
    void clientBaseNeedsAClient_data() { presetAndProgramRows(); }
    void clientBaseNeedsAClient();
    void keysOnTheSelectionPages_data();
    void keysOnTheSelectionPages();

private:
    void addMachine();
    static void presetAndProgramRows()
    {
        QTest::addColumn<bool>("program");
        QTest::newRow("preset") << false;
        QTest::newRow("program") << true;
    }
    QString popupText() const { return get<QLabel>("popupLabel")->text(); }
    QStringList shownNames(const char *table) const
    {
        QStringList names;
        const QAbstractItemModel *model = get<QTableView>(table)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data().toString() + '.' + model->index(row, 1).data().toString();
        return names;
    }
};

void TestLibraryActions::addMachine()
{
    MachineList &machines = window->machineList();
    machines.addMachine();
    const quint32 address = QHostAddress(Loopback::freeAddress()).toIPv4Address();
    QVERIFY(address != 0);
    machines.records()[0].ip = machines.records()[0].sip = address;
}

void TestLibraryActions::newRecordReachesTheDiskOnlyNamed_data()
{
    QTest::addColumn<bool>("program");
    QTest::addColumn<bool>("client"); // the client's base, or the General one
    QTest::newRow("preset, General") << false << false;
    QTest::newRow("preset, Client") << false << true;
    QTest::newRow("program, General") << true << false;
    QTest::newRow("program, Client") << true << true;
}

// New, then the editor: leaving the selection page saves its base without the new record, and
// leaving the editor without a name leaves every file as it was. Named, it is saved where it was put.
void TestLibraryActions::newRecordReachesTheDiskOnlyNamed()
{
    QFETCH(bool, program);
    QFETCH(bool, client);
    writePresets(data + "presets.dat", {{"A", 1}, {"B", 1}});
    writePrograms(data + "programs.dat", {makeProgram("One", 1), makeProgram("Two", 1)});
    writeClient({{"A", 2}, {"B", 2}}, {makeProgram("One", 2), makeProgram("Two", 2)});
    const QString file = client ? clientFile : data + (program ? "programs.dat" : "presets.dat");
    const QByteArray before = TestFiles::readBytes(file);
    start();
    const char *table = program ? "tableWidget_programSelection" : "tableWidget_presetSelection";
    const char *name = program ? "lineEdit_program_name" : "lineEdit_preset_name";
    program ? showPrograms(!client) : showPresets(client ? 0 : 1);
    for (bool named : {false, true}) {
        selectRow(table, 1);
        click(program ? "pushButton_programSelection_new" : "pushButton_presetSelection_new");
        QCOMPARE(window->currentPageIndex(), program ? 3 : 5);
        QCOMPARE(TestFiles::readBytes(file), before);
        if (named)
            typeInto(name, "Fresh");
        pages()->setCurrentIndex(program ? 2 : 4);
        pages()->setCurrentIndex(0);
    }
    QStringList keys;
    ClientHistory history;
    if (client)
        history.loadFile(file);
    if (program) {
        const ProgramBase saved = client ? history.programs() : readPrograms(file);
        for (const Program &p : saved.records())
            keys << p.name;
    } else {
        const PresetBase saved = client ? history.presets() : readPresets(file);
        for (const Preset &p : saved.records())
            keys << p.name;
    }
    QCOMPARE(keys, program ? QStringList({"One", "Fresh", "Two"}) : QStringList({"A", "Fresh", "B"}));
}

void TestLibraryActions::deleteAsksAndNamesTheRecord_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("question");
    QTest::newRow("preset used by program lines") << "preset" << "2 program lines use A v1\nDelete preset A v1?";
    QTest::newRow("preset used by none") << "unused preset" << "Delete preset C v1?";
    QTest::newRow("program") << "program" << "Delete program Two v1?";
    QTest::newRow("program line") << "line" << "Delete line B v1 from the program?";
}

// Cancel (the default) deletes nothing; accepted, the selected record goes.
void TestLibraryActions::deleteAsksAndNamesTheRecord()
{
    QFETCH(QString, what);
    QFETCH(QString, question);
    writePresets(data + "presets.dat", {{"A", 1}, {"B", 1}, {"C", 1}});
    writePrograms(data + "programs.dat", {makeProgram("One", 1, {{"A", 1}, {"B", 1}}), makeProgram("Two", 1, {{"A", 1}})});
    start();
    const bool preset = what.endsWith("preset");
    const char *button = preset ? "pushButton_presetSelection_delete"
        : what == "program"     ? "pushButton_programSelection_delete"
                                : "pushButton_program_deleteLine";
    if (preset) {
        showPresets(1);
        selectRow("tableWidget_presetSelection", what == "preset" ? 0 : 2);
    } else {
        showPrograms(true);
        selectRow("tableWidget_programSelection", what == "program" ? 1 : 0);
        if (what == "line") {
            click("pushButton_programSelection_edit");
            get<QTableWidget>("tableWidget_program")->selectRow(1);
        }
    }
    for (bool answer : {false, true}) {
        services->confirmAnswers << answer;
        click(button);
        QCOMPARE(services->questions.size(), answer ? 2 : 1);
        QCOMPARE(services->questions.last(), question);
        if (!answer) {
            pages()->setCurrentIndex(0); // saves what the page holds
            QCOMPARE(readPresets(data + "presets.dat").count(), 3);
            QCOMPARE(readPrograms(data + "programs.dat").count(), 2);
            QCOMPARE(readPrograms(data + "programs.dat").records().at(0).lines.count(), 2);
            pages()->setCurrentIndex(preset ? 4 : what == "line" ? 3 : 2);
            if (!preset && what != "line")
                selectRow("tableWidget_programSelection", 1);
            if (preset)
                selectRow("tableWidget_presetSelection", what == "preset" ? 0 : 2);
        }
    }
    pages()->setCurrentIndex(0);
    if (preset)
        QCOMPARE(keysIn(readPresets(data + "presets.dat")),
                 what == "preset" ? QStringList({"B.1", "C.1"}) : QStringList({"A.1", "B.1"}));
    else if (what == "program")
        QCOMPARE(readPrograms(data + "programs.dat").records().at(0).name, QString("One"));
    else
        QCOMPARE(readPrograms(data + "programs.dat").records().at(0).lines.records().at(0).name, QString("A"));
    if (what == "line")
        QCOMPARE(readPrograms(data + "programs.dat").records().at(0).lines.count(), 1);
}

void TestLibraryActions::deleteWithNothingSelectedDoesNothing_data()
{
    QTest::addColumn<bool>("program");
    QTest::newRow("preset") << false;
    QTest::newRow("program") << true;
}

void TestLibraryActions::deleteWithNothingSelectedDoesNothing()
{
    QFETCH(bool, program);
    writePresets(data + "presets.dat", {{"A", 1}, {"B", 1}});
    writePrograms(data + "programs.dat", {makeProgram("One", 1), makeProgram("Two", 1)});
    start();
    program ? showPrograms(true) : showPresets(1);
    auto *table = get<QTableView>(program ? "tableWidget_programSelection" : "tableWidget_presetSelection");
    table->selectRow(1);
    table->selectionModel()->clearSelection();
    services->confirmAnswers << true;
    click(program ? "pushButton_programSelection_delete" : "pushButton_presetSelection_delete");
    click(program ? "pushButton_programSelection_edit" : "pushButton_presetSelection_edit");
    QCOMPARE(window->currentPageIndex(), program ? 2 : 4);
    QCOMPARE(services->questions, QStringList());
    QCOMPARE(table->model()->rowCount(), 2);
    pages()->setCurrentIndex(0);
    QCOMPARE(readPresets(data + "presets.dat").count(), 2);
    QCOMPARE(readPrograms(data + "programs.dat").count(), 2);
}

// Adding a preset to a program looks presets up, which switches the base's own filter off: the
// rows keep following the search field.
void TestLibraryActions::searchAndRowsAgreeAfterALookup()
{
    writePresets(data + "presets.dat", {{"Alpha", 1}, {"Beta", 1}, {"Alpine", 1}, {"Gamma", 1}});
    writePrograms(data + "programs.dat", {makeProgram("Prog", 1)});
    start();
    showPrograms(true);
    selectRow("tableWidget_programSelection", 0);
    click("pushButton_programSelection_edit");
    showPresets(1);
    QTest::keyClicks(get<QLineEdit>("lineEdit_presetSelection_search"), "alp");
    QCOMPARE(shownNames("tableWidget_presetSelection"), QStringList({"Alpha.1", "Alpine.1"}));
    selectRow("tableWidget_presetSelection", 1);
    click("pushButton_presetSelection_toProgram");
    QCOMPARE(popupText(), QString(" Added to program"));
    services->confirmAnswers << true;
    selectRow("tableWidget_presetSelection", 0);
    click("pushButton_presetSelection_delete");
    QCOMPARE(services->questions, QStringList({"Delete preset Alpha v1?"}));
    QCOMPARE(shownNames("tableWidget_presetSelection"), QStringList({"Alpine.1"}));
    pages()->setCurrentIndex(0);
    QCOMPARE(keysIn(readPresets(data + "presets.dat")), QStringList({"Beta.1", "Alpine.1", "Gamma.1"}));
    QCOMPARE(readPrograms(data + "programs.dat").records().at(0).lines.records().at(0).name, QString("Alpine"));
}

// The editor's "Add To Program" adds the preset open in the editor, whatever row the selection
// page shows selected.
void TestLibraryActions::editorAddsItsOwnPreset()
{
    writePresets(data + "presets.dat", {{"A", 1}, {"B", 1}});
    writePrograms(data + "programs.dat", {makeProgram("Prog", 1)});
    start();
    showPrograms(true);
    selectRow("tableWidget_programSelection", 0);
    click("pushButton_programSelection_edit");
    showPresets(1);
    selectRow("tableWidget_presetSelection", 1);
    click("pushButton_presetSelection_edit");
    typeInto("lineEdit_preset_variable", "777");
    pages()->setCurrentIndex(4);
    selectRow("tableWidget_presetSelection", 0);
    pages()->setCurrentIndex(5);
    click("pushButton_preset_toProgram");
    QCOMPARE(popupText(), QString(" Added to program"));
    const ProgramBase saved = readPrograms(data + "programs.dat");
    QCOMPARE(saved.records().at(0).lines.count(), 1);
    QCOMPARE(saved.records().at(0).lines.records().at(0).name, QString("B"));
    QCOMPARE(readPresets(data + "presets.dat").records().at(1).variable, QString("777"));
}

// The open program was given a name the client's base holds (its commit is refused): "Added to
// program" is not said, the message says why, and the program stays open as typed.
void TestLibraryActions::addedToProgramOnlyOnceSaved()
{
    writePresets(data + "presets.dat", {{"A", 1}});
    writePrograms(data + "programs.dat", {makeProgram("Prog", 1)});
    writeClient({}, {makeProgram("Theirs", 1)});
    const QByteArray general = TestFiles::readBytes(data + "programs.dat");
    start();
    showPrograms(true);
    selectRow("tableWidget_programSelection", 0);
    click("pushButton_programSelection_edit");
    typeInto("lineEdit_program_name", "Theirs");
    showPresets(1);
    selectRow("tableWidget_presetSelection", 0);
    click("pushButton_presetSelection_toProgram");
    QCOMPARE(popupText(), QString("Not added to program: a program Theirs v1 exists in the other base"));
    QCOMPARE(TestFiles::readBytes(data + "programs.dat"), general);
    pages()->setCurrentIndex(3);
    QVERIFY(get("tab_program")->isEnabled());
    QCOMPARE(get<QLineEdit>("lineEdit_program_name")->text(), QString("Theirs"));
    QCOMPARE(get<QTableWidget>("tableWidget_program")->rowCount(), 0);
}

// A new program whose name the other base holds: Program To Work sends nothing, not even the
// program the selection page shows, and says why.
void TestLibraryActions::programToWorkWithARefusedNameSendsNothing()
{
    writePresets(data + "presets.dat", {{"A", 1}});
    writePrograms(data + "programs.dat", {makeProgram("Prog", 1, {{"A", 1}})});
    writeClient({}, {makeProgram("Theirs", 1)});
    start();
    addMachine();
    showPrograms(true);
    selectRow("tableWidget_programSelection", 0);
    click("pushButton_programSelection_new");
    get<QSpinBox>("spinBox_program_version")->setValue(1);
    typeInto("lineEdit_program_name", "Theirs");
    QTRY_VERIFY(get("pushButton_program_programToWork")->isEnabled());
    click("pushButton_program_programToWork");
    QCOMPARE(window->currentPageIndex(), 3);
    QCOMPARE(popupText(), QString("Not sent to work: a program Theirs v1 exists in the other base"));
    QCOMPARE(window->machineList().records().at(0).work.count(), 0);
    QCOMPARE(window->machineList().records().at(0).work.headerName(), QString());
}

void TestLibraryActions::renameSaysHowManyLinesUseTheRecord_data()
{
    QTest::addColumn<bool>("program");
    QTest::newRow("preset") << false;
    QTest::newRow("program") << true;
}

// Before a rename is committed the editor says how many program lines will no longer find the
// record; typing the old name back takes the word back.
void TestLibraryActions::renameSaysHowManyLinesUseTheRecord()
{
    QFETCH(bool, program);
    writePresets(data + "presets.dat", {{"A", 1}, {"B", 1}});
    Program outer = makeProgram("Outer", 1, {{"A", 1}, {"B", 1}, {"A", 1}});
    for (int i = 0; i < 2; ++i) {
        ProgramLine line;
        line.name = "Inner";
        line.version = 1;
        line.type = LineType::Program;
        outer.lines.append(line);
    }
    writePrograms(data + "programs.dat", {makeProgram("Inner", 1), outer});
    writeClient({}, {makeProgram("Mine", 1, {{"A", 1}})});
    start();
    if (program) {
        showPrograms(true);
        selectRow("tableWidget_programSelection", 0);
        click("pushButton_programSelection_edit");
    } else {
        showPresets(1);
        selectRow("tableWidget_presetSelection", 0);
        click("pushButton_presetSelection_edit");
    }
    auto *status = get<QLabel>(program ? "label_program_status" : "label_preset_status");
    const char *name = program ? "lineEdit_program_name" : "lineEdit_preset_name";
    QCOMPARE(status->text(), QString());
    typeInto(name, "Renamed");
    QCOMPARE(status->text(), program ? QString("2 program lines use Inner v1") : QString("3 program lines use A v1"));
    typeInto(name, program ? "Inner" : "A");
    QCOMPARE(status->text(), QString());
}

void TestLibraryActions::cloneMakesTheNextFreeVersion_data()
{
    QTest::addColumn<bool>("program");
    QTest::addColumn<bool>("toClient");
    QTest::newRow("preset to General") << false << false;
    QTest::newRow("preset to Client") << false << true;
    QTest::newRow("program to General") << true << false;
    QTest::newRow("program to Client") << true << true;
}

// A General record with version 1 (version 2 taken in the client's base): the clone is version 3,
// with every field of the original as typed, and opens in the editor.
void TestLibraryActions::cloneMakesTheNextFreeVersion()
{
    QFETCH(bool, program);
    QFETCH(bool, toClient);
    writePresets(data + "presets.dat", {{"A", 1, "1234.5", 7}, {"Z", 1}});
    writePrograms(data + "programs.dat", {makeProgram("P", 1, {{"A", 1}}), makeProgram("Z", 1)});
    writeClient({{"A", 2}}, {makeProgram("P", 2)});
    start();
    if (program) {
        showPrograms(true);
        selectRow("tableWidget_programSelection", 0);
        click("pushButton_programSelection_edit");
        get<QPlainTextEdit>("plainTextEdit_program_notes")->setPlainText("typed notes");
        click(toClient ? "pushButton_program_copy" : "pushButton_4");
        QCOMPARE(get<QSpinBox>("spinBox_program_version")->value(), 3);
        QCOMPARE(get<QLabel>("label_programSelection")->text(), toClient ? QString("Client") : QString("General"));
    } else {
        showPresets(1);
        selectRow("tableWidget_presetSelection", 0);
        click("pushButton_presetSelection_edit");
        get<QPlainTextEdit>("plainTextEdit_preset_notes")->setPlainText("typed notes");
        click(toClient ? "pushButton_preset_copy" : "pushButton_7");
        QCOMPARE(get<QSpinBox>("spinBox_preset_mutation")->value(), 3);
        QCOMPARE(get<QLabel>("label_presetSelection")->text(), toClient ? QString("Client") : QString("General"));
    }
    QCOMPARE(popupText(), QString("Cloned to %1 as %2 v3").arg(toClient ? "Client" : "General", program ? "P" : "A"));
    pages()->setCurrentIndex(0);
    QStringList general, client;
    ClientHistory history;
    history.loadFile(clientFile);
    const ProgramBase programs = readPrograms(data + "programs.dat");
    const PresetBase presets = readPresets(data + "presets.dat");
    if (program) {
        for (const Program &p : programs.records())
            general << p.name + '.' + QString::number(p.version) + ':' + p.notes;
        for (const Program &p : history.programs().records())
            client << p.name + '.' + QString::number(p.version) + ':' + p.notes;
    } else {
        for (const Preset &p : presets.records())
            general << p.name + '.' + QString::number(p.version) + ':' + p.notes + ':' + p.variable;
        for (const Preset &p : history.presets().records())
            client << p.name + '.' + QString::number(p.version) + ':' + p.notes + ':' + p.variable;
    }
    const QString name = program ? "P" : "A";
    const QString tail = program ? "" : ":1234.5";
    const QString other = program ? "Z.1:" : "Z.1::1000.0";
    QStringList expectGeneral{name + ".1:typed notes" + tail, other};
    QStringList expectClient{name + ".2:" + (program ? "" : ":1000.0")};
    if (toClient)
        expectClient << name + ".3:typed notes" + tail;
    else
        expectGeneral.insert(1, name + ".3:typed notes" + tail);
    QCOMPARE(general, expectGeneral);
    QCOMPARE(client, expectClient);
}

// A clone into the record's own base goes right after the original, wherever that stands.
void TestLibraryActions::cloneStandsBesideItsOriginal()
{
    QFETCH(bool, program);
    writePresets(data + "presets.dat", {{"Z", 1}, {"A", 1}, {"Y", 1}});
    writePrograms(data + "programs.dat", {makeProgram("Z", 1), makeProgram("A", 1), makeProgram("Y", 1)});
    start();
    program ? showPrograms(true) : showPresets(1);
    selectRow(program ? "tableWidget_programSelection" : "tableWidget_presetSelection", 1);
    click(program ? "pushButton_programSelection_edit" : "pushButton_presetSelection_edit");
    click(program ? "pushButton_4" : "pushButton_7");
    QCOMPARE(popupText(), QString("Cloned to General as A v2"));
    pages()->setCurrentIndex(0);
    QStringList keys;
    if (program) {
        const ProgramBase programs = readPrograms(data + "programs.dat");
        for (const Program &p : programs.records())
            keys << p.name + '.' + QString::number(p.version);
    } else {
        keys = keysIn(readPresets(data + "presets.dat"));
    }
    QCOMPARE(keys, QStringList({"Z.1", "A.1", "A.2", "Y.1"}));
}

// Edit with no row listed opens nothing, and the record open in the editor stays where it came
// from: back in the editor, what is typed goes to that record, not to the shown base's namesake.
void TestLibraryActions::editWithNothingListedKeepsTheOpenRecord()
{
    QFETCH(bool, program);
    writePresets(data + "presets.dat", {{"A", 1}});
    writePrograms(data + "programs.dat", {makeProgram("A", 1)});
    writeClient({{"A", 1}}, {makeProgram("A", 1)});
    start();
    const char *table = program ? "tableWidget_programSelection" : "tableWidget_presetSelection";
    program ? showPrograms(true) : showPresets(1);
    selectRow(table, 0);
    click(program ? "pushButton_programSelection_edit" : "pushButton_presetSelection_edit");
    program ? showPrograms(false) : showPresets(0);
    QTest::keyClicks(get<QLineEdit>(program ? "lineEdit_programSelection_search" : "lineEdit_presetSelection_search"), "zzz");
    QCOMPARE(get<QTableView>(table)->model()->rowCount(), 0);
    click(program ? "pushButton_programSelection_edit" : "pushButton_presetSelection_edit");
    QCOMPARE(window->currentPageIndex(), program ? 2 : 4);
    pages()->setCurrentIndex(program ? 3 : 5);
    QCOMPARE(get<QLabel>(program ? "label_programSelection" : "label_presetSelection")->text(), QString("General"));
    get<QPlainTextEdit>(program ? "plainTextEdit_program_notes" : "plainTextEdit_preset_notes")->setPlainText("typed");
    pages()->setCurrentIndex(0);
    ClientHistory history;
    history.loadFile(clientFile);
    if (program) {
        QCOMPARE(readPrograms(data + "programs.dat").records().at(0).notes, QString("typed"));
        QCOMPARE(history.programs().records().at(0).notes, QString());
    } else {
        QCOMPARE(readPresets(data + "presets.dat").records().at(0).notes, QString("typed"));
        QCOMPARE(history.presets().records().at(0).notes, QString());
    }
}

// A rename to a name the client's base holds is refused, and the editor says why and which lines
// the rename would leave behind. Left unsaved, the next record opens without either word.
void TestLibraryActions::nextRecordOpensWithoutTheLastOnesWarnings()
{
    QFETCH(bool, program);
    writePresets(data + "presets.dat", {{"A", 1}, {"B", 1}});
    Program outer = makeProgram("Outer", 1, {{"A", 1}});
    ProgramLine inner;
    inner.name = "Inner";
    inner.version = 1;
    inner.type = LineType::Program;
    outer.lines.append(inner);
    writePrograms(data + "programs.dat", {makeProgram("Inner", 1), outer});
    writeClient({{"T", 1}}, {makeProgram("T", 1)});
    start();
    const char *table = program ? "tableWidget_programSelection" : "tableWidget_presetSelection";
    const char *edit = program ? "pushButton_programSelection_edit" : "pushButton_presetSelection_edit";
    auto *info = get<QLabel>(program ? "label_program_name_info" : "label_preset_name_info");
    auto *status = get<QLabel>(program ? "label_program_status" : "label_preset_status");
    program ? showPrograms(true) : showPresets(1);
    selectRow(table, 0);
    click(edit);
    typeInto(program ? "lineEdit_program_name" : "lineEdit_preset_name", "T");
    QCOMPARE(info->text(), program ? QString("Protected can't save - program exist in clients, please change name or version")
                                   : QString("Protected can't save - preset exist in client, please change name or version"));
    QCOMPARE(status->text(), program ? QString("1 program line uses Inner v1") : QString("1 program line uses A v1"));
    pages()->setCurrentIndex(program ? 2 : 4);
    selectRow(table, 1);
    click(edit);
    QCOMPARE(get<QLineEdit>(program ? "lineEdit_program_name" : "lineEdit_preset_name")->text(),
             program ? QString("Outer") : QString("B"));
    QCOMPARE(info->text(), QString());
    QCOMPARE(status->text(), QString());
}

// A new record named as the client's base holds one cannot be saved: leaving the editor drops it
// and the editor holds nothing, as for a new record left without a name.
void TestLibraryActions::newRecordWithAnotherBasesNameIsDropped()
{
    QFETCH(bool, program);
    writePresets(data + "presets.dat", {{"A", 1}});
    writePrograms(data + "programs.dat", {makeProgram("One", 1)});
    writeClient({{"T", 1}}, {makeProgram("T", 1)});
    const QString file = data + (program ? "programs.dat" : "presets.dat");
    const QByteArray before = TestFiles::readBytes(file);
    start();
    program ? showPrograms(true) : showPresets(1);
    click(program ? "pushButton_programSelection_new" : "pushButton_presetSelection_new");
    typeInto(program ? "lineEdit_program_name" : "lineEdit_preset_name", "T");
    get<QSpinBox>(program ? "spinBox_program_version" : "spinBox_preset_mutation")->setValue(1);
    QVERIFY(get<QLabel>(program ? "label_program_name_info" : "label_preset_name_info")->text().startsWith("Protected"));
    pages()->setCurrentIndex(program ? 2 : 4);
    pages()->setCurrentIndex(program ? 3 : 5);
    QVERIFY(!get(program ? "tab_program" : "tab_preset")->isEnabled());
    pages()->setCurrentIndex(0);
    QCOMPARE(TestFiles::readBytes(file), before);
}

// With no client loaded the Client base offers nothing to change; General does.
void TestLibraryActions::clientBaseNeedsAClient()
{
    QFETCH(bool, program);
    writePresets(data + "presets.dat", {{"A", 1}});
    writePrograms(data + "programs.dat", {makeProgram("One", 1)});
    start();
    QCOMPARE(get<QLineEdit>("lineEdit_client_name")->text(), QString());
    const QString prefix = program ? "pushButton_programSelection_" : "pushButton_presetSelection_";
    QStringList buttons{"new", "edit", "delete", "moveUp", "moveDown"};
    if (!program)
        buttons << "toProgram";
    program ? showPrograms(false) : showPresets(0);
    for (bool general : {false, true}) {
        if (general)
            QTest::mouseClick(get<QRadioButton>(program ? "radioButton_programGenuine" : "radioButton_presetGeneral"),
                              Qt::LeftButton);
        for (const QString &button : buttons)
            QVERIFY2(get((prefix + button).toLatin1().constData())->isEnabled() == general, qPrintable(button));
    }
}

void TestLibraryActions::keysOnTheSelectionPages_data()
{
    QTest::addColumn<bool>("program");
    QTest::newRow("presets") << false;
    QTest::newRow("programs") << true;
}

// Delete asks for the selected record, Ctrl+F goes to the search, Esc empties it, Enter opens.
void TestLibraryActions::keysOnTheSelectionPages()
{
    QFETCH(bool, program);
    writePresets(data + "presets.dat", {{"A", 1}, {"B", 1}});
    writePrograms(data + "programs.dat", {makeProgram("One", 1), makeProgram("Two", 1)});
    start();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    program ? showPrograms(true) : showPresets(1);
    const char *tableName = program ? "tableWidget_programSelection" : "tableWidget_presetSelection";
    auto *table = get<QTableView>(tableName);
    auto *search = get<QLineEdit>(program ? "lineEdit_programSelection_search" : "lineEdit_presetSelection_search");
    selectRow(tableName, 1);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(services->questions, QStringList({program ? "Delete program Two v1?" : "Delete preset B v1?"}));
    QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(search->hasFocus());
    QTest::keyClicks(search, program ? "tw" : "b");
    QCOMPARE(table->model()->rowCount(), 1);
    QTest::keyClick(search, Qt::Key_Escape);
    QCOMPARE(search->text(), QString());
    QCOMPARE(table->model()->rowCount(), 2);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(window->currentPageIndex(), program ? 3 : 5);
    QCOMPARE(get<QLineEdit>(program ? "lineEdit_program_name" : "lineEdit_preset_name")->text(), program ? QString("Two") : QString("B"));
}

QTEST_MAIN(TestLibraryActions)
#include "tst_libraryactions.moc"
