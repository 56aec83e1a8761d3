#include "library/presetbase.h"
#include "library/programbase.h"
#include "library/resolveline.h"

#include <QCborArray>
#include <QCborValue>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "testfiles.h"

using namespace TestFiles;

namespace {

// "Name:version:minutes:frequency"; minutes "-" leaves the work time unset.
Preset presetOf(const QString &entry)
{
    const QStringList parts = entry.split(':');
    Preset preset;
    preset.name = parts.value(0);
    preset.version = parts.value(1).toInt();
    if (parts.size() > 2 && parts.at(2) != "-")
        preset.worktime = Fields::timeFromMinutes(parts.at(2).toInt());
    preset.variable = parts.value(3);
    preset.notes = QStringLiteral("notes of ") + preset.name;
    return preset;
}

void fill(PresetBase &base, const QStringList &entries)
{
    for (const QString &entry : entries)
        base.append(presetOf(entry));
}

// "Name:version:minutes" (minutes "-" unset), optional ":Notes" or ":Program" type.
ProgramLine lineOf(const QString &entry)
{
    const QStringList parts = entry.split(':');
    ProgramLine line;
    line.name = parts.value(0);
    line.version = parts.value(1).toInt();
    if (parts.value(2, "-") != "-")
        line.time = Fields::timeFromMinutes(parts.at(2).toInt());
    if (parts.size() > 3)
        line.type = Fields::valueOf(LineType::words(), parts.at(3), LineType::Preset);
    return line;
}

QList<ProgramLine> linesOf(const QStringList &entries)
{
    QList<ProgramLine> lines;
    for (const QString &entry : entries)
        lines << lineOf(entry);
    return lines;
}

// The getter a page would show for a stored key.
QString shown(const PresetBase &base, const QString &key)
{
    if (key == "nam") return base.name();
    if (key == "ver") return QString::number(base.version());
    if (key == "for") return base.formachineWord();
    if (key == "obt") return base.obtainedWord();
    if (key == "tim") return base.worktimeText();
    if (key == "cre") return base.createdText();
    if (key == "var") return base.variable();
    return {};
}

} // namespace

class TestLibrary : public QObject
{
    Q_OBJECT

private slots:
    void newPreset();
    void presetFields_data();
    void presetFields();
    void presetFind_data();
    void presetFind();
    void offRecordAccessors();
    void programObject();
    void programFindIndex_data();
    void programFindIndex();
    void resolve_data();
    void resolve();
    void resolveLooksThroughEveryFilter();
    void programTotal_data();
    void programTotal();
};

void TestLibrary::newPreset()
{
    PresetBase base;
    fill(base, {"A:1", "B:1"});
    base.setCurrent(1);
    const QDateTime before = QDateTime::currentDateTime();
    base.insertNew(QStringLiteral("Operator"));
    const QDateTime after = QDateTime::currentDateTime();

    QCOMPARE(base.count(), 3);
    QCOMPARE(base.current(), 1);
    QCOMPARE(base.records().at(2).name, QString("B"));
    const Preset &made = *base.currentRecord();
    QVERIFY(made.created.toDateTime() >= before.addSecs(-1) && made.created.toDateTime() <= after);
    QCOMPARE(made.modified, made.created);
    QCOMPARE(base.version(), 0);
    QCOMPARE(base.formachineWord(), QString("V5 V7"));
    QCOMPARE(base.obtainedWord(), QString("Calc"));
    QCOMPARE(base.worktime(), QTime(0, 5));
    QCOMPARE(base.variable(), QString("5000.0"));
    QCOMPARE(base.name(), QString());
    QCOMPARE(base.notes(), QString());
    QCOMPARE(base.author(), QString("Operator"));

    // A record made for reading starts unset, and resetting keeps the author.
    Preset read;
    QVERIFY(!read.worktime.isValid() && !read.created.isValid() && read.variable.isEmpty());
    read.author = "kept";
    read.resetToDefaults();
    QCOMPARE(read.author, QString("kept"));
}

