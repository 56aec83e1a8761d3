#include "library/presetbase.h"
#include "store/fields.h"
#include "store/logging.h"
#include "store/recordbase.h"
#include "storedreference.h"
#include "testfiles.h"

#include <QCborStreamWriter>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// A small record with one field of each stored kind.
struct Item {
    QString name;
    int version = 0;
    QTime time;
    QDateTime created;

    QString filterText() const { return name; }
    void read(const StoredObject &o)
    {
        Fields::readText(o, QLatin1StringView("nam"), name);
        Fields::readInt(o, QLatin1StringView("ver"), version);
        Fields::readMinutes(o, QLatin1StringView("tim"), time);
        Fields::readDateTime(o, QLatin1StringView("cre"), created, Fields::LibraryDateFormat);
    }
    void write(ObjectWriter &out) const
    {
        out.text(QLatin1StringView("nam"), name);
        out.text(QLatin1StringView("ver"), QString::number(version));
        out.text(QLatin1StringView("tim"), Fields::minutesText(time));
        out.text(QLatin1StringView("cre"), Fields::dateTimeText(created, Fields::LibraryDateFormat));
    }
};

class ItemBase : public RecordBase<Item>
{
public:
    ItemBase() : RecordBase<Item>(QStringLiteral("presets"), QStringLiteral("presets")) {}
    QString name() const { return get(&Item::name); }
    void setName(const QString &n) { set(&Item::name, n); }
    int version() const { return get(&Item::version); }
    int findName(const QString &n)
    {
        return findWhere([&](const Item &item) { return item.name == n; });
    }
};

// A base with header keys of its own, to see the key order of a root object.
class HeaderBase : public RecordBase<Item>
{
public:
    HeaderBase() : RecordBase<Item>(QStringLiteral("program")) {}

protected:
    void writeHeader(ObjectWriter &o) const override
    {
        o.text(QLatin1StringView("tim"), "-61");
        o.text(QLatin1StringView("bse"), "Client");
        o.text(QLatin1StringView("ver"), "0");
        o.text(QLatin1StringView("nam"), "");
    }
};

ItemBase baseOf(const QStringList &names)
{
    ItemBase base;
    for (const QString &n : names) {
        Item item;
        item.name = n;
        base.append(item);
    }
    return base;
}

// The store's messages while it lives, its debug lines included, as "<level> <text>".
class StoreMessages
{
public:
    StoreMessages()
        : debugWas(lcStore().isDebugEnabled())
    {
        collecting = &lines;
        previous = qInstallMessageHandler(collect);
        const_cast<QLoggingCategory &>(lcStore()).setEnabled(QtDebugMsg, true);
    }
    ~StoreMessages()
    {
        const_cast<QLoggingCategory &>(lcStore()).setEnabled(QtDebugMsg, debugWas);
        qInstallMessageHandler(previous);
        collecting = nullptr;
    }

    QStringList lines;

private:
    static void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (collecting && context.category && qstrcmp(context.category, "vorel.store") == 0)
            collecting->append((type == QtDebugMsg ? "debug " : type == QtWarningMsg ? "warning " : "other ") + message);
    }
    static inline QStringList *collecting = nullptr;
    static inline QtMessageHandler previous = nullptr;
    const bool debugWas;
};

QByteArray cbor(const QCborMap &map)
{
    return QCborValue(map).toCbor();
}

QCborMap presetsWith(const QCborArray &records, const QCborValue &version = QCborValue())
{
    QCborMap root{{QStringLiteral("presets"), records}};
    if (!version.isUndefined())
        root.insert(QStringLiteral("version"), version);
    return root;
}

// Hand-made CBOR: a definite text of any bytes, UTF-8 or not, and containers around items.
QByteArray textItem(const QByteArray &bytes)
{
    QByteArray out;
    Cbor::appendHead(out, 3, quint64(bytes.size()));
    return out + bytes;
}

QByteArray mapOf(int pairs, const QByteArray &items)
{
    QByteArray out;
    Cbor::appendHead(out, 5, quint64(pairs));
    return out + items;
}

// The root map holding one member.
QByteArray member(const QByteArray &key, const QByteArray &value)
{
    return mapOf(1, textItem(key) + value);
}

// `levels` containers, each holding the next, `bottom` inside the last; `open` heads one level
// and gets the next level's bytes appended.
QByteArray nested(int levels, const QByteArray &open, const QByteArray &bottom)
{
    QByteArray out = bottom;
    for (int i = 0; i < levels; ++i)
        out = open + out;
    return out;
}

} // namespace

class TestStore : public QObject
{
    Q_OBJECT

private slots:
    void emptyBaseIsTwentyBytes();
    void rootKeysAscend();
    void reading_data();
    void reading();
    void unopenableFileKeepsTheBase_data();
    void unopenableFileKeepsTheBase();
    void cursor();
    void removeCurrentOutsideRecords();
    void selectRowCountsMatches();
    void firstSkipsHiddenRecords_data();
    void firstSkipsHiddenRecords();
    void matchFilter_data();
    void matchFilter();
    void minutes_data();
    void minutes();
    void minutesOfUsers_data();
    void minutesOfUsers();
    void findWhereSeesHiddenRecords();
    void insertAtCurrent_data();
    void insertAtCurrent();
    void dates_data();
    void dates();
    void failedSaveKeepsPreviousFile();
    void roundTrip();
    void storedObjectDecoding();
    void decodingAgreesWithQCborValue_data();
    void decodingAgreesWithQCborValue();
    void cborWriterMatchesJsonEncoding_data();
    void cborWriterMatchesJsonEncoding();
};

