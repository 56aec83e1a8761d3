// Backup and restore of the whole data set, with real files in a folder of each test's own.
#include "clients/clientbase.h"
#include "devices/machinelist.h"
#include "library/presetbase.h"
#include "library/programbase.h"
#include "settings/backup.h"
#include "settings/settings.h"
#include "work/worklist.h"

#include "testfiles.h"

#include <QCborStreamWriter>
#include <QCoreApplication>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// One installation: the data folder in a home of its own and every base pointed at it.
struct Installation {
    Installation()
    {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        settings.initPaths(QStringLiteral("settings.dat"));
        dir = settings.dataDir();
        presets.setPath(dir + "presets.dat");
        genuine.setPath(dir + "genpresets.dat");
        programs.setPath(dir + "programs.dat");
        clients.setDataDir(dir);
        work.setPath(dir + "work.dat");
        machines.setPath(dir + "machines.dat");
    }

    Backup::Data data() { return {clients, programs, presets, genuine, work, machines, settings}; }

    // Every base and the settings as the application reads them at its start.
    void reload()
    {
        presets.readBase();
        genuine.readBase();
        programs.readBase();
        clients.readBase();
        work.readBase();
        machines.load();
        settings.readSettings();
    }

    // Every base, the settings and the client files written by the application itself.
    void saveAll()
    {
        QVERIFY(presets.saveBase());
        QVERIFY(genuine.saveBase());
        QVERIFY(programs.saveBase());
        QVERIFY(clients.saveBase());
        QVERIFY(work.saveBase());
        QVERIFY(machines.saveBase());
        QVERIFY(settings.saveSettings());
    }

    // A client with a file holding one history note, one preset and one program, all named after it.
    void addClient(const QString &name, const QString &fileId)
    {
        ClientRecord client;
        client.name = name;
        client.file = fileId;
        clients.append(client);
        ClientHistory file;
        file.setPath(dir + fileId + ".dat");
        file.createRecord(HistoryType::Notes);
        file.setNotes("note of " + name);
        Preset preset;
        preset.name = "preset of " + name;
        file.presets().append(preset);
        Program program;
        program.name = "program of " + name;
        file.programs().append(program);
        QVERIFY(file.saveBase());
    }

    // Every file under the home (the data folder and around it) with its bytes.
    QMap<QString, QByteArray> files() const
    {
        QMap<QString, QByteArray> all;
        QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            all.insert(path, TestFiles::readBytes(path));
        }
        return all;
    }

    QTemporaryDir home;
    QString dir;
    Settings settings;
    PresetBase presets;
    PresetBase genuine;
    ClientBase clients;
    ProgramBase programs;
    WorkList work;
    MachineList machines;
};

QStringList clientNames(const QString &clientsFile)
{
    ClientBase clients;
    clients.setPath(clientsFile);
    clients.readBase();
    QStringList names;
    for (const ClientRecord &client : clients.records())
        names << client.name + ":" + client.file;
    return names;
}

QString firstNote(const QString &clientFile)
{
    ClientHistory file;
    file.setPath(clientFile);
    file.readBase();
    return file.count() ? file.records().first().notes : QString();
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void backupHoldsEveryClientFile();
    void restoreLeavesExactlyTheBackupsClients();
    void withoutHistoryClientFilesStay();
    void everySectionRoundTrips();
    void sectionsOfAnotherTypeAreSkipped();
    void backupMovesNoCursorAndKeepsTheHistory();
    void refusal_data();
    void refusal();
    void backupFile();
    void hostileBytes_data();
    void hostileBytes();
    void backupOfAnEarlierBuildRestoresUnchanged();
    void commitBrokenOffAtEveryStepChangesNothing();
    void folderInTheWayChangesNothing();
    void backupBeforeRestoreBringsTheDataBackByteForByte();
    void clientCount_data();
    void clientCount();
};

void TestBackup::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("VorelStudio"));
}