void TestLibrary::presetFields_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("written");

    QTest::newRow("tim 90 is 1 h 30") << "tim" << "90" << "90" << "90";
    QTest::newRow("tim 1440 is unset") << "tim" << "1440" << "" << "-61";
    QTest::newRow("tim -5 is unset") << "tim" << "-5" << "" << "-61";
    QTest::newRow("tim not a number stays unset") << "tim" << "5 min" << "" << "-61";
    QTest::newRow("for V8") << "for" << "V8" << "V8" << "V8";
    QTest::newRow("for v8 in lower case is V5 V7") << "for" << "v8" << "V5 V7" << "V5 V7";
    QTest::newRow("for V5 V7") << "for" << "V5 V7" << "V5 V7" << "V5 V7";
    QTest::newRow("obt Fscan of the combo is Calc") << "obt" << "Fscan" << "Calc" << "Calc";
    QTest::newRow("obt FScan is origin 2") << "obt" << "FScan" << "FScan" << "FScan";
    QTest::newRow("obt DNA List") << "obt" << "DNA List" << "DNA List" << "DNA List";
    QTest::newRow("cre that is not a date is unset") << "cre" << "2025-01-01 10:00" << "" << "";
    QTest::newRow("cre") << "cre" << "03.11.2025 14:07" << "03.11.2025 14:07" << "03.11.2025 14:07";
    QTest::newRow("ver beyond 32 bits keeps 0") << "ver" << "4294967296" << "0" << "0";
    QTest::newRow("var is kept as typed") << "var" << " 12,5e3 " << " 12,5e3 " << " 12,5e3 ";
}

void TestLibrary::presetFields()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, written);

    QTemporaryDir dir;
    const QString path = dir.filePath("presets.dat");
    writeRoot(path, QCborMap{{"presets", QCborArray{QCborMap{{"nam", "P"}, {key, text}}}}, {"version", "1"}});
    PresetBase base;
    base.setPath(path);
    QVERIFY(base.readBase());
    QVERIFY(base.first());
    QCOMPARE(::shown(base, key), shown);
    if (key == "tim" && text == "90")
        QCOMPARE(base.worktime(), QTime(1, 30));

    QVERIFY(base.saveBase());
    const QCborMap record = readRoot(path).value("presets").toArray().at(0).toMap();
    QCOMPARE(record.value(key).toString(), written);
    QCOMPARE(keysOf(record), QStringList({"aut", "cre", "for", "mod", "nam", "not", "obt", "tim", "var", "ver"}));
}

void TestLibrary::presetFind_data()
{
    QTest::addColumn<QStringList>("presets");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("found");
    QTest::addColumn<int>("current");

    QTest::newRow("one Alpha 2 beside Alpha 1 and alpha 2") << QStringList{"Alpha:1", "Alpha:2", "alpha:2"} << "" << 1 << 1;
    QTest::newRow("two Alpha 2 leave the later one") << QStringList{"Alpha:2", "Alpha:1", "Alpha:2", "alpha:2"} << "" << 2 << 2;
    QTest::newRow("none leaves the cursor on 0") << QStringList{"Beta:2", "alpha:2"} << "" << 0 << 0;
    QTest::newRow("a filter hiding the match") << QStringList{"Beta:1", "Alpha:2", "Beta:2"} << "beta" << 1 << 1;
    QTest::newRow("an empty base") << QStringList{} << "x" << 0 << 0;
}

void TestLibrary::presetFind()
{
    QFETCH(QStringList, presets);
    QFETCH(QString, filter);
    QFETCH(int, found);
    QFETCH(int, current);

    PresetBase base;
    fill(base, presets);
    base.setFilter(filter);
    base.setCurrent(presets.size());
    QCOMPARE(base.find("Alpha", 2), found);
    QCOMPARE(base.current(), current);
    QVERIFY(!base.filterActive());
    QCOMPARE(base.filter(), filter);
    if (found) {
        QCOMPARE(base.name(), QString("Alpha"));
        QCOMPARE(base.version(), 2);
    }
}

void TestLibrary::offRecordAccessors()
{
    PresetBase presets;
    fill(presets, {"A:1:10"});
    presets.setCurrent(1);
    presets.setWorktimeText("20");
    presets.setName("x");
    presets.setFormachineWord("V8");
    QCOMPARE(presets.records().at(0).name, QString("A"));
    QCOMPARE(presets.records().at(0).worktime, QTime(0, 10));
    QCOMPARE(presets.records().at(0).formachine, 0);
    QCOMPARE(presets.formachineWord(), QString());
    QCOMPARE(presets.obtainedWord(), QString());
    QCOMPARE(presets.worktimeMinutes(), 0);

    ProgramBase programs;
    QCOMPARE(programs.currentLines(), nullptr);
    QCOMPARE(programs.lineCount(), 0);
    programs.setLines(linesOf({"A:1:5"})); // nothing to change
    QCOMPARE(programs.count(), 0);
}