void TestStore::emptyBaseIsTwentyBytes()
{
    QTemporaryDir dir;
    PresetBase base;
    base.setPath(dir.filePath("presets.dat"));
    QVERIFY(base.saveBase());
    QCOMPARE(TestFiles::readBytes(base.path()).toHex(' '),
             QByteArray("a2 67 70 72 65 73 65 74 73 80 67 76 65 72 73 69 6f 6e 61 31"));
}

void TestStore::rootKeysAscend()
{
    QTemporaryDir dir;
    HeaderBase base;
    base.append(Item());
    base.setPath(dir.filePath("work.dat"));
    QVERIFY(base.saveBase());
    const QCborMap decoded = TestFiles::readRoot(base.path());
    QCOMPARE(TestFiles::keysOf(decoded), QStringList({"bse", "nam", "program", "tim", "ver", "version"}));

    // and inside a record
    const QCborMap record = decoded.value(QLatin1StringView("program")).toArray().at(0).toMap();
    QCOMPARE(TestFiles::keysOf(record), QStringList({"cre", "nam", "tim", "ver"}));
}

void TestStore::reading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("version");

    const QCborMap alpha{{QStringLiteral("nam"), QStringLiteral("Alpha")}, {QStringLiteral("ver"), QStringLiteral("3")}};
    QTest::newRow("version 1") << cbor(presetsWith({alpha}, QStringLiteral("1"))) << 1 << "Alpha" << 3;
    QTest::newRow("version 7 reads the same") << cbor(presetsWith({alpha}, QStringLiteral("7"))) << 1 << "Alpha" << 3;
    QTest::newRow("no version reads the same") << cbor(presetsWith({alpha})) << 1 << "Alpha" << 3;
    QTest::newRow("cbor array instead of a map") << QCborValue(QCborArray{alpha}).toCbor() << 0 << "" << 0;
    QByteArray random(512, Qt::Uninitialized);
    QRandomGenerator rng(7);
    for (char &c : random)
        c = char(rng.bounded(256));
    random[0] = char(0xff); // a break byte cannot start a value
    QTest::newRow("random bytes") << random << 0 << "" << 0;
    QTest::newRow("empty file") << QByteArray() << 0 << "" << 0;
    QTest::newRow("truncated map") << cbor(presetsWith({alpha})).chopped(3) << 0 << "" << 0;
    QTest::newRow("no record array") << cbor(QCborMap{{QStringLiteral("version"), QStringLiteral("1")}}) << 0 << "" << 0;
    QTest::newRow("record array of the wrong type") << cbor(QCborMap{{QStringLiteral("presets"), QStringLiteral("x")}}) << 0 << "" << 0;
    QTest::newRow("number element is one default record")
        << cbor(presetsWith({5})) << 1 << "" << 0;
    QTest::newRow("number where a string is expected")
        << cbor(presetsWith({QCborMap{{QStringLiteral("nam"), 12}, {QStringLiteral("ver"), 3}}})) << 1 << "" << 0;
    QTest::newRow("integer text beyond 32 bits")
        << cbor(presetsWith({QCborMap{{QStringLiteral("nam"), QStringLiteral("Big")}, {QStringLiteral("ver"), QStringLiteral("2147483648")}}})) << 1 << "Big" << 0;
    QTest::newRow("integer text that is not a number")
        << cbor(presetsWith({QCborMap{{QStringLiteral("ver"), QStringLiteral("3a")}}})) << 1 << "" << 0;
    QTest::newRow("largest 32-bit integer")
        << cbor(presetsWith({QCborMap{{QStringLiteral("ver"), QStringLiteral("2147483647")}}})) << 1 << "" << 2147483647;
    // Shapes a JSON object cannot hold, as another CBOR writer could produce them.
    const auto streamed = [](const std::function<void(QCborStreamWriter &)> &record) {
        QByteArray bytes;
        QCborStreamWriter w(&bytes);
        w.startMap(1);
        w.append(QLatin1StringView("presets"));
        w.startArray(1);
        record(w);
        w.endArray();
        w.endMap();
        return bytes;
    };
    QTest::newRow("repeated key: the last one counts") << streamed([](QCborStreamWriter &w) {
        w.startMap(2);
        w.append(QLatin1StringView("nam"));
        w.append(QLatin1StringView("First"));
        w.append(QLatin1StringView("nam"));
        w.append(QLatin1StringView("Last"));
        w.endMap();
    }) << 1 << "Last" << 0;
    QTest::newRow("repeated key: a later number hides the text") << streamed([](QCborStreamWriter &w) {
        w.startMap(2);
        w.append(QLatin1StringView("ver"));
        w.append(QLatin1StringView("4"));
        w.append(QLatin1StringView("ver"));
        w.append(4);
        w.endMap();
    }) << 1 << "" << 0;
    QTest::newRow("tagged values are read through the tag") << streamed([](QCborStreamWriter &w) {
        w.startMap(3);
        w.append(QLatin1StringView("zzz"));
        w.append(QCborTag(1000));
        w.append(QLatin1StringView("unknown key"));
        w.append(QLatin1StringView("nam"));
        w.append(QCborTag(1001));
        w.append(QLatin1StringView("Tagged"));
        w.append(QLatin1StringView("ver"));
        w.append(QLatin1StringView("5"));
        w.endMap();
    }) << 1 << "Tagged" << 5;
    QTest::newRow("unknown keys are ignored")
        << cbor(presetsWith({QCborMap{{QStringLiteral("zzz"), QStringLiteral("1")}, {QStringLiteral("nam"), QStringLiteral("A")}}})) << 1 << "A" << 0;
    // Texts and numbers as the reader takes them apart.
    const auto named = [](const QByteArray &nameValue, const QByteArray &versionValue) {
        return QByteArray::fromHex("a1" "67") + "presets" + QByteArray::fromHex("81" "a2" "63") + "nam" + nameValue
            + QByteArray::fromHex("63") + "ver" + versionValue;
    };
    QTest::newRow("text beyond ASCII")
        << named(QByteArray::fromHex("64") + "Zo\xc3\xab", QByteArray::fromHex("61") + "1") << 1 << QString::fromUtf8("Zo\xc3\xab") << 1;
    QTest::newRow("text in chunks")
        << named(QByteArray::fromHex("7f" "62") + "Al" + QByteArray::fromHex("64") + "ph\xc3\xa9" + QByteArray::fromHex("ff"),
                 QByteArray::fromHex("7f" "61") + "1" + QByteArray::fromHex("61") + "2" + QByteArray::fromHex("ff"))
        << 1 << QString::fromUtf8("Alph\xc3\xa9") << 12;
    QTest::newRow("a text keeps the byte-order mark it starts with")
        << named(QByteArray::fromHex("66") + "\xef\xbb\xbf" "Abc", QByteArray::fromHex("61") + "1") << 1 << QString(QChar(0xfeff)) + "Abc" << 1;
    QTest::newRow("text that is not UTF-8 makes the file unreadable")
        << named(QByteArray::fromHex("63") + "A\xff" "B", QByteArray::fromHex("61") + "1") << 0 << "" << 0;
    QTest::newRow("a text longer than the file makes it unreadable")
        << named(QByteArray::fromHex("7b" "61316374696d6233") + "x", QByteArray::fromHex("61") + "1") << 0 << "" << 0;
    QTest::newRow("integer text with leading zeros")
        << named(QByteArray::fromHex("61") + "A", QByteArray::fromHex("64") + "0012") << 1 << "A" << 12;
    QTest::newRow("negative integer text")
        << named(QByteArray::fromHex("61") + "A", QByteArray::fromHex("62") + "-3") << 1 << "A" << -3;
    QTest::newRow("ten-digit integer text")
        << named(QByteArray::fromHex("61") + "A", QByteArray::fromHex("6a") + "1234567890") << 1 << "A" << 1234567890;
}