void TestBackup::backupHoldsEveryClientFile()
{
    Installation a;
    a.addClient("Anna", "a1");
    a.addClient("Bert", "b2");
    a.addClient("Cleo", "c3nofile");
    QFile::remove(a.dir + "c3nofile.dat");

    const QJsonObject root = Backup::build(a.data());
    QCOMPARE(root.value("Version").toString(), QStringLiteral("1"));
    const QJsonArray history = root.value("History").toArray();
    QCOMPARE(history.size(), 3);
    const QStringList names{"Anna", "Bert"};
    for (int i = 0; i < 2; ++i) {
        const QJsonObject element = history.at(i).toObject();
        QCOMPARE(element.value("FileName").toString(), QStringList({"a1", "b2"}).at(i));
        QCOMPARE(element.value("history").toArray().first()["not"].toString(), "note of " + names.at(i));
        QCOMPARE(element.value("presets").toArray().first()["nam"].toString(), "preset of " + names.at(i));
        QCOMPARE(element.value("programs").toArray().first()["nam"].toString(), "program of " + names.at(i));
        QCOMPARE(element.value("version").toString(), QStringLiteral("1"));
    }
    // A client without a file has empty lists.
    const QJsonObject missing = history.at(2).toObject();
    QCOMPARE(missing.value("FileName").toString(), QStringLiteral("c3nofile"));
    for (const char *key : {"history", "presets", "programs"})
        QVERIFY(missing.value(key).isArray() && missing.value(key).toArray().isEmpty());

    QCOMPARE(root.value("Clients").toObject().value("clients").toArray().size(), 3);
    // The global work list's lines only, without its header.
    QCOMPARE(root.value("Work").toObject().keys(), (QStringList{"program", "version"}));
    for (const char *key : {"Programs", "Presets", "GenuinePresets", "Machines", "Settings"})
        QVERIFY2(root.value(key).isObject(), key);
}

void TestBackup::restoreLeavesExactlyTheBackupsClients()
{
    QJsonObject root;
    {
        Installation a;
        a.addClient("Anna", "a1");
        a.addClient("Bert", "b2");
        root = Backup::build(a.data());
    }
    Installation b;
    b.addClient("Carl", "c3");
    b.addClient("Dora", "a1"); // shares a file name with the backup
    b.clients.saveBase();
    b.clients.setCurrent(1);

    QCOMPARE(Backup::refusal(root), QString());
    Backup::Data data = b.data();
    Backup::restore(data, root);

    QCOMPARE(clientNames(b.dir + "clients.dat"), (QStringList{"Anna:a1", "Bert:b2"}));
    QCOMPARE(firstNote(b.dir + "a1.dat"), QStringLiteral("note of Anna"));
    QCOMPARE(firstNote(b.dir + "b2.dat"), QStringLiteral("note of Bert"));
    QVERIFY(!QFile::exists(b.dir + "c3.dat"));
}

void TestBackup::withoutHistoryClientFilesStay()
{
    QJsonObject root;
    {
        Installation a;
        a.addClient("Anna", "a1");
        root = Backup::build(a.data());
    }
    root.remove("History");
    Installation b;
    b.addClient("Carl", "c3");
    Backup::Data data = b.data();
    Backup::restore(data, root);
    QCOMPARE(clientNames(b.dir + "clients.dat"), QStringList{"Anna:a1"});
    QCOMPARE(firstNote(b.dir + "c3.dat"), QStringLiteral("note of Carl"));
    QVERIFY(!QFile::exists(b.dir + "a1.dat"));
}

