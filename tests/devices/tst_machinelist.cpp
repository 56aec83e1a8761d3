#include "devices/announcement.h"
#include "devices/machinelist.h"
#include "store/clock.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

class FixedClock final : public Clock
{
public:
    QDateTime time = QDateTime(QDate(2024, 3, 1), QTime(12, 0));
    QDateTime now() const override { return time; }
};

// The field under test in its text form, so one table can cover every kind of field.
QString fieldText(const MachineRecord &m, const QString &field)
{
    if (field == QLatin1StringView("type"))
        return QString::number(m.type) + u' ' + m.typeText();
    if (field == QLatin1StringView("ip"))
        return m.ipText();
    if (field == QLatin1StringView("sip"))
        return m.sipText();
    if (field == QLatin1StringView("mac"))
        return m.macText();
    if (field == QLatin1StringView("port"))
        return QString::number(m.port);
    if (field == QLatin1StringView("autoconnect"))
        return m.autoconnect ? QStringLiteral("on") : QStringLiteral("off");
    if (field == QLatin1StringView("lastConnected"))
        return m.lastConnected.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) + u'/'
            + m.expiry.toString(QStringLiteral("hh:mm:ss"));
    return QStringLiteral("?");
}

MachineRecord readRecord(const QJsonObject &object, MachineRecord record = {})
{
    record.read(StoredObject::fromJson(object));
    return record;
}

MachineRecord named(const QString &name, int slot = -1)
{
    MachineRecord m;
    m.name = name;
    m.slot = slot;
    return m;
}

QStringList namesOf(const MachineList &list)
{
    QStringList names;
    for (const MachineRecord &m : list.records())
        names << m.name;
    return names;
}

QList<int> slotsOf(const MachineList &list)
{
    QList<int> numbers;
    for (const MachineRecord &m : list.records())
        numbers << m.slot;
    return numbers;
}

} // namespace

class TestMachineList : public QObject
{
    Q_OBJECT

private slots:
    void readField_data();
    void readField();
    void badTextKeepsTheField();
    void writtenForm();
    void status_data();
    void status();
    void refreshAndCreate();
    void saveAndLoad();
    void longFileNumbering();
    void addMachine_data();
    void addMachine();
    void moves();
    void removals();
};

void TestMachineList::readField_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Type Vorel is 5") << "Type" << "Vorel" << "type" << "5 Vorel";
    QTest::newRow("Type Vorel7 is 7") << "Type" << "Vorel7" << "type" << "7 Vorel7";
    QTest::newRow("Type Vorel7 with a space is Unknown") << "Type" << "Vorel7 " << "type" << "0 Unknown";
    QTest::newRow("Type Vorel5S is Unknown") << "Type" << "Vorel5S" << "type" << "0 Unknown";
    QTest::newRow("IP dotted") << "IP" << "192.168.1.50" << "ip" << "192.168.1.50";
    QTest::newRow("IP with three parts") << "IP" << "192.168.1" << "ip" << "169.254.88.88";
    QTest::newRow("IP with five parts") << "IP" << "1.2.3.4.5" << "ip" << "169.254.88.88";
    QTest::newRow("IP octet 256") << "IP" << "10.0.0.256" << "ip" << "169.254.88.88";
    QTest::newRow("IP with a sign") << "IP" << "+1.2.3.4" << "ip" << "169.254.88.88";
    QTest::newRow("IP with a space") << "IP" << "1.2.3.4 " << "ip" << "169.254.88.88";
    QTest::newRow("IP with an empty part") << "IP" << "1..3.4" << "ip" << "169.254.88.88";
    QTest::newRow("SIP with letters") << "SIP" << "a.b.c.d" << "sip" << "169.254.88.88";
    QTest::newRow("SIP dotted") << "SIP" << "127.0.0.9" << "sip" << "127.0.0.9";
    QTest::newRow("MAC in upper case") << "MAC" << "AA:BB:CC:DD:EE:0F" << "mac" << "aa:bb:cc:dd:ee:0f";
    QTest::newRow("MAC with five parts") << "MAC" << "aa:bb:cc:dd:ee" << "mac" << "12:34:56:78:90:11";
    QTest::newRow("MAC byte out of range") << "MAC" << "aa:bb:cc:dd:ee:100" << "mac" << "12:34:56:78:90:11";
    QTest::newRow("Port") << "Port" << "9999" << "port" << "9999";
    QTest::newRow("Autoconnect 1") << "Autoconnect" << "1" << "autoconnect" << "on";
    QTest::newRow("Autoconnect 7 is on") << "Autoconnect" << "7" << "autoconnect" << "on";
    QTest::newRow("Autoconnect -1 is on") << "Autoconnect" << "-1" << "autoconnect" << "on";
    QTest::newRow("Autoconnect 0") << "Autoconnect" << "0" << "autoconnect" << "off";
    QTest::newRow("LastConnected sets the expiry 30 s later")
        << "LastConnected" << "05.03.2024 10:11:12" << "lastConnected" << "05.03.2024 10:11:12/10:11:42";
    QTest::newRow("LastConnected not a date") << "LastConnected" << "yesterday" << "lastConnected" << "/";
}