void TestStore::reading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(QString, name);
    QFETCH(int, version);

    QTemporaryDir dir;
    const QString path = dir.filePath("presets.dat");
    TestFiles::writeBytes(path, bytes);
    ItemBase base = baseOf({"stale one", "stale two"});
    base.setPath(path);
    QVERIFY(base.readBase()); // a file that opens reads, whatever its content
    QCOMPARE(base.count(), count);
    QCOMPARE(base.current(), 0);
    base.first();
    QCOMPARE(base.name(), name);
    QCOMPARE(base.version(), version);
}

void TestStore::unopenableFileKeepsTheBase_data()
{
    QTest::addColumn<QString>("inPlace"); // what is at the path: nothing, a folder, a link to nothing
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("warned");
    QTest::newRow("no file yet is no alarm") << "" << "debug no items.dat yet, starting empty" << false;
    QTest::newRow("a folder in its place") << "folder" << "warning Couldn't open save file." << true;
    QTest::newRow("a link that leads nowhere") << "link" << "warning Couldn't open save file." << true;
}

void TestStore::unopenableFileKeepsTheBase()
{
    QFETCH(QString, inPlace);
    QFETCH(QString, message);
    QFETCH(bool, warned);
    QTemporaryDir dir;
    const QString path = dir.filePath("items.dat");
    if (inPlace == "folder")
        QVERIFY(QDir().mkpath(path));
    if (inPlace == "link")
        QVERIFY(QFile::link(dir.filePath("gone.dat"), path));
    ItemBase base = baseOf({"kept"});
    base.setPath(path);
    StoreMessages messages;
    QVERIFY(!base.readBase());
    QCOMPARE(base.count(), 1);
    const QString all = messages.lines.join('\n');
    int said = 0;
    for (const QString &line : std::as_const(messages.lines))
        said += line.startsWith(message) ? 1 : 0;
    QVERIFY2(said == 1, qPrintable(all));
    QCOMPARE(all.contains("warning "), warned);
    QCOMPARE(all.contains("starting empty"), !warned);
}

void TestStore::cursor()
{
    ItemBase three = baseOf({"a", "b", "c"});
    three.setCurrent(2);
    QCOMPARE(three.removeCurrent(), 2);
    QCOMPARE(three.current(), 1);

    ItemBase middle = baseOf({"a", "b", "c"});
    middle.setCurrent(1);
    middle.removeCurrent();
    QCOMPARE(middle.current(), 1);
    QCOMPARE(middle.name(), QString("c"));

    ItemBase one = baseOf({"only"});
    QCOMPARE(one.removeCurrent(), 0);
    QCOMPARE(one.current(), 0);
    QCOMPARE(one.count(), 0);
    QCOMPARE(one.removeCurrent(), 0);

    ItemBase walked = baseOf({"a", "b"});
    QVERIFY(walked.first());
    QVERIFY(walked.next());
    QVERIFY(!walked.next());
    QCOMPARE(walked.current(), 2);
    QCOMPARE(walked.name(), QString());
    QCOMPARE(walked.version(), 0);
    walked.setName("changed");
    QCOMPARE(walked.records().at(0).name, QString("a"));
    QCOMPARE(walked.records().at(1).name, QString("b"));

    ItemBase empty;
    empty.setFilter("x");
    QVERIFY(empty.filterActive());
    QVERIFY(!empty.first());
    QCOMPARE(empty.current(), 1);
    QVERIFY(!empty.isOnRecord());

    // setting the filter does not move the cursor; clearing it deactivates it
    ItemBase filtered = baseOf({"a", "b"});
    filtered.setCurrent(1);
    filtered.setFilter("zzz");
    QCOMPARE(filtered.current(), 1);
    filtered.setFilter(QString());
    QVERIFY(!filtered.filterActive());
}

