// Backup and restore of the whole data set, with real files in a folder of each test's own.
#include "clients/clientbase.h"
#include "devices/machinelist.h"
#include "library/presetbase.h"
#include "library/programbase.h"
#include "settings/backup.h"
#include "settings/settings.h"
#include "work/worklist.h"

#include "testfiles.h"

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

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
