// The preset pages (and the versions of both editors) through the real window on the offscreen
// platform: what the pages show and what lands on disk.
#include "librarypagesrig.h"

class TestPresetPages : public LibraryPagesRig
{
    Q_OBJECT

private slots:
    void init() { initRig(); }
    void cleanup() { cleanupRig(); }

    void overwriteReplacesTheExistingPresetInPlace();
    void protectedPresetNamesTheOtherBase_data();
    void protectedPresetNamesTheOtherBase();
    void typingBackTheOpenedKeyClearsTheMessage();
    void newPresetLeftWithoutANameLeavesTheBase();
    void renameTouchesNothingElse();
    void moveSwapsWithTheHiddenNeighbour_data();
    void moveSwapsWithTheHiddenNeighbour();
    void deleteAndMoveBeyondTheListDoNothing_data();
    void deleteAndMoveBeyondTheListDoNothing();
    void doubleClickOpensOrAddsByColumn();
    void deletingTheOpenPresetClosesTheEditor();
    void searchListsTheMatchingPresets();
    void clientPresetGoesToTheLoadedClientsFile();
    void closingTheWindowCommitsTheOpenPreset_data();
    void closingTheWindowCommitsTheOpenPreset();
    void versionAbove99Survives_data();
    void versionAbove99Survives();
};

void TestPresetPages::overwriteReplacesTheExistingPresetInPlace()
{
    writePresets(data + "presets.dat", {{"A", 1, "111"}, {"B", 1, "222"}, {"C", 1, "333"}});
    start();
    showPresets(1);
    selectRow("tableWidget_presetSelection", 2);
    click("pushButton_presetSelection_edit");
    QCOMPARE(window->currentPageIndex(), 5);
    QCOMPARE(get<QLineEdit>("lineEdit_preset_name")->text(), QString("C"));

    typeInto("lineEdit_preset_name", "A");
    QCOMPARE(get<QLabel>("label_preset_name_info")->text(),
             QString("Please change the name or version, otherwise the preset will be overwritten."));
    pages()->setCurrentIndex(0);

    const PresetBase saved = readPresets(data + "presets.dat");
    QCOMPARE(keysIn(saved), QStringList({"B.1", "A.1"}));
    QCOMPARE(saved.records().at(1).variable, QString("333")); // the edited preset, where it stood
}

void TestPresetPages::protectedPresetNamesTheOtherBase_data()
{
    QTest::addColumn<int>("edited");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("holder");
    // General holds G.1, Genuine L.1, the client C.1 and X.1 is in the client's and the genuine base.
    QTest::newRow("general, key in genuine") << 1 << "L" << "legitimate";
    QTest::newRow("general, key in client first") << 1 << "X" << "client";
    QTest::newRow("genuine, key in general") << 2 << "G" << "general";
    QTest::newRow("genuine, key in client") << 2 << "C" << "client";
    QTest::newRow("client, key in general") << 0 << "G" << "general";
    QTest::newRow("client, key in genuine") << 0 << "L" << "legitimate";
}

void TestPresetPages::protectedPresetNamesTheOtherBase()
{
    QFETCH(int, edited);
    QFETCH(QString, typed);
    QFETCH(QString, holder);
    writePresets(data + "presets.dat", {{"G", 1}, {"Own", 1}});
    writePresets(data + "genpresets.dat", {{"L", 1}, {"X", 1}, {"Own", 1}});
    writeClient({{"C", 1}, {"X", 1}, {"Own", 1}});
    const QByteArray before[] = {TestFiles::readBytes(clientFile), TestFiles::readBytes(data + "presets.dat"),
                                 TestFiles::readBytes(data + "genpresets.dat")};
    start();
    get<QLineEdit>("lineEdit_client_name")->setText("Anna");
    showPresets(edited);
    const int ownRow = edited == 0 ? 2 : edited == 1 ? 1 : 2;
    selectRow("tableWidget_presetSelection", ownRow);
    click("pushButton_presetSelection_edit");
    QCOMPARE(get<QLineEdit>("lineEdit_preset_name")->text(), QString("Own"));

    typeInto("lineEdit_preset_name", typed);
    QCOMPARE(get<QLabel>("label_preset_name_info")->text(),
             QString("Protected can't save - preset exist in %1, please change name or version").arg(holder));
    pages()->setCurrentIndex(0);
    QCOMPARE(TestFiles::readBytes(clientFile), before[0]);
    QCOMPARE(TestFiles::readBytes(data + "presets.dat"), before[1]);
    QCOMPARE(TestFiles::readBytes(data + "genpresets.dat"), before[2]);
}

