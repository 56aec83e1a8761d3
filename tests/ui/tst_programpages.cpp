// The program pages, and presets added to a program, through the real window on the offscreen
// platform: what the pages show and what lands on disk.
#include "librarypagesrig.h"

class TestProgramPages : public LibraryPagesRig
{
    Q_OBJECT

private slots:
    void init() { initRig(); }
    void cleanup() { cleanupRig(); }

    void addToProgramInsertsTheFirstLineAndCommits();
    void clientPresetIsRefusedByAGeneralProgram();
    void timeEditToThePresetsOwnTimeFollowsThePreset();
    void programToWorkWithoutANameShowsTheNotice();
    void protectedProgramKeepsBothBases();
    void switchingGeneralToClientSavesProgramsFirst();
    void programTabTitleFollowsTheName();
    void lineEdits_data();
    void lineEdits();
    void newProgramLeftWithoutANameLeavesTheBase();
    void selectionStaysOnItsProgramWhenTheSearchIsEmptied();
};

void TestProgramPages::addToProgramInsertsTheFirstLineAndCommits()
{
    writePresets(data + "presets.dat", {{"Ten", 1, "10.0", 10}, {"Five", 1, "5.0", 5}});
    writePrograms(data + "programs.dat", {makeProgram("Prog", 1, {{"Five", 1}})});
    start();
    showPrograms(true);
    selectRow("tableWidget_programSelection", 0);
    click("pushButton_programSelection_edit");
    QCOMPARE(get<QLabel>("label_program_totalTime")->text(), QString("5")); // from the lines
    window->appSettings().setPresetsGenuine(1);
    click("pushButton_program_addPreset");
    QCOMPARE(window->currentPageIndex(), 4);
    QVERIFY(get<QRadioButton>("radioButton_presetGeneral")->isChecked());
    selectRow("tableWidget_presetSelection", 0);
    click("pushButton_presetSelection_toProgram");
    QCOMPARE(get<QLabel>("popupLabel")->text(), QString(" Added to program"));

    // Committed at once, before any page is left.
    const ProgramBase saved = readPrograms(data + "programs.dat");
    const QList<ProgramLine> lines = saved.records().at(0).lines.records();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).name, QString("Ten"));
    QCOMPARE(lines.at(0).type, LineType::Preset);
    QVERIFY(!lines.at(0).time.isValid());
    QCOMPARE(Fields::minutesOf(saved.records().at(0).time), 15);

    pages()->setCurrentIndex(3);
    auto *table = get<QTableWidget>("tableWidget_program");
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 0)->text(), QString("General"));
    QCOMPARE(table->item(0, 1)->text(), QString("Ten"));
    QCOMPARE(table->item(0, 5)->text(), QString("10.0"));
    QCOMPARE(get<QLabel>("label_program_totalTime")->text(), QString("15"));
}

void TestProgramPages::clientPresetIsRefusedByAGeneralProgram()
{
    writeClient({{"Mine", 1}});
    writePrograms(data + "programs.dat", {makeProgram("Prog", 1)});
    start();
    get<QLineEdit>("lineEdit_client_name")->setText("Anna");
    showPrograms(true);
    selectRow("tableWidget_programSelection", 0);
    click("pushButton_programSelection_edit");
    showPresets(0);
    selectRow("tableWidget_presetSelection", 0);
    click("pushButton_presetSelection_toProgram");
    QCOMPARE(get<QLabel>("popupLabel")->text(), QString(" ERROR: client to global"));
    QCOMPARE(readPrograms(data + "programs.dat").records().at(0).lines.count(), 0);
    pages()->setCurrentIndex(3);
    QCOMPARE(get<QTableWidget>("tableWidget_program")->rowCount(), 0);
}

void TestProgramPages::timeEditToThePresetsOwnTimeFollowsThePreset()
{
    writePresets(data + "presets.dat", {{"Five", 1, "5.0", 5}});
    writePrograms(data + "programs.dat", {makeProgram("Prog", 1, {{"Five", 1}, {"Gone", 1}})});
    start();
    showPrograms(true);
    selectRow("tableWidget_programSelection", 0);
    click("pushButton_programSelection_edit");
    auto *table = get<QTableWidget>("tableWidget_program");
    QCOMPARE(table->item(0, 4)->text(), QString("5"));
    QCOMPARE(table->item(1, 3)->text(), QString("Not found"));

    table->item(0, 4)->setText("12");
    QCOMPARE(table->item(0, 4)->text(), QString("12 (5)"));
    QCOMPARE(get<QLabel>("label_program_totalTime")->text(), QString("12"));
    table->item(0, 4)->setText("x");
    QCOMPARE(table->item(0, 4)->text(), QString("12 (5)")); // not a number: nothing changes
    table->item(0, 4)->setText("5");
    QCOMPARE(table->item(0, 4)->text(), QString("5"));
    table->item(1, 4)->setText("9");
    QCOMPARE(table->item(1, 4)->text(), QString()); // a line without its preset takes no time
    pages()->setCurrentIndex(2);
    const ProgramBase saved = readPrograms(data + "programs.dat");
    QVERIFY(!saved.records().at(0).lines.records().at(0).time.isValid());
    QCOMPARE(Fields::minutesOf(saved.records().at(0).time), 5);
}

