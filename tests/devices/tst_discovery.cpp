#include "devices/broadcastudp.h"
#include "loopback.h"

#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

namespace {

const QByteArray Magic = QByteArray::fromHex("22EF441A33E9F134549E78");

// An announcement as a device lays it out: the model string with its NUL, then the gap the
// model's advance leaves, then the serial number with its NUL, then the connection state.
QByteArray datagram(const QByteArray &model, int advance, const QByteArray &serial, quint8 occupied = 0,
                    quint32 occupierIp = 0, bool terminateSerial = true)
{
    QByteArray d = Magic;
    d += QByteArray::fromHex("C0A80132"); // 192.168.1.50
    d += QByteArray::fromHex("FFFFFF00");
    d += QByteArray::fromHex("AABBCCDDEEFF");
    d += QByteArray::fromHex("22B8"); // 8888
    if (!model.isEmpty()) {
        d += model;
        d += QByteArray(advance - model.size(), '\0');
    }
    d += QByteArray(2, '\0');
    d += serial;
    if (terminateSerial)
        d += '\0';
    QByteArray tail(15, '\0');
    qToBigEndian(occupierIp, tail.data());
    qToBigEndian<quint16>(0x1234, tail.data() + 4);
    tail[6] = char(occupied);
    d += tail;
    return d;
}

} // namespace

class TestDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void unknownModelKeepsThePrevious();
    void shortDatagramReadsZerosPastItsEnd();
    void receivesOnLoopback();
    void longDatagramIsCutOnLoopback();
};

void TestDiscovery::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("booting");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<int>("occupied");
    QTest::addColumn<quint32>("occupierIp");

    QTest::newRow("Vorel5S") << datagram("Vorel5S", 8, "5001") << true << 5 << false << "5001" << true << 0 << 0u;
    QTest::newRow("BootVorel5s") << datagram("BootVorel5s", 13, "5002", 3, 0x0A000001) << true << 5 << true << "5002" << false << 0 << 0u;
    QTest::newRow("Vorel7") << datagram("Vorel7", 7, "7001") << true << 7 << false << "7001" << true << 0 << 0u;
    QTest::newRow("BootVorel7") << datagram("BootVorel7", 12, "7002") << true << 7 << true << "7002" << false << 0 << 0u;
    QTest::newRow("occupied byte 3")
        << datagram("Vorel7", 7, "7003", 3, 0xC0A80105) << true << 7 << false << "7003" << false << 3 << 0xC0A80105u;
    QTest::newRow("occupied byte 0xff is signed")
        << datagram("Vorel7", 7, "7004", 0xff, 0xC0A80106) << true << 7 << false << "7004" << false << -1 << 0xC0A80106u;
    QByteArray shortOne = datagram("Vorel7", 7, "12345678901", 3, 0xC0A80107);
    shortOne.resize(48, '\x07');
    QTest::newRow("48 bytes is ready whatever follows") << shortOne << true << 7 << false << "12345678901" << true << 0 << 0u;
    QTest::newRow("35-byte serial is cut to 30")
        << datagram("Vorel7", 7, QByteArray(35, 'S'), 0, 0, false) << true << 7 << false << QString(30, 'S') << true << 0 << 0x53535353u;
    QTest::newRow("utf-8 serial") << datagram("Vorel7", 7, "Zür-7") << true << 7 << false << "Zür-7" << true << 0 << 0u;
    QTest::newRow("serial not terminated before the end")
        << (Magic + QByteArray(16, '\1') + QByteArray("Vorel7\0", 7) + QByteArray(2, '\0') + "AB") << true << 7 << false << "AB" << true << 0 << 0u;
    QByteArray longOne = datagram("Vorel7", 7, "7005");
    longOne.append(QByteArray(2000, 'x'));
    QTest::newRow("over 1024 bytes is cut") << longOne << true << 7 << false << "7005" << true << 0 << 0u;
    QByteArray noMagic = datagram("Vorel7", 7, "7006");
    noMagic[0] = 0x23;
    QTest::newRow("without the magic is ignored") << noMagic << false << 0 << false << "---" << false << 0 << 0u;
    QTest::newRow("shorter than the magic") << Magic.left(5) << false << 0 << false << "---" << false << 0 << 0u;
    QTest::newRow("empty") << QByteArray() << false << 0 << false << "---" << false << 0 << 0u;
}

