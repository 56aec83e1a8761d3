// The Tools page through the real main window: the test answers the file dialogs, catches the
// restart and runs the HTTPS server the presets come from.
#include "deafwindow.h"
#include "app/mainwindow.h"
#include "windowwidgets.h"
#include "clients/clientbase.h"
#include "library/filedownloader.h"
#include "settings/autobackup.h"
#include "settings/backup.h"
#include "widgets/pageservices.h"

#include "loopback.h"
#include "testfiles.h"
#include "testhttps.h"
#include "testservices.h"

#include <QCborArray>
#include <QCheckBox>
#include <QDirIterator>
#include <QSpinBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

QByteArray presetFile(const QStringList &names)
{
    QCborArray presets;
    for (const QString &name : names)
        presets.append(QCborMap{{QStringLiteral("nam"), name}, {QStringLiteral("ver"), QStringLiteral("1")}});
    return QCborValue(QCborMap{{QStringLiteral("presets"), presets}, {QStringLiteral("version"), QStringLiteral("1")}}).toCbor();
}

QByteArray clientFile(const QString &note)
{
    const QCborArray history{QCborMap{{QStringLiteral("not"), note}, {QStringLiteral("typ"), QStringLiteral("Notes")}}};
    return QCborValue(QCborMap{{QStringLiteral("history"), history}, {QStringLiteral("presets"), QCborArray{}},
                               {QStringLiteral("programs"), QCborArray{}}, {QStringLiteral("version"), QStringLiteral("1")}})
        .toCbor();
}

QByteArray clientsFile(const QStringList &namesAndFiles)
{
    QCborArray clients;
    for (const QString &entry : namesAndFiles)
        clients.append(QCborMap{{QStringLiteral("name"), entry.section(':', 0, 0)}, {QStringLiteral("file"), entry.section(':', 1)}});
    return QCborValue(QCborMap{{QStringLiteral("clients"), clients}, {QStringLiteral("version"), QStringLiteral("1")}}).toCbor();
}

// Host time that a test moves on by whole days.
class DayClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime().addDays(days); }
    QDate today() const { return now().date(); }
    int days = 0;
};

const QString otherFile = QStringLiteral("Other file…");

} // namespace

class TestToolsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void importReadsTheChosenFileAndSavesTheGenuineBase();
    void cancelledImportStillSavesTheGenuineBase();
    void exportWritesWhatImportReadsBack();
    void updatePresetsReplacesTheBaseButDoesNotSaveIt();
    void failedUpdateKeepsTheBase_data();
    void failedUpdateKeepsTheBase();
    void secondUpdatePressWhileOneRuns();
    void replacedGenuineBaseReachesThePresetPages_data();
    void replacedGenuineBaseReachesThePresetPages();
    void backupWritesEveryClientAndSaysSo();
    void backupThatCannotBeWrittenSaysSo();
    void restoreReplacesTheClientsAndRestartsOnce();
    void refusedRestoreChangesNoFile_data();
    void refusedRestoreChangesNoFile();
    void cancelledRestoreChangesNothing_data();
    void cancelledRestoreChangesNothing();
    void restoreFromTheListBringsBackYesterday();
    void backupBeforeRestoreBringsTheDataBackByteForByte();
    void restoreThatCannotKeepTheCurrentDataChangesNothing();
    void restoreThatFailsPartWayChangesNothing();
    void dailyBackupOncePerDay();
    void dailyBackupsAreRotatedAndForeignFilesStay();
    void dailyBackupsSetting();
    void dailyBackupFailureIsToldAndStartGoesOn();
    void dailyBackupMissingAtShutdownIsWritten();

private:
    void start();
    // Restores through the list of automatic backups: `pick` is an index of the list or -1 for
    // "Other file…" (then `path`); the question is answered `yes`.
    void restore(int pick, const QString &path = {}, bool yes = true);
    QString autoFolder() const { return home->path() + "/VorelStudio/backup/auto/"; }
    QStringList autoFiles() const { return QDir(autoFolder()).entryList(QDir::Files, QDir::Name); }
    void click(const char *button) { QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton); }
    QString popupText() const { return get<QLabel>("popupLabel")->text(); }
    QStringList exportedNames();
    QMap<QString, QByteArray> allFiles() const;

    template <typename T = QWidget>
    T *get(const char *name) const
    {
        return widgetOf<T>(window, name);
    }

    std::unique_ptr<QTemporaryDir> home;
    QString data;
    QTemporaryDir files;
    QString address;
    QSslCertificate certificate;
    QSslKey key;
    MainWindow *window = nullptr;
    TestServices *services = nullptr;
    DayClock clock;
};