void TestPresetPages::typingBackTheOpenedKeyClearsTheMessage()
{
    writePresets(data + "presets.dat", {{"A", 1}, {"B", 1, "222"}});
    start();
    showPresets(1);
    selectRow("tableWidget_presetSelection", 1);
    click("pushButton_presetSelection_edit");
    typeInto("lineEdit_preset_name", "A");
    QVERIFY(!get<QLabel>("label_preset_name_info")->text().isEmpty());
    typeInto("lineEdit_preset_name", "B");
    QCOMPARE(get<QLabel>("label_preset_name_info")->text(), QString());
    get<QLineEdit>("lineEdit_preset_variable")->setText("999");
    pages()->setCurrentIndex(4);

    const PresetBase saved = readPresets(data + "presets.dat");
    QCOMPARE(keysIn(saved), QStringList({"A.1", "B.1"})); // nothing overwritten
    QCOMPARE(saved.records().at(1).variable, QString("999"));
}

void TestPresetPages::newPresetLeftWithoutANameLeavesTheBase()
{
    writePresets(data + "presets.dat", {{"A", 1}, {"B", 1}});
    const QByteArray before = TestFiles::readBytes(data + "presets.dat");
    start();
    showPresets(1);
    selectRow("tableWidget_presetSelection", 1);
    click("pushButton_presetSelection_new");
    QCOMPARE(window->currentPageIndex(), 5);
    QCOMPARE(get<QLineEdit>("lineEdit_preset_name")->text(), QString());
    QCOMPARE(get<QLineEdit>("lineEdit_preset_workTime")->text(), QString("5"));
    pages()->setCurrentIndex(0);

    QCOMPARE(TestFiles::readBytes(data + "presets.dat"), before);
    pages()->setCurrentIndex(5);
    QVERIFY(!get("tab_preset")->isEnabled()); // nothing is open any more
}

void TestPresetPages::renameTouchesNothingElse()
{
    writePresets(data + "presets.dat", {{"A", 1, "1"}, {"B", 2, "2"}, {"C", 3, "3"}});
    const PresetBase before = readPresets(data + "presets.dat");
    start();
    showPresets(1);
    selectRow("tableWidget_presetSelection", 1);
    click("pushButton_presetSelection_edit");
    typeInto("lineEdit_preset_name", "Zed");
    get<QSpinBox>("spinBox_preset_mutation")->setValue(7);
    QCOMPARE(get<QLabel>("label_preset_name_info")->text(), QString());
    pages()->setCurrentIndex(4);

    const PresetBase saved = readPresets(data + "presets.dat");
    QCOMPARE(keysIn(saved), QStringList({"A.1", "Zed.7", "C.3"}));
    QCOMPARE(saved.records().at(1).variable, QString("2"));
    for (int i : {0, 2}) {
        QCOMPARE(saved.records().at(i).modified, before.records().at(i).modified);
        QCOMPARE(saved.records().at(i).variable, before.records().at(i).variable);
    }
    // The table lists the new name where the old one was.
    QCOMPARE(get<QTableView>("tableWidget_presetSelection")->model()->index(1, 0).data().toString(), QString("Zed"));
}