void TestBackup::everySectionRoundTrips()
{
    QJsonObject root;
    {
        Installation a;
        Preset preset;
        preset.name = "general";
        a.presets.append(preset);
        preset.name = "genuine";
        a.genuine.append(preset);
        Program program;
        program.name = "program";
        a.programs.append(program);
        WorkLine line;
        line.name = "line";
        a.work.append(line);
        a.work.setHeaderName("header stays out");
        MachineRecord machine;
        machine.name = "first";
        a.machines.append(machine);
        machine.name = "second";
        a.machines.append(machine);
        a.settings.setOperatorName("Olga");
        // Written by a backup, not by its own save: in-memory state is what counts.
        root = Backup::decode(QCborValue::fromJsonValue(Backup::build(a.data())).toCbor());
        QVERIFY(!QFile::exists(a.dir + "presets.dat"));
    }
    Installation b;
    b.work.setHeaderName("kept header");
    Backup::Data data = b.data();
    Backup::restore(data, root);

    PresetBase presets;
    presets.setPath(b.dir + "presets.dat");
    QVERIFY(presets.readBase());
    QCOMPARE(presets.records().value(0).name, QStringLiteral("general"));
    presets.setPath(b.dir + "genpresets.dat");
    QVERIFY(presets.readBase());
    QCOMPARE(presets.records().value(0).name, QStringLiteral("genuine"));
    ProgramBase programs;
    programs.setPath(b.dir + "programs.dat");
    QVERIFY(programs.readBase());
    QCOMPARE(programs.records().value(0).name, QStringLiteral("program"));
    WorkList work;
    work.setPath(b.dir + "work.dat");
    QVERIFY(work.readBase());
    QCOMPARE(work.records().value(0).name, QStringLiteral("line"));
    QCOMPARE(work.headerName(), QStringLiteral("kept header"));
    MachineList machines;
    machines.setPath(b.dir + "machines.dat");
    QVERIFY(machines.load());
    QCOMPARE(machines.count(), 2);
    QCOMPARE(machines.records().at(1).name, QStringLiteral("second"));
    QCOMPARE(b.machines.records().at(1).slot, 1);
    Settings settings;
    settings.initPaths("settings.dat");
    QVERIFY(settings.readSettings());
    QCOMPARE(settings.operatorName(), QStringLiteral("Olga"));
    QCOMPARE(b.settings.operatorName(), QStringLiteral("Olga"));
}

void TestBackup::sectionsOfAnotherTypeAreSkipped()
{
    Installation b;
    b.addClient("Carl", "c3");
    b.clients.saveBase();
    Preset preset;
    preset.name = "mine";
    b.presets.append(preset);
    b.presets.saveBase();
    const QMap<QString, QByteArray> before = b.files();

    const QJsonObject root{{"Version", 1}, {"Presets", QJsonArray{}}, {"Clients", "x"}, {"History", QJsonArray{}},
                           {"Programs", 3}, {"Machines", QJsonValue()}, {"Settings", QJsonArray{}}};
    QCOMPARE(Backup::refusal(root), QString());
    Backup::Data data = b.data();
    Backup::restore(data, root);
    QCOMPARE(b.files(), before);
}

void TestBackup::backupMovesNoCursorAndKeepsTheHistory()
{
    Installation a;
    a.addClient("Anna", "a1");
    a.addClient("Bert", "b2");
    a.clients.setCurrent(1);
    a.clients.loadHistory();
    a.clients.history().setCurrent(0);
    a.clients.history().setNotes("edited, not saved yet");

    Backup::build(a.data());
    QCOMPARE(a.clients.current(), 1);
    QCOMPARE(a.clients.name(), QStringLiteral("Bert"));
    QCOMPARE(a.clients.history().notes(), QStringLiteral("edited, not saved yet"));
    QCOMPARE(a.clients.history().presets().records().value(0).name, QStringLiteral("preset of Bert"));
}

void TestBackup::refusal_data()
{
    QTest::addColumn<QJsonObject>("root");
    QTest::addColumn<bool>("refused");

    const auto withFileName = [](const QJsonValue &fileName) {
        return QJsonObject{{"Clients", QJsonObject{}},
                           {"History", QJsonArray{QJsonObject{{"FileName", "good1"}}, QJsonObject{{"FileName", fileName}}}}};
    };
    QTest::newRow("version 1 passes") << QJsonObject{{"Version", "1"}} << false;
    QTest::newRow("version 1 as a number passes") << QJsonObject{{"Version", 1}} << false;
    QTest::newRow("no version passes") << QJsonObject{} << false;
    QTest::newRow("version 2 refused") << QJsonObject{{"Version", "2"}} << true;
    QTest::newRow("version 01 refused") << QJsonObject{{"Version", "01"}} << true;
    QTest::newRow("letters and digits pass") << withFileName("0123abcDEF") << false;
    QTest::newRow("parent folders refused") << withFileName("../../evil") << true;
    QTest::newRow("slash refused") << withFileName("a/b") << true;
    QTest::newRow("backslash refused") << withFileName("a\\b") << true;
    QTest::newRow("empty refused") << withFileName("") << true;
    QTest::newRow("number refused") << withFileName(7) << true;
    QTest::newRow("missing refused") << QJsonObject{{"History", QJsonArray{QJsonObject{}}}} << true;
    QTest::newRow("element not an object refused") << QJsonObject{{"History", QJsonArray{"a1"}}} << true;
    QTest::newRow("device name refused") << withFileName("CON") << true;
    QTest::newRow("numbered device name refused") << withFileName("com1") << true;
    QTest::newRow("a database of the folder refused") << withFileName("clients") << true;
    QTest::newRow("history not an array is not looked at") << QJsonObject{{"History", "x"}} << false;
}

