#include "library/resolveline.h"
#include "store/datafile.h"
#include "work/worklist.h"

#include <QCborArray>
#include <QCborValue>
#include <QFile>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QTest>

#include "testfiles.h"

using namespace TestFiles;

namespace {

WorkLine lineOf(const QString &name, int version, int minutes, int base, const QString &value = QString())
{
    WorkLine line;
    line.name = name;
    line.version = version;
    line.worktime = minutes < 0 ? QTime() : Fields::timeFromMinutes(minutes);
    line.base = base;
    line.value = value;
    line.notes = base == BaseCode::NotFound ? QStringLiteral("Not found") : QStringLiteral("notes of ") + name;
    return line;
}

} // namespace

class TestWork : public QObject
{
    Q_OBJECT

private slots:
    void machineWorkListRoundTrip();
    void lineFields_data();
    void lineFields();
    void headerBase_data();
    void headerBase();
    void neverFilledList();
    void totals_data();
    void totals();
    void linesWithoutHeader();
};

void TestWork::machineWorkListRoundTrip()
{
    WorkList list;
    list.setHeaderBase(BaseCode::General);
    list.setHeaderName("Detox");
    list.setHeaderVersion(3);
    list.setHeaderNotes("program notes");
    list.append(lineOf("A", 1, 10, BaseCode::Client, "728"));
    list.append(lineOf("Gone", 2, -1, BaseCode::NotFound));
    list.records()[1].type = LineType::Notes;
    QCOMPARE(list.updateTotals(), 10);
    QVERIFY(list.baseError());

    // As a machine record keeps it, in a real file.
    QTemporaryDir dir;
    QJsonObject work;
    list.writeJson(work);
    QCOMPARE(keysOf(QCborMap::fromJsonObject(work)), QStringList({"bse", "nam", "program", "tim", "ver", "version"}));
    DataFile file;
    file.setPath(dir.filePath("machines.dat"));
    QVERIFY(file.write(QJsonObject{{"machines", QJsonArray{QJsonObject{{"Work", work}}}}, {"version", "1"}}));
    StoredObject root;
    QVERIFY(file.read(root));

    WorkList back;
    back.readStored(*root.array(QLatin1StringView("machines"))->at(0).object(QLatin1StringView("Work")));
    QCOMPARE(back.headerName(), QString("Detox"));
    QCOMPARE(back.headerVersion(), 3);
    QCOMPARE(back.headerBase(), BaseCode::General);
    QCOMPARE(back.headerWorktime(), QTime(0, 10));
    QCOMPARE(back.headerNotes(), QString());
    QVERIFY(!back.baseError());
    QCOMPARE(back.count(), 2);
    for (int i = 0; i < 2; ++i) {
        const WorkLine &a = list.records().at(i);
        const WorkLine &b = back.records().at(i);
        QCOMPARE(b.name, a.name);
        QCOMPARE(b.version, a.version);
        QCOMPARE(b.notes, a.notes);
        QCOMPARE(b.type, a.type);
        QCOMPARE(b.worktime, a.worktime);
        QCOMPARE(b.org, a.org);
        QCOMPARE(b.value, a.value);
        QCOMPARE(b.base, a.base);
    }
}

void TestWork::lineFields_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text"); // a null text leaves the key out
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("written");

    QTest::newRow("typ Notes stays 3") << "typ" << "Notes" << 3 << "Notes";
    QTest::newRow("typ Program") << "typ" << "Program" << 2 << "Program";
    QTest::newRow("typ PresetNote leaves the type") << "typ" << "PresetNote" << 1 << "Preset";
    QTest::newRow("typ notes in lower case leaves the type") << "typ" << "notes" << 1 << "Preset";
    QTest::newRow("missing org is written -61") << "org" << QString() << 1 << "-61";
    QTest::newRow("org 1439 comes back") << "org" << "1439" << 1 << "1439";
    QTest::newRow("tim 1440 is unset") << "tim" << "1440" << 1 << "-61";
    QTest::newRow("missing tim is written -61") << "tim" << QString() << 1 << "-61";
    QTest::newRow("bse 11") << "bse" << "11" << 1 << "11";
    QTest::newRow("bse that is not a number keeps Not found") << "bse" << "General" << 1 << "10";
    QTest::newRow("missing bse is Not found") << "bse" << QString() << 1 << "10";
    QTest::newRow("missing ver is 0") << "ver" << QString() << 1 << "0";
}

void TestWork::lineFields()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(QString, written);

    QTemporaryDir dir;
    const QString path = dir.filePath("work.dat");
    QCborMap line{{"nam", "A"}};
    if (!text.isNull())
        line.insert(key, text);
    writeRoot(path, QCborMap{{"program", QCborArray{line}}, {"version", "1"}});
    WorkList list;
    list.setPath(path);
    QVERIFY(list.readBase());
    QVERIFY(list.first());
    QCOMPARE(list.type(), type);
    QVERIFY(list.saveBase());
    const QCborMap back = readRoot(path).value("program").toArray().at(0).toMap();
    QCOMPARE(back.value(key).toString(), written);
    QCOMPARE(keysOf(back), QStringList({"bse", "nam", "not", "org", "tim", "typ", "val", "ver"}));
}