void TestMachineList::readField()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QString, expected);

    QCOMPARE(fieldText(readRecord({{key, text}}), field), expected);
}

void TestMachineList::badTextKeepsTheField()
{
    MachineRecord before;
    before.ip = 0x7F000009;
    before.sip = 0x7F00000A;
    before.mac = {1, 2, 3, 4, 5, 6};
    before.autoconnect = true;
    const MachineRecord after = readRecord({{"IP", "300.1.1.1"},
                                            {"SIP", "127.0.0"},
                                            {"MAC", "zz:02:03:04:05:06"},
                                            {"Autoconnect", "abc"}},
                                           before);
    QCOMPARE(after.ipText(), QStringLiteral("127.0.0.9"));
    QCOMPARE(after.sipText(), QStringLiteral("127.0.0.10"));
    QCOMPARE(after.macText(), QStringLiteral("01:02:03:04:05:06"));
    QVERIFY(after.autoconnect);

    // Values that are not text are not read at all.
    const MachineRecord numbers = readRecord({{"Autoconnect", 1}, {"Port", 9999}});
    QVERIFY(!numbers.autoconnect);
    QCOMPARE(numbers.port, 8888);
}

void TestMachineList::writtenForm()
{
    MachineList list;
    MachineRecord m;
    m.name = QStringLiteral("Box 1");
    m.type = 7;
    m.serialNumber = QStringLiteral("20001");
    m.ip = 0xC0A80132;
    m.sip = 0x7F000002;
    m.port = 9000;
    m.mac = {0xAB, 0xCD, 0xEF, 0x01, 0x02, 0x0A};
    m.autoconnect = true;
    m.lastConnected = QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9));
    list.append(m);
    MachineRecord fresh;
    fresh.type = 5;
    list.append(fresh);
    MachineRecord unknown;
    unknown.type = 6;
    list.append(unknown);

    QJsonObject root;
    list.writeJson(root);
    QCOMPARE(root.value("version").toString(), QStringLiteral("1"));
    const QJsonArray machines = root.value("machines").toArray();
    QCOMPARE(machines.size(), 3);
    const QJsonObject first = machines.at(0).toObject();
    QStringList keys = first.keys();
    keys.sort();
    QStringList expectedKeys = {"Work", "Machine", "Type", "SerialNumber", "IP", "SIP", "Port", "MAC",
                                "Autoconnect", "LastConnected", "logs"};
    expectedKeys.sort();
    QCOMPARE(keys, expectedKeys);
    QCOMPARE(first.value("Machine").toString(), QStringLiteral("Box 1"));
    QCOMPARE(first.value("Type").toString(), QStringLiteral("Vorel7"));
    QCOMPARE(first.value("SerialNumber").toString(), QStringLiteral("20001"));
    QCOMPARE(first.value("IP").toString(), QStringLiteral("192.168.1.50"));
    QCOMPARE(first.value("SIP").toString(), QStringLiteral("127.0.0.2"));
    QCOMPARE(first.value("Port").toString(), QStringLiteral("9000"));
    QCOMPARE(first.value("MAC").toString(), QStringLiteral("ab:cd:ef:01:02:0a"));
    QCOMPARE(first.value("Autoconnect").toString(), QStringLiteral("1"));
    QCOMPARE(first.value("LastConnected").toString(), QStringLiteral("05.03.2024 07:08:09"));
    QVERIFY(first.value("Work").isObject());
    QVERIFY(first.value("logs").isObject());

    const QJsonObject second = machines.at(1).toObject();
    QCOMPARE(second.value("Type").toString(), QStringLiteral("Vorel"));
    QCOMPARE(second.value("Autoconnect").toString(), QStringLiteral("0"));
    QCOMPARE(second.value("IP").toString(), QStringLiteral("169.254.88.88"));
    QCOMPARE(second.value("MAC").toString(), QStringLiteral("12:34:56:78:90:11"));
    QCOMPARE(second.value("SerialNumber").toString(), QStringLiteral("---"));
    QCOMPARE(second.value("LastConnected").toString(), QString());
    QCOMPARE(machines.at(2).toObject().value("Type").toString(), QStringLiteral("Unknown"));
}