void TestPresetPages::moveSwapsWithTheHiddenNeighbour_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QStringList>("listed");
    // Alpha, Beta, Alps, Gamma, Altar; the search "Al" lists Alpha, Alps, Altar.
    QTest::newRow("up over a hidden one") << "pushButton_presetSelection_moveUp" << 1
                                         << QStringList{"Alpha.1", "Alps.1", "Beta.1", "Gamma.1", "Altar.1"}
                                         << QStringList{"Alpha", "Alps", "Altar"};
    QTest::newRow("down over a hidden one") << "pushButton_presetSelection_moveDown" << 1
                                           << QStringList{"Alpha.1", "Beta.1", "Gamma.1", "Alps.1", "Altar.1"}
                                           << QStringList{"Alpha", "Alps", "Altar"};
    QTest::newRow("up from the first listed row onto a hidden first record")
        << "pushButton_presetSelection_moveUp" << 0
        << QStringList{"Alpha.1", "Beta.1", "Alps.1", "Gamma.1", "Altar.1"} << QStringList{"Alpha", "Alps", "Altar"};
    QTest::newRow("down from the last record") << "pushButton_presetSelection_moveDown" << 2
                                              << QStringList{"Alpha.1", "Beta.1", "Alps.1", "Gamma.1", "Altar.1"}
                                              << QStringList{"Alpha", "Alps", "Altar"};
}

void TestPresetPages::moveSwapsWithTheHiddenNeighbour()
{
    QFETCH(QString, button);
    QFETCH(int, row);
    QFETCH(QStringList, order);
    QFETCH(QStringList, listed);
    writePresets(data + "presets.dat", {{"Alpha", 1}, {"Beta", 1}, {"Alps", 1}, {"Gamma", 1}, {"Altar", 1}});
    start();
    showPresets(1);
    typeInto("lineEdit_presetSelection_search", "al");
    auto *table = get<QTableView>("tableWidget_presetSelection");
    QCOMPARE(table->model()->rowCount(), 3);
    selectRow("tableWidget_presetSelection", row);
    const QString moved = table->model()->index(row, 0).data().toString();
    click(qPrintable(button));

    QStringList shown;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        shown << table->model()->index(r, 0).data().toString();
    QCOMPARE(shown, listed);
    // The selection stays on the preset that was moved.
    QCOMPARE(table->selectionModel()->selectedRows().value(0).data().toString(), moved);
    pages()->setCurrentIndex(0); // leaving saves the base
    QCOMPARE(keysIn(readPresets(data + "presets.dat")), order);
}

void TestPresetPages::deleteAndMoveBeyondTheListDoNothing_data()
{
    QTest::addColumn<bool>("program");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("empty");
    for (const bool program : {false, true}) {
        for (const char *role : {"delete", "moveUp", "moveDown"}) {
            const QString button = QString(program ? "pushButton_programSelection_" : "pushButton_presetSelection_") + role;
            const QString name = QString(program ? "program " : "preset ") + role;
            QTest::newRow(qPrintable(name + ", row past the list")) << program << button << false;
            QTest::newRow(qPrintable(name + ", empty base")) << program << button << true;
        }
    }
}

void TestPresetPages::deleteAndMoveBeyondTheListDoNothing()
{
    QFETCH(bool, program);
    QFETCH(QString, button);
    QFETCH(bool, empty);
    const QString file = data + (program ? "programs.dat" : "presets.dat");
    if (program)
        writePrograms(file, empty ? QList<Program>{} : QList<Program>{makeProgram("Alpha", 1), makeProgram("Beta", 1), makeProgram("Gamma", 1)});
    else
        writePresets(file, empty ? QList<P>{} : QList<P>{{"Alpha", 1}, {"Beta", 1}, {"Gamma", 1}});
    const QByteArray before = TestFiles::readBytes(file);
    start();
    if (program)
        showPrograms(true);
    else
        showPresets(1);
    const char *table = program ? "tableWidget_programSelection" : "tableWidget_presetSelection";
    if (!empty) {
        selectRow(table, 2);
        // One row listed; row 2 stays remembered.
        typeInto(program ? "lineEdit_programSelection_search" : "lineEdit_presetSelection_search", "Alpha");
        QCOMPARE(get<QTableView>(table)->model()->rowCount(), 1);
    }
    click(qPrintable(button));
    pages()->setCurrentIndex(0);
    QCOMPARE(TestFiles::readBytes(file), before);
}