void TestDiscovery::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(int, type);
    QFETCH(bool, booting);
    QFETCH(QString, serial);
    QFETCH(bool, ready);
    QFETCH(int, occupied);
    QFETCH(quint32, occupierIp);

    Announcement a;
    QCOMPARE(a.decode(bytes), valid);
    QCOMPARE(a.type, type);
    QCOMPARE(a.booting, booting);
    QCOMPARE(a.serialNumber, serial);
    QCOMPARE(a.ready, ready);
    QCOMPARE(a.occupied, occupied);
    QCOMPARE(a.occupierIp, occupierIp);
    if (valid && !serial.startsWith("AB")) {
        QCOMPARE(a.ip, 0xC0A80132u);
        QCOMPARE(a.netmask, 0xFFFFFF00u);
        QCOMPARE(a.mac, (std::array<quint8, 6>{0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}));
        QCOMPARE(a.port, 8888);
    }
}

void TestDiscovery::unknownModelKeepsThePrevious()
{
    Announcement a;
    QVERIFY(a.decode(datagram("BootVorel7", 12, "7002")));
    // An unknown model leaves the position at 27: the serial is read right after it.
    QVERIFY(a.decode(datagram("Vorel9", 7, "x")));
    QCOMPARE(a.type, 7);
    QVERIFY(a.booting);
    QCOMPARE(a.serialNumber, QString("rel9")); // from byte 29, inside the unknown model string

    // Booting: nothing after the serial is read; ready keeps its previous value.
    Announcement b;
    QVERIFY(b.decode(datagram("Vorel7", 7, "1", 0)));
    QVERIFY(b.ready);
    QVERIFY(b.decode(datagram("BootVorel7", 12, "1", 5, 0x01020304)));
    QVERIFY(b.ready);
    QCOMPARE(b.occupied, 0);
    QCOMPARE(b.occupierIp, 0u);
}

void TestDiscovery::shortDatagramReadsZerosPastItsEnd()
{
    Announcement a;
    QVERIFY(a.decode(datagram("Vorel7", 7, "LONGSERIAL-1", 9, 0x0A0A0A0A)));
    // A datagram that ends inside the serial number: nothing of the previous one leaks in.
    QByteArray cut = datagram("Vorel7", 7, "AB");
    cut.truncate(27 + 7 + 2 + 2);
    QVERIFY(a.decode(cut));
    QCOMPARE(a.serialNumber, QString("AB"));
    QCOMPARE(a.occupied, 0);
    QCOMPARE(a.occupierIp, 0u);
}

void TestDiscovery::receivesOnLoopback()
{
    BroadcastUDP udp;
    QVERIFY(udp.listen(0, QHostAddress::LocalHost));
    QCOMPARE(udp.readAnnouncement(), BroadcastUDP::Read::Nothing);

    QUdpSocket device;
    QVERIFY(device.bind(QHostAddress(Loopback::freeAddress()), 0));
    QByteArray noise("not an announcement");
    device.writeDatagram(noise, QHostAddress::LocalHost, udp.localPort());
    device.writeDatagram(datagram("Vorel7", 7, "7100"), QHostAddress::LocalHost, udp.localPort());

    QList<BroadcastUDP::Read> reads;
    QTRY_VERIFY_WITH_TIMEOUT((reads << udp.readAnnouncement(), reads.contains(BroadcastUDP::Read::Valid)), 5000);
    QVERIFY(reads.contains(BroadcastUDP::Read::Ignored));
    QCOMPARE(udp.announcement().serialNumber, QString("7100"));
    QCOMPARE(udp.readAnnouncement(), BroadcastUDP::Read::Nothing);
}

void TestDiscovery::longDatagramIsCutOnLoopback()
{
    BroadcastUDP udp;
    QVERIFY(udp.listen(0, QHostAddress::LocalHost));
    QUdpSocket device;
    QVERIFY(device.bind(QHostAddress(Loopback::freeAddress()), 0));
    // What lies past 1024 bytes is dropped, not read as a datagram of its own.
    QByteArray longOne = datagram("Vorel7", 7, "7200");
    longOne.append(QByteArray(1024, 'x') + Magic);
    QCOMPARE(device.writeDatagram(longOne, QHostAddress::LocalHost, udp.localPort()), longOne.size());
    device.writeDatagram(datagram("Vorel5S", 8, "7201"), QHostAddress::LocalHost, udp.localPort());

    QStringList serials;
    auto read = [&] {
        const BroadcastUDP::Read result = udp.readAnnouncement();
        serials << (result == BroadcastUDP::Read::Valid ? udp.announcement().serialNumber : QString());
        serials.removeAll(QString());
        return serials.size() == 2;
    };
    QTRY_VERIFY_WITH_TIMEOUT(read(), 5000);
    QCOMPARE(serials, (QStringList{"7200", "7201"}));
    QCOMPARE(udp.announcement().type, 5);
    QCOMPARE(udp.readAnnouncement(), BroadcastUDP::Read::Nothing);
}

QTEST_GUILESS_MAIN(TestDiscovery)
#include "tst_discovery.moc"