void TestToolsPage::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("VorelStudio"));
    QVERIFY(files.isValid());
    address = Loopback::freeAddress(0);
    QVERIFY(!address.isEmpty());
    certificate = TestHttps::makeCertificate(files.path(), address, &key);
    QVERIFY2(!certificate.isNull(), "making a test certificate needs openssl (scripts/install-deps)");
}

void TestToolsPage::init()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    qputenv("XDG_DATA_HOME", home->path().toLocal8Bit());
    data = home->path() + "/VorelStudio/data/";
    QVERIFY(QDir().mkpath(data));
    clock.days = 0;
}

void TestToolsPage::cleanup()
{
    delete window;
    window = nullptr;
    services = nullptr;
}

void TestToolsPage::start()
{
    auto owned = std::make_shared<TestServices>();
    services = owned.get();
    services->url = QUrl("https://127.0.0.1:9/never-used"); // each download test sets its own server
    MainWindow::Seams seams = deafToDevices(std::move(owned));
    seams.clock = &clock;
    window = new MainWindow(seams);
    window->fileDownloader().setSslConfiguration(TestHttps::trusting(certificate));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->findChild<QTabWidget *>("MainPage")->setCurrentIndex(8);
    // The day's backup is written in the background: done before a test looks at the files.
    QTRY_VERIFY(!window->dailyBackups().busy());
}

void TestToolsPage::restore(int pick, const QString &path, bool yes)
{
    const int choicesBefore = services->choices.size();
    int listed = 0;
    for (const QString &name : autoFiles())
        listed += AutoBackup::madeAt(name).isValid() ? 1 : 0;
    if (pick >= 0) {
        services->chooseAnswers << pick;
    } else {
        // "Other file…" comes after the automatic backups; without any there is no list at all.
        if (listed > 0)
            services->chooseAnswers << listed;
        services->openAnswers << path;
    }
    services->confirmAnswers << yes;
    click("pushButton_restore");
    QCOMPARE(services->choices.size(), choicesBefore + (listed > 0 ? 1 : 0));
    if (listed > 0)
        QCOMPARE(services->choices.last().last(), otherFile);
}

QStringList TestToolsPage::exportedNames()
{
    const QString path = files.filePath("names.csv");
    QFile::remove(path);
    services->saveAnswers << path;
    click("pushButton_export");
    QStringList names;
    const QList<QByteArray> lines = TestFiles::readBytes(path).split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        if (!lines.at(i).isEmpty())
            names << QString::fromUtf8(lines.at(i).split(',').first());
    }
    return names;
}

QMap<QString, QByteArray> TestToolsPage::allFiles() const
{
    QMap<QString, QByteArray> all;
    QDirIterator it(home->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        all.insert(path, TestFiles::readBytes(path));
    }
    return all;
}

void TestToolsPage::importReadsTheChosenFileAndSavesTheGenuineBase()
{
    start();
    const QString csv = files.filePath("list.csv");
    TestFiles::writeBytes(csv, "Actinomyces israelii , 1000\r\nAcne vulgaris 12 , 5000\r\n");
    services->openAnswers << csv;
    click("pushButton_import");

    QCOMPARE(services->asked, QStringList{"csv file|" + window->appSettings().exportDir() + "|csv files (*.csv)"});
    QVERIFY(window->appSettings().exportDir().endsWith("/VorelStudio/export/"));
    const QCborArray stored = TestFiles::readRoot(data + "genpresets.dat").value("presets").toArray();
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored.at(1).toMap().value("nam").toString(), QStringLiteral("Acne vulgaris"));
    QCOMPARE(stored.at(1).toMap().value("ver").toString(), QStringLiteral("12"));
}

void TestToolsPage::cancelledImportStillSavesTheGenuineBase()
{
    TestFiles::writeBytes(data + "genpresets.dat", presetFile({"kept"}));
    start();
    QFile::remove(data + "genpresets.dat");
    click("pushButton_import");
    QCOMPARE(TestFiles::readRoot(data + "genpresets.dat").value("presets").toArray().size(), 1);
}

void TestToolsPage::exportWritesWhatImportReadsBack()
{
    TestFiles::writeBytes(data + "genpresets.dat", presetFile({"One", "Two", "With, comma"}));
    start();
    services->saveAnswers << files.filePath("typed-without-extension");
    click("pushButton_export");
    QCOMPARE(services->asked.value(0), "csv file|" + window->appSettings().exportDir() + "|csv files (*.csv)");
    QCOMPARE(popupText(), QStringLiteral("Presets exported: 2; 1 skipped (a comma, a line break or extra spaces in a text)"));
    QVERIFY(get<QWidget>("popup")->isVisible());
    const QString csv = files.filePath("typed-without-extension.csv");
    QVERIFY(QFile::exists(csv));

    services->openAnswers << csv;
    click("pushButton_import");
    const QCborArray presets = TestFiles::readRoot(data + "genpresets.dat").value("presets").toArray();
    QCOMPARE(presets.size(), 3);
    QCOMPARE(presets.at(0).toMap().value("nam").toString(), QStringLiteral("One"));
}

