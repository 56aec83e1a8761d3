#include "clients/clientbase.h"
#include "library/resolveline.h"
#include "work/worklist.h"

#include <QCborArray>
#include <QCborValue>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "testfiles.h"

using namespace TestFiles;

namespace {

// Every file under a folder with its bytes, to see that nothing was written or deleted.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, readBytes(path));
    }
    return files;
}

// A client file holding one history note, and a preset and a program when asked.
QCborMap clientFile(const QString &note, bool withPresets = true)
{
    QCborMap root{{"history", QCborArray{QCborMap{{"typ", "Notes"}, {"not", note}, {"col", "2"}}}}, {"version", "1"}};
    if (withPresets) {
        root.insert(QStringLiteral("presets"), QCborArray{QCborMap{{"nam", "P of " + note}, {"ver", "1"}}});
        root.insert(QStringLiteral("programs"), QCborArray{QCborMap{{"nam", "Q of " + note}, {"ver", "1"}}});
    }
    return root;
}

// A folder with data/ inside, so that files beside data/ are outside the data folder.
struct Place {
    QTemporaryDir tmp;
    QString root() const { return tmp.path() + '/'; }
    QString data() const { return tmp.path() + "/data/"; }
    Place() { QDir().mkpath(data()); }
};

void addClients(ClientBase &clients, const QList<std::pair<QString, QString>> &nameAndFile)
{
    for (const auto &[name, file] : nameAndFile) {
        ClientRecord client;
        client.name = name;
        client.file = file;
        client.notes1 = name + " street";
        clients.append(client);
    }
}

WorkList detox()
{
    WorkList list;
    list.setHeaderName("Detox");
    list.setHeaderVersion(3);
    list.resize(2);
    list.records()[0] = WorkLine{"A", 1, "", LineType::Preset, QTime(0, 10), QTime(), "728", BaseCode::General};
    list.records()[1] = WorkLine{"B", 2, "", LineType::Preset, QTime(0, 5), QTime(), "880", BaseCode::Client};
    return list;
}

// "type:notes:version:variable:minutes:colour" of every history record, in list order.
QStringList historyOf(const ClientHistory &history)
{
    QStringList out;
    for (const HistoryRecord &r : history.records())
        out << QStringLiteral("%1:%2:%3:%4:%5:%6").arg(HistoryRecord::typeWord(r.type), r.notes).arg(r.version).arg(r.variable).arg(Fields::countedMinutes(r.worktime)).arg(r.colour);
    return out;
}

const QRegularExpression unusableId("not made of letters and digits");

} // namespace

class TestClients : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newFileIds();
    void findByName_data();
    void findByName();
    void insertNewAtCursor();
    void loadHistoryOnEmptyBase();
    void deletingRemovesOnlyItsFile();
    void emptyFileIdSharesOneFile();
    void savingWritesTheLoadedFile_data();
    void savingWritesTheLoadedFile();
    void unsafeFileIds_data();
    void unsafeFileIds();
    void noDataFolderNoFile();
    void clientFileKeys();
    void switchingClientsReplacesPresets();
    void historyFields_data();
    void historyFields();
    void createRecord();
    void recordStart_data();
    void recordStart();
    void secondRunGoesAbove();
};

void TestClients::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestClients::newFileIds()
{
    const QString a = ClientBase::newFileId();
    const QString b = ClientBase::newFileId();
    QVERIFY(a != b);
    const QRegularExpression hex("^[0-9a-f]{32}$");
    QVERIFY2(hex.match(a).hasMatch(), qPrintable(a));
    QVERIFY2(hex.match(b).hasMatch(), qPrintable(b));
    QVERIFY(ClientBase::isSafeFileId(a));
}

void TestClients::findByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("found");
    QTest::addColumn<int>("current");
    QTest::newRow("Anna twice: the later one") << "Anna" << "" << 2 << 2;
    QTest::newRow("anna in lower case: none") << "anna" << "" << 0 << 0;
    QTest::newRow("Bob") << "Bob" << "" << 1 << 1;
    QTest::newRow("Bob hidden by a filter") << "Bob" << "ann" << 1 << 1;
}

