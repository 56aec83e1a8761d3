// Files the application did not write the way it writes them: hostile nesting, cuts, shapes
// without records. Each is read as damaged, kept aside before anything can replace it, and
// reported once; nothing is silently read as less than the file held.
#include "clients/clientbase.h"
#include "devices/machinelist.h"
#include "library/presetbase.h"
#include "library/programbase.h"
#include "settings/settings.h"
#include "store/damagereport.h"
#include "testfiles.h"
#include "work/worklist.h"

#include <QCborArray>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

QByteArray cbor(const QCborMap &map)
{
    return QCborValue(map).toCbor();
}

// `levels` containers or tags opened by `open`, closed around a single integer.
QByteArray nested(const QByteArray &open, int levels)
{
    return open.repeated(levels) + QByteArray("\x01", 1);
}

const QByteArray arrayOfOne = QByteArray::fromHex("81");       // [ ... ]
const QByteArray mapOfOne = QByteArray::fromHex("a1616b");     // {"k": ... }
const QByteArray tag1000 = QByteArray::fromHex("d903e8");      // 1000( ... )
const QByteArray taggedArray = QByteArray::fromHex("d903e881"); // 1000([ ... ])

// {"presets": [...records], <member>} with the member's bytes spliced in as they are.
QByteArray presetsAnd(const QByteArray &member, const QByteArray &records = QByteArray::fromHex("80"))
{
    return QByteArray::fromHex("a2") + QByteArray::fromHex("67") + "presets" + records + member;
}

void fillPresets(PresetBase &base)
{
    for (int i = 0; i < 3; ++i) {
        base.insertNew(QStringLiteral("Operator"));
        base.setName(QStringLiteral("Preset %1 é").arg(i));
        base.setVersion(i + 1);
        base.setWorktimeMinutes(10 * i);
    }
}

void fillPrograms(ProgramBase &base)
{
    for (int i = 0; i < 2; ++i) {
        base.insertNew(QStringLiteral("Operator"));
        base.setName(QStringLiteral("Program %1").arg(i));
        ProgramLine line;
        line.name = QStringLiteral("Preset %1 é").arg(i);
        line.version = i + 1;
        line.time = QTime(0, 5 + i);
        base.setLines({line, line});
    }
}

// Saves the base, then reads every cut of its file: the whole file reads back to the same bytes,
// every shorter one is damaged, kept aside whole and read as nothing.
template <typename Base>
void checkEveryCut(Base &full, const QString &path)
{
    full.setPath(path);
    QVERIFY(full.saveBase());
    const QByteArray valid = TestFiles::readBytes(path);
    QVERIFY(valid.size() > 100);
    for (qsizetype cut = 0; cut <= valid.size(); ++cut) {
        const QByteArray bytes = valid.left(cut);
        TestFiles::writeBytes(path, bytes);
        DamageReport report;
        Base base;
        base.setPath(path);
        base.setDamageReport(&report);
        const bool whole = cut == valid.size();
        if (!whole) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Not a readable database"));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Kept the unreadable file"));
        }
        QVERIFY(base.readBase());
        const QString at = QStringLiteral("cut at %1 of %2").arg(cut).arg(valid.size());
        if (whole) {
            QVERIFY2(base.count() == full.count() && base.keptDamagedPath().isEmpty() && report.isEmpty(), qPrintable(at));
            QVERIFY(base.saveBase());
            QCOMPARE(TestFiles::readBytes(path), valid); // nothing was lost on the way
            continue;
        }
        QVERIFY2(base.count() == 0, qPrintable(at));
        QVERIFY2(!QFile::exists(path), qPrintable(at));
        QVERIFY2(TestFiles::readBytes(base.keptDamagedPath()) == bytes, qPrintable(at));
        QVERIFY2(!report.isEmpty(), qPrintable(at));
        QVERIFY(QFile::remove(base.keptDamagedPath()));
    }
}

// The files of a folder other than the one named.
QStringList othersIn(const QString &folder, const QString &name)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    files.removeAll(name);
    return files;
}

} // namespace

class TestDamagedFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hostileNestingOnASmallStack_data();
    void hostileNestingOnASmallStack();
    void damagedIsKeptAsideOnRead_data();
    void damagedIsKeptAsideOnRead();
    void everyCutIsReadFullyOrKeptAside_data();
    void everyCutIsReadFullyOrKeptAside();
    void everyFileGoesThroughTheSameRule_data();
    void everyFileGoesThroughTheSameRule();
    void fileThatCannotBeMovedIsNeverSavedOver();
    void leftoverTemporaries_data();
    void leftoverTemporaries();
};