void TestProgramPages::programToWorkWithoutANameShowsTheNotice()
{
    writePrograms(data + "programs.dat", {makeProgram("Prog", 1)});
    const QByteArray before = TestFiles::readBytes(data + "programs.dat");
    start();
    showPrograms(true);
    selectRow("tableWidget_programSelection", 0);
    click("pushButton_programSelection_edit");
    typeInto("lineEdit_program_name", "");
    get<QLineEdit>("lineEdit_program_name")->clear();
    click("pushButton_program_programToWork");
    QDialog *notice = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "InfoProgramName")
            notice = qobject_cast<QDialog *>(w);
    QVERIFY(notice);
    QTRY_VERIFY(notice->isVisible());
    QCOMPARE(window->currentPageIndex(), 3);
    QCOMPARE(TestFiles::readBytes(data + "programs.dat"), before); // nothing committed or sent
    notice->hide();
}

void TestProgramPages::protectedProgramKeepsBothBases()
{
    writePrograms(data + "programs.dat", {makeProgram("Prog", 1)});
    writeClient({}, {makeProgram("Theirs", 1)});
    const QByteArray general = TestFiles::readBytes(data + "programs.dat");
    const QByteArray client = TestFiles::readBytes(clientFile);
    start();
    showPrograms(true);
    selectRow("tableWidget_programSelection", 0);
    click("pushButton_programSelection_edit");
    typeInto("lineEdit_program_name", "Theirs");
    QCOMPARE(get<QLabel>("label_program_name_info")->text(),
             QString("Protected can't save - program exist in clients, please change name or version"));
    QCOMPARE(pages()->tabText(3), QString("Program\nProg.v.1")); // a typed name is not shown
    pages()->setCurrentIndex(0);
    QCOMPARE(TestFiles::readBytes(data + "programs.dat"), general);
    QCOMPARE(TestFiles::readBytes(clientFile), client);
}

void TestProgramPages::switchingGeneralToClientSavesProgramsFirst()
{
    writePrograms(data + "programs.dat", {makeProgram("One", 1), makeProgram("Two", 1)});
    writeClient({}, {makeProgram("Theirs", 1)});
    start();
    get<QLineEdit>("lineEdit_client_name")->setText("Anna");
    showPrograms(true);
    selectRow("tableWidget_programSelection", 0);
    services->confirmAnswers << true;
    click("pushButton_programSelection_delete"); // in memory only
    QCOMPARE(readPrograms(data + "programs.dat").count(), 2);
    QTest::mouseClick(get<QRadioButton>("radioButton_programClient"), Qt::LeftButton);

    const ProgramBase saved = readPrograms(data + "programs.dat");
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.records().at(0).name, QString("Two"));
    QVERIFY(!window->appSettings().programsGenuine());
    auto *model = get<QTableView>("tableWidget_programSelection")->model();
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0, 0).data().toString(), QString("Theirs"));
}

void TestProgramPages::programTabTitleFollowsTheName()
{
    writePrograms(data + "programs.dat", {makeProgram("Prog", 3)});
    start();
    QCOMPARE(pages()->tabText(3), QString("Program\n"));
    showPrograms(true);
    selectRow("tableWidget_programSelection", 0);
    click("pushButton_programSelection_edit");
    QCOMPARE(pages()->tabText(3), QString("Program\nProg.v.3"));
    get<QSpinBox>("spinBox_program_version")->setValue(4);
    typeInto("lineEdit_program_name", "New");
    QCOMPARE(pages()->tabText(3), QString("Program\nProg.v.3")); // the saved name, not the typed one
    pages()->setCurrentIndex(2);
    QCOMPARE(pages()->tabText(3), QString("Program\nNew.v.4"));
    const ProgramBase saved = readPrograms(data + "programs.dat");
    QCOMPARE(saved.records().at(0).name, QString("New"));
    QCOMPARE(saved.records().at(0).version, 4);
}