void TestClients::findByName()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(int, found);
    QFETCH(int, current);
    ClientBase clients;
    addClients(clients, {{"Anna", "1"}, {"Bob", "2"}, {"Anna", "3"}});
    clients.setFilter(filter);
    clients.setCurrent(1);
    QCOMPARE(clients.find(name), found);
    QCOMPARE(clients.current(), current);
    QVERIFY(!clients.filterActive());
    QCOMPARE(clients.filter(), filter);
}

void TestClients::insertNewAtCursor()
{
    Place place;
    ClientBase clients;
    clients.setDataDir(place.data());
    addClients(clients, {{"Anna", "1"}, {"Bob", "2"}, {"Cleo", "3"}});
    clients.setCurrent(1);
    clients.insertNew();
    QCOMPARE(clients.count(), 4);
    QCOMPARE(clients.current(), 1);
    QCOMPARE(clients.name(), QString());
    QCOMPARE(clients.notes1(), QString());
    QCOMPARE(clients.file().size(), 32);
    QCOMPARE(clients.records().at(2).name, QString("Bob"));
    QVERIFY(!QFile::exists(clients.path())); // nothing saved
    QCOMPARE(clients.historyPath(), place.data() + clients.file() + ".dat");
}

void TestClients::loadHistoryOnEmptyBase()
{
    Place place;
    ClientBase clients;
    clients.setDataDir(place.data());
    writeRoot(place.data() + ".dat", clientFile("would be read"));
    clients.history().createRecord(HistoryType::Notes);
    clients.history().presets().insertNew("Operator");
    QVERIFY(!clients.loadHistory());
    QCOMPARE(clients.history().count(), 1);
    QCOMPARE(clients.history().presets().count(), 1);
    QVERIFY(!clients.saveHistory());
    QCOMPARE(readRoot(place.data() + ".dat"), clientFile("would be read"));
}

void TestClients::deletingRemovesOnlyItsFile()
{
    Place place;
    ClientBase clients;
    clients.setDataDir(place.data());
    addClients(clients, {{"Anna", ClientBase::newFileId()}, {"Bob", ClientBase::newFileId()}, {"Cleo", ClientBase::newFileId()}});
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        clients.setCurrent(i);
        QVERIFY(clients.loadHistory());
        clients.history().createRecord(HistoryType::Notes);
        QVERIFY(clients.saveHistory());
        files << clients.historyPath();
    }
    QVERIFY(clients.saveBase());

    // As the client page deletes: the file, the record, then clients.dat.
    QCOMPARE(clients.find("Bob"), 1);
    QVERIFY(clients.removeClientFile());
    clients.removeCurrent();
    QVERIFY(clients.saveBase());
    QVERIFY(!QFile::exists(files.at(1)));
    QVERIFY(QFile::exists(files.at(0)));
    QVERIFY(QFile::exists(files.at(2)));

    ClientBase back;
    back.setDataDir(place.data());
    QVERIFY(back.readBase());
    QCOMPARE(back.count(), 2);
    QCOMPARE(back.records().at(1).name, QString("Cleo"));

    // A file already gone is no error; off the records nothing is deleted.
    clients.setCurrent(0);
    QVERIFY(QFile::remove(files.at(0)));
    QVERIFY(!clients.removeClientFile());
    writeRoot(place.data() + ".dat", clientFile("shared"));
    clients.setCurrent(5);
    QVERIFY(!clients.removeClientFile());
    QVERIFY(QFile::exists(place.data() + ".dat"));
}

void TestClients::emptyFileIdSharesOneFile()
{
    Place place;
    ClientBase clients;
    clients.setDataDir(place.data());
    addClients(clients, {{"Anna", ""}, {"Bob", ""}});
    QCOMPARE(clients.historyPath(), place.data() + ".dat");
    QVERIFY(clients.loadHistory());
    clients.history().createRecord(HistoryType::Notes);
    clients.history().setNotes("from Anna");
    QVERIFY(clients.saveHistory());
    clients.setCurrent(1);
    QVERIFY(clients.loadHistory());
    QCOMPARE(clients.history().count(), 1);
    QCOMPARE(clients.history().notes(), QString("from Anna"));
}