void TestDamagedFiles::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestDamagedFiles::hostileNestingOnASmallStack_data()
{
    QTest::addColumn<QByteArray>("bytes");
    constexpr int levels = 10000; // about 10 KB to 40 KB, far past any stack of 1 MB if recursed
    QTest::newRow("arrays under an unknown key") << presetsAnd("\x63zzz" + nested(arrayOfOne, levels));
    QTest::newRow("maps under an unknown key") << presetsAnd("\x63zzz" + nested(mapOfOne, levels));
    QTest::newRow("tags under an unknown key") << presetsAnd("\x63zzz" + nested(tag1000, levels));
    QTest::newRow("tagged arrays under an unknown key") << presetsAnd("\x63zzz" + nested(taggedArray, levels));
    QTest::newRow("arrays as a map key") << presetsAnd(nested(arrayOfOne, levels) + "\x01");
    QTest::newRow("arrays as the record array") << QByteArray::fromHex("a167") + "presets" + nested(arrayOfOne, levels);
    QTest::newRow("arrays as a record")
        << QByteArray::fromHex("a167") + "presets" + QByteArray::fromHex("81") + nested(arrayOfOne, levels);
    QTest::newRow("maps as a record field")
        << QByteArray::fromHex("a167") + "presets" + QByteArray::fromHex("81a1636e616d") + nested(mapOfOne, levels);
    QTest::newRow("tags on a record field")
        << QByteArray::fromHex("a167") + "presets" + QByteArray::fromHex("81a1636e616d") + nested(tag1000, levels);
    QTest::newRow("one level past the limit in a record")
        << QByteArray::fromHex("a167") + "presets" + QByteArray::fromHex("81a1636e616d") + nested(mapOfOne, 14);
}

void TestDamagedFiles::hostileNestingOnASmallStack()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath("presets.dat");
    TestFiles::writeBytes(path, bytes);

    // The main thread of a desktop process elsewhere gets 1 MB; a file must read there too.
    DamageReport report;
    PresetBase base;
    base.setPath(path);
    base.setDamageReport(&report);
    bool opened = false;
    QThread *reader = QThread::create([&] { opened = base.readBase(); });
    reader->setStackSize(1024 * 1024);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Not a readable database"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Kept the unreadable file"));
    reader->start();
    QVERIFY(reader->wait(60000));
    delete reader;

    QVERIFY(opened);
    QCOMPARE(base.count(), 0);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(TestFiles::readBytes(base.keptDamagedPath()), bytes);
    QVERIFY(!report.isEmpty());
}

void TestDamagedFiles::damagedIsKeptAsideOnRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<int>("count");
    const QCborMap alpha{{QStringLiteral("nam"), QStringLiteral("Alpha")}};
    const QCborArray oneRecord{alpha};
    QTest::newRow("random bytes") << QByteArray("\xff\x01garbage that is not cbor", 25) << true << 0;
    QTest::newRow("cbor array") << QCborValue(QCborArray{alpha}).toCbor() << true << 0;
    QTest::newRow("empty file") << QByteArray() << true << 0;
    QTest::newRow("truncated map") << cbor({{QStringLiteral("presets"), oneRecord}}).chopped(2) << true << 0;
    QTest::newRow("bytes after the map") << cbor({{QStringLiteral("presets"), oneRecord}}) + "\x01" << true << 0;
    QTest::newRow("map without the record array")
        << cbor({{QStringLiteral("version"), QStringLiteral("1")}}) << true << 0;
    QTest::newRow("empty map") << cbor({}) << true << 0;
    QTest::newRow("record array holds a text")
        << cbor({{QStringLiteral("presets"), QStringLiteral("x")}, {QStringLiteral("version"), QStringLiteral("1")}}) << true << 0;
    QTest::newRow("record array holds a map") << cbor({{QStringLiteral("presets"), alpha}}) << true << 0;
    QTest::newRow("records under another key") << cbor({{QStringLiteral("programs"), oneRecord}}) << true << 0;
    QTest::newRow("nothing but an empty array is not damaged") << cbor({{QStringLiteral("presets"), QCborArray()}}) << false << 0;
    QTest::newRow("a record is not damaged") << cbor({{QStringLiteral("presets"), oneRecord}}) << false << 1;
    QTest::newRow("tagged record array is not damaged")
        << presetsAnd(QByteArray(), QByteArray::fromHex("d903e881a1636e616d61") + "A").replace(0, 1, "\xa1") << false << 1;
}