void TestMachineList::status_data()
{
    QTest::addColumn<QString>("lastConnected");
    QTest::addColumn<bool>("booting");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QString>("expected");

    // Now is 01.03.2024 12:00:00.
    QTest::newRow("a past day is unresponsive") << "29.02.2024 12:00:00" << false << true << "Unresponsive";
    QTest::newRow("31 s ago is unresponsive") << "01.03.2024 11:59:29" << false << true << "Unresponsive";
    QTest::newRow("30 s ago is still seen") << "01.03.2024 11:59:30" << false << true << "Ready to connect";
    QTest::newRow("never seen") << "" << false << true << "Unresponsive";
    QTest::newRow("booting") << "01.03.2024 11:59:50" << true << true << "Starting";
    QTest::newRow("not ready is occupied") << "01.03.2024 11:59:50" << false << false << "Occupied";
}

void TestMachineList::status()
{
    QFETCH(QString, lastConnected);
    QFETCH(bool, booting);
    QFETCH(bool, ready);
    QFETCH(QString, expected);

    MachineRecord m = readRecord({{"LastConnected", lastConnected}});
    m.booting = booting;
    m.ready = ready;
    QCOMPARE(m.status(FixedClock().now()), expected);
}

void TestMachineList::refreshAndCreate()
{
    Announcement a;
    a.ip = 0xC0A80132;
    a.netmask = 0xFFFFFF00;
    a.mac = {1, 2, 3, 4, 5, 6};
    a.port = 9000;
    a.type = 7;
    a.serialNumber = QStringLiteral("7001");
    a.occupied = 3;
    a.occupierIp = 0xC0A80105;

    MachineRecord m;
    m.name = QStringLiteral("Box");
    m.createFrom(a);
    QCOMPARE(m.name, QStringLiteral("7001"));
    QCOMPARE(m.sipText(), QStringLiteral("192.168.1.50"));
    QCOMPARE(m.ipText(), QStringLiteral("192.168.1.50"));
    QCOMPARE(m.occupierIpText(), QStringLiteral("192.168.1.5"));
    QCOMPARE(m.netmask, 0xFFFFFF00u);
    QCOMPARE(m.macText(), QStringLiteral("01:02:03:04:05:06"));
    QCOMPARE(m.port, 9000);
    QCOMPARE(m.type, 7);
    const QDateTime now = FixedClock().now();
    m.markSeen(now);
    QCOMPARE(m.status(now), QStringLiteral("Occupied"));

    // A refresh keeps the operator's name and address, and the last occupier when nobody is.
    m.name = QStringLiteral("Box");
    m.sip = 0x7F000002;
    a.ip = 0xC0A80133;
    a.occupied = 0;
    a.occupierIp = 0;
    a.ready = true;
    m.refreshFrom(a);
    QCOMPARE(m.name, QStringLiteral("Box"));
    QCOMPARE(m.sipText(), QStringLiteral("127.0.0.2"));
    QCOMPARE(m.ipText(), QStringLiteral("192.168.1.51"));
    QCOMPARE(m.occupierIpText(), QStringLiteral("192.168.1.5"));
    QCOMPARE(m.occupied, 0);
    QCOMPARE(m.status(now), QStringLiteral("Ready to connect"));
    a.booting = true;
    m.refreshFrom(a);
    QCOMPARE(m.status(now.addSecs(30)), QStringLiteral("Starting"));
    QCOMPARE(m.status(now.addSecs(31)), QStringLiteral("Unresponsive"));
}