void TestClients::savingWritesTheLoadedFile_data()
{
    QTest::addColumn<QString>("step"); // what moves the cursor away from Anna before the save
    QTest::newRow("cursor on Bob") << "cursor";
    QTest::newRow("Anna moved below Bob") << "move";
    QTest::newRow("Bob found by name") << "find";
    QTest::newRow("Anna deleted") << "delete";
    QTest::newRow("a new client inserted") << "new";
}

void TestClients::savingWritesTheLoadedFile()
{
    QFETCH(QString, step);
    Place place;
    const QString anna = ClientBase::newFileId();
    const QString bob = ClientBase::newFileId();
    writeRoot(place.data() + anna + ".dat", clientFile("Anna's"));
    writeRoot(place.data() + bob + ".dat", clientFile("Bob's"));
    const QByteArray bobBytes = readBytes(place.data() + bob + ".dat");

    ClientBase clients;
    clients.setDataDir(place.data());
    addClients(clients, {{"Anna", anna}, {"Bob", bob}});
    QVERIFY(clients.loadHistory());
    QCOMPARE(clients.loadedHistoryPath(), place.data() + anna + ".dat");
    clients.history().first();
    clients.history().setNotes("changed for Anna");

    if (step == "cursor") {
        clients.setCurrent(1);
    } else if (step == "move") {
        clients.swapRecords(0, 1);
    } else if (step == "find") {
        QCOMPARE(clients.find("Bob"), 1);
    } else if (step == "delete") {
        QCOMPARE(clients.find("Anna"), 1);
        QVERIFY(clients.removeClientFile());
        clients.removeCurrent();
        // Nothing stale stays: the history is empty and saving it writes nothing.
        QCOMPARE(clients.history().count(), 0);
        QCOMPARE(clients.history().presets().count(), 0);
        QCOMPARE(clients.loadedHistoryPath(), QString());
        QVERIFY(!clients.saveHistory());
        QVERIFY(!QFile::exists(place.data() + anna + ".dat"));
        QCOMPARE(readBytes(place.data() + bob + ".dat"), bobBytes);
        return;
    } else if (step == "new") {
        clients.setCurrent(1);
        clients.insertNew();
    }
    QVERIFY(clients.saveHistory());
    QCOMPARE(readBytes(place.data() + bob + ".dat"), bobBytes);
    const QCborMap root = readRoot(place.data() + anna + ".dat");
    QCOMPARE(root.value("history").toArray().at(0).toMap().value("not").toString(), QString("changed for Anna"));
    QCOMPARE(QDir(place.data()).entryList(QDir::Files).size(), 2);

    // Reloading reads the bound file again and drops what was not saved.
    clients.history().first();
    clients.history().setNotes("dropped");
    QVERIFY(clients.reloadHistory());
    clients.history().first();
    QCOMPARE(clients.history().notes(), QString("changed for Anna"));
}

void TestClients::unsafeFileIds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("target"); // where the identifier would lead, relative to the folder holding data/
    QTest::newRow("../x leaves the data folder") << "../x" << "x.dat";
    QTest::newRow("a/b goes into a subfolder") << "a/b" << "data/a/b.dat";
    QTest::newRow("../data/abc comes back in") << "../data/abc" << "data/abc.dat";
    QTest::newRow("backslash") << "..\\x" << "data/..\\x.dat";
    QTest::newRow("dots") << ".." << "data/...dat";
    QTest::newRow("a dot") << "x.y" << "data/x.y.dat";
    QTest::newRow("a space") << "ab cd" << "data/ab cd.dat";
    QTest::newRow("a letter beyond ASCII") << QString::fromUtf8("caf\u00e9") << QString::fromUtf8("data/caf\u00e9.dat");
    QTest::newRow("a device name") << "CON" << "data/CON.dat";
    QTest::newRow("a numbered device name") << "lpt1" << "data/lpt1.dat";
    QTest::newRow("the settings file") << "settings" << "data/settings.dat";
    QTest::newRow("a database in another case") << "Programs" << "data/Programs.dat";
}