void TestStore::removeCurrentOutsideRecords()
{
    for (int outside : {-1, 3, 7}) {
        ItemBase base = baseOf({"a", "b", "c"});
        base.setCurrent(outside);
        QCOMPARE(base.removeCurrent(), 3);
        QCOMPARE(base.count(), 3);
        QCOMPARE(base.current(), outside);
    }
}

void TestStore::selectRowCountsMatches()
{
    ItemBase base = baseOf({"Apple", "Berry", "Apricot", "Cherry", "apex"});
    base.setFilter("ap");
    base.selectRow(0);
    QCOMPARE(base.current(), 0);
    base.selectRow(1);
    QCOMPARE(base.current(), 2);
    base.selectRow(2);
    QCOMPARE(base.current(), 4);
    base.selectRow(3);
    QVERIFY(!base.isOnRecord());

    base.setFilter(QString());
    base.selectRow(3);
    QCOMPARE(base.current(), 3);
}

void TestStore::firstSkipsHiddenRecords_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("name");
    QTest::newRow("record 0 shown") << QStringList{"Apple", "Berry"} << "ap" << true << 0 << "Apple";
    QTest::newRow("record 0 hidden") << QStringList{"Berry", "Apple", "apex"} << "ap" << true << 1 << "Apple";
    QTest::newRow("only the last shown") << QStringList{"Berry", "Cherry", "apex"} << "ap" << true << 2 << "apex";
    QTest::newRow("all hidden") << QStringList{"Berry", "Cherry"} << "ap" << false << 2 << "";
    QTest::newRow("no filter") << QStringList{"Berry", "Apple"} << "" << true << 0 << "Berry";
}

void TestStore::firstSkipsHiddenRecords()
{
    QFETCH(QStringList, names);
    QFETCH(QString, filter);
    QFETCH(bool, found);
    QFETCH(int, current);
    QFETCH(QString, name);

    ItemBase base = baseOf(names);
    base.setFilter(filter);
    base.setCurrent(names.size() - 1);
    QCOMPARE(base.first(), found);
    QCOMPARE(base.current(), current);
    QCOMPARE(base.name(), name);
    // The first table row is the first record shown.
    base.setCurrent(names.size() - 1);
    base.selectRow(0);
    QCOMPARE(base.current(), current);
}

void TestStore::matchFilter_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("match");
    QTest::newRow("plain filter, accented candidate") << "Café Latte" << "cafe" << true;
    QTest::newRow("upper case filter") << "Café Latte" << "CAFE" << true;
    QTest::newRow("accented filter, plain candidate") << "Cafe Latte" << "café" << true;
    QTest::newRow("composed and decomposed forms") << QString::fromUtf8("Cafe\u0301") << "CAFÉ" << true;
    QTest::newRow("empty filter matches everything") << "anything" << "" << true;
    QTest::newRow("empty filter, empty candidate") << "" << "" << true;
    QTest::newRow("substring in the middle") << "Grand Café Latte" << "é lat" << true;
    QTest::newRow("no match") << "Café Latte" << "tea" << false;
    QTest::newRow("umlaut") << "Müller" << "muller" << true;
    QTest::newRow("letter that does not decompose") << "Øresund" << "oresund" << false;
}

void TestStore::matchFilter()
{
    QFETCH(QString, candidate);
    QFETCH(QString, filter);
    QFETCH(bool, match);
    QCOMPARE(matchesFilter(candidate, filter), match);
}

void TestStore::minutes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("written");
    QTest::newRow("90 is 1 h 30") << "90" << true << QTime(1, 30) << "90";
    QTest::newRow("0") << "0" << true << QTime(0, 0) << "0";
    QTest::newRow("1439 is 23:59") << "1439" << true << QTime(23, 59) << "1439";
    QTest::newRow("1440 is unset") << "1440" << true << QTime() << "-61";
    QTest::newRow("-5 is unset") << "-5" << true << QTime() << "-61";
    QTest::newRow("-61 is unset") << "-61" << true << QTime() << "-61";
    QTest::newRow("not a number keeps the default") << "abc" << false << QTime(0, 5) << "5";
}

void TestStore::minutes()
{
    QFETCH(QString, text);
    QFETCH(bool, taken);
    QFETCH(QTime, time);
    QFETCH(QString, written);
    QTime field(0, 5);
    QCOMPARE(Fields::readMinutes(StoredObject::fromMap({{QStringLiteral("tim"), text}}), QLatin1StringView("tim"), field), taken);
    QCOMPARE(field, time);
    QCOMPARE(Fields::minutesText(field), written);
}

void TestStore::minutesOfUsers_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("counted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QTime>("afterTyping");
    QTest::newRow("unset counts 0 and shows empty") << QTime() << 0 << "" << "abc" << QTime();
    QTest::newRow("90 minutes") << QTime(1, 30) << 90 << "90" << "15" << QTime(0, 15);
    QTest::newRow("typing -1 unsets") << QTime(0, 5) << 5 << "5" << "-1" << QTime();
    QTest::newRow("typing 1440 unsets") << QTime(0, 5) << 5 << "5" << "1440" << QTime();
    QTest::newRow("typing a non-number keeps the time") << QTime(0, 5) << 5 << "5" << "5 min" << QTime(0, 5);
    QTest::newRow("typing nothing keeps the time") << QTime(23, 59) << 1439 << "1439" << "" << QTime(23, 59);
}