void TestBackup::refusal()
{
    QFETCH(QJsonObject, root);
    QFETCH(bool, refused);
    QCOMPARE(!Backup::refusal(root).isEmpty(), refused);
}

void TestBackup::backupFile()
{
    QCOMPARE(Backup::withExtension("/x/name"), QStringLiteral("/x/name.bkp"));
    QCOMPARE(Backup::withExtension("/x/name.bkp"), QStringLiteral("/x/name.bkp"));
    QCOMPARE(Backup::withExtension("/x/name.BKP"), QStringLiteral("/x/name.BKP"));
    QCOMPARE(Backup::withExtension(""), QString());

    QTemporaryDir dir;
    const QJsonObject root{{"Version", "1"}, {"Clients", QJsonObject{{"clients", QJsonArray{}}}}};
    const QString path = dir.filePath("one.bkp");
    QCOMPARE(Backup::writeFile(path, root), QString());
    QJsonObject read;
    QVERIFY(Backup::readFile(path, read));
    QCOMPARE(read, root);
    QCOMPARE(QCborValue::fromCbor(TestFiles::readBytes(path)).toJsonValue().toObject(), root);

    // A write that cannot be made reports why and leaves no file.
    QVERIFY(!Backup::writeFile(dir.filePath("missing/two.bkp"), root).isEmpty());
    QVERIFY(!Backup::writeFile(dir.path(), root).isEmpty());
    QVERIFY(QFileInfo(dir.path()).isDir());

    QVERIFY(!Backup::readFile(dir.filePath("none.bkp"), read));
    QVERIFY(read.isEmpty());
    QCOMPARE(Backup::decode("not cbor at all"), QJsonObject());
    QCOMPARE(Backup::decode(QCborValue(QCborArray{1, 2}).toCbor()), QJsonObject());
}

void TestBackup::hostileBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QJsonObject>("expected");

    const auto nested = [](int depth) {
        QCborValue value(QCborArray{1});
        for (int i = 0; i < depth; ++i)
            value = QCborArray{value};
        return QCborValue(QCborMap{{"Work", value}}).toCbor();
    };
    QTest::newRow("text keys and plain values")
        << QCborValue(QCborMap{{"Version", "1"}, {"n", 5}, {"d", 1.5}, {"t", true}, {"z", nullptr}}).toCbor()
        << QJsonObject{{"Version", "1"}, {"n", 5}, {"d", 1.5}, {"t", true}, {"z", QJsonValue::Null}};
    QTest::newRow("integer key") << QCborValue(QCborMap{{"Version", "1"}, {7, "x"}}).toCbor() << QJsonObject();
    QTest::newRow("byte string key")
        << QCborValue(QCborMap{{QByteArray("Version"), "1"}}).toCbor() << QJsonObject();
    QTest::newRow("nested key map") << QCborValue(QCborMap{{QCborMap{{"a", 1}}, "x"}}).toCbor() << QJsonObject();
    QTest::newRow("bytes, tags and undefined become null")
        << QCborValue(QCborMap{{"b", QByteArray("\0\1", 2)},
                               {"t", QCborValue(QCborTag(1), 5)},
                               {"u", QCborValue()}}).toCbor()
        << QJsonObject{{"b", QJsonValue::Null}, {"t", QJsonValue::Null}, {"u", QJsonValue::Null}};
    QTest::newRow("sixteen levels are read") << nested(14)
        << QCborValue::fromCbor(nested(14)).toMap().toJsonObject();
    QTest::newRow("seventeen levels are no backup") << nested(16) << QJsonObject();
    QTest::newRow("cut short") << QCborValue(QCborMap{{"Version", "1"}}).toCbor().chopped(1) << QJsonObject();
}

