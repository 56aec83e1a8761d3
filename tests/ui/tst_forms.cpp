// The forms as page logic and users meet them: object names, texts, tool tips, tables and the
// three dialogs.
#include "deafwindow.h"
#include "app/mainwindow.h"
#include "widgets/aboutdialog.h"
#include "widgets/buildinfo.h"
#include "widgets/dialognotes.h"
#include "widgets/infoprogramname.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString shownText(const QWidget *w)
{
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(w))
        return p->toPlainText();
    return QStringLiteral("<no text>");
}

} // namespace

class TestForms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void window();
    void pages_data();
    void pages();
    void controls_data();
    void controls();
    void toolTipsAndDesignedStates();
    void tables_data();
    void tables();
    void choices();

    void aboutDialogShowsTheBuild();
    void programNameNotice();
    void notesDialogForm();
    void notesDialogColours();
    void notesDialogHandsOverOnlyAcceptedEdits();

private:
    QWidget *find(const QString &name) const;

    QTemporaryDir home;
    MainWindow *main = nullptr;
};

void TestForms::initTestCase()
{
    QVERIFY(home.isValid());
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    main = new MainWindow(deafToDevices());
}

void TestForms::cleanupTestCase()
{
    delete main;
}

QWidget *TestForms::find(const QString &name) const
{
    return main->findChild<QWidget *>(name);
}

void TestForms::window()
{
    QCOMPARE(main->objectName(), QString("MainWindow"));
    QCOMPARE(main->windowTitle(), QString("VorelStudio"));
    QCOMPARE(main->size(), QSize(1097, 753)); // no settings file: the designed size
    QCOMPARE(main->styleSheet(), QString("background-color: rgb(255, 252, 246);"));
    QCOMPARE(main->centralWidget()->objectName(), QString("centralwidget"));
    QVERIFY(main->centralWidget()->findChild<QFrame *>("frame_26"));
    QCOMPARE(main->findChild<QFrame *>("frame_26")->findChild<QTabWidget *>()->objectName(), QString("MainPage"));
    QCOMPARE(main->statusBar()->objectName(), QString("statusbar"));
    QVERIFY(!main->menuWidget());
    auto *pages = main->findChild<QTabWidget *>("MainPage");
    QVERIFY(!pages->usesScrollButtons());
    QCOMPARE(pages->tabBar()->styleSheet(), QString("QTabBar::tab { height: 40px; }"));
    // The Tools page keeps its buttons where they were put.
    QVERIFY(!find("tab_maintenance")->layout());
}

void TestForms::pages_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::newRow("0") << 0 << "tab_clientSlection" << "Client selection";
    QTest::newRow("1") << 1 << "tab_client" << "Client";
    QTest::newRow("2") << 2 << "tab_programSelection" << "Program selection";
    QTest::newRow("3, empty second line") << 3 << "tab_program" << "Program\n";
    QTest::newRow("4") << 4 << "tab_presetSelection" << "Preset Selection";
    QTest::newRow("5") << 5 << "tab_preset" << "Preset";
    QTest::newRow("6") << 6 << "tab_work" << "Work";
    QTest::newRow("7") << 7 << "tab_vorel" << "Vorel";
    QTest::newRow("8") << 8 << "tab_maintenance" << "Tools";
}

void TestForms::pages()
{
    QFETCH(int, index);
    QFETCH(QString, page);
    QFETCH(QString, title);
    auto *pages = main->findChild<QTabWidget *>("MainPage");
    QCOMPARE(pages->count(), 9);
    QCOMPARE(pages->widget(index)->objectName(), page);
    QCOMPARE(pages->tabText(index), title);
}