void TestDamagedFiles::damagedIsKeptAsideOnRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, damaged);
    QFETCH(int, count);
    QTemporaryDir dir;
    const QString path = dir.filePath("presets.dat");
    TestFiles::writeBytes(path, bytes);

    DamageReport report;
    PresetBase base;
    base.insertNew(QStringLiteral("stale"));
    base.setPath(path);
    base.setDamageReport(&report);
    if (damaged) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Not a readable database"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Kept the unreadable file"));
    }
    QVERIFY(base.readBase());
    QCOMPARE(base.count(), count);
    QCOMPARE(!base.keptDamagedPath().isEmpty(), damaged);
    QCOMPARE(report.isEmpty(), !damaged);
    if (!damaged) {
        QCOMPARE(TestFiles::readBytes(path), bytes);
        return;
    }

    // Moved aside on reading, under the documented name, before any save could replace it.
    const QString kept = base.keptDamagedPath();
    QVERIFY(!QFile::exists(path));
    QVERIFY2(QRegularExpression("^presets\\.dat\\.damaged-\\d{8}-\\d{6}$").match(QFileInfo(kept).fileName()).hasMatch(), qPrintable(kept));
    QCOMPARE(TestFiles::readBytes(kept), bytes);
    const QString message = report.takeMessage();
    QVERIFY2(message.contains("presets.dat") && message.contains(QDir::toNativeSeparators(kept)), qPrintable(message));
    QVERIFY(report.isEmpty()); // told once

    QVERIFY(base.saveBase());
    QVERIFY(base.saveBase());
    QCOMPARE(TestFiles::readBytes(path).size(), 20);
    QCOMPARE(TestFiles::readBytes(kept), bytes);
    QCOMPARE(othersIn(dir.path(), "presets.dat"), QStringList{QFileInfo(kept).fileName()});
    QVERIFY(report.isEmpty());
}

void TestDamagedFiles::everyCutIsReadFullyOrKeptAside_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("presets") << "presets.dat";
    QTest::newRow("programs with lines") << "programs.dat";
    QTest::newRow("client file") << "c1.dat";
}

void TestDamagedFiles::everyCutIsReadFullyOrKeptAside()
{
    QFETCH(QString, file);
    QTemporaryDir dir;
    if (file == "presets.dat") {
        PresetBase presets;
        fillPresets(presets);
        checkEveryCut(presets, dir.filePath(file));
    } else if (file == "programs.dat") {
        ProgramBase programs;
        fillPrograms(programs);
        checkEveryCut(programs, dir.filePath(file));
    } else {
        ClientHistory history;
        history.createRecord(HistoryType::Notes);
        history.setNotes(QStringLiteral("a note\nof two lines"));
        history.setColour(3);
        fillPresets(history.presets());
        fillPrograms(history.programs());
        checkEveryCut(history, dir.filePath(file));
    }
}

void TestDamagedFiles::everyFileGoesThroughTheSameRule_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    // A map that holds none of the record arrays, and a cut file.
    const QByteArray noRecords = cbor({{QStringLiteral("version"), QStringLiteral("1")}});
    const QByteArray cut = cbor({{QStringLiteral("machines"), QCborArray{QCborMap{}}}}).chopped(1);
    for (const char *file : {"presets.dat", "genpresets.dat", "programs.dat", "clients.dat", "c1.dat", "machines.dat", "work.dat"}) {
        QTest::addRow("%s without records", file) << QString(file) << noRecords;
        QTest::addRow("%s cut", file) << QString(file) << cut;
    }
    QTest::newRow("settings.dat not a map") << "settings.dat" << QCborValue(QCborArray{1}).toCbor();
    QTest::newRow("settings.dat cut") << "settings.dat" << cbor({{QStringLiteral("machineIP"), QStringLiteral("1.2.3.4")}}).chopped(1);
}

