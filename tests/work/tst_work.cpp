#include "library/resolveline.h"
#include "store/datafile.h"
#include "library/program.h"
#include "work/programtowork.h"
#include "work/transmitlimit.h"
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

// A preset written as "name|version|minutes|frequency|notes" (minutes -1: unset).
Preset presetOf(const QString &description)
{
    const QStringList f = description.split(u'|');
    Preset preset;
    preset.name = f.at(0);
    preset.version = f.at(1).toInt();
    preset.worktime = f.at(2).toInt() < 0 ? QTime() : Fields::timeFromMinutes(f.at(2).toInt());
    preset.variable = f.at(3);
    preset.notes = f.at(4);
    return preset;
}

void fillBase(PresetBase &base, const QStringList &descriptions)
{
    for (const QString &description : descriptions)
        base.append(presetOf(description));
}

// A program line written as "type|name|version|minutes" (minutes -1: the preset's own time).
ProgramLine programLineOf(const QString &description)
{
    const QStringList f = description.split(u'|');
    ProgramLine line;
    line.type = Fields::valueOf(LineType::words(), f.at(0), 0);
    line.name = f.at(1);
    line.version = f.at(2).toInt();
    line.time = f.at(3).toInt() < 0 ? QTime() : Fields::timeFromMinutes(f.at(3).toInt());
    return line;
}