void TestForms::controls_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const QString dates = QStringLiteral("--.--.-- --:--:--");
    const QList<std::tuple<const char *, const char *, QString>> rows = {
        {"tab_clientSlection", "groupBox_5", "Search"},
        {"tab_clientSlection", "lineEdit_clientSelection_search", ""},
        {"tab_clientSlection", "pushButton_clientSelection_clear", "Clear"},
        {"tab_clientSlection", "pushButton_clientSelection_new", "New"},
        {"tab_clientSlection", "pushButton_clientSelection_delete", "Delete"},
        {"tab_clientSlection", "pushButton_clientSelection_moveUp", "Move Up"},
        {"tab_clientSlection", "pushButton_clientSelection_moveDown", "Move Down"},
        {"tab_clientSlection", "pushButton_clientSelection_edit", "Edit"},
        {"tab_clientSlection", "groupBox_4", "List"},
        {"tab_client", "groupBox_43", "Name"},
        {"tab_client", "lineEdit_client_name", ""},
        {"tab_client", "label_client_name_info", "TextLabel"},
        {"tab_client", "groupBox_44", "Address"},
        {"tab_client", "plainTextEdit_client_notes1", ""},
        {"tab_client", "groupBox_45", "Notes"},
        {"tab_client", "plainTextEdit_client_notes2", ""},
        {"tab_client", "groupBox_20", "Search"},
        {"tab_client", "lineEdit_history_search", ""},
        {"tab_client", "pushButton_history_clear", "Clear"},
        {"tab_client", "pushButton_history_delete", "Delete"},
        {"tab_client", "pushButton_history_moveUp", "Move UP"},
        {"tab_client", "pushButton_history_moveDown", "Move Down"},
        {"tab_client", "pushButton_history_new", "New Notes"},
        {"tab_client", "pushButton_history_edit", "Notes Edit"},
        {"tab_client", "pushButton_history_toWork", "Renew"},
        {"tab_client", "groupBox_33", "History"},
        {"tab_programSelection", "groupBox_26", "Search"},
        {"tab_programSelection", "lineEdit_programSelection_search", ""},
        {"tab_programSelection", "pushButton_programSelection_clear", "Clear"},
        {"tab_programSelection", "radioButton_programGenuine", "General"},
        {"tab_programSelection", "radioButton_programClient", "Client"},
        {"tab_programSelection", "pushButton_programSelection_new", "New"},
        {"tab_programSelection", "pushButton_programSelection_delete", "Delete"},
        {"tab_programSelection", "pushButton_programSelection_moveUp", "Move UP"},
        {"tab_programSelection", "pushButton_programSelection_moveDown", "Move Down"},
        {"tab_programSelection", "pushButton_programSelection_edit", "Edit"},
        {"tab_programSelection", "pushButton_programSelection_toWork", "Program to Work"},
        {"tab_programSelection", "groupBox_6", "Programs list"},
        {"tab_program", "groupBox_46", "Selection"},
        {"tab_program", "label_programSelection", ""},
        {"tab_program", "groupBox_9", "Name"},
        {"tab_program", "lineEdit_program_name", "-----"},
        {"tab_program", "groupBox_2", "Version"},
        {"tab_program", "groupBox_12", "Total time"},
        {"tab_program", "label_program_totalTime", "--:--"},
        {"tab_program", "groupBox_7", "Created"},
        {"tab_program", "label_program_created", dates},
        {"tab_program", "groupBox_8", "Modified"},
        {"tab_program", "label_program_modified", dates},
        {"tab_program", "label_program_name_info", ""},
        {"tab_program", "pushButton_program_copy", "Clone to Client"},
        {"tab_program", "pushButton_4", "Clone to General"},
        {"tab_program", "label_program_status", ""},
        {"tab_program", "pushButton_program_programToWork", "Program To Work"},
        {"tab_program", "pushButton_program_addPreset", "Add Preset"},
        {"tab_program", "pushButton_program_deleteLine", "Delete Line"},
        {"tab_program", "pushButton_program_moveUp", "Move UP"},
        {"tab_program", "pushButton_program_moveDown", "Move Down"},
        {"tab_program", "pushButton_program_edit", "Preset Edit"},
        {"tab_program", "groupBox_10", "Notes"},
        {"tab_program", "plainTextEdit_program_notes", "-----"},
        {"tab_program", "groupBox_34", "Preset list"},
        {"tab_presetSelection", "groupBox_presetSelection_search", "Search"},
        {"tab_presetSelection", "lineEdit_presetSelection_search", ""},
        {"tab_presetSelection", "pushButton_presetSelection_clear", "Clear"},
        {"tab_presetSelection", "radioButton_presetGenuine", "Legitimate"},
        {"tab_presetSelection", "radioButton_presetGeneral", "General"},
        {"tab_presetSelection", "radioButton_presetClient", "Client"},
        {"tab_presetSelection", "pushButton_presetSelection_new", "New"},
        {"tab_presetSelection", "pushButton_presetSelection_delete", "Delete"},
        {"tab_presetSelection", "pushButton_presetSelection_moveUp", "Move UP"},
        {"tab_presetSelection", "pushButton_presetSelection_moveDown", "Move Down"},
        {"tab_presetSelection", "pushButton_presetSelection_edit", "Edit"},
        {"tab_presetSelection", "pushButton_presetSelection_toProgram", "Add to Program"},
        {"tab_presetSelection", "groupBox_22", "GroupBox"},
        {"tab_preset", "groupBox_42", "Selection"},
        {"tab_preset", "label_presetSelection", ""},
        {"tab_preset", "groupBox_13", "Name"},
        {"tab_preset", "lineEdit_preset_name", "-----"},
        {"tab_preset", "groupBox", "Version"},
        {"tab_preset", "groupBox_16", "Created"},
        {"tab_preset", "label_preset_createdDate", dates},
        {"tab_preset", "groupBox_15", "Modified"},
        {"tab_preset", "label_preset_modifiedDate", dates},
        {"tab_preset", "label_preset_name_info", "TextLabel"},
        {"tab_preset", "label_preset_status", ""},
        {"tab_preset", "pushButton_preset_copy", "Clone to Client"},
        {"tab_preset", "pushButton_7", "Clone to General"},
        {"tab_preset", "groupBox_17", "For"},
        {"tab_preset", "groupBox_21", "Obtained From"},
        {"tab_preset", "groupBox_18", "Work time min"},
        {"tab_preset", "lineEdit_preset_workTime", "--"},
        {"tab_preset", "groupBox_3", "Frequency Hz"},
        {"tab_preset", "lineEdit_preset_variable", "--"},
        {"tab_preset", "pushButton_preset_toProgram", "Add To Program"},
        {"tab_preset", "groupBox_14", "Notes"},
        {"tab_preset", "plainTextEdit_preset_notes", "-----"},
        {"tab_work", "groupBox_32", "Program "},
        {"tab_work", "groupBox_19", "Selection"},
        {"tab_work", "label_workSelectionDB", "--"},
        {"tab_work", "groupBox_23", "Name"},
        {"tab_work", "label_programName", "--"},
        {"tab_work", "groupBox_31", "Notes"},
        {"tab_work", "label_programNotes", "--"},
        {"tab_work", "groupBox_11", "Transmit"},
        {"tab_work", "pushButton_work_start", "\nStart\n"},
        {"tab_work", "pushButton_work_stop", "\nStop\n"},
        {"tab_work", "groupBox_24", "Total time"},
        {"tab_work", "label_work_totalTime", "--"},
        {"tab_work", "groupBox_25", "Remaining Time"},
        {"tab_work", "label_work_remainingTime", "--"},
        {"tab_work", "groupBox_35", "Work preset list"},
        {"tab_vorel", "groupBox_40", "Device list"},
        {"tab_vorel", "pushButton_workMoveUp", "Move up"},
        {"tab_vorel", "pushButton_workMoveDown", "Move Down"},
        {"tab_vorel", "pushButton_workDelete", "Delete"},
        {"tab_vorel", "label_8", "IP:"},
        {"tab_vorel", "lineEdit_manulaIP", ""},
        {"tab_vorel", "pushButton_addMachine", "Add"},
        {"tab_vorel", "pushButton_3", "Add Direct IP"},
        {"tab_vorel", "pushButton_machinesFluschTable", "Fluch table"},
        {"tab_vorel", "pushButton_machinesDelUnresposive", "Del Unresponsive"},
        {"tab_vorel", "groupBox_29", "Device connection setup"},
        {"tab_vorel", "label_2", "Name:"},
        {"tab_vorel", "lineEdit_workMachineName", ""},
        {"tab_vorel", "label_6", "No:"},
        {"tab_vorel", "label_workNetSerialNumber", ""},
        {"tab_vorel", "label", "Net ip:"},
        {"tab_vorel", "label_workNetIP", ""},
        {"tab_vorel", "pushButton_copyNetIP", ">"},
        {"tab_vorel", "label_7", "IP:"},
        {"tab_vorel", "lineEdit_MachineDirectIP", ""},
        {"tab_vorel", "pushButton_vorelAuto", "Auto"},
        {"tab_vorel", "pushButton_machine_connect", "Connect"},
        {"tab_vorel", "pushButton_machine_disconnect", "Disconnect"},
        {"tab_vorel", "groupBox_41", "Vorel Log"},
        {"tab_maintenance", "pushButton_import", "Import"},
        {"tab_maintenance", "pushButton_backup", "Backup"},
        {"tab_maintenance", "pushButton_restore", "Restore"},
        {"tab_maintenance", "checkBox_dailyBackups", "Daily backups"},
        {"tab_maintenance", "label_backupsKept", "Backups kept:"},
        {"tab_maintenance", "spinBox_backupsKept", "<no text>"},
        {"tab_maintenance", "pushButton_Update_Preset", "Update Presets"},
        {"tab_maintenance", "pushButton_about", "About"},
    };
    for (const auto &[page, name, text] : rows)
        QTest::newRow(name) << QString(page) << QString(name) << text;
}