void TestBackup::hostileBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QJsonObject, expected);
    QCOMPARE(Backup::decode(bytes), expected);
}

// A backup written by 6.9.2 (tests/settings/fixtures): restored by this build and backed up
// again, it gives the same bytes, but for the settings keys added since, which an older build
// ignores.
void TestBackup::backupOfAnEarlierBuildRestoresUnchanged()
{
    const QByteArray fixture = TestFiles::readBytes(QFINDTESTDATA("fixtures/written-by-6.9.2.bkp"));
    QVERIFY(!fixture.isEmpty());
    const QJsonObject root = Backup::decode(fixture);
    QCOMPARE(root.value("History").toArray().size(), 2);

    Installation b;
    b.addClient("Carl", "c3");
    b.clients.saveBase();
    QCOMPARE(Backup::refusal(root), QString());
    Backup::Data data = b.data();
    QCOMPARE(Backup::restore(data, root), QString());
    QVERIFY(!QFile::exists(b.dir + "c3.dat"));

    b.reload(); // as the restarted application reads them
    QCOMPARE(b.settings.operatorName(), QStringLiteral("Olga"));
    QCOMPARE(b.clients.count(), 2);
    QJsonObject again = Backup::build(b.data());
    QJsonObject settings = again.value("Settings").toObject();
    QCOMPARE(settings.take("dailyBackups").toString(), QStringLiteral("1"));
    QCOMPARE(settings.take("backupsKept").toString(), QStringLiteral("14"));
    again.insert("Settings", settings);
    QCOMPARE(again.keys(), root.keys());
    for (const QString &key : root.keys())
        QVERIFY2(again.value(key) == root.value(key), qPrintable(key));
    QCOMPARE(QCborValue::fromJsonValue(again).toCbor(), fixture);
}

void TestBackup::commitBrokenOffAtEveryStepChangesNothing()
{
    QJsonObject root;
    {
        Installation a;
        a.addClient("Anna", "a1");
        a.addClient("Bert", "b2");
        Preset preset;
        preset.name = "from the backup";
        a.presets.append(preset);
        a.settings.setOperatorName("Olga");
        root = Backup::build(a.data());
    }
    Installation b;
    b.addClient("Carl", "c3");
    b.addClient("Dora", "a1"); // replaced by the backup's a1
    Preset preset;
    preset.name = "mine";
    b.presets.append(preset);
    b.saveAll();
    QFile::remove(b.dir + "genpresets.dat"); // one target that does not exist yet
    const QMap<QString, QByteArray> before = b.files();
    const Backup::Plan plan = Backup::plan(b.data(), root);
    QCOMPARE(plan.removals, QStringList{b.dir + "c3.dat"});
    QCOMPARE(plan.writes.size(), 9); // two client files, six databases and the settings

    int steps = 0;
    for (int failAt = 1;; ++failAt) {
        const Backup::CommitResult result = Backup::commit(plan, failAt);
        if (result.failure.isEmpty()) {
            steps = result.steps;
            QCOMPARE(failAt, steps + 1);
            break;
        }
        QCOMPARE(result.steps, failAt);
        QVERIFY2(b.files() == before, qPrintable(QString("broken off at step %1: %2").arg(failAt).arg(result.failure)));
    }
    // Nine staged writes, seven files set aside (b2.dat and genpresets.dat are new), nine put in
    // place, one removed.
    QCOMPARE(steps, 26);
    for (const auto &[target, bytes] : plan.writes)
        QCOMPARE(TestFiles::readBytes(target), bytes);
    QVERIFY(!QFile::exists(b.dir + "c3.dat"));
    QCOMPARE(QDir(b.dir).entryList(QDir::Files).size(), 9); // nothing left beside them
    QCOMPARE(firstNote(b.dir + "a1.dat"), QStringLiteral("note of Anna"));
}