void TestStore::minutesOfUsers()
{
    QFETCH(QTime, time);
    QFETCH(int, counted);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QTime, afterTyping);
    QCOMPARE(Fields::countedMinutes(time), counted);
    QCOMPARE(Fields::shownMinutes(time), shown);
    QTime edited = time;
    Fields::setMinutesFromText(edited, typed);
    QCOMPARE(edited, afterTyping);
}

void TestStore::findWhereSeesHiddenRecords()
{
    ItemBase base = baseOf({"a", "b", "a", "c"});
    base.setFilter("c");
    base.setCurrent(3);
    QCOMPARE(base.findName("a"), 2);
    QCOMPARE(base.current(), 2);
    QVERIFY(!base.filterActive());
    QCOMPARE(base.filter(), QString("c"));

    QCOMPARE(base.findName("zzz"), 0);
    QCOMPARE(base.current(), 0);
    base.setFilter("c"); // setting the text again switches it back on
    QVERIFY(base.filterActive());
}

void TestStore::insertAtCurrent_data()
{
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("at");
    QTest::newRow("before the current record") << 1 << 1;
    QTest::newRow("at the top") << 0 << 0;
    QTest::newRow("cursor past the end appends") << 3 << 3;
    QTest::newRow("cursor far past the end appends") << 9 << 3;
    QTest::newRow("cursor before the start inserts at the top") << -2 << 0;
}

void TestStore::insertAtCurrent()
{
    QFETCH(int, cursor);
    QFETCH(int, at);
    ItemBase base = baseOf({"a", "b", "c"});
    base.setCurrent(cursor);
    Item item;
    item.name = "new";
    QCOMPARE(base.insertAtCurrent(item), at);
    QCOMPARE(base.count(), 4);
    QCOMPARE(base.current(), at);
    QCOMPARE(base.name(), QString("new"));
}

void TestStore::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QDateTime>("value");
    QTest::newRow("library date") << "03.11.2025 14:07" << QString(Fields::LibraryDateFormat) << QDateTime(QDate(2025, 11, 3), QTime(14, 7));
    QTest::newRow("machine date") << "31.12.1999 23:59:58" << QString(Fields::MachineDateFormat) << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58));
    QTest::newRow("log date") << "01.02.2026 00:00:00.042" << QString(Fields::LogDateFormat) << QDateTime(QDate(2026, 2, 1), QTime(0, 0, 0, 42));
    QTest::newRow("not a date is unset") << "yesterday" << QString(Fields::LibraryDateFormat) << QDateTime();
    QTest::newRow("31 February is unset") << "31.02.2025 10:00" << QString(Fields::LibraryDateFormat) << QDateTime();
    QTest::newRow("empty is unset") << "" << QString(Fields::LibraryDateFormat) << QDateTime();
}

void TestStore::dates()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QDateTime, value);
    const QLatin1StringView fmt(format == QLatin1StringView(Fields::LibraryDateFormat) ? Fields::LibraryDateFormat
                                : format == QLatin1StringView(Fields::MachineDateFormat) ? Fields::MachineDateFormat
                                                                                        : Fields::LogDateFormat);
    const QDateTime parsed = Fields::parseDateTime(text, fmt);
    QCOMPARE(parsed, value);
    // The hand-written parser and writer agree with Qt's own.
    QCOMPARE(parsed, QDateTime::fromString(text, format));
    QCOMPARE(Fields::dateTimeText(parsed, fmt), value.isValid() ? text : QString());
    QCOMPARE(Fields::dateTimeText(parsed, fmt), parsed.toString(format));
}