void TestForms::controls()
{
    QFETCH(QString, page);
    QFETCH(QString, name);
    QFETCH(QString, text);
    // Unique among the pages (the notes dialog, a child of the window, has a groupBox_13 of its own).
    const QList<QWidget *> found = main->centralWidget()->findChildren<QWidget *>(name);
    QCOMPARE(found.size(), 1);
    QWidget *pageWidget = find(page);
    QVERIFY(pageWidget);
    QVERIFY2(pageWidget->isAncestorOf(found.first()), "on its page");
    QCOMPARE(shownText(found.first()), text);
}

void TestForms::toolTipsAndDesignedStates()
{
    QCOMPARE(find("pushButton_clientSelection_clear")->toolTip(), QString("Clear search"));
    QCOMPARE(find("pushButton_preset_copy")->toolTip(), QString("mutate preset"));
    QCOMPARE(find("lineEdit_preset_variable")->toolTip(), QString("Frequency Hz"));
    for (const char *name : {"pushButton_history_toWork", "pushButton_program_copy", "pushButton_4",
                             "pushButton_program_edit", "pushButton_preset_copy", "pushButton_7"})
        QVERIFY2(!find(name)->isEnabled(), name);
    QCOMPARE(find("lineEdit_preset_workTime")->font().pointSize(), 12);
    QCOMPARE(find("lineEdit_preset_variable")->font().pointSize(), 12);
}