void TestLibrary::programObject()
{
    QTemporaryDir dir;
    ProgramBase programs;
    programs.setPath(dir.filePath("programs.dat"));
    programs.insertNew(QStringLiteral("Operator"));
    QCOMPARE(programs.timeText(), QString("0"));
    QCOMPARE(programs.author(), QString("Operator"));
    QCOMPARE(programs.lineCount(), 0);
    programs.setName("Detox");
    programs.setVersion(3);
    programs.setLines(linesOf({"A:1:10", "B:2:-"}));
    QCOMPARE(programs.lineCount(), 2);
    QVERIFY(programs.saveBase());

    const QCborMap program = readRoot(programs.path()).value("programs").toArray().at(0).toMap();
    QCOMPARE(keysOf(program), QStringList({"aut", "cre", "for", "mod", "nam", "not", "program", "programVersion", "tim", "ver", "version"}));
    QCOMPARE(program.value("programVersion").toString(), QString("1"));
    QCOMPARE(program.value("version").toString(), QString("1"));
    QCOMPARE(program.value("ver").toString(), QString("3"));
    const QCborArray lines = program.value("program").toArray();
    QCOMPARE(lines.size(), 2);
    for (const QCborValue &line : lines)
        QCOMPARE(keysOf(line.toMap()), QStringList({"nam", "tim", "typ", "ver"}));
    QCOMPARE(lines.at(0).toMap().value("tim").toString(), QString("10"));
    QCOMPARE(lines.at(1).toMap().value("tim").toString(), QString("-61"));
    QCOMPARE(lines.at(1).toMap().value("typ").toString(), QString("Preset"));

    ProgramBase back;
    back.setPath(programs.path());
    QVERIFY(back.readBase());
    QVERIFY(back.first());
    QCOMPARE(back.name(), QString("Detox"));
    QCOMPARE(back.version(), 3);
    QCOMPARE(back.time(), QTime(0, 0));
    ProgramLineBase *read = back.currentLines();
    QVERIFY(read);
    QVERIFY(read->first());
    QCOMPARE(read->name(), QString("A"));
    QCOMPARE(read->time(), QTime(0, 10));
    QVERIFY(read->next());
    QCOMPARE(read->version(), 2);
    QVERIFY(!read->time().isValid());
    QCOMPARE(read->timeText(), QString());
    QCOMPARE(read->timeMinutes(), 0);

    // The line editor: "-1" unsets, a non-number changes nothing, a lower-case word keeps the type.
    read->setTimeText("12");
    QCOMPARE(read->time(), QTime(0, 12));
    read->setTimeText("twelve");
    QCOMPARE(read->time(), QTime(0, 12));
    read->setTimeText("-1");
    QVERIFY(!read->time().isValid());
    read->setTypeWord("notes");
    QCOMPARE(read->typeWord(), QString("Preset"));
    read->setTypeWord("Notes");
    QCOMPARE(read->type(), LineType::Notes);
}

void TestLibrary::programFindIndex_data()
{
    QTest::addColumn<QStringList>("programs");
    QTest::addColumn<int>("index");
    QTest::newRow("one") << QStringList{"Detox:1", "Detox:3", "detox:3"} << 1;
    QTest::newRow("none") << QStringList{"Detox:1"} << -1;
    QTest::newRow("several") << QStringList{"Detox:3", "Lymph:1", "Detox:3"} << -2;
}

void TestLibrary::programFindIndex()
{
    QFETCH(QStringList, programs);
    QFETCH(int, index);
    ProgramBase base;
    for (const QString &entry : programs) {
        Program program;
        program.name = entry.section(':', 0, 0);
        program.version = entry.section(':', 1, 1).toInt();
        base.append(program);
    }
    base.setFilter("lymph");
    base.setCurrent(0);
    QCOMPARE(base.findIndex("Detox", 3), index);
    QCOMPARE(base.current(), base.count());
    QVERIFY(!base.filterActive());
    QCOMPARE(base.filter(), QString("lymph"));
}

void TestLibrary::resolve_data()
{
    QTest::addColumn<QStringList>("general");
    QTest::addColumn<QStringList>("client");
    QTest::addColumn<QStringList>("genuine");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("word"); // the base as the tables name it

    const QStringList none;
    const QString lymph = "Lymph:2:15:125.5";
    QTest::newRow("general only") << QStringList{"Liver:1:20:300", lymph} << none << none << 1 << "notes of Lymph" << "125.5" << 15 << "General";
    QTest::newRow("client only") << none << QStringList{lymph} << none << 0 << "notes of Lymph" << "125.5" << 15 << "Client";
    QTest::newRow("genuine only") << none << none << QStringList{lymph} << 2 << "notes of Lymph" << "125.5" << 15 << "Legitimate";
    QTest::newRow("nowhere") << QStringList{"Lymph:1:15:1"} << QStringList{"lymph:2:15:1"} << none << 10 << "Not found" << "" << 0 << "";
    QTest::newRow("general and genuine") << QStringList{lymph} << none << QStringList{lymph} << 11 << "Duplicate" << "" << 0 << "";
    QTest::newRow("general and client") << QStringList{lymph} << QStringList{lymph} << none << 11 << "Duplicate" << "" << 0 << "";
    QTest::newRow("twice in genuine") << none << none << QStringList{lymph, lymph} << 11 << "Duplicate" << "" << 0 << "";
    QTest::newRow("found with an unset work time") << QStringList{"Lymph:2:-:7"} << none << none << 1 << "notes of Lymph" << "7" << 0 << "General";
}