void TestToolsPage::updatePresetsReplacesTheBaseButDoesNotSaveIt()
{
    TestFiles::writeBytes(data + "genpresets.dat", presetFile({"old"}));
    const QByteArray before = TestFiles::readBytes(data + "genpresets.dat");
    TestHttps::Server server(certificate, key);
    QVERIFY(server.listen(address));
    server.reply(200, presetFile({"Three", "One", "Two"}));
    start();
    services->url = server.url();

    click("pushButton_Update_Preset");
    QTRY_COMPARE_WITH_TIMEOUT(popupText(), QStringLiteral("Presets downloaded"), 20000);
    QCOMPARE(server.requests.size(), 1);
    QVERIFY(server.requests.first().contains("\r\nUser-Agent: " + QByteArray(FileDownloader::UserAgent.data()) + "\r\n"));
    QCOMPARE(exportedNames(), (QStringList{"Three", "One", "Two"}));

    // Quitting before anything saves the Genuine base keeps the file as it was.
    delete window;
    window = nullptr;
    QCOMPARE(TestFiles::readBytes(data + "genpresets.dat"), before);
}

void TestToolsPage::failedUpdateKeepsTheBase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("popup");
    QTest::newRow("404") << "404" << "Presets not downloaded: ";
    QTest::newRow("garbage") << "garbage" << "Presets not downloaded: the answer is not a preset file";
    QTest::newRow("refused") << "refused" << "Presets not downloaded: ";
    QTest::newRow("time-out") << "silent" << "Presets not downloaded: no answer within 0.3 s";
}

void TestToolsPage::failedUpdateKeepsTheBase()
{
    QFETCH(QString, kind);
    QFETCH(QString, popup);
    TestFiles::writeBytes(data + "genpresets.dat", presetFile({"old"}));
    TestHttps::Server server(certificate, key);
    QVERIFY(server.listen(address));
    if (kind == "404")
        server.reply(404, "gone", "Not Found");
    else if (kind == "garbage")
        server.reply(200, "<html>garbage</html>");
    else
        server.neverReply();
    start();
    window->fileDownloader().setTimeout(300ms);
    services->url = kind == "refused" ? TestHttps::refusingUrl(address) : server.url();

    click("pushButton_Update_Preset");
    QTRY_VERIFY_WITH_TIMEOUT(popupText().startsWith("Presets not downloaded: "), 20000);
    QVERIFY2(popupText().startsWith(popup), qPrintable(popupText()));
    QCOMPARE(exportedNames(), QStringList{"old"});
}

void TestToolsPage::secondUpdatePressWhileOneRuns()
{
    TestHttps::Server server(certificate, key);
    QVERIFY(server.listen(address));
    server.neverReply();
    start();
    window->fileDownloader().setTimeout(1s);
    services->url = server.url();
    click("pushButton_Update_Preset");
    QTRY_COMPARE(server.requests.size(), 1);
    click("pushButton_Update_Preset");
    QCOMPARE(popupText(), QStringLiteral("Presets are still being downloaded"));
    QTRY_VERIFY_WITH_TIMEOUT(popupText().startsWith("Presets not downloaded: "), 20000);
    QCOMPARE(server.connections, 1);
}

void TestToolsPage::backupWritesEveryClientAndSaysSo()
{
    TestFiles::writeBytes(data + "clients.dat", clientsFile({"Anna:a1", "Bert:b2"}));
    TestFiles::writeBytes(data + "a1.dat", clientFile("note of Anna"));
    TestFiles::writeBytes(data + "b2.dat", clientFile("note of Bert"));
    start();
    const QString clientShown = get<QLineEdit>("lineEdit_client_name")->text();
    const QString typed = window->appSettings().backupDir() + "monday";
    services->saveAnswers << typed;
    click("pushButton_backup");

    QCOMPARE(services->asked, QStringList{"backup file|" + window->appSettings().backupDir() + "|backup files (*.bkp)"});
    QCOMPARE(popupText(), QStringLiteral("Backup saved"));
    QJsonObject root;
    QVERIFY(Backup::readFile(typed + ".bkp", root));
    const QJsonArray history = root.value("History").toArray();
    QCOMPARE(history.size(), 2);
    QCOMPARE(history.at(1).toObject().value("FileName").toString(), QStringLiteral("b2"));
    QCOMPARE(history.at(1).toObject().value("history").toArray().first()["not"].toString(), QStringLiteral("note of Bert"));
    QVERIFY(!root.value("Settings").toObject().value("geometry").toString().isEmpty());
    QCOMPARE(get<QLineEdit>("lineEdit_client_name")->text(), clientShown);

    // A cancelled dialog writes nothing and says nothing new.
    get<QWidget>("popup")->hide();
    click("pushButton_backup");
    QVERIFY(!get<QWidget>("popup")->isVisible());
    QCOMPARE(QDir(window->appSettings().backupDir()).entryList(QDir::Files), QStringList{"monday.bkp"});
}