void TestClients::unsafeFileIds()
{
    QFETCH(QString, id);
    QFETCH(QString, target);
    QVERIFY(!ClientBase::isSafeFileId(id));

    Place place;
    const QString victim = place.root() + target;
    QVERIFY(QDir().mkpath(QFileInfo(victim).absolutePath()));
    writeRoot(victim, clientFile("must stay unread"));
    const QString safeId = ClientBase::newFileId();
    writeRoot(place.data() + safeId + ".dat", clientFile("Anna's"));

    ClientBase clients;
    clients.setDataDir(place.data());
    addClients(clients, {{"Anna", safeId}, {"Mallory", id}});
    QVERIFY(clients.saveBase());
    QVERIFY(clients.readBase()); // the identifier as it comes back from "clients.dat"
    QCOMPARE(clients.records().at(1).file, id);
    QVERIFY(clients.loadHistory());
    QCOMPARE(clients.history().presets().count(), 1);
    const auto before = snapshot(place.root());

    QCOMPARE(clients.find("Mallory"), 1);
    QTest::ignoreMessage(QtWarningMsg, unusableId);
    QCOMPARE(clients.historyPath(), QString());
    QTest::ignoreMessage(QtWarningMsg, unusableId);
    QVERIFY(clients.loadHistory());
    QCOMPARE(clients.history().count(), 0);
    QCOMPARE(clients.history().presets().count(), 0); // nothing of Anna's is left either
    QCOMPARE(clients.history().programs().count(), 0);

    clients.history().createRecord(HistoryType::Notes);
    QVERIFY(!clients.saveHistory()); // bound to no file
    QTest::ignoreMessage(QtWarningMsg, unusableId);
    QVERIFY(!clients.removeClientFile());
    clients.recordStartInHistory(detox());

    QCOMPARE(snapshot(place.root()), before);
    QCOMPARE(readRoot(victim), clientFile("must stay unread"));
}