void TestPresetPages::doubleClickOpensOrAddsByColumn()
{
    writePresets(data + "presets.dat", {{"Ten", 1, "10.0", 10}});
    writePrograms(data + "programs.dat", {makeProgram("Prog", 1)});
    start();
    showPresets(1);
    auto *table = get<QTableView>("tableWidget_presetSelection");
    auto doubleClick = [&](QTableView *view, int row, int column) {
        const QRect cell = view->visualRect(view->model()->index(row, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    };
    doubleClick(table, 0, 0); // no program open: nothing
    QCOMPARE(window->currentPageIndex(), 4);
    doubleClick(table, 0, 4);
    QCOMPARE(window->currentPageIndex(), 5);
    QCOMPARE(get<QLineEdit>("lineEdit_preset_name")->text(), QString("Ten"));

    showPrograms(true);
    doubleClick(get<QTableView>("tableWidget_programSelection"), 0, 2); // the description opens nothing
    QCOMPARE(window->currentPageIndex(), 2);
    doubleClick(get<QTableView>("tableWidget_programSelection"), 0, 1);
    QCOMPARE(window->currentPageIndex(), 3);
    showPresets(1);
    doubleClick(table, 0, 1);
    QCOMPARE(readPrograms(data + "programs.dat").records().at(0).lines.count(), 1);
}

void TestPresetPages::deletingTheOpenPresetClosesTheEditor()
{
    writePresets(data + "presets.dat", {{"A", 1}, {"B", 1}});
    start();
    showPresets(1);
    selectRow("tableWidget_presetSelection", 1);
    click("pushButton_presetSelection_edit");
    pages()->setCurrentIndex(4);
    selectRow("tableWidget_presetSelection", 1);
    services->confirmAnswers << true;
    click("pushButton_presetSelection_delete");
    pages()->setCurrentIndex(5);
    QVERIFY(!get("tab_preset")->isEnabled());
    pages()->setCurrentIndex(0);
    QCOMPARE(keysIn(readPresets(data + "presets.dat")), QStringList({"A.1"}));
}

void TestPresetPages::searchListsTheMatchingPresets()
{
    writePresets(data + "presets.dat", {{"Leber", 1}, {"Nieren", 2}, {"Lébérwurst", 3}});
    start();
    showPresets(1);
    auto *model = get<QTableView>("tableWidget_presetSelection")->model();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->headerData(4, Qt::Horizontal).toString(), QString("Time\nmin"));
    typeInto("lineEdit_presetSelection_search", "LEBER");
    QCOMPARE(model->rowCount(), 2); // case and accents are ignored
    QCOMPARE(model->index(1, 0).data().toString(), QString("Lébérwurst"));
    QCOMPARE(model->index(1, 1).data().toString(), QString("3"));
    QCOMPARE(model->index(1, 4).data().toString(), QString("5"));
    QCOMPARE(model->index(1, 0).data(Qt::ToolTipRole).toString(), QString("Double click to add to program"));
    click("pushButton_presetSelection_clear");
    QCOMPARE(model->rowCount(), 3);
}

void TestPresetPages::clientPresetGoesToTheLoadedClientsFile()
{
    writePresets(data + "presets.dat", {});
    writeClient({{"Mine", 1, "42"}});
    const QByteArray general = TestFiles::readBytes(data + "presets.dat");
    start();
    get<QLineEdit>("lineEdit_client_name")->setText("Anna");
    showPresets(0);
    selectRow("tableWidget_presetSelection", 0);
    click("pushButton_presetSelection_edit");
    QCOMPARE(get<QLabel>("label_presetSelection")->text(), QString("Client"));
    get<QLineEdit>("lineEdit_preset_variable")->setText("43");
    pages()->setCurrentIndex(4);

    ClientHistory saved;
    saved.setPath(clientFile);
    QVERIFY(saved.readBase());
    QCOMPARE(saved.presets().count(), 1);
    QCOMPARE(saved.presets().records().at(0).variable, QString("43"));
    QCOMPARE(TestFiles::readBytes(data + "presets.dat"), general);
}

void TestPresetPages::versionAbove99Survives_data()
{
    QTest::addColumn<bool>("program");
    QTest::newRow("preset") << false;
    QTest::newRow("program") << true;
}

void TestPresetPages::versionAbove99Survives()
{
    QFETCH(bool, program);
    writePresets(data + "presets.dat", {{"Old", 250}, {"Next", 1}});
    writePrograms(data + "programs.dat", {makeProgram("Old", 250), makeProgram("Next", 1)});
    start();
    if (program) {
        showPrograms(true);
        selectRow("tableWidget_programSelection", 0);
        click("pushButton_programSelection_edit");
        QCOMPARE(window->currentPageIndex(), 3);
        QCOMPARE(get<QSpinBox>("spinBox_program_version")->value(), 250);
        get<QPlainTextEdit>("plainTextEdit_program_notes")->setPlainText("touched");
        pages()->setCurrentIndex(2);
        const ProgramBase saved = readPrograms(data + "programs.dat");
        QCOMPARE(saved.records().at(0).version, 250);
        QCOMPARE(saved.records().at(0).notes, QString("touched"));
        // The next program opens in the box's own range again.
        selectRow("tableWidget_programSelection", 1);
        click("pushButton_programSelection_edit");
        QCOMPARE(get<QSpinBox>("spinBox_program_version")->maximum(), 99);
    } else {
        showPresets(1);
        selectRow("tableWidget_presetSelection", 0);
        click("pushButton_presetSelection_edit");
        QCOMPARE(get<QSpinBox>("spinBox_preset_mutation")->value(), 250);
        QCOMPARE(get<QSpinBox>("spinBox_preset_mutation")->text(), QString("250"));
        get<QLineEdit>("lineEdit_preset_variable")->setText("7.5");
        pages()->setCurrentIndex(4);
        const PresetBase saved = readPresets(data + "presets.dat");
        QCOMPARE(keysIn(saved), QStringList({"Old.250", "Next.1"}));
        QCOMPARE(saved.records().at(0).variable, QString("7.5"));
        selectRow("tableWidget_presetSelection", 1);
        click("pushButton_presetSelection_edit");
        QCOMPARE(get<QSpinBox>("spinBox_preset_mutation")->maximum(), 99);
    }
}

void TestPresetPages::closingTheWindowCommitsTheOpenPreset_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("untouched");
    QTest::newRow("general") << 1 << "presets.dat" << "genpresets.dat";
    QTest::newRow("genuine") << 2 << "genpresets.dat" << "presets.dat";
}

void TestPresetPages::closingTheWindowCommitsTheOpenPreset()
{
    QFETCH(int, selector);
    QFETCH(QString, file);
    QFETCH(QString, untouched);
    writePresets(data + "presets.dat", {{"Gen", 1, "1"}});
    writePresets(data + "genpresets.dat", {{"Leg", 1, "2"}});
    const QByteArray before = TestFiles::readBytes(data + untouched);
    start();
    showPresets(selector);
    selectRow("tableWidget_presetSelection", 0);
    click("pushButton_presetSelection_edit");
    QCOMPARE(get<QLabel>("label_presetSelection")->text(), QString(selector == 1 ? "General" : "Legitimate"));
    get<QLineEdit>("lineEdit_preset_variable")->setText("77");
    get<QLineEdit>("lineEdit_preset_workTime")->setText("12");
    delete window;
    window = nullptr;

    const PresetBase saved = readPresets(data + file);
    QCOMPARE(saved.records().at(0).variable, QString("77"));
    QCOMPARE(Fields::minutesOf(saved.records().at(0).worktime), 12);
    QCOMPARE(TestFiles::readBytes(data + untouched), before);
}

QTEST_MAIN(TestPresetPages)
#include "tst_presetpages.moc"