void TestToolsPage::backupThatCannotBeWrittenSaysSo()
{
    start();
    const QString earlier = window->appSettings().backupDir() + "kept.bkp";
    TestFiles::writeBytes(earlier, "earlier backup");
    services->saveAnswers << window->appSettings().backupDir() + "no-such-folder/kept";
    click("pushButton_backup");
    QVERIFY2(popupText().startsWith("Backup not saved: "), qPrintable(popupText()));
    QCOMPARE(TestFiles::readBytes(earlier), QByteArray("earlier backup"));
}

void TestToolsPage::restoreReplacesTheClientsAndRestartsOnce()
{
    const QString backup = files.filePath("two-clients.bkp");
    TestFiles::writeBytes(data + "clients.dat", clientsFile({"Anna:a1", "Bert:b2"}));
    TestFiles::writeBytes(data + "a1.dat", clientFile("note of Anna"));
    TestFiles::writeBytes(data + "b2.dat", clientFile("note of Bert"));
    start();
    services->saveAnswers << backup;
    click("pushButton_backup");
    QVERIFY(QFile::exists(backup));
    cleanup();

    // Another installation with another client.
    init();
    TestFiles::writeBytes(data + "clients.dat", clientsFile({"Carl:c3"}));
    TestFiles::writeBytes(data + "c3.dat", clientFile("note of Carl"));
    start();
    restore(-1, backup);
    QCOMPARE(services->restarts, 1);
    // The day's own backup is offered first, with its date, size and clients.
    QCOMPARE(services->choices.size(), 1);
    QCOMPARE(services->choices.first().size(), 2);
    const QString daily = services->choices.first().first();
    QVERIFY2(daily.startsWith(clock.today().toString("yyyy-MM-dd") + " · ") && daily.endsWith(" · 1 client"), qPrintable(daily));
    QCOMPARE(services->asked, QStringList{"backup file|" + window->appSettings().backupDir() + "|backup files (*.bkp)"});
    QCOMPARE(services->questions,
             QStringList{"Replace all clients, presets, programs and machines with the backup of "
                         + QFileInfo(backup).lastModified().toString("yyyy-MM-dd hh:mm")
                         + "? The current data is kept as a backup."});

    const auto check = [this] {
        const QCborArray clients = TestFiles::readRoot(data + "clients.dat").value("clients").toArray();
        QCOMPARE(clients.size(), 2);
        QCOMPARE(clients.at(0).toMap().value("name").toString(), QStringLiteral("Anna"));
        QCOMPARE(clients.at(1).toMap().value("file").toString(), QStringLiteral("b2"));
        const QCborArray history = TestFiles::readRoot(data + "a1.dat").value("history").toArray();
        QCOMPARE(history.at(0).toMap().value("not").toString(), QStringLiteral("note of Anna"));
        QVERIFY(QFile::exists(data + "b2.dat"));
        QVERIFY(!QFile::exists(data + "c3.dat"));
        for (const char *file : {"programs.dat", "presets.dat", "genpresets.dat", "work.dat", "machines.dat", "settings.dat"})
            QVERIFY2(QFile::exists(data + file), file);
    };
    check();
    // What was there is kept beside the daily backups.
    const QStringList kept = QDir(autoFolder()).entryList({"before-restore-*.bkp"}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QJsonObject before;
    QVERIFY(Backup::readFile(autoFolder() + kept.first(), before));
    QCOMPARE(before.value("History").toArray().first().toObject().value("FileName").toString(), QStringLiteral("c3"));
    // The ending instance's own shutdown keeps what was restored.
    delete window;
    window = nullptr;
    check();
}

void TestToolsPage::refusedRestoreChangesNoFile_data()
{
    QTest::addColumn<QJsonObject>("root");
    const auto withFileName = [](const QJsonValue &fileName) {
        return QJsonObject{{"Version", "1"},
                           {"Clients", QJsonObject{{"clients", QJsonArray{}}}},
                           {"Presets", QJsonObject{{"presets", QJsonArray{}}}},
                           {"History", QJsonArray{QJsonObject{{"FileName", "good1"}, {"history", QJsonArray{}}},
                                                  QJsonObject{{"FileName", fileName}, {"history", QJsonArray{}}}}}};
    };
    QTest::newRow("parent folders") << withFileName("../../evil");
    QTest::newRow("empty") << withFileName("");
    QTest::newRow("number") << withFileName(12);
    QTest::newRow("device name") << withFileName("NUL");
    QTest::newRow("version 2") << QJsonObject{{"Version", "2"}, {"Clients", QJsonObject{{"clients", QJsonArray{}}}}};
}

void TestToolsPage::refusedRestoreChangesNoFile()
{
    QFETCH(QJsonObject, root);
    TestFiles::writeBytes(data + "clients.dat", clientsFile({"Carl:c3"}));
    TestFiles::writeBytes(data + "c3.dat", clientFile("note of Carl"));
    TestFiles::writeBytes(home->path() + "/evil.dat", "beside the data folder");
    start();
    const QString backup = files.filePath("refused.bkp");
    QCOMPARE(Backup::writeFile(backup, root), QString());
    const QMap<QString, QByteArray> before = allFiles();

    restore(-1, backup);
    QCOMPARE(services->restarts, 0);
    QCOMPARE(services->questions, QStringList()); // refused before anything is asked
    QVERIFY2(popupText().startsWith("Backup not restored: "), qPrintable(popupText()));
    QCOMPARE(allFiles(), before);
}

void TestToolsPage::cancelledRestoreChangesNothing_data()
{
    QTest::addColumn<QString>("cancelAt");
    QTest::addColumn<QString>("popup");
    QTest::newRow("list of backups") << "list" << "";
    QTest::newRow("file dialog") << "file" << "";
    QTest::newRow("question") << "question" << "";
    QTest::newRow("file that cannot be read") << "unreadable" << "Backup not restored: the file could not be read";
    QTest::newRow("file that is no backup") << "garbage" << "Backup not restored: the file is not a backup";
}

void TestToolsPage::cancelledRestoreChangesNothing()
{
    QFETCH(QString, cancelAt);
    QFETCH(QString, popup);
    TestFiles::writeBytes(data + "clients.dat", clientsFile({"Carl:c3"}));
    TestFiles::writeBytes(data + "c3.dat", clientFile("note of Carl"));
    const QString garbage = files.filePath("garbage.bkp");
    TestFiles::writeBytes(garbage, "not a backup at all");
    start();
    get<QWidget>("popup")->hide();
    const QMap<QString, QByteArray> before = allFiles();
    if (cancelAt == "list")
        services->chooseAnswers << -1;
    else if (cancelAt == "file")
        restore(-1, QString());
    else if (cancelAt == "question")
        restore(0, QString(), false);
    else if (cancelAt == "unreadable")
        restore(-1, files.filePath("none.bkp"));
    else
        restore(-1, garbage);
    if (cancelAt == "list")
        click("pushButton_restore");

    QCOMPARE(services->restarts, 0);
    QCOMPARE(allFiles(), before);
    QCOMPARE(services->questions.size(), cancelAt == "question" ? 1 : 0);
    if (popup.isEmpty())
        QVERIFY(!get<QWidget>("popup")->isVisible());
    else
        QCOMPARE(popupText(), popup);
}

void TestToolsPage::restoreFromTheListBringsBackYesterday()
{
    TestFiles::writeBytes(data + "clients.dat", clientsFile({"Anna:a1", "Bert:b2"}));
    TestFiles::writeBytes(data + "a1.dat", clientFile("note of Anna"));
    TestFiles::writeBytes(data + "b2.dat", clientFile("note of Bert"));
    clock.days = -1;
    start();
    cleanup();

    // Today Bert is gone by a slip.
    clock.days = 0;
    TestFiles::writeBytes(data + "clients.dat", clientsFile({"Anna:a1"}));
    QFile::remove(data + "b2.dat");
    start();
    restore(1); // newest first: today's, yesterday's, "Other file…"
    const QStringList offered = services->choices.value(0);
    QCOMPARE(offered.size(), 3);
    QVERIFY2(offered.at(0).startsWith(clock.today().toString("yyyy-MM-dd")) && offered.at(0).endsWith(" · 1 client"),
             qPrintable(offered.at(0)));
    QVERIFY2(offered.at(1).startsWith(clock.today().addDays(-1).toString("yyyy-MM-dd")) && offered.at(1).endsWith(" · 2 clients"),
             qPrintable(offered.at(1)));
    QCOMPARE(services->questions.value(0).section('?', 0, 0),
             "Replace all clients, presets, programs and machines with the backup of " + clock.today().addDays(-1).toString("yyyy-MM-dd"));
    QCOMPARE(services->restarts, 1);
    QCOMPARE(TestFiles::readRoot(data + "clients.dat").value("clients").toArray().size(), 2);
    QCOMPARE(TestFiles::readRoot(data + "b2.dat").value("history").toArray().at(0).toMap().value("not").toString(),
             QStringLiteral("note of Bert"));
}

void TestToolsPage::backupBeforeRestoreBringsTheDataBackByteForByte()
{
    const auto dataFiles = [this] {
        QMap<QString, QByteArray> all;
        for (const QString &name : QDir(data).entryList(QDir::Files))
            all.insert(name, TestFiles::readBytes(data + name));
        return all;
    };
    // Written by the application itself: a restore of a backup of another installation.
    const QString first = files.filePath("first.bkp");
    TestFiles::writeBytes(data + "clients.dat", clientsFile({"Anna:a1", "Bert:b2"}));
    TestFiles::writeBytes(data + "a1.dat", clientFile("note of Anna"));
    TestFiles::writeBytes(data + "b2.dat", clientFile("note of Bert"));
    TestFiles::writeBytes(data + "presets.dat", presetFile({"Lymph", "Liver"}));
    start();
    services->saveAnswers << first;
    click("pushButton_backup");
    cleanup();
    init();
    start();
    restore(-1, first);
    QCOMPARE(services->restarts, 1);
    cleanup();
    const QMap<QString, QByteArray> before = dataFiles();
    QCOMPARE(before.size(), 9); // two client files, six databases and the settings

    // Another backup replaces it all, and the one kept before that restore brings it back.
    const QString second = files.filePath("second.bkp");
    Backup::writeFile(second, QJsonObject{{"Clients", QJsonObject{{"clients", QJsonArray{QJsonObject{{"file", "c3"}, {"name", "Carl"}}}}}},
                                          {"History", QJsonArray{QJsonObject{{"FileName", "c3"}}}},
                                          {"Presets", QJsonObject{{"presets", QJsonArray{}}}}});
    start();
    restore(-1, second);
    QCOMPARE(services->restarts, 1);
    cleanup();
    QVERIFY(dataFiles() != before);

    start();
    QCOMPARE(QDir(autoFolder()).entryList({"before-restore-*.bkp"}, QDir::Files).size(), 2);
    restore(0); // the newest: kept before the second restore
    QVERIFY2(services->choices.value(0).value(0).contains(" before a restore · "), qPrintable(services->choices.value(0).value(0)));
    QCOMPARE(services->restarts, 1);
    cleanup();
    QCOMPARE(dataFiles(), before);
}

void TestToolsPage::restoreThatCannotKeepTheCurrentDataChangesNothing()
{
    TestFiles::writeBytes(data + "clients.dat", clientsFile({"Carl:c3"}));
    TestFiles::writeBytes(data + "c3.dat", clientFile("note of Carl"));
    start();
    const QString backup = files.filePath("one.bkp");
    QCOMPARE(Backup::writeFile(backup, QJsonObject{{"Clients", QJsonObject{{"clients", QJsonArray{}}}}}), QString());
    // The folder of automatic backups cannot be made: a file is in its way.
    TestFiles::removeTreeInTestHome(autoFolder());
    TestFiles::writeBytes(autoFolder().chopped(1), "in the way");
    const QMap<QString, QByteArray> before = allFiles();

    restore(-1, backup);
    QCOMPARE(services->restarts, 0);
    QCOMPARE(services->questions.size(), 1);
    QVERIFY2(popupText().startsWith("Backup not restored: the current data could not be kept as a backup"), qPrintable(popupText()));
    QCOMPARE(allFiles(), before);
}

void TestToolsPage::restoreThatFailsPartWayChangesNothing()
{
    const QString backup = files.filePath("two-clients.bkp");
    TestFiles::writeBytes(data + "clients.dat", clientsFile({"Anna:a1", "Bert:b2"}));
    TestFiles::writeBytes(data + "a1.dat", clientFile("note of Anna"));
    TestFiles::writeBytes(data + "b2.dat", clientFile("note of Bert"));
    start();
    services->saveAnswers << backup;
    click("pushButton_backup");
    cleanup();

    init();
    TestFiles::writeBytes(data + "clients.dat", clientsFile({"Carl:c3"}));
    TestFiles::writeBytes(data + "c3.dat", clientFile("note of Carl"));
    // Six of the nine files are staged before this one cannot be.
    QVERIFY(QDir().mkpath(data + "work.dat/in the way"));
    start();
    const QMap<QString, QByteArray> before = allFiles();
    restore(-1, backup);
    QCOMPARE(services->restarts, 0);
    QVERIFY2(popupText().startsWith("Backup not restored, nothing was changed: a folder is in the way of "), qPrintable(popupText()));
    QMap<QString, QByteArray> after = allFiles();
    // Only the data as it was, kept beside the daily backups.
    const QStringList kept = QDir(autoFolder()).entryList({"before-restore-*.bkp"}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    after.remove(autoFolder() + kept.first());
    QCOMPARE(after, before);
    // The window keeps its own client, and its shutdown saves nothing of the backup.
    const QAbstractItemModel *clients = get<QTableView>("tableWidget_clientSelection")->model();
    QCOMPARE(clients->rowCount(), 1);
    QCOMPARE(clients->index(0, 0).data().toString(), QStringLiteral("Carl"));
    cleanup();
    QCOMPARE(TestFiles::readRoot(data + "clients.dat").value("clients").toArray().size(), 1);
    QVERIFY(QFile::exists(data + "c3.dat"));
}

void TestToolsPage::dailyBackupOncePerDay()
{
    TestFiles::writeBytes(data + "clients.dat", clientsFile({"Anna:a1"}));
    TestFiles::writeBytes(data + "a1.dat", clientFile("note of Anna"));
    start();
    const QString today = autoFolder() + AutoBackup::dailyName(clock.today());
    QCOMPARE(autoFiles(), QStringList{AutoBackup::dailyName(clock.today())});
    QJsonObject root;
    QVERIFY(Backup::readFile(today, root));
    QCOMPARE(root.value("History").toArray().first().toObject().value("history").toArray().first()["not"].toString(),
             QStringLiteral("note of Anna"));
    cleanup();

    // A second start that day writes nothing.
    TestFiles::writeBytes(today, "the day's first");
    start();
    QCOMPARE(TestFiles::readBytes(today), QByteArray("the day's first"));
    cleanup();

    clock.days = 1;
    start();
    QCOMPARE(autoFiles(), (QStringList{AutoBackup::dailyName(clock.today().addDays(-1)), AutoBackup::dailyName(clock.today())}));
}

void TestToolsPage::dailyBackupsAreRotatedAndForeignFilesStay()
{
    QVERIFY(QDir().mkpath(autoFolder()));
    QStringList foreign{"VorelStudio-2020-01-01.bkp.bak", "VorelStudio-2020-13-45.bkp", "VorelStudio-20200101.bkp",
                        "mine.bkp", "before-restore-20200101-101010.bkp", "notes.txt"};
    for (const QString &name : foreign)
        TestFiles::writeBytes(autoFolder() + name, "not a daily backup");
    QStringList kept;
    for (int day = 20; day >= 1; --day) {
        const QString name = AutoBackup::dailyName(clock.today().addDays(-day));
        TestFiles::writeBytes(autoFolder() + name, "old");
        if (day <= 13)
            kept << name;
    }
    kept << AutoBackup::dailyName(clock.today());
    start();
    QStringList daily;
    for (const QString &name : autoFiles()) {
        if (AutoBackup::isDailyName(name))
            daily << name;
    }
    QCOMPARE(daily, kept);
    for (const QString &name : foreign)
        QCOMPARE(TestFiles::readBytes(autoFolder() + name), QByteArray("not a daily backup"));
    cleanup();

    // Fewer kept from the next day on.
    TestFiles::writeRoot(data + "settings.dat", QCborMap{{QStringLiteral("backupsKept"), QStringLiteral("3")}});
    clock.days = 1;
    start();
    daily.clear();
    for (const QString &name : autoFiles()) {
        if (AutoBackup::isDailyName(name))
            daily << name;
    }
    QCOMPARE(daily, (QStringList{AutoBackup::dailyName(clock.today().addDays(-2)), AutoBackup::dailyName(clock.today().addDays(-1)),
                                 AutoBackup::dailyName(clock.today())}));
}

void TestToolsPage::dailyBackupsSetting()
{
    TestFiles::writeRoot(data + "settings.dat", QCborMap{{QStringLiteral("dailyBackups"), QStringLiteral("0")},
                                                         {QStringLiteral("backupsKept"), QStringLiteral("3")}});
    start();
    auto *daily = get<QCheckBox>("checkBox_dailyBackups");
    auto *kept = get<QSpinBox>("spinBox_backupsKept");
    QCOMPARE(daily->text(), QStringLiteral("Daily backups"));
    QVERIFY(!daily->isChecked());
    QCOMPARE(kept->value(), 3);
    QVERIFY(!kept->isEnabled());
    QCOMPARE(autoFiles(), QStringList());

    // Turned on, the day's backup follows at once and the choice is kept.
    QTest::mouseClick(daily, Qt::LeftButton, {}, QPoint(8, daily->height() / 2));
    QVERIFY(daily->isChecked());
    QVERIFY(kept->isEnabled());
    QTRY_COMPARE(autoFiles(), QStringList{AutoBackup::dailyName(clock.today())});
    kept->setValue(30);
    const QCborMap stored = TestFiles::readRoot(data + "settings.dat");
    QCOMPARE(stored.value(QStringLiteral("dailyBackups")).toString(), QStringLiteral("1"));
    QCOMPARE(stored.value(QStringLiteral("backupsKept")).toString(), QStringLiteral("30"));
    cleanup();

    // A settings file of an earlier build, without the keys: on, 14.
    TestFiles::writeRoot(data + "settings.dat", QCborMap{{QStringLiteral("machineIP"), QStringLiteral("127.0.0.1")}});
    QFile::remove(autoFolder() + AutoBackup::dailyName(clock.today()));
    start();
    QVERIFY(get<QCheckBox>("checkBox_dailyBackups")->isChecked());
    QCOMPARE(get<QSpinBox>("spinBox_backupsKept")->value(), 14);
    QCOMPARE(autoFiles(), QStringList{AutoBackup::dailyName(clock.today())});
}

void TestToolsPage::dailyBackupFailureIsToldAndStartGoesOn()
{
    // The folder of automatic backups cannot be made: a file is in its way.
    QVERIFY(QDir().mkpath(home->path() + "/VorelStudio/backup"));
    TestFiles::writeBytes(autoFolder().chopped(1), "in the way");
    start();
    QTRY_VERIFY(popupText().startsWith("Daily backup not written: "));
    QVERIFY(get<QWidget>("popup")->isVisible());
    QCOMPARE(TestFiles::readBytes(autoFolder().chopped(1)), QByteArray("in the way"));
}

void TestToolsPage::dailyBackupMissingAtShutdownIsWritten()
{
    start();
    clock.days = 1; // past midnight with the window open
    QVERIFY(!QFile::exists(autoFolder() + AutoBackup::dailyName(clock.today())));
    cleanup();
    QVERIFY(QFile::exists(autoFolder() + AutoBackup::dailyName(clock.today())));
}

void TestToolsPage::replacedGenuineBaseReachesThePresetPages_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("oldFrequency");
    QTest::newRow("import") << false << QStringList{"Old", "Actinomyces israelii"} << "777";
    QTest::newRow("download while the table is shown") << true << QStringList{"New", "Old"} << "";
}

void TestToolsPage::replacedGenuineBaseReachesThePresetPages()
{
    QFETCH(bool, download);
    QFETCH(QStringList, names);
    QFETCH(QString, oldFrequency);
    TestFiles::writeBytes(data + "genpresets.dat", presetFile({"Old"}));
    TestHttps::Server server(certificate, key);
    QVERIFY(server.listen(address));
    server.reply(200, presetFile({"New", "Old"}));
    start();
    services->url = server.url();
    auto *pages = get<QTabWidget>("MainPage");
    const QAbstractItemModel *table = get<QTableView>("tableWidget_presetSelection")->model();
    const auto shown = [table] {
        QStringList rows;
        for (int row = 0; row < table->rowCount(); ++row)
            rows << table->index(row, 0).data().toString() + '=' + table->index(row, 3).data().toString();
        return rows;
    };
    QStringList expected;
    for (const QString &name : names)
        expected << name + '=' + (name == "Old" ? oldFrequency : name == "New" ? "" : "1000");

    // A Genuine preset opened and committed before the base is replaced.
    window->appSettings().setPresetsGenuine(2);
    pages->setCurrentIndex(4);
    get<QTableView>("tableWidget_presetSelection")->selectRow(0);
    click("pushButton_presetSelection_edit");
    QCOMPARE(window->currentPageIndex(), 5);
    get<QLineEdit>("lineEdit_preset_variable")->setText("555");
    pages->setCurrentIndex(8);

    if (download) {
        click("pushButton_Update_Preset");
        pages->setCurrentIndex(4); // before the answer comes
        QTRY_COMPARE_WITH_TIMEOUT(popupText(), QStringLiteral("Presets downloaded"), 20000);
    } else {
        const QString csv = files.filePath("refresh.csv");
        TestFiles::writeBytes(csv, "Actinomyces israelii , 1000\nOld1 , 777\n");
        services->openAnswers << csv;
        click("pushButton_import");
        pages->setCurrentIndex(4);
    }
    QCOMPARE(shown(), expected);

    // The editor let go of the replaced preset: visiting it writes nothing back.
    pages->setCurrentIndex(5);
    QVERIFY(!get("tab_preset")->isEnabled());
    pages->setCurrentIndex(4);
    QCOMPARE(shown(), expected);
}

QTEST_MAIN(TestToolsPage)
#include "tst_toolspage.moc"