void TestForms::tables_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<int>("editTriggers");
    const int none = QAbstractItemView::NoEditTriggers;
    QTest::newRow("client selection") << "tableWidget_clientSelection" << QStringList{"Name", "Address", "Notes"} << none;
    QTest::newRow("client history") << "tableWidget_clientHistory" << QStringList{"Date", "Notes"} << none;
    QTest::newRow("program selection") << "tableWidget_programSelection"
                                       << QStringList{"Name", "Version", "Description", "Time\nmin"} << none;
    QTest::newRow("program lines") << "tableWidget_program"
                                   << QStringList{"Selection", "Name", "Version", "Notes", "Time\nmin", "Frequency"}
                                   << int(QAbstractItemView::DoubleClicked);
    QTest::newRow("preset selection") << "tableWidget_presetSelection"
                                      << QStringList{"Name", "Version", "Description", "Frequency", "Time\nmin"} << none;
    QTest::newRow("work") << "tableWidget_work"
                          << QStringList{"Selection", "Name", "Notes", "Frequency", "Time\n(min)", "Progress", "Sensor"}
                          << int(QAbstractItemView::DoubleClicked);
    QTest::newRow("machines") << "tableWidget_machinesSelection"
                              << QStringList{"Name", "Type", "Serial No.", "IP", "Status", "Auto", "Last contact"}
                              << int(QAbstractItemView::CurrentChanged);
}

void TestForms::tables()
{
    QFETCH(QString, name);
    QFETCH(QStringList, headers);
    QFETCH(int, editTriggers);
    // The selection tables and the client list are views over models; the headers come from them.
    auto *table = main->findChild<QTableView *>(name);
    QVERIFY(table);
    QVERIFY(table->model());
    QStringList shown;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        shown << table->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(shown, headers);
    QCOMPARE(int(table->editTriggers()), editTriggers);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
}