void TestBackup::folderInTheWayChangesNothing()
{
    QJsonObject root;
    {
        Installation a;
        a.addClient("Anna", "a1");
        root = Backup::build(a.data());
    }
    Installation b;
    b.addClient("Carl", "c3");
    b.saveAll();
    QVERIFY(QDir().mkpath(b.dir + "a1.dat/inside"));
    const QMap<QString, QByteArray> before = b.files();
    Backup::Data data = b.data();
    const QString failure = Backup::restore(data, root);
    QVERIFY2(failure.contains("a1.dat"), qPrintable(failure));
    QCOMPARE(b.files(), before);
    QCOMPARE(b.clients.records().value(0).name, QStringLiteral("Carl")); // and the bases as they were
}

void TestBackup::backupBeforeRestoreBringsTheDataBackByteForByte()
{
    QJsonObject other;
    {
        Installation a;
        a.addClient("Anna", "a1");
        other = Backup::build(a.data());
    }
    Installation b;
    b.addClient("Carl", "c3");
    b.addClient("Dora", "d4");
    Preset preset;
    preset.name = "mine";
    preset.notes = "with ümlauts";
    b.presets.append(preset);
    WorkLine line;
    line.name = "line";
    b.work.append(line);
    MachineRecord machine;
    machine.name = "first";
    machine.work.append(line);
    b.machines.append(machine);
    b.settings.setOperatorName("Olga");
    b.saveAll();
    b.reload();
    const QMap<QString, QByteArray> before = b.files();

    const QJsonObject kept = Backup::decode(QCborValue::fromJsonValue(Backup::build(b.data())).toCbor());
    Backup::Data data = b.data();
    QCOMPARE(Backup::restore(data, other), QString());
    QVERIFY(b.files() != before);
    QCOMPARE(Backup::restore(data, kept), QString());
    QCOMPARE(b.files(), before);
}

void TestBackup::clientCount_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");

    const auto clients = [](int n) {
        QCborArray list;
        for (int i = 0; i < n; ++i)
            list.append(QCborMap{{"name", QString::number(i)}});
        return list;
    };
    QTest::newRow("written by the application")
        << QCborValue::fromJsonValue(QJsonObject{{"Clients", QJsonObject{{"clients", QJsonArray{QJsonObject{}, QJsonObject{}}}, {"version", "1"}}},
                                                 {"Version", "1"}}).toCbor()
        << 2;
    QTest::newRow("other keys first")
        << QCborValue(QCborMap{{"Work", QCborMap{{"program", clients(3)}}}, {"Clients", QCborMap{{"version", "1"}, {"clients", clients(3)}}}}).toCbor()
        << 3;
    QByteArray indefinite;
    {
        QCborStreamWriter writer(&indefinite);
        writer.startMap();
        writer.append(QLatin1StringView("Clients"));
        writer.startMap();
        writer.append(QLatin1StringView("clients"));
        writer.startArray();
        for (int i = 0; i < 4; ++i)
            writer.append(i);
        writer.endArray();
        writer.endMap();
        writer.endMap();
    }
    QTest::newRow("array of unknown length") << indefinite << 4;
    QTest::newRow("no clients") << QCborValue(QCborMap{{"Version", "1"}}).toCbor() << -1;
    QTest::newRow("clients not an array") << QCborValue(QCborMap{{"Clients", QCborMap{{"clients", 5}}}}).toCbor() << -1;
    QTest::newRow("not a map") << QCborValue(QCborArray{1}).toCbor() << -1;
    QTest::newRow("garbage") << QByteArray("\xff\xff not cbor") << -1;
    QTest::newRow("cut short") << QCborValue(QCborMap{{"Work", QCborMap{{"program", clients(3)}}}, {"Clients", QCborMap{}}}).toCbor().left(20) << -1;
}

void TestBackup::clientCount()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QTemporaryDir dir;
    const QString path = dir.filePath("x.bkp");
    TestFiles::writeBytes(path, bytes);
    QCOMPARE(Backup::clientCount(path), count);
}

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