void TestClients::noDataFolderNoFile()
{
    QTemporaryDir cwd;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(cwd.path()));
    ClientBase clients;
    addClients(clients, {{"Anna", "abc"}});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No data folder"));
    QVERIFY(clients.loadHistory());
    QVERIFY(!clients.saveHistory());
    QDir::setCurrent(previous);
    QCOMPARE(QDir(cwd.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestClients::clientFileKeys()
{
    Place place;
    ClientBase clients;
    clients.setDataDir(place.data());
    addClients(clients, {{"Anna", ClientBase::newFileId()}});
    QVERIFY(clients.loadHistory());
    clients.history().createRecord(HistoryType::Notes);
    clients.history().presets().insertNew("Operator");
    clients.history().programs().insertNew("Operator");
    QVERIFY(clients.saveHistory());
    const QCborMap root = readRoot(clients.historyPath());
    QCOMPARE(keysOf(root), QStringList({"history", "presets", "programs", "version"}));
    QCOMPARE(root.value("version").toString(), QString("1"));
    QCOMPARE(root.value("presets").toArray().size(), 1);
    QCOMPARE(root.value("programs").toArray().size(), 1);
    QCOMPARE(keysOf(root.value("history").toArray().at(0).toMap()), QStringList({"col", "cre", "not", "tim", "typ", "var", "ver"}));
}

void TestClients::switchingClientsReplacesPresets()
{
    Place place;
    ClientBase clients;
    clients.setDataDir(place.data());
    addClients(clients, {{"Anna", "a1"}, {"Bob", "b2"}, {"Cleo", "c3"}});
    writeRoot(place.data() + "a1.dat", clientFile("Anna"));
    writeRoot(place.data() + "b2.dat", clientFile("Bob", false));

    QVERIFY(clients.loadHistory());
    QCOMPARE(clients.history().presets().count(), 1);
    QCOMPARE(clients.history().programs().count(), 1);
    QCOMPARE(clients.history().records().at(0).notes, QString("Anna"));

    clients.history().setFilter("x");
    clients.setCurrent(1);
    QVERIFY(clients.loadHistory());
    QCOMPARE(clients.history().count(), 1);
    QVERIFY(!clients.history().filterActive());
    QCOMPARE(clients.history().presets().count(), 0);
    QCOMPARE(clients.history().programs().count(), 0);

    clients.setCurrent(0);
    QVERIFY(clients.loadHistory());
    clients.setCurrent(2); // no file yet
    QVERIFY(clients.loadHistory());
    QCOMPARE(clients.history().count(), 0);
    QCOMPARE(clients.history().presets().count(), 0);
    QCOMPARE(clients.history().programs().count(), 0);
}

void TestClients::historyFields_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text"); // null: the key is left out
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("written");

    QTest::newRow("typ notes keeps the previous type") << "typ" << "notes" << "" << "";
    QTest::newRow("no typ") << "typ" << QString() << "" << "";
    QTest::newRow("typ PresetNote") << "typ" << "PresetNote" << "PresetNote" << "PresetNote";
    QTest::newRow("col 9 shows 0 and is written 9") << "col" << "9" << "0" << "9";
    QTest::newRow("col -1 shows 0") << "col" << "-1" << "0" << "-1";
    QTest::newRow("col 6") << "col" << "6" << "6" << "6";
    QTest::newRow("col not a number") << "col" << "red" << "0" << "0";
    QTest::newRow("no tim is written -61") << "tim" << QString() << "" << "-61";
    QTest::newRow("tim 90") << "tim" << "90" << "90" << "90";
    QTest::newRow("ver 12") << "ver" << "12" << "12" << "12";
    QTest::newRow("cre that does not parse") << "cre" << "32.01.2025 10:00" << "" << "";
}

void TestClients::historyFields()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, written);

    Place place;
    QCborMap record{{"not", "n"}};
    if (!text.isNull())
        record.insert(key, text);
    writeRoot(place.data() + "c1.dat", QCborMap{{"history", QCborArray{record}}, {"version", "1"}});
    ClientBase clients;
    clients.setDataDir(place.data());
    addClients(clients, {{"Anna", "c1"}});
    QVERIFY(clients.loadHistory());
    ClientHistory &history = clients.history();
    QVERIFY(history.first());
    const QString got = key == "typ" ? history.typeWord()
                        : key == "col" ? history.colourText()
                        : key == "tim" ? history.worktimeText()
                        : key == "ver" ? history.versionText()
                                       : history.createdText();
    QCOMPARE(got, shown);
    if (key == "col")
        QCOMPARE(history.colour(), shown.toInt());
    QVERIFY(clients.saveHistory());
    QCOMPARE(readRoot(clients.historyPath()).value("history").toArray().at(0).toMap().value(key).toString(), written);
}

void TestClients::createRecord()
{
    ClientHistory history;
    history.createRecord(HistoryType::Notes);
    history.setNotes("old");
    history.setCurrent(1); // at the end
    const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
    history.createRecord(HistoryType::Notes);
    QCOMPARE(history.count(), 2);
    QCOMPARE(history.current(), 1);
    QCOMPARE(history.typeWord(), QString("Notes"));
    QCOMPARE(history.notes(), QString());
    QCOMPARE(history.version(), 0);
    QCOMPARE(history.colour(), 0);
    QCOMPARE(history.variable(), QString("0"));
    QCOMPARE(history.worktimeText(), QString("0"));
    QVERIFY(history.currentRecord()->created.toDateTime() >= before.addSecs(-1));

    history.setCurrent(0);
    history.createRecord(HistoryType::Program);
    QCOMPARE(history.records().at(0).type, HistoryType::Program);
    QCOMPARE(history.records().at(1).notes, QString("old"));

    // The editing setters of the notes dialog
    history.setColourText("3");
    QCOMPARE(history.colour(), 3);
    history.setColourText("three");
    QCOMPARE(history.colour(), 3);
    history.setColour(7);
    QCOMPARE(history.colour(), 0);
    QCOMPARE(history.currentRecord()->colour, 7);
}