void TestStore::failedSaveKeepsPreviousFile()
{
    QTemporaryDir dir;
    ItemBase base = baseOf({"first"});
    base.setPath(dir.filePath("presets.dat"));
    QVERIFY(base.saveBase());
    const QByteArray before = TestFiles::readBytes(base.path());

    // A folder in the way of the file: the save cannot complete.
    ItemBase blocked = baseOf({"x"});
    blocked.setPath(dir.filePath("sub"));
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Couldn't"));
    QVERIFY(!blocked.saveBase());

#ifdef Q_OS_LINUX
    // A disk that fills up mid-write (a file size limit stands in for it, and works as root too).
    for (int i = 0; i < 2000; ++i) {
        Item item;
        item.name = QStringLiteral("a long preset name number %1").arg(i);
        base.append(item);
    }
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Couldn't save"));
    const bool saved2 = base.saveBase();
    setrlimit(RLIMIT_FSIZE, &saved);
    QVERIFY(!saved2);
    QCOMPARE(TestFiles::readBytes(base.path()), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary left behind
#endif
}

void TestStore::roundTrip()
{
    QTemporaryDir dir;
    ItemBase base;
    base.setPath(dir.filePath("presets.dat"));
    Item item;
    item.name = QStringLiteral("Zürich");
    item.version = -4;
    item.time = QTime(2, 15);
    item.created = QDateTime(QDate(2026, 1, 2), QTime(3, 4));
    base.append(item);
    base.append(Item());
    QVERIFY(base.saveBase());

    ItemBase back;
    back.setPath(base.path());
    QVERIFY(back.readBase());
    QCOMPARE(back.count(), 2);
    QCOMPARE(back.records().at(0).name, item.name);
    QCOMPARE(back.records().at(0).version, -4);
    QCOMPARE(back.records().at(0).time, QTime(2, 15));
    QCOMPARE(back.records().at(0).created, item.created);
    QVERIFY(!back.records().at(1).time.isValid());
    QVERIFY(!back.records().at(1).created.isValid());

    // readJson reads what writeJson wrote
    QJsonObject object;
    base.writeJson(object);
    ItemBase fromJson;
    fromJson.readJson(object);
    QCOMPARE(fromJson.count(), 2);
    QCOMPARE(fromJson.records().at(0).name, item.name);
}

void TestStore::storedObjectDecoding()
{
    // Shapes other writers may produce: indefinite lengths, chunked strings, keys we never use,
    // members of other types, deep nesting.
    QByteArray bytes;
    QCborStreamWriter w(&bytes);
    w.startMap(); // indefinite
    w.appendTextString("nam", 3);
    w.appendTextString("Al", 2); // a second string would be a new key: chunk by hand below
    w.append(QLatin1StringView("a key far longer than any this application writes"));
    w.append(QLatin1StringView("ignored"));
    w.append(QLatin1StringView("num"));
    w.append(42);
    w.append(QLatin1StringView("bytes"));
    w.append(QByteArray("raw"));
    w.append(7); // an integer key
    w.append(QLatin1StringView("x"));
    w.append(QLatin1StringView("list"));
    w.startArray();
    w.append(1);
    w.startMap(1);
    w.append(QLatin1StringView("k"));
    w.append(QLatin1StringView("v"));
    w.endMap();
    w.endArray();
    w.append(QLatin1StringView("deep"));
    for (int i = 0; i < 12; ++i) {
        w.startMap(1);
        w.append(QLatin1StringView("d"));
    }
    w.append(QLatin1StringView("bottom"));
    for (int i = 0; i < 12; ++i)
        w.endMap();
    w.endMap();
    // Splice a chunked text string "ver": "1" "2" (0x7f = indefinite text, 0xff = break).
    bytes.insert(1, QByteArray::fromHex("63766572" "7f" "6131" "6132" "ff"));

    bool damaged = true;
    const StoredObject object = StoredObject::decode(bytes, &damaged);
    QVERIFY(!damaged);
    QCOMPARE(*object.text(QLatin1StringView("ver")), QString("12"));
    QCOMPARE(*object.text(QLatin1StringView("nam")), QString("Al"));
    QVERIFY(!object.text(QLatin1StringView("num")));
    QVERIFY(!object.text(QLatin1StringView("bytes")));
    QVERIFY(!object.text(QLatin1StringView("a key far longer than any this application writes")));
    const QList<StoredObject> *list = object.array(QLatin1StringView("list"));
    QVERIFY(list);
    QCOMPARE(list->size(), 2);
    QVERIFY(list->at(0).isEmpty());
    QCOMPARE(*list->at(1).text(QLatin1StringView("k")), QString("v"));
    const StoredObject *deep = object.object(QLatin1StringView("deep"));
    for (int level = 1; deep && level < 12; ++level)
        deep = deep->object(QLatin1StringView("d"));
    QVERIFY(deep);
    QCOMPARE(*deep->text(QLatin1StringView("d")), QString("bottom"));

    // Every cut of the stream is damaged and gives nothing, even those that end between members.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        damaged = false;
        QVERIFY2(StoredObject::decode(bytes.left(cut), &damaged).isEmpty(), qPrintable(QString::number(cut)));
        QVERIFY2(damaged, qPrintable(QString::number(cut)));
    }
}