void TestMachineList::saveAndLoad()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("machines.dat");
    FixedClock clock;

    MachineList saved;
    saved.setPath(path);
    for (int i = 0; i < 2; ++i) {
        MachineRecord m = named(QStringLiteral("machine %1").arg(i), 4 - i);
        m.ip = 0x7F000064 + quint32(i);
        saved.append(m);
    }
    MachineRecord &first = saved.records()[0];
    first.work.setHeaderName(QStringLiteral("Program A"));
    first.work.setHeaderVersion(3);
    for (int i = 0; i < 2; ++i) {
        WorkLine line;
        line.name = QStringLiteral("line %1").arg(i);
        line.version = i + 1;
        line.value = QString::number(1000 * (i + 1));
        line.worktime = QTime(0, 5 + i);
        line.base = BaseCode::General;
        first.work.append(line);
    }
    appendLog(first.logs, QStringLiteral("Try to connect"), clock);
    clock.time = clock.time.addMSecs(1500);
    appendLog(first.logs, QStringLiteral("Connected"), clock);
    QVERIFY(saved.saveBase());

    MachineList loaded;
    loaded.setPath(path);
    QVERIFY(loaded.load());
    QCOMPARE(namesOf(loaded), namesOf(saved));
    // Slots are numbered by position, whatever the machines held before.
    QCOMPARE(slotsOf(loaded), (QList<int>{0, 1}));
    QCOMPARE(loaded.records().at(1).ipText(), QStringLiteral("127.0.0.101"));

    const WorkList &work = loaded.records().at(0).work;
    QCOMPARE(work.headerName(), QStringLiteral("Program A"));
    QCOMPARE(work.headerVersion(), 3);
    QCOMPARE(work.count(), 2);
    QCOMPARE(work.records().at(1).label(), QStringLiteral("line 1.v.2"));
    QCOMPARE(work.records().at(1).value, QStringLiteral("2000"));
    QCOMPARE(work.records().at(1).minutes(), 6);

    const LogList &logs = loaded.records().at(0).logs;
    QCOMPARE(logs.count(), 2);
    QCOMPARE(logs.records().at(0).log, QStringLiteral("Connected"));
    QCOMPARE(logs.records().at(0).cre.toDateTime(), clock.time);
    QCOMPARE(logs.records().at(1).log, QStringLiteral("Try to connect"));
    QCOMPARE(loaded.records().at(1).work.count(), 0);
    QCOMPARE(loaded.records().at(1).logs.count(), 0);

    MachineList missing;
    missing.setPath(dir.filePath("nothing.dat"));
    QVERIFY(!missing.load());
    QCOMPARE(missing.count(), 0);
}

void TestMachineList::longFileNumbering()
{
    QTemporaryDir dir;
    MachineList saved;
    saved.setPath(dir.filePath("machines.dat"));
    for (int i = 0; i < 7; ++i)
        saved.append(named(QString::number(i)));
    QVERIFY(saved.saveBase());

    MachineList loaded;
    loaded.setPath(saved.path());
    QVERIFY(loaded.load());
    // No session exists past the fifth slot, so machines further down hold none.
    QCOMPARE(slotsOf(loaded), (QList<int>{0, 1, 2, 3, 4, -1, -1}));
    QCOMPARE(loaded.selectedIndex(6), 4);
    QCOMPARE(loaded.selectedIndex(-3), 0);
}

