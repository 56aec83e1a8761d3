// The Genuine base's text formats: the genuine frequency list, the preset table, and the export
// that the import reads back.
#include "library/presetbase.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// "name|version|variable|minutes|notes|created|modified|formachine|author|obtained": a preset as
// the table format writes it. In an expected entry, "now" for a date means stamped by the import.
Preset presetOf(const QString &entry)
{
    const QStringList f = entry.split('|');
    Preset preset;
    preset.name = f.value(0);
    preset.version = f.value(1).toInt();
    preset.variable = f.value(2);
    preset.worktime = Fields::timeFromMinutes(f.value(3).toInt());
    preset.notes = f.value(4);
    preset.created = Fields::parseLocalDateTime(f.value(5), Fields::LibraryDateFormat);
    preset.modified = Fields::parseLocalDateTime(f.value(6), Fields::LibraryDateFormat);
    preset.formachine = Preset::formachineValue(f.value(7));
    preset.author = f.value(8);
    preset.obtained = Preset::obtainedValue(f.value(9));
    return preset;
}

QString entryOf(const Preset &p)
{
    const auto date = [](const Fields::LocalDateTime &d) {
        const QDateTime when = d.toDateTime();
        // Stamped within the last minutes: the import's own time.
        if (when.isValid() && qAbs(when.secsTo(QDateTime::currentDateTime())) < 180 && when.date().year() > 2025)
            return QStringLiteral("now");
        return Fields::dateTimeText(d, Fields::LibraryDateFormat);
    };
    return QStringList{p.name, QString::number(p.version), p.variable, Fields::minutesText(p.worktime), p.notes,
                       date(p.created), date(p.modified), Preset::formachineWord(p.formachine), p.author,
                       Preset::obtainedWord(p.obtained)}
        .join('|');
}

QStringList entriesOf(const PresetBase &base)
{
    QStringList entries;
    for (const Preset &preset : base.records())
        entries << entryOf(preset);
    return entries;
}

void fill(PresetBase &base, const QStringList &entries)
{
    for (const QString &entry : entries)
        base.append(presetOf(entry));
}

QByteArray jsonOf(const PresetBase &base)
{
    QJsonObject object;
    base.writeJson(object);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

const QByteArray header = "name,version,variable,worktime,notes,created,modified,formachine,author,obtained";
const QString acne = "Acne vulgaris|12|1.5|77|kept notes|01.01.2020 10:00|01.01.2020 10:00|V8|someone|Calc";
const QString acneRefreshed = "Acne vulgaris|12|5000|77|kept notes|now|now|V5 V7|Vorel Genuine|DNA List";
const QString actinomyces = "Actinomyces israelii|0|1000|5||now|now|V5 V7|Vorel Genuine|DNA List";

} // namespace

class TestPresetCsv : public QObject
{
    Q_OBJECT

private slots:
    void import_data();
    void import();
    void sameListTwiceAddsNothing();
    void fileThatCannotBeOpenedChangesNothing();
    void exportThenImportChangesNothing();
    void exportSkipsWhatTheFormatCannotHold();

private:
    QString write(const QByteArray &content)
    {
        const QString path = dir.filePath(QStringLiteral("import%1.csv").arg(++files));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        file.write(content);
        return path;
    }

    QTemporaryDir dir;
    int files = 0;
};

void TestPresetCsv::import_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("after");

    const QByteArray list = "Actinomyces israelii , 1000\nAcne vulgaris 12 , 5000\n";
    QTest::newRow("genuine list into an empty base, in file order")
        << QStringList() << list
        << QStringList{actinomyces, "Acne vulgaris|12|5000|5||now|now|V5 V7|Vorel Genuine|DNA List"};
    QTest::newRow("known genuine preset refreshed, notes and work time kept, new one appended")
        << QStringList{acne} << list << QStringList{acneRefreshed, actinomyces};
    QTest::newRow("CRLF lines") << QStringList{acne} << QByteArray(list).replace("\n", "\r\n")
                                << QStringList{acneRefreshed, actinomyces};
    QTest::newRow("no digits gives version 0, digits never take the first character")
        << QStringList() << QByteArray("Actinomyces israelii , 1000\nAbscess , 2720\n7 , 1\n12 , 3\n")
        << QStringList{actinomyces, "Abscess|0|2720|5||now|now|V5 V7|Vorel Genuine|DNA List",
                       "7|0|1|5||now|now|V5 V7|Vorel Genuine|DNA List", "1|2|3|5||now|now|V5 V7|Vorel Genuine|DNA List"};
    QTest::newRow("names are Latin-1, runs of white space become one space")
        << QStringList() << QByteArray("Actinomyces israelii , 1000\n  Caf\xe9\t  au lait 3 ,\t 440.5 , ignored\n")
        << QStringList{actinomyces, QString::fromUtf8("Café au lait|3|440.5|5||now|now|V5 V7|Vorel Genuine|DNA List")};
    QTest::newRow("blank lines and lines without a frequency are skipped")
        << QStringList() << QByteArray("Actinomyces israelii , 1000\n\nlonely line\n   \n")
        << QStringList{actinomyces};
    QTest::newRow("first name without the space before the comma is not recognised")
        << QStringList{acne} << QByteArray("Actinomyces israelii, 1000\nAcne vulgaris 12 , 5000\n") << QStringList{acne};
    QTest::newRow("other first line imports nothing")
        << QStringList{acne} << QByteArray("name,frequency\nAcne vulgaris 12 , 5000\n") << QStringList{acne};

    const QByteArray update = "Acne vulgaris,12,7000,30,new notes,02.03.2021 11:12,not a date,V5 V7,Me,FScan";
    QTest::newRow("preset table refreshes a known preset, name and version stay")
        << QStringList{acne} << "1,preset\n" + header + '\n' + update + '\n'
        << QStringList{"Acne vulgaris|12|7000|30|new notes|02.03.2021 11:12||V5 V7|Me|FScan"};
    QTest::newRow("preset table with CRLF and more fields on line 0")
        << QStringList{acne} << "1,preset,x\r\n" + header + "\r\n" + update + "\r\n"
        << QStringList{"Acne vulgaris|12|7000|30|new notes|02.03.2021 11:12||V5 V7|Me|FScan"};
    QTest::newRow("preset table saved by a spreadsheet with a byte order mark")
        << QStringList{acne} << "\xEF\xBB\xBF" "1,preset\r\n" + header + "\r\n" + update + "\r\n"
        << QStringList{"Acne vulgaris|12|7000|30|new notes|02.03.2021 11:12||V5 V7|Me|FScan"};
    QTest::newRow("preset table work time that is not a number keeps the time")
        << QStringList{acne} << "1,preset\n" + header + "\nAcne vulgaris,12,7000,soon,n,,,V8,Me,Calc\n"
        << QStringList{"Acne vulgaris|12|7000|77|n|||V8|Me|Calc"};
    QTest::newRow("preset table never adds: unknown preset and other version skipped")
        << QStringList{acne} << "1,preset\n" + header + "\nUnknown,1,1,1,n,,,V8,Me,Calc\nAcne vulgaris,11,1,1,n,,,V8,Me,Calc\n"
        << QStringList{acne};
    QTest::newRow("preset table line with too few fields skipped")
        << QStringList{acne} << "1,preset\n" + header + "\nAcne vulgaris,12,7000,30\n" << QStringList{acne};
    QTest::newRow("header with a space after a comma imports nothing")
        << QStringList{acne} << "1,preset\nname, version,variable,worktime,notes,created,modified,formachine,author,obtained\n" + update + '\n'
        << QStringList{acne};
    QTest::newRow("header missing imports nothing")
        << QStringList{acne} << "1,preset\n" + update + '\n' + update + '\n' << QStringList{acne};
}