// A work line as the test expects it: "type|base|notes|frequency|minutes".
QString describe(const WorkLine &line)
{
    return QStringList{Fields::wordOf(LineType::words(), line.type), QString::number(line.base), line.notes,
                       line.value, QString::number(line.minutes())}
        .join(u'|');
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
    void programToWork_data();
    void programToWork();
    void transmitLimit_data();
    void transmitLimit();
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

void TestWork::programToWork_data()
{
    QTest::addColumn<QStringList>("general");
    QTest::addColumn<QStringList>("client");
    QTest::addColumn<QStringList>("genuine");
    QTest::addColumn<QStringList>("program");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("total"); // -1: the list has no line, the previous total stays
    QTest::addColumn<bool>("baseError");

    QTest::newRow("Lymph and Liver")
        << QStringList{"Lymph|2|15|125.5|lymph notes", "Liver|1|30|700|liver general"}
        << QStringList{"Liver|1|25|710|liver client"} << QStringList{}
        << QStringList{"Preset|Lymph|2|-1", "Preset|Liver|1|20"}
        << QStringList{"Preset|1|lymph notes|125.5|15", "Preset|11|Duplicate||20"} << 15 << true;
    QTest::newRow("duplicate in genuine")
        << QStringList{} << QStringList{} << QStringList{"Heart|1|10|50|first", "Heart|1|12|55|second"}
        << QStringList{"Preset|Heart|1|-1"} << QStringList{"Preset|11|Duplicate||0"} << 0 << true;
    QTest::newRow("not found keeps its own time")
        << QStringList{"Lymph|2|15|125.5|lymph notes"} << QStringList{} << QStringList{}
        << QStringList{"Preset|Lymph|2|-1", "Preset|Ghost|1|12"}
        << QStringList{"Preset|1|lymph notes|125.5|15", "Preset|10|Not found||12"} << 15 << true;
    QTest::newRow("Program and Notes lines resolve and count")
        << QStringList{"Intro|1|5|100|intro"} << QStringList{"Memo|3|7|200|memo"}
        << QStringList{"Spleen|4|9|33.3|spleen"}
        << QStringList{"Program|Intro|1|-1", "Notes|Memo|3|-1", "Preset|Spleen|4|-1"}
        << QStringList{"Program|1|intro|100|5", "Notes|0|memo|200|7", "Preset|2|spleen|33.3|9"} << 21 << false;
    QTest::newRow("a preset without a time counts 0")
        << QStringList{"Bare|1|-1|440|imported"} << QStringList{} << QStringList{}
        << QStringList{"Preset|Bare|1|-1", "Preset|Bare|1|3"}
        << QStringList{"Preset|1|imported|440|0", "Preset|1|imported|440|3"} << 3 << false;
    QTest::newRow("empty program") << QStringList{"Lymph|2|15|125.5|lymph notes"} << QStringList{} << QStringList{}
                                   << QStringList{} << QStringList{} << -1 << false;
}

void TestWork::programToWork()
{
    QFETCH(QStringList, general);
    QFETCH(QStringList, client);
    QFETCH(QStringList, genuine);
    QFETCH(QStringList, program);
    QFETCH(QStringList, expected);
    QFETCH(int, total);
    QFETCH(bool, baseError);

    PresetBase generalBase, clientBase, genuineBase;
    fillBase(generalBase, general);
    fillBase(clientBase, client);
    fillBase(genuineBase, genuine);
    Program source;
    source.name = "Detox";
    source.version = 3;
    source.notes = "program notes";
    for (const QString &description : program)
        source.lines.append(programLineOf(description));

    // The list held a run before: a line blocking Start and a total of 42 minutes.
    WorkList work;
    work.append(lineOf("Old", 1, 42, BaseCode::General));
    work.append(lineOf("Gone", 1, 5, BaseCode::NotFound));
    work.updateTotals();

    ::programToWork(work, source, BaseCode::Client, {generalBase, clientBase, genuineBase});
    QCOMPARE(work.headerName(), QString("Detox"));
    QCOMPARE(work.headerVersion(), 3);
    QCOMPARE(work.headerNotes(), QString("program notes"));
    QCOMPARE(work.headerBaseWord(), QString("Client"));
    QStringList lines;
    for (const WorkLine &line : work.records())
        lines << describe(line);
    QCOMPARE(lines, expected);

    // What the fill of the work table records, and how the lines are written.
    QCOMPARE(work.updateTotals(), qMax(total, 0));
    if (total < 0) {
        QCOMPARE(work.headerWorktime(), QTime(0, 42));
        QVERIFY(work.baseError());
    } else {
        QCOMPARE(Fields::countedMinutes(work.headerWorktime()), total);
        QCOMPARE(work.baseError(), baseError);
    }
    QJsonObject object;
    work.writeJson(object);
    for (const QJsonValue &line : object.value("program").toArray())
        QCOMPARE(line.toObject().value("org").toString(), QString("-61"));
}

void TestWork::transmitLimit_data()
{
    QTest::addColumn<QList<int>>("minutes"); // -1 unset
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<bool>("fits");

    QTest::newRow("two short lines") << QList<int>{1, 1} << qint64(120) << true;
    QTest::newRow("an unset time adds nothing") << QList<int>{-1, 30} << qint64(1800) << true;
    QTest::newRow("18 h 12 min, the most the device counts") << QList<int>{1000, 92} << qint64(65520) << true;
    QTest::newRow("one minute more") << QList<int>{1000, 93} << qint64(65580) << false;
    QTest::newRow("19 lines of an hour") << QList<int>(19, 60) << qint64(68400) << false;
    QTest::newRow("lines of a whole day each") << QList<int>(60, 1439) << qint64(60) * 1439 * 60 << false;
}

void TestWork::transmitLimit()
{
    QFETCH(QList<int>, minutes);
    QFETCH(qint64, seconds);
    QFETCH(bool, fits);
    WorkList work;
    for (int m : minutes)
        work.append(lineOf("L", 1, m, BaseCode::General));
    QCOMPARE(TransmitLimit::runSeconds(work), seconds);
    QCOMPARE(TransmitLimit::fits(work), fits);
    // What the session would send: the run plus its margin, in the device's 16 bits.
    if (fits)
        QCOMPARE(quint16(seconds + TransmitLimit::MarginSeconds), seconds + TransmitLimit::MarginSeconds);
    else
        QVERIFY(TransmitLimit::refusal(seconds).contains(QString::number(seconds / 60)));
}

QTEST_GUILESS_MAIN(TestWork)
#include "tst_work.moc"