void TestForms::choices()
{
    auto items = [](QComboBox *box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    };
    QCOMPARE(items(main->findChild<QComboBox *>("comboBox_preset_forMachine")), QStringList({"V5, V7", "V8"}));
    QCOMPARE(items(main->findChild<QComboBox *>("comboBox_preset_obtained")), QStringList({"Calc", "DNA List", "Fscan"}));
    for (const char *name : {"spinBox_program_version", "spinBox_preset_mutation"}) {
        auto *spin = main->findChild<QSpinBox *>(name);
        QVERIFY2(spin && spin->minimum() == 0 && spin->maximum() == 99, name);
    }
    auto *logs = main->findChild<QTableWidget *>("tableWidget_vorelLogs");
    QCOMPARE(logs->columnCount(), 2);
    QCOMPARE(logs->horizontalHeaderItem(0)->text(), QString("Date"));
    QCOMPARE(logs->horizontalHeaderItem(1)->text(), QString("Log"));
    QCOMPARE(logs->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(logs->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(main->findChild<QTableWidget *>("tableWidget_work")->styleSheet(),
             QString("alternate-background-color: rgb(255, 255, 255);"));
}

void TestForms::aboutDialogShowsTheBuild()
{
    AboutDialog about;
    QCOMPARE(about.objectName(), QString("AboutDialog"));
    QCOMPARE(about.windowTitle(), QString("Dialog"));
    QCOMPARE(about.size(), QSize(422, 703));
    QVERIFY(!about.layout()); // every widget sits where it was put

    auto text = [&](const char *name) { return about.findChild<QLabel *>(name)->text(); };
    QCOMPARE(text("label_release"), QString("0.1.6"));
    QCOMPARE(text("label_buildDate"), QString("20.3.2026"));
    const QString revision = text("label_gitVersion");
    QVERIFY(revision != "12345678");
    QCOMPARE(revision, QString(VOREL_GIT_REVISION));
#ifdef VOREL_REVISION_FROM_GIT
    QVERIFY2(QRegularExpression("^[0-9a-f]{40}$").match(revision).hasMatch(), qPrintable(revision));
#else
    QCOMPARE(revision, QString("unknown revision (built outside a git checkout)"));
#endif
    QCOMPARE(text("label"), QString("VorelStudio"));
    QCOMPARE(about.findChild<QLabel *>("label")->font().pointSize(), 16);
    QCOMPARE(text("label_18"), QString("VorelStudio is an application for controll Vorel devices"));
    QCOMPARE(text("label_2"), QString("Version:"));
    QCOMPARE(text("label_6"), QString("Build date:"));
    QCOMPARE(text("label_20"), QString("Revision:"));
    QCOMPARE(text("label_4"), QString("Website:"));
    QVERIFY(!text("label_19").isEmpty());
    QVERIFY(!text("label_5").isEmpty());

    // Both images come from the application's own resources.
    QVERIFY(!about.findChild<QLabel *>("label_17")->pixmap().isNull());
    QVERIFY(about.findChild<QLabel *>("label_17")->hasScaledContents());
    QVERIFY(about.findChild<QLabel *>("label_3")->styleSheet().contains("border-image: url(:/images/waves.png)"));
    QVERIFY(QFile::exists(":/images/waves.png"));

    about.show();
    QVERIFY(about.isVisible());
    auto *close = about.findChild<QPushButton *>("pushButton");
    QCOMPARE(close->text(), QString("Close"));
    close->click();
    QVERIFY(!about.isVisible());
}

void TestForms::programNameNotice()
{
    InfoProgramName notice;
    QCOMPARE(notice.objectName(), QString("InfoProgramName"));
    QCOMPARE(notice.windowTitle(), QString("Dialog"));
    QCOMPARE(notice.size(), QSize(186, 99));
    QCOMPARE(notice.findChild<QLabel *>("label")->text(), QString("Enter Program name"));
    auto *buttons = notice.findChild<QDialogButtonBox *>("buttonBox");
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons->orientation(), Qt::Horizontal);

    QSignalSpy finished(&notice, &QDialog::finished);
    for (auto [button, result] : {std::pair{QDialogButtonBox::Ok, int(QDialog::Accepted)},
                                  std::pair{QDialogButtonBox::Cancel, int(QDialog::Rejected)}}) {
        notice.show();
        buttons->button(button)->click();
        QVERIFY(!notice.isVisible());
        QCOMPARE(finished.takeLast().at(0).toInt(), result);
    }
}

void TestForms::notesDialogForm()
{
    DialogNotes notes;
    QCOMPARE(notes.windowTitle(), QString("Dialog"));
    auto text = [&](const char *name) { return shownText(notes.findChild<QWidget *>(name)); };
    QCOMPARE(text("pushButton_notes_color_white"), QString("White"));
    QCOMPARE(text("pushButton_notes_colorR"), QString("Red"));
    QCOMPARE(text("pushButton_notes_colorY"), QString("Yellow"));
    QCOMPARE(text("pushButton_notes_colorG"), QString("Green"));
    QCOMPARE(text("groupBox_13"), QString("Date"));
    QVERIFY(text("label_notes_date").startsWith("TextLabel "));
    QCOMPARE(text("pushButton_notes_clear"), QString("Clear"));
    QVERIFY(notes.findChild<QPlainTextEdit *>("plainTextEdit_notes"));
    QCOMPARE(notes.findChild<QWidget *>("pushButton_notes_colorR")->styleSheet(),
             QString("*{\n\tbackground-color: rgb(255, 0, 0);\n}"));
    QCOMPARE(notes.findChild<QWidget *>("pushButton_notes_colorY")->styleSheet(),
             QString("*{\n\tbackground-color: rgb(255, 255, 0);\n}"));
    QCOMPARE(notes.findChild<QWidget *>("pushButton_notes_colorG")->styleSheet(),
             QString("*{\n\tbackground-color: rgb(0, 255, 0);\n}"));
    QCOMPARE(notes.findChild<QDialogButtonBox *>("buttonBox")->standardButtons(),
             QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

void TestForms::notesDialogColours()
{
    DialogNotes notes;
    auto *edit = notes.findChild<QPlainTextEdit *>("plainTextEdit_notes");

    notes.setNote("first\nsecond", "20.03.2026 10:15", 2);
    QCOMPARE(notes.noteText(), QString("first\nsecond"));
    QCOMPARE(notes.findChild<QLabel *>("label_notes_date")->text(), QString("20.03.2026 10:15"));
    QCOMPARE(notes.noteColour(), 2);
    QCOMPARE(edit->styleSheet(), QString("background-color: rgb(255, 255, 200);"));

    // An unknown code is kept but leaves the colour of the previous use.
    notes.setNote("odd", "", 6);
    QCOMPARE(notes.noteColour(), 6);
    QCOMPARE(edit->styleSheet(), QString("background-color: rgb(255, 255, 200);"));

    const QList<std::tuple<const char *, int, QString>> buttons = {
        {"pushButton_notes_colorR", 1, "background-color: rgb(255, 200, 200);"},
        {"pushButton_notes_colorG", 3, "background-color: rgb(200, 255, 200);"},
        {"pushButton_notes_color_white", 0, "background-color: rgb(255, 255, 255);"},
        {"pushButton_notes_colorY", 2, "background-color: rgb(255, 255, 200);"},
    };
    for (const auto &[name, code, style] : buttons) {
        notes.findChild<QPushButton *>(name)->click();
        QCOMPARE(notes.noteColour(), code);
        QCOMPARE(edit->styleSheet(), style);
    }

    notes.findChild<QPushButton *>("pushButton_notes_clear")->click();
    QCOMPARE(notes.noteText(), QString());
}

void TestForms::notesDialogHandsOverOnlyAcceptedEdits()
{
    DialogNotes notes;
    auto *buttons = notes.findChild<QDialogButtonBox *>("buttonBox");
    QVERIFY(!notes.takeAccepted());

    notes.show();
    buttons->button(QDialogButtonBox::Cancel)->click();
    QVERIFY(!notes.isVisible());
    QVERIFY(!notes.takeAccepted());

    notes.show();
    buttons->button(QDialogButtonBox::Ok)->click();
    QVERIFY(!notes.isVisible());
    QCOMPARE(notes.result(), int(QDialog::Accepted));
    QVERIFY(notes.takeAccepted());
    QVERIFY(!notes.takeAccepted()); // taken once
}

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