void TestDamagedFiles::everyFileGoesThroughTheSameRule()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    const QString path = folder + file;
    TestFiles::writeBytes(path, bytes);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Not a readable database"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Kept the unreadable file"));
    DamageReport report;
    if (file == "settings.dat") {
        Settings settings;
        settings.setDamageReport(&report);
        settings.initPaths(file);
        // initPaths points at the per-user folder of the test home: put the file there.
        QVERIFY(QFile::rename(path, settings.settingsPath()));
        QVERIFY(settings.readSettings());
        QVERIFY(!QFile::exists(settings.settingsPath()));
    } else if (file == "clients.dat" || file == "c1.dat") {
        ClientBase clients;
        clients.setDamageReport(&report);
        clients.setDataDir(folder);
        if (file == "clients.dat") {
            QVERIFY(clients.readBase());
        } else {
            ClientRecord client;
            client.resetToDefaults();
            client.name = QStringLiteral("Anna");
            client.file = QStringLiteral("c1");
            clients.append(client);
            QVERIFY(clients.loadHistory());
            QCOMPARE(clients.history().count(), 0);
        }
    } else if (file == "machines.dat") {
        MachineList machines;
        machines.setDamageReport(&report);
        machines.setPath(path);
        QVERIFY(machines.load());
    } else if (file == "work.dat") {
        WorkList work;
        work.setDamageReport(&report);
        work.setPath(path);
        QVERIFY(work.readBase());
    } else if (file == "programs.dat") {
        ProgramBase programs;
        programs.setDamageReport(&report);
        programs.setPath(path);
        QVERIFY(programs.readBase());
    } else {
        PresetBase presets;
        presets.setDamageReport(&report);
        presets.setPath(path);
        QVERIFY(presets.readBase());
    }
    const QString message = report.takeMessage();
    QVERIFY2(message.startsWith(file + " could not be read and was kept as "), qPrintable(message));
}

void TestDamagedFiles::fileThatCannotBeMovedIsNeverSavedOver()
{
    // A folder where the file should be: it cannot be read, moved aside or replaced.
    QTemporaryDir dir;
    const QString path = dir.filePath("presets.dat");
    QVERIFY(QDir().mkpath(path + "/inside"));
    PresetBase base;
    base.insertNew(QStringLiteral("kept in memory"));
    base.setPath(path);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Couldn't open save file."));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Not a readable database"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Couldn't keep the unreadable file"));
    QVERIFY(!base.readBase());
    QCOMPARE(base.count(), 1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Couldn't keep the unreadable file"));
    QVERIFY(!base.saveBase());
    QVERIFY(QFileInfo(path + "/inside").isDir());
    QVERIFY(base.keptDamagedPath().isEmpty());
}

void TestDamagedFiles::leftoverTemporaries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");
    QTest::newRow("a save's temporary") << "presets.dat.AbCdEf" << true;
    QTest::newRow("a client file's temporary") << "c0ffee12.dat.qWeRtY" << true;
    QTest::newRow("hidden name") << ".dat.abcdef" << false;
    QTest::newRow("the database itself") << "presets.dat" << false;
    QTest::newRow("a damaged copy") << "presets.dat.damaged-20260101-120000" << false;
    QTest::newRow("five letters") << "presets.dat.abcde" << false;
    QTest::newRow("seven letters") << "presets.dat.abcdefg" << false;
    QTest::newRow("digits") << "presets.dat.abc123" << false;
    QTest::newRow("not a database") << "notes.txt.abcdef" << false;
    QTest::newRow("in the middle") << "presets.dat.abcdef.txt" << false;
}

void TestDamagedFiles::leftoverTemporaries()
{
    QFETCH(QString, name);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    TestFiles::writeBytes(dir.filePath(name), "x");
    TestFiles::writeBytes(dir.filePath("programs.dat"), "y");
    QVERIFY(QDir(dir.path()).mkdir("folder.dat.abcdef")); // only files go
    if (removed)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Removed what a broken-off save left"));
    QCOMPARE(DataFile::removeLeftoverTemporaries(dir.path()), removed ? 1 : 0);
    QCOMPARE(QFile::exists(dir.filePath(name)), !removed);
    QVERIFY(QFile::exists(dir.filePath("programs.dat")));
    QVERIFY(QFileInfo(dir.filePath("folder.dat.abcdef")).isDir());
}

QTEST_MAIN(TestDamagedFiles)
#include "tst_damagedfiles.moc"