void TestMachineList::addMachine_data()
{
    QTest::addColumn<QList<int>>("before"); // of the machines before
    QTest::addColumn<QList<int>>("slotsAfter"); // new machine first
    QTest::addColumn<int>("freed");

    QTest::newRow("empty list") << QList<int>{} << QList<int>{0} << -1;
    QTest::newRow("after 0 and 1") << QList<int>{0, 1} << QList<int>{2, 0, 1} << -1;
    QTest::newRow("a gap is filled") << QList<int>{3, 0} << QList<int>{1, 3, 0} << -1;
    QTest::newRow("five: the last goes, its slot is reused")
        << QList<int>{0, 1, 2, 3, 4} << QList<int>{4, 0, 1, 2, 3} << 4;
    QTest::newRow("five in another order") << QList<int>{2, 0, 4, 1, 3} << QList<int>{3, 2, 0, 4, 1} << 3;
    QTest::newRow("seven read from a file")
        << QList<int>{0, 1, 2, 3, 4, -1, -1} << QList<int>{4, 0, 1, 2, 3, -1, -1} << 4;
}

void TestMachineList::addMachine()
{
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, slotsAfter);
    QFETCH(int, freed);

    MachineList list;
    QStringList names;
    for (qsizetype i = 0; i < before.size(); ++i) {
        names << QString::number(i);
        list.append(named(names.last(), before.at(i)));
    }
    list.setCurrent(1);
    QCOMPARE(list.addMachine(), freed);
    QCOMPARE(slotsOf(list), slotsAfter);
    QCOMPARE(list.current(), 0);
    QCOMPARE(list.records().at(0).serialNumber, QStringLiteral("---"));
    QCOMPARE(list.records().at(0).name, QString());
    if (before.size() >= MachineList::SlotCount)
        names.removeLast();
    QCOMPARE(namesOf(list).mid(1), names);
}

void TestMachineList::moves()
{
    MachineList list;
    list.append(named("a", 0));
    list.append(named("b", 1));
    list.append(named("c", 2));

    QVERIFY(!list.moveUp(0));
    QVERIFY(!list.moveDown(2));
    QVERIFY(!list.moveDown(7));
    QCOMPARE(namesOf(list), (QStringList{"a", "b", "c"}));
    QVERIFY(list.moveUp(2));
    QCOMPARE(namesOf(list), (QStringList{"a", "c", "b"}));
    QVERIFY(list.moveDown(0));
    QCOMPARE(namesOf(list), (QStringList{"c", "a", "b"}));
    // Slots stay with their machines.
    QCOMPARE(slotsOf(list), (QList<int>{2, 0, 1}));
}

void TestMachineList::removals()
{
    const QDateTime now = FixedClock().now();
    MachineList list;
    for (int i = 0; i < 4; ++i) {
        MachineRecord m = named(QString::number(i), i);
        if (i % 2)
            m.markSeen(now.addSecs(-10));
        list.append(m);
    }
    list.records()[0].markSeen(now.addSecs(-31));

    QCOMPARE(list.removeUnresponsive(now), (QList<int>{2, 0}));
    QCOMPARE(namesOf(list), (QStringList{"1", "3"}));

    QCOMPARE(list.removeSelected(5), QList<int>{});
    QCOMPARE(list.removeSelected(1), QList<int>{3});
    QCOMPARE(namesOf(list), QStringList{"1"});
    QCOMPARE(list.current(), 0);

    QCOMPARE(list.removeAll(), QList<int>{1});
    QCOMPARE(list.count(), 0);
}

QTEST_GUILESS_MAIN(TestMachineList)
#include "tst_machinelist.moc"