void TestStore::decodingAgreesWithQCborValue_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("damaged");

    const auto hex = [](const char *digits) { return QByteArray::fromHex(digits); };
    const QByteArray a = textItem("a");
    // As this application writes its files, and as earlier builds did through QCborValue.
    CborObjectWriter writer;
    writer.text(QLatin1StringView("version"), "1");
    writer.object(QLatin1StringView("Work"), [](ObjectWriter &work) {
        work.text(QLatin1StringView("nam"), QStringLiteral("Zürich €"));
        work.objectArray(QLatin1StringView("program"), 3, [](qsizetype i, ObjectWriter &line) {
            line.text(QLatin1StringView("val"), QString(int(i) * 20, QChar(u'\u00e9')));
            line.text(QLatin1StringView("bse"), QString::number(i));
        });
    });
    QByteArray written;
    writer.finish(written);
    QTest::newRow("as our writer writes") << written << false;
    QTest::newRow("as QCborValue writes") << QCborValue::fromCbor(written).toCbor() << false;
    // Well-formed, in shapes our writers never produce.
    QTest::newRow("definite map of texts") << mapOf(2, textItem("nam") + textItem("Alpha") + textItem("ver") + textItem("3")) << false;
    QTest::newRow("empty map") << hex("a0") << false;
    QTest::newRow("indefinite map") << hex("bf") + textItem("nam") + textItem("A") + hex("ff") << false;
    QTest::newRow("indefinite array of indefinite and empty maps")
        << member("presets", hex("9f" "bf") + textItem("nam") + textItem("A") + hex("ff" "a0" "01" "ff")) << false;
    QTest::newRow("text in chunks") << member("nam", hex("7f") + textItem("Al") + textItem("ph\xc3\xa9") + hex("ff")) << false;
    QTest::newRow("empty text in no chunks") << member("nam", hex("7f" "ff")) << false;
    QTest::newRow("empty text in empty chunks") << member("nam", hex("7f" "60" "60" "ff")) << false;
    QTest::newRow("key in chunks") << mapOf(1, hex("7f") + textItem("na") + textItem("m") + hex("ff") + a) << false;
    QTest::newRow("key of 22 bytes kept, of 23 dropped")
        << mapOf(2, textItem(QByteArray(22, 'k')) + textItem("kept") + textItem(QByteArray(23, 'k')) + textItem("dropped")) << false;
    QTest::newRow("key in chunks longer than 22 bytes dropped")
        << mapOf(2, hex("7f") + textItem(QByteArray(20, 'k')) + textItem("kkk") + hex("ff") + a + textItem("nam") + a) << false;
    QTest::newRow("tags on values, keys and elements")
        << mapOf(3, textItem("nam") + hex("d903e8") + textItem("Tagged") + hex("c6") + textItem("ver") + textItem("hidden")
                 + textItem("list") + hex("82" "c6" "a1") + a + a + hex("c6" "c6" "01")) << false;
    QTest::newRow("sixteen tags in a row") << member("nam", QByteArray(16, char(0xc6)) + a) << false;
    QTest::newRow("seventeen tags in a row") << member("nam", QByteArray(17, char(0xc6)) + a) << true;
    QTest::newRow("seventeen tags on a key read past") << mapOf(1, QByteArray(17, char(0xc6)) + a + a) << true;
    QTest::newRow("floats and half floats")
        << mapOf(4, textItem("h") + hex("f93c00") + textItem("f") + hex("fa3f800000") + textItem("d") + hex("fb3ff0000000000000")
                 + textItem("l") + hex("83" "f97e00" "fa7f800000" "fbfff0000000000000")) << false;
    QTest::newRow("big integers and bignums")
        << mapOf(3, textItem("u") + hex("1bffffffffffffffff") + textItem("n") + hex("3bffffffffffffffff")
                 + textItem("b") + hex("c249010000000000000000")) << false;
    QTest::newRow("simple values") << member("s", hex("88" "f4" "f5" "f6" "f7" "e0" "f3" "f820" "f8ff")) << false;
    QTest::newRow("byte strings, whole and in chunks") << mapOf(2, textItem("b") + hex("4200ff") + textItem("c") + hex("5f" "4100" "40" "41ff" "ff")) << false;
    QTest::newRow("keys that are not texts, read past with their values")
        << mapOf(7, hex("01") + a + hex("4100") + a + hex("8101") + a + hex("a10102") + a + hex("f93c00") + a + hex("f6") + a
                 + textItem("nam") + textItem("after")) << false;
    QTest::newRow("last member decides: a text after an object") << mapOf(2, textItem("k") + hex("a0") + textItem("k") + a) << false;
    QTest::newRow("last member decides: an array after a text") << mapOf(2, textItem("k") + a + textItem("k") + hex("80")) << false;
    QTest::newRow("text beyond ASCII and a noncharacter")
        << mapOf(2, textItem("nam") + textItem("Zo\xc3\xab \xf0\x9f\x8e\xb5") + textItem("x") + textItem("\xef\xbf\xbe")) << false;
    QTest::newRow("maps nested 16 levels") << member("d", nested(15, mapOf(1, textItem("d")), textItem("bottom"))) << false;
    QTest::newRow("maps nested 17 levels") << member("d", nested(16, mapOf(1, textItem("d")), textItem("bottom"))) << true;
    QTest::newRow("arrays read past nested 16 levels") << member("d", nested(15, hex("81"), hex("01"))) << false;
    QTest::newRow("arrays read past nested 17 levels") << member("d", nested(16, hex("81"), hex("01"))) << true;
    QTest::newRow("indefinite arrays under a dropped key nested 17 levels")
        << mapOf(1, hex("01") + nested(16, hex("9f"), hex("01")) + QByteArray(16, char(0xff))) << true;
    QTest::newRow("indefinite arrays under a dropped key nested 16 levels")
        << mapOf(1, hex("01") + nested(15, hex("9f"), hex("01")) + QByteArray(15, char(0xff))) << false;
    QTest::newRow("a key nested 16 levels down") << mapOf(1, nested(14, hex("81"), hex("a0")) + a) << false;
    QTest::newRow("a key nested 17 levels down") << mapOf(1, nested(15, hex("81"), hex("a0")) + a) << true;

    // Not well-formed CBOR.
    for (const char *reserved : {"1c", "3d", "5e", "7c", "9c", "bc", "dc", "fc", "fd", "fe"})
        QTest::addRow("reserved additional information %s", reserved) << member("a", hex(reserved)) << true;
    for (const char *indefinite : {"1f", "3f", "df"})
        QTest::addRow("indefinite length on %s", indefinite) << member("a", hex(indefinite) + a) << true;
    QTest::newRow("break as the root") << hex("ff") << true;
    QTest::newRow("break as a value") << member("a", hex("ff")) << true;
    QTest::newRow("break in a definite array") << member("a", hex("81" "ff")) << true;
    QTest::newRow("break in a definite map") << mapOf(2, a + a + hex("ff")) << true;
    QTest::newRow("break after a key of the root") << hex("bf") + a + a + a + hex("ff") << true;
    QTest::newRow("break after a key of a kept map") << member("a", hex("bf") + a + hex("ff")) << true;
    QTest::newRow("break after a key of a map read past") << mapOf(1, hex("01" "81" "bf") + a + hex("ff")) << true;
    QTest::newRow("byte chunk in a text") << member("a", hex("7f" "4161" "ff")) << true;
    QTest::newRow("text chunk in a byte string") << member("a", hex("5f" "6161" "ff")) << true;
    QTest::newRow("integer chunk in a text") << member("a", hex("7f" "01" "ff")) << true;
    QTest::newRow("indefinite chunk in a text") << member("a", hex("7f" "7f" "6161" "ff" "ff")) << true;
    QTest::newRow("indefinite chunk in a key") << mapOf(1, hex("7f" "7f" "6161" "ff" "ff") + a) << true;
    QTest::newRow("indefinite chunk in a byte string") << member("a", hex("5f" "5f" "4161" "ff" "ff")) << true;
    QTest::newRow("two-byte simple value 0") << member("a", hex("f800")) << true;
    QTest::newRow("two-byte simple value 31") << member("a", hex("f81f")) << true;
    QTest::newRow("empty input") << QByteArray() << true;
    QTest::newRow("map cut after a key") << mapOf(1, a) << true;
    QTest::newRow("argument cut short") << member("a", hex("1900")) << true;
    QTest::newRow("float cut short") << member("a", hex("fb3ff0")) << true;
    QTest::newRow("text cut short") << member("a", hex("63" "6162")) << true;
    QTest::newRow("key cut short") << hex("a1" "63" "6162") << true;
    QTest::newRow("indefinite map without its break") << hex("bf") + a + a << true;
    QTest::newRow("indefinite array without its break") << member("a", hex("9f" "01")) << true;
    QTest::newRow("text in chunks without its break") << member("a", hex("7f") + a) << true;
    QTest::newRow("tag without its value") << member("a", hex("c6")) << true;
    QTest::newRow("text length beyond the input") << member("a", hex("7b7fffffffffffffff") + a) << true;
    QTest::newRow("byte string length beyond the input") << member("a", hex("5bffffffffffffffff")) << true;
    QTest::newRow("array length beyond the input") << member("a", hex("9bffffffffffffffff") + a) << true;
    QTest::newRow("map length beyond the input") << hex("bb7fffffffffffffff") + a + a << true;
    QTest::newRow("map claiming one more member") << mapOf(2, a + a + a) << true;

    // Well-formed, against the store's own rules.
    QTest::newRow("array as the root") << hex("81a0") << true;
    QTest::newRow("text as the root") << a << true;
    QTest::newRow("tagged map as the root") << hex("c6a0") << true;
    QTest::newRow("bytes after the root map") << hex("a0" "00") << true;
    QTest::newRow("a second map after the root map") << hex("a0" "a0") << true;

    // Text that is not UTF-8, wherever it is.
    QTest::newRow("value with a stray continuation byte") << member("a", textItem("A\xff" "B")) << true;
    QTest::newRow("value with an overlong form") << member("a", textItem("\xc0\xaf")) << true;
    QTest::newRow("value with a surrogate") << member("a", textItem("\xed\xa0\x80")) << true;
    QTest::newRow("value beyond U+10FFFF") << member("a", textItem("\xf4\x90\x80\x80")) << true;
    QTest::newRow("value cut inside a character") << member("a", textItem("\xc3")) << true;
    QTest::newRow("character split between chunks") << member("a", hex("7f") + textItem("\xc3") + textItem("\xa9") + hex("ff")) << true;
    QTest::newRow("short key") << mapOf(1, textItem("k\xff") + a) << true;
    QTest::newRow("long key") << mapOf(1, textItem(QByteArray(30, 'k') + "\xff") + a) << true;
    QTest::newRow("value of a dropped key") << mapOf(1, hex("01") + textItem("\xff")) << true;
    QTest::newRow("element of an array") << member("a", hex("82") + a + textItem("\xff")) << true;
    QTest::newRow("byte string is no text") << member("a", hex("41ff")) << false;
}