void TestWork::headerBase_data()
{
    QTest::addColumn<QString>("text"); // null: no "bse"
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("word");
    QTest::newRow("Client") << "Client" << 0 << "Client";
    QTest::newRow("General") << "General" << 1 << "General";
    QTest::newRow("Legitimate") << "Legitimate" << 2 << "Legitimate";
    QTest::newRow("any other text") << "general" << 2 << "Legitimate";
    QTest::newRow("empty text") << "" << 2 << "Legitimate";
    QTest::newRow("no bse keeps the previous base") << QString() << 1 << "General";
}

void TestWork::headerBase()
{
    QFETCH(QString, text);
    QFETCH(int, base);
    QFETCH(QString, word);
    QCborMap root{{"program", QCborArray()}, {"version", "1"}};
    if (!text.isNull())
        root.insert(QStringLiteral("bse"), text);
    WorkList list;
    list.setHeaderBase(BaseCode::General);
    list.readStored(StoredObject::fromMap(root));
    QCOMPARE(list.headerBase(), base);
    QCOMPARE(list.headerBaseWord(), word);
}

void TestWork::neverFilledList()
{
    QTemporaryDir dir;
    WorkList list;
    list.setPath(dir.filePath("work.dat"));
    QVERIFY(list.saveBase());
    const QCborMap root = readRoot(list.path());
    QCOMPARE(keysOf(root), QStringList({"bse", "nam", "program", "tim", "ver", "version"}));
    QCOMPARE(root.value("bse").toString(), QString("Client"));
    QCOMPARE(root.value("nam").toString(), QString());
    QCOMPARE(root.value("ver").toString(), QString("0"));
    QCOMPARE(root.value("tim").toString(), QString("-61"));
    QVERIFY(!list.baseError());

    // resize replaces every line with read defaults
    list.append(lineOf("A", 1, 10, BaseCode::Client));
    list.setCurrent(1);
    list.resize(3);
    QCOMPARE(list.count(), 3);
    QCOMPARE(list.current(), 0);
    QCOMPARE(list.name(), QString());
    QCOMPARE(list.base(), BaseCode::NotFound);
    QCOMPARE(list.typeWord(), QString("Preset"));
    QCOMPARE(list.worktimeText(), QString());
    QVERIFY(!list.org().isValid());
    list.resize(0);
    QCOMPARE(list.count(), 0);
}

void TestWork::totals_data()
{
    QTest::addColumn<QList<int>>("minutes"); // -1 unset
    QTest::addColumn<QList<int>>("bases");
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("baseError");
    QTest::addColumn<QString>("headerWritten");

    QTest::newRow("an unset time counts 0") << QList<int>{10, -1, 5} << QList<int>{1, 0, 2} << 15 << false << "15";
    QTest::newRow("lines not found add nothing and block") << QList<int>{10, 20, 30} << QList<int>{1, 10, 11} << 10 << true << "10";
    QTest::newRow("an unknown code blocks but counts") << QList<int>{10, 20} << QList<int>{1, 5} << 30 << true << "30";
    QTest::newRow("1439 is kept") << QList<int>{1000, 439} << QList<int>{0, 0} << 1439 << false << "1439";
    QTest::newRow("1440 is stored unset") << QList<int>{1000, 440} << QList<int>{0, 0} << 1440 << false << "-61";
}

void TestWork::totals()
{
    QFETCH(QList<int>, minutes);
    QFETCH(QList<int>, bases);
    QFETCH(int, total);
    QFETCH(bool, baseError);
    QFETCH(QString, headerWritten);

    WorkList list;
    for (int i = 0; i < minutes.size(); ++i)
        list.append(lineOf(QStringLiteral("L%1").arg(i), 1, minutes.at(i), bases.at(i)));
    QCOMPARE(list.totalMinutes(), total);
    QCOMPARE(list.updateTotals(), total);
    QCOMPARE(list.baseError(), baseError);
    QJsonObject object;
    list.writeJson(object);
    QCOMPARE(object.value("tim").toString(), headerWritten);
    for (const WorkLine &line : list.records())
        QVERIFY(line.minutes() >= 0);

    // A list without lines keeps what the last fill recorded.
    list.resize(0);
    QCOMPARE(list.updateTotals(), 0);
    QCOMPARE(list.baseError(), baseError);
    QCOMPARE(Fields::minutesText(list.headerWorktime()), headerWritten);
}

void TestWork::linesWithoutHeader()
{
    WorkList list;
    list.setHeaderName("Detox");
    list.append(lineOf("A", 1, 10, BaseCode::Client));
    QCOMPARE(list.records().at(0).label(), QString("A.v.1"));
    QJsonObject section;
    list.writeLinesJson(section);
    QCOMPARE(section.keys(), QStringList({"program", "version"}));

    // Reading such a section replaces the lines and keeps the header held in memory.
    WorkList restored;
    restored.setHeaderName("kept");
    restored.setHeaderVersion(4);
    restored.readJson(section);
    QCOMPARE(restored.count(), 1);
    QCOMPARE(restored.headerName(), QString("kept"));
    QCOMPARE(restored.headerVersion(), 4);
}

QTEST_GUILESS_MAIN(TestWork)
#include "tst_work.moc"