void TestProgramPages::lineEdits_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("selectedAfter");
    QTest::newRow("delete the middle line") << "pushButton_program_deleteLine" << 1 << QStringList{"A", "C"} << 1;
    QTest::newRow("delete the last line") << "pushButton_program_deleteLine" << 2 << QStringList{"A", "B"} << -1;
    QTest::newRow("move up") << "pushButton_program_moveUp" << 1 << QStringList{"B", "A", "C"} << 0;
    QTest::newRow("move up the first line") << "pushButton_program_moveUp" << 0 << QStringList{"A", "B", "C"} << 0;
    QTest::newRow("move down") << "pushButton_program_moveDown" << 1 << QStringList{"A", "C", "B"} << 2;
    QTest::newRow("move down the last line") << "pushButton_program_moveDown" << 2 << QStringList{"A", "B", "C"} << 2;
}

void TestProgramPages::lineEdits()
{
    QFETCH(QString, button);
    QFETCH(int, row);
    QFETCH(QStringList, lines);
    QFETCH(int, selectedAfter);
    writePresets(data + "presets.dat", {{"A", 1, "1", 1}, {"B", 1, "2", 2}, {"C", 1, "3", 4}});
    writePrograms(data + "programs.dat", {makeProgram("Prog", 1, {{"A", 1}, {"B", 1}, {"C", 1}})});
    start();
    showPrograms(true);
    selectRow("tableWidget_programSelection", 0);
    click("pushButton_programSelection_edit");
    auto *table = get<QTableWidget>("tableWidget_program");
    table->selectRow(row);
    services->confirmAnswers << true; // a deleted line is asked for
    click(qPrintable(button));

    QStringList shown;
    int minutes = 0;
    for (int r = 0; r < table->rowCount(); ++r) {
        shown << table->item(r, 1)->text();
        minutes += table->item(r, 4)->text().toInt();
    }
    QCOMPARE(shown, lines);
    QCOMPARE(get<QLabel>("label_program_totalTime")->text(), QString::number(minutes));
    QCOMPARE(table->selectionModel()->selectedRows().value(0).row(), selectedAfter);
    QCOMPARE(readPrograms(data + "programs.dat").records().at(0).lines.count(), 3); // not before the commit

    pages()->setCurrentIndex(2);
    QStringList saved;
    const ProgramBase stored = readPrograms(data + "programs.dat");
    for (const ProgramLine &line : stored.records().at(0).lines.records())
        saved << line.name;
    QCOMPARE(saved, lines);
}

void TestProgramPages::newProgramLeftWithoutANameLeavesTheBase()
{
    writePrograms(data + "programs.dat", {makeProgram("One", 1), makeProgram("Two", 1)});
    const QByteArray before = TestFiles::readBytes(data + "programs.dat");
    start();
    showPrograms(true);
    selectRow("tableWidget_programSelection", 1);
    click("pushButton_programSelection_new");
    QCOMPARE(window->currentPageIndex(), 3);
    // Leaving the selection page saved the base without the new program.
    QCOMPARE(TestFiles::readBytes(data + "programs.dat"), before);
    QCOMPARE(get<QTableView>("tableWidget_programSelection")->model()->rowCount(), 2);
    pages()->setCurrentIndex(0);
    QCOMPARE(TestFiles::readBytes(data + "programs.dat"), before);
    QCOMPARE(pages()->tabText(3), QString("Program\n"));
    pages()->setCurrentIndex(3);
    QVERIFY(!get("tab_program")->isEnabled());
}

void TestProgramPages::selectionStaysOnItsProgramWhenTheSearchIsEmptied()
{
    writePrograms(data + "programs.dat", {makeProgram("One", 1), makeProgram("Two", 1), makeProgram("Three", 1)});
    start();
    showPrograms(true);
    typeInto("lineEdit_programSelection_search", "thr");
    auto *table = get<QTableView>("tableWidget_programSelection");
    QCOMPARE(table->model()->rowCount(), 1);
    selectRow("tableWidget_programSelection", 0);
    click("pushButton_programSelection_edit");
    QCOMPARE(get<QLineEdit>("lineEdit_program_name")->text(), QString("Three"));
    pages()->setCurrentIndex(2); // leaving emptied the search
    QCOMPARE(table->model()->rowCount(), 3);
    QCOMPARE(table->selectionModel()->selectedRows().value(0).data().toString(), QString("Three"));
}

QTEST_MAIN(TestProgramPages)
#include "tst_programpages.moc"