void TestStore::decodingAgreesWithQCborValue()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, damaged);

    const StoredReference::Verdict reference = StoredReference::judge(bytes);
    QCOMPARE(reference.damaged, damaged); // the row is what its name says
    bool decodedDamaged = !damaged;
    const StoredObject decoded = StoredObject::decode(bytes, &decodedDamaged);
    QCOMPARE(decodedDamaged, damaged);
    if (damaged) {
        QVERIFY(decoded.isEmpty());
        return;
    }
    QString why;
    QVERIFY2(StoredReference::sameObject(decoded, reference.root, &why), qPrintable(why));
}

void TestStore::cborWriterMatchesJsonEncoding_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("empty") << QStringList{};
    QTest::newRow("short ascii") << QStringList{"a", "bc", ""};
    QTest::newRow("length 23 and 24") << QStringList{QString(23, 'x'), QString(24, 'y')};
    QTest::newRow("length 255 and 256") << QStringList{QString(255, 'x'), QString(256, 'y')};
    QTest::newRow("length 65536") << QStringList{QString(65536, 'z')};
    QTest::newRow("accents and symbols") << QStringList{"Café", "Zürich €", QString::fromUtf8("\xF0\x9F\x8E\xB5 note")};
}

void TestStore::cborWriterMatchesJsonEncoding()
{
    QFETCH(QStringList, texts);
    // Keys out of order, one written twice, a nested object and an array of objects.
    const auto fill = [&](ObjectWriter &out) {
        for (int i = 0; i < texts.size(); ++i)
            out.text(QLatin1StringView(i % 2 ? "zeta" : "alpha"), texts.at(i));
        out.text(QLatin1StringView("mid"), "first");
        out.text(QLatin1StringView("mid"), "last wins");
        out.object(QLatin1StringView("Work"), [&](ObjectWriter &inner) {
            inner.text(QLatin1StringView("nam"), texts.value(0));
            inner.objectArray(QLatin1StringView("program"), texts.size(), [&](qsizetype i, ObjectWriter &line) {
                line.text(QLatin1StringView("val"), texts.at(i));
                line.text(QLatin1StringView("bse"), QString::number(i));
            });
        });
        out.objectArray(QLatin1StringView("logs"), 30, [&](qsizetype i, ObjectWriter &line) {
            line.text(QLatin1StringView("log"), QString::number(i));
        });
    };
    QJsonObject json;
    JsonObjectWriter jsonWriter(json);
    fill(jsonWriter);
    CborObjectWriter cborWriter;
    fill(cborWriter);
    QByteArray bytes;
    cborWriter.finish(bytes);
    QCOMPARE(bytes.toHex(), QCborValue::fromJsonValue(json).toCbor().toHex());
    QCOMPARE(json.value("mid").toString(), QString("last wins"));
}

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