void TestLibrary::resolve()
{
    QFETCH(QStringList, general);
    QFETCH(QStringList, client);
    QFETCH(QStringList, genuine);
    QFETCH(int, code);
    QFETCH(QString, notes);
    QFETCH(QString, frequency);
    QFETCH(int, minutes);
    QFETCH(QString, word);

    PresetBase g, c, l;
    fill(g, general);
    fill(c, client);
    fill(l, genuine);
    const PresetBases bases{g, c, l};
    const ResolvedLine resolved = resolveLine(bases, "Lymph", 2);
    QCOMPARE(resolved.base, code);
    QCOMPARE(resolved.found(), code < 10);
    QCOMPARE(resolved.preset.notes, notes);
    QCOMPARE(resolved.preset.variable, frequency);
    QCOMPARE(Fields::countedMinutes(resolved.preset.worktime), minutes);
    QCOMPARE(BaseCode::word(code), word);

    // A line's own time wins over whatever was found; without one it takes the preset's.
    QCOMPARE(effectiveTime(lineOf("Lymph:2:40"), resolved), 40);
    QCOMPARE(effectiveTime(lineOf("Lymph:2:-"), resolved), minutes);
}

void TestLibrary::resolveLooksThroughEveryFilter()
{
    PresetBase general, client, genuine;
    fill(general, {"Liver:1:20:300", "Lymph:2:15:125.5", "Skin:1:5:7"});
    fill(client, {"Bone:1:5:3", "Skin:1:5:7", "Nerve:1:5:9"});
    fill(genuine, {"Lymph:2:15:1", "Bone:1:5:3", "Lymph:2:30:2"});
    general.setCurrent(2);
    client.setCurrent(2);
    genuine.setCurrent(1);
    for (PresetBase *base : {&general, &client, &genuine}) {
        base->setFilter("zzz"); // hides every record
        QVERIFY(base->filterActive());
    }

    const ResolvedLine resolved = resolveLine({general, client, genuine}, "Lymph", 2);
    QCOMPARE(resolved.base, 11);
    // Every base was searched whole: filters off, each cursor on its last match or on 0.
    QVERIFY(!general.filterActive());
    QVERIFY(!client.filterActive());
    QVERIFY(!genuine.filterActive());
    QCOMPARE(general.current(), 1);
    QCOMPARE(client.current(), 0);
    QCOMPARE(genuine.current(), 2);
}

void TestLibrary::programTotal_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("written");

    // General presets: A 5 minutes, U with an unset work time, Big 1000 minutes.
    QTest::newRow("own 10, unset on a 5-minute preset, a Notes line")
        << QStringList{"X:1:10", "A:1:-", "A:1:30:Notes"} << 15 << "15";
    QTest::newRow("no lines") << QStringList{} << 0 << "0";
    QTest::newRow("a preset without a work time counts 0") << QStringList{"U:1:-", "A:1:-"} << 5 << "5";
    QTest::newRow("not found without own time counts 0") << QStringList{"Gone:1:-", "A:1:-"} << 5 << "5";
    QTest::newRow("not found with own time counts it") << QStringList{"Gone:1:7"} << 7 << "7";
    QTest::newRow("a Program line adds nothing") << QStringList{"A:1:-", "A:1:-:Program"} << 5 << "5";
    QTest::newRow("1439 is kept") << QStringList{"Big:1:-", "X:1:439"} << 1439 << "1439";
    QTest::newRow("1440 is stored unset") << QStringList{"Big:1:-", "X:1:440"} << 1440 << "-61";
}

void TestLibrary::programTotal()
{
    QFETCH(QStringList, lines);
    QFETCH(int, total);
    QFETCH(QString, written);

    PresetBase general, client, genuine;
    fill(general, {"A:1:5:100", "U:1:-:200", "Big:1:1000:300"});
    const QList<ProgramLine> programLines = linesOf(lines);
    QCOMPARE(::programTotal(programLines, {general, client, genuine}), total);

    // As the program page commits it.
    QTemporaryDir dir;
    ProgramBase programs;
    programs.setPath(dir.filePath("programs.dat"));
    programs.insertNew(QString());
    programs.setLines(programLines);
    programs.setTimeMinutes(total);
    QVERIFY(programs.saveBase());
    QCOMPARE(readRoot(programs.path()).value("programs").toArray().at(0).toMap().value("tim").toString(), written);
    QCOMPARE(programs.timeText(), written == "-61" ? QString() : written);
}

QTEST_GUILESS_MAIN(TestLibrary)
#include "tst_library.moc"