void TestPresetCsv::import()
{
    QFETCH(QStringList, before);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, after);

    PresetBase base;
    fill(base, before);
    base.setCurrent(0);
    base.importCsv(write(content));
    QCOMPARE(entriesOf(base), after);
    QCOMPARE(base.current(), 0);
}

void TestPresetCsv::sameListTwiceAddsNothing()
{
    PresetBase base;
    fill(base, {acne});
    const QString path = write("Actinomyces israelii , 1000\nAcne vulgaris 12 , 5000\nAbscess 2 , 2720\n");
    QCOMPARE(base.importCsv(path), 3);
    const QStringList once = entriesOf(base);
    QCOMPARE(once.size(), 3);
    QCOMPARE(base.importCsv(path), 3);
    QCOMPARE(entriesOf(base), once);
}

void TestPresetCsv::fileThatCannotBeOpenedChangesNothing()
{
    for (const QString &path : {dir.filePath("missing.csv"), dir.path(), QString()}) {
        PresetBase base;
        fill(base, {acne});
        base.setCurrent(1);
        const QByteArray before = jsonOf(base);
        QCOMPARE(base.importCsv(path), -1);
        QCOMPARE(jsonOf(base), before);
        QCOMPARE(base.current(), 1);
    }
}

void TestPresetCsv::exportThenImportChangesNothing()
{
    PresetBase base;
    fill(base, {acne, QString::fromUtf8("Zürich Ärger|3|12.25|1439|a note; with \"quotes\"|31.12.1999 23:59||V5 V7|Vorel Genuine|DNA List"),
                "Empty||||||||", "Same|1|1|0|first|||V8|a|Calc", "Same|1|2|1|second|||V8|b|FScan"});
    base.records()[2].worktime = QTime(); // unset
    const QByteArray before = jsonOf(base);

    const QString path = dir.filePath("export.csv");
    const PresetBase::CsvExport result = base.exportCsv(path);
    QVERIFY(result.written);
    QCOMPARE(result.exported, 5);
    QCOMPARE(result.skipped, 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.value(0), QByteArray("1,preset"));
    QCOMPARE(lines.value(1), header);
    QCOMPARE(lines.value(2), QByteArray("Acne vulgaris,12,1.5,77,kept notes,01.01.2020 10:00,01.01.2020 10:00,V8,someone,Calc"));

    QCOMPARE(base.importCsv(path), 5);
    QCOMPARE(jsonOf(base), before);

    // An edited work time and note come back into the base.
    QByteArray edited = QByteArray(lines.join('\n')).replace(",77,kept notes,", ",90,edited,");
    base.importCsv(write(edited));
    QCOMPARE(base.records().first().notes, QStringLiteral("edited"));
    QCOMPARE(Fields::minutesText(base.records().first().worktime), QStringLiteral("90"));
}

void TestPresetCsv::exportSkipsWhatTheFormatCannotHold()
{
    PresetBase base;
    fill(base, {acne, "Comma|1|1|1|a, b|||V8|a|Calc", "Break|1|1|1|line\nbreak|||V8|a|Calc", "Spaces|1|1|1|two  spaces|||V8|a|Calc",
                " Leading|1|1|1||||V8|a|Calc", "Tab|1|1|1|a\tb|||V8|a|Calc"});
    const PresetBase::CsvExport result = base.exportCsv(dir.filePath("skips.csv"));
    QVERIFY(result.written);
    QCOMPARE(result.exported, 1);
    QCOMPARE(result.skipped, 5);

    QVERIFY(!base.exportCsv(dir.filePath("no/such/folder/x.csv")).written);
}

QTEST_GUILESS_MAIN(TestPresetCsv)
#include "tst_presetcsv.moc"
