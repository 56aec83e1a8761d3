// Texts ready for translation: a small catalogue made here (with the real lrelease) changes a
// designed label and a message of the real window, and the start-up loading picks the catalogue
// that fits the operator's language.
#include "deafwindow.h"
#include "app/mainwindow.h"
#include "devices/machinelist.h"
#include "settings/settings.h"
#include "widgets/translations.h"
#include "windowwidgets.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "testfiles.h"

namespace {

// A German catalogue of six texts: one of a form, one a page sets, a table header set in code,
// one a dialog sets, and two the Work page shows for words a work list stores in English.
const char *const catalogue = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>MainWindow</name>
    <message><source>Renew</source><translation>Erneuern</translation></message>
</context>
<context>
    <name>ClientReportPage</name>
    <message><source>Name the client before writing a report.</source><translation>Erst den Kunden benennen.</translation></message>
</context>
<context>
    <name>PresetTableModel</name>
    <message><source>Frequency</source><translation>Frequenz</translation></message>
</context>
<context>
    <name>ResolveLine</name>
    <message><source>Not found</source><translation>Nicht gefunden</translation></message>
</context>
<context>
    <name>BaseCode</name>
    <message><source>Legitimate</source><translation>Echt</translation></message>
</context>
<context>
    <name>ClientReportDialog</name>
    <message><source>Client report</source><translation>Kundenbericht</translation></message>
</context>
</TS>
)";

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void languageChoosesTheCatalogue_data();
    void languageChoosesTheCatalogue();
    void catalogueChangesTheWindowsTexts();

private:
    QTemporaryDir folder;
};

void TestTranslations::initTestCase()
{
    QVERIFY(folder.isValid());
    TestFiles::writeBytes(folder.filePath("VorelStudio_de.ts"), catalogue);
    QProcess lrelease;
    lrelease.start(QStringLiteral(VOREL_LRELEASE),
                   {folder.filePath("VorelStudio_de.ts"), "-qm", folder.filePath("VorelStudio_de.qm")});
    QVERIFY2(lrelease.waitForFinished(30000) && lrelease.exitCode() == 0, lrelease.readAllStandardError().constData());
    QVERIFY(QFile::exists(folder.filePath("VorelStudio_de.qm")));
}

void TestTranslations::languageChoosesTheCatalogue_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("found");
    QTest::newRow("the language itself") << "de_DE" << true;
    QTest::newRow("a country falls back to the language") << "de_AT" << true;
    QTest::newRow("no catalogue: the designed English stays") << "fr_FR" << false;
}

void TestTranslations::languageChoosesTheCatalogue()
{
    QFETCH(QString, locale);
    QFETCH(bool, found);
    QTranslator translator;
    QCOMPARE(Translations::install(*QCoreApplication::instance(), translator, QLocale(locale), folder.path()), found);
    QCOMPARE(QCoreApplication::translate("MainWindow", "Renew"), QString(found ? "Erneuern" : "Renew"));
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(QCoreApplication::translate("MainWindow", "Renew"), QString("Renew"));
}

void TestTranslations::catalogueChangesTheWindowsTexts()
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    // A machine whose work list names the genuine base and holds a line found in no base.
    Settings settings;
    settings.initPaths(QStringLiteral("settings.dat"));
    MachineList machines;
    machines.setPath(settings.dataDir() + "machines.dat");
    machines.addMachine();
    WorkList &work = machines.records()[0].work;
    work.setHeaderBase(BaseCode::Genuine);
    WorkLine ghost;
    ghost.name = "Ghost";
    ghost.version = 1;
    ghost.notes = "Not found";
    work.append(ghost);
    QVERIFY(QDir().mkpath(settings.dataDir()) && machines.saveBase());

    const auto texts = [] {
        // No client yet: "Report…" answers with a message instead of the dialog.
        MainWindow window(deafToDevices());
        window.show();
        widgetOf<QTabWidget>(&window, "MainPage")->setCurrentIndex(1);
        QTest::mouseClick(widgetOf<QPushButton>(&window, "pushButton_client_report"), Qt::LeftButton);
        const QString popup = widgetOf<QLabel>(&window, "popupLabel")->text();
        QDialog *dialog = window.findChild<QDialog *>("ClientReportDialog");
        const QAbstractItemModel *presets = widgetOf<QTableView>(&window, "tableWidget_presetSelection")->model();
        widgetOf<QTabWidget>(&window, "MainPage")->setCurrentIndex(6);
        const QTableWidgetItem *notes = widgetOf<QTableWidget>(&window, "tableWidget_work")->item(0, 2);
        return QStringList{widgetOf<QPushButton>(&window, "pushButton_history_toWork")->text(), popup,
                           presets->headerData(3, Qt::Horizontal).toString(), dialog ? dialog->windowTitle() : QString(),
                           widgetOf<QLabel>(&window, "label_workSelectionDB")->text(), notes ? notes->text() : QString()};
    };
    QCOMPARE(texts(), QStringList({"Renew", "Name the client before writing a report.", "Frequency", "Client report",
                                   "Legitimate", "Not found"}));

    QTranslator translator;
    QVERIFY(Translations::install(*QCoreApplication::instance(), translator, QLocale("de_DE"), folder.path()));
    QCOMPARE(texts(), QStringList({"Erneuern", "Erst den Kunden benennen.", "Frequenz", "Kundenbericht", "Echt",
                                   "Nicht gefunden"}));
    QCoreApplication::removeTranslator(&translator);
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