void TestClients::recordStart_data()
{
    QTest::addColumn<QStringList>("lines"); // "name:version:minutes:frequency", minutes "-" unset
    QTest::addColumn<QStringList>("history");

    QTest::newRow("Detox") << QStringList{"A:1:10:728", "B:2:5:880"}
                           << QStringList{"Program:Detox:3:0:0:4", "PresetNote:A:1:728:10:5", "PresetNote:B:2:880:5:5", "Notes:older:0:0:0:1"};
    QTest::newRow("an empty work list") << QStringList{} << QStringList{"Program:Detox:3:0:0:4", "Notes:older:0:0:0:1"};
    QTest::newRow("a line without a time records 0 minutes") << QStringList{"A:1:-:728"}
                                                              << QStringList{"Program:Detox:3:0:0:4", "PresetNote:A:1:728:0:5", "Notes:older:0:0:0:1"};
}

void TestClients::recordStart()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, history);

    Place place;
    ClientBase clients;
    clients.setDataDir(place.data());
    addClients(clients, {{"Anna", ClientBase::newFileId()}});
    QVERIFY(clients.loadHistory());
    clients.history().createRecord(HistoryType::Notes);
    clients.history().setNotes("older");
    clients.history().setColour(1);
    clients.history().setCurrent(1); // the page left its cursor somewhere below

    WorkList list;
    list.setHeaderName("Detox");
    list.setHeaderVersion(3);
    list.resize(int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList parts = lines.at(i).split(':');
        WorkLine &line = list.records()[i];
        line.name = parts.at(0);
        line.version = parts.at(1).toInt();
        line.worktime = parts.at(2) == "-" ? QTime() : Fields::timeFromMinutes(parts.at(2).toInt());
        line.value = parts.at(3);
        line.base = BaseCode::General;
    }
    const Fields::LocalDateTime start{QDate(2026, 3, 20), QTime(9, 59, 59, 999)};
    clients.recordStartInHistory(list, start);
    QCOMPARE(historyOf(clients.history()), history);

    // Saved: a fresh load gives the same, every record of the run with the start time.
    ClientBase back;
    back.setDataDir(place.data());
    addClients(back, {{"Anna", clients.file()}});
    QVERIFY(back.loadHistory());
    QCOMPARE(historyOf(back.history()), history);
    for (int i = 0; i <= lines.size(); ++i) {
        back.history().setCurrent(i);
        QCOMPARE(back.history().createdText(), QString("20.03.2026 09:59"));
    }
}

void TestClients::secondRunGoesAbove()
{
    Place place;
    ClientBase clients;
    clients.setDataDir(place.data());
    addClients(clients, {{"Anna", ClientBase::newFileId()}});
    QVERIFY(clients.loadHistory());
    WorkList list = detox();
    clients.recordStartInHistory(list, {QDate(2026, 1, 1), QTime(10, 0)});
    list.setHeaderName("Lymph");
    clients.recordStartInHistory(list, {QDate(2026, 1, 2), QTime(11, 0)});
    QCOMPARE(historyOf(clients.history()),
             QStringList({"Program:Lymph:3:0:0:4", "PresetNote:A:1:728:10:5", "PresetNote:B:2:880:5:5",
                          "Program:Detox:3:0:0:4", "PresetNote:A:1:728:10:5", "PresetNote:B:2:880:5:5"}));
    clients.history().setCurrent(3);
    QCOMPARE(clients.history().createdText(), QString("01.01.2026 10:00"));

    // Without clients the run is made in memory only.
    ClientBase none;
    none.setDataDir(place.data());
    const auto before = snapshot(place.root());
    none.recordStartInHistory(list);
    QCOMPARE(none.history().count(), 3);
    QCOMPARE(snapshot(place.root()), before);
}

QTEST_GUILESS_MAIN(TestClients)
#include "tst_clients.moc"
