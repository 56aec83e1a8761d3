#include "devices/framecodec.h"
#include "devices/loglist.h"
#include "devices/pingrules.h"
#include "devices/vorel.h"
#include "loopback.h"
#include "store/logging.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTcpSocket>
#include <QTest>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

using PingRules::Verdict;

// Each device of this file lives on a free loopback address of its own.
class TestLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newLinkConnectsToPort8888();
    void frameReachesTheDevice();
    void sendWithoutConnectionIsQuiet();
    void receivedRead_data();
    void receivedRead();
    void realPingOfLoopback();
    void addressCheck_data();
    void addressCheck();
    void answerForAnOldAddressIsDropped();
    void endingASessionReapsItsPing();
    void refusedAddressIsAFailedPing();
    void replacedPingRunner();
    void windowsOutput_data();
    void windowsOutput();
    void iputilsOutput_data();
    void iputilsOutput();

private:
    // A bare TCP peer on a free loopback address: bytes written by the test arrive as the
    // device's replies. Empty when no address could be had.
    QString listen();
    QTcpSocket *acceptPeer();

    QTcpServer *m_server = nullptr;
};

void TestLink::initTestCase()
{
    // "error packet size" is a debug line; the test runner turns debug output off.
    const_cast<QLoggingCategory &>(lcDevices()).setEnabled(QtDebugMsg, true);
}

void TestLink::init()
{
    m_server = new QTcpServer(this);
}

void TestLink::cleanup()
{
    delete m_server;
    m_server = nullptr;
}

QString TestLink::listen()
{
    const QString address = Loopback::freeAddress();
    return m_server->listen(QHostAddress(address), 8888) ? address : QString();
}

QTcpSocket *TestLink::acceptPeer()
{
    if (!QTest::qWaitFor([this] { return m_server->hasPendingConnections(); }, 5000))
        return nullptr;
    return m_server->nextPendingConnection();
}

void TestLink::newLinkConnectsToPort8888()
{
    const QString address = listen();
    QVERIFY(!address.isEmpty());
    Link link;
    QCOMPARE(link.port(), quint16(8888));
    link.setAddress(address);
    link.connectToDevice();
    QTRY_VERIFY_WITH_TIMEOUT(link.isConnected(), 5000);
    QVERIFY(acceptPeer());
}

void TestLink::frameReachesTheDevice()
{
    const QString address = listen();
    QVERIFY(!address.isEmpty());
    Link link;
    link.setAddress(address);
    link.connectToDevice();
    QTRY_VERIFY_WITH_TIMEOUT(link.isConnected(), 5000);
    QTcpSocket *peer = acceptPeer();
    QVERIFY(peer);

    link.beginFrame();
    link.putU8(49);
    link.putU8(1);
    QVERIFY(link.sendFrame());
    QCOMPARE(link.transmitBytes(), QByteArray::fromHex("000231018479"));
    QCOMPARE(link.transmitLength(), 6);
    QTRY_COMPARE_WITH_TIMEOUT(peer->bytesAvailable(), qint64(6), 5000);
    QCOMPARE(peer->readAll(), QByteArray::fromHex("000231018479"));
    QCOMPARE(link.framesSent(), 1);
}

void TestLink::sendWithoutConnectionIsQuiet()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    Link link;
    link.beginFrame();
    link.putU8(56);
    link.putU8(3);
    QVERIFY(link.sendFrame());
    QCOMPARE(link.transmitBytes(), FrameCodec::controlFrame(3));
    QCOMPARE(link.framesSent(), 0);
}

void TestLink::receivedRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("diagnostic");
    QTest::addColumn<bool>("decoded");
    QTest::addColumn<quint32>("statusWord");
    QTest::addColumn<int>("modLevel");

    const QByteArray status = FrameCodec::statusFrame({0x31, 0, 125, 180, 90});
    QTest::newRow("17 bytes: a status reply") << status << QString() << true << 0x31u << 90;
    QTest::newRow("16 bytes: decoded all the same")
        << status.first(16) << "error packet size 12 : 13" << true << 0x31u << 0;
    QTest::newRow("3 bytes are left alone") << status.first(3) << QString() << false << 0u << 0;
}

// Through a real socket into a session: one read is one frame.
void TestLink::receivedRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, diagnostic);
    QFETCH(bool, decoded);
    QFETCH(quint32, statusWord);
    QFETCH(int, modLevel);

    const QString address = listen();
    QVERIFY(!address.isEmpty());
    Vorel session;
    session.setTCPIP(address, 8888);
    session.connectToDevice();
    QTRY_VERIFY_WITH_TIMEOUT(session.isConnected(), 5000);
    QTcpSocket *peer = acceptPeer();
    QVERIFY(peer);

    peer->write(bytes);
    QTRY_VERIFY_WITH_TIMEOUT(session.readyFlag(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(session.bytesReceived(), qint64(bytes.size()), 5000);
    session.readIfReady();
    QCOMPARE(session.receiveLength(), int(bytes.size()));
    if (!diagnostic.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(diagnostic));
    session.tick();

    QCOMPARE(session.takeStatus(), decoded);
    QCOMPARE(session.statusWord(), statusWord);
    QCOMPARE(int(session.modLevel()), modLevel);
    QCOMPARE(session.receiveLength(), decoded ? 0 : int(bytes.size()));
    if (decoded)
        QCOMPARE(session.watchdog(), 150);
}

void TestLink::realPingOfLoopback()
{
    Link link;
    link.setAddress(QStringLiteral("127.0.0.1"));
    link.startPing();
    QTRY_VERIFY_WITH_TIMEOUT(link.pingDone(), 10000);
    QVERIFY(link.pingOk());
}

void TestLink::addressCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("loopback") << "127.0.0.1" << true;
    QTest::newRow("device default") << "169.254.88.88" << true;
    QTest::newRow("zeros") << "0.0.0.0" << true;
    QTest::newRow("octet above 255") << "256.1.1.1" << false;
    QTest::newRow("leading zero") << "127.0.0.01" << false;
    QTest::newRow("three parts") << "127.0.1" << false;
    QTest::newRow("five parts") << "1.2.3.4.5" << false;
    QTest::newRow("empty part") << "1..3.4" << false;
    QTest::newRow("host name") << "localhost" << false;
    QTest::newRow("option") << "-f" << false;
    QTest::newRow("option and address") << "-c 9 127.0.0.1" << false;
    QTest::newRow("trailing space") << "127.0.0.1 " << false;
    QTest::newRow("sign") << "+1.2.3.4" << false;
    QTest::newRow("ipv6") << "::1" << false;
    QTest::newRow("hexadecimal") << "0x7f.0.0.1" << false;
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("١.٢.٣.٤") << false;
}

void TestLink::addressCheck()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(PingRules::isDottedIPv4(text), accepted);
}

void TestLink::answerForAnOldAddressIsDropped()
{
    Link link;
    link.setAddress(QStringLiteral("127.0.0.1"));
    link.startPing();
    QVERIFY(link.pingRunning());
    link.setAddress(Loopback::freeAddress());
    QTRY_VERIFY_WITH_TIMEOUT(!link.pingRunning(), 10000);
    QVERIFY(!link.pingDone());
    QVERIFY(!link.pingOk());
}

void TestLink::endingASessionReapsItsPing()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a shell script standing in for ping");
#else
    // A "ping" found first on the PATH that answers nothing for a long time; it sends nothing
    // anywhere, and it writes its process id so the test can see it go.
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString pidFile = bin.filePath("pid");
    QFile script(bin.filePath("ping"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho $$ > '" + pidFile.toUtf8() + "'\nexec sleep 60\n");
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });

    QTest::failOnWarning(QRegularExpression(QStringLiteral("Destroyed while process")));
    auto *session = new Vorel;
    session->setTCPIP(Loopback::freeAddress(), 8888);
    session->startPing();
    QVERIFY(session->pingRunning());
    QTRY_VERIFY_WITH_TIMEOUT(QFile(pidFile).size() > 0, 10000);
    QFile pidText(pidFile);
    QVERIFY(pidText.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(pidText.readAll().trimmed().toLongLong());
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid, 0), 0);

    delete session;
    // Gone and reaped: a zombie would still take the signal.
    QCOMPARE(::kill(pid, 0), -1);
    QCOMPARE(errno, ESRCH);
#endif
}

void TestLink::refusedAddressIsAFailedPing()
{
    LogList log;
    Link link;
    link.setLogSink(&log);
    int runs = 0;
    link.setPingRunner([&runs](const QString &) { ++runs; });
    link.setAddress(QStringLiteral("-c 9 127.0.0.1"));

    link.startPing();
    QVERIFY(link.pingDone());
    QVERIFY(!link.pingOk());
    link.startPing();
    QCOMPARE(runs, 0);
    QCOMPARE(log.count(), 1); // once per address, not every few seconds
    QCOMPARE(log.records().first().log,
             QStringLiteral("Ping refused, not an IPv4 address: -c 9 127.0.0.1"));
}

void TestLink::replacedPingRunner()
{
    Link link;
    QStringList asked;
    link.setPingRunner([&](const QString &address) {
        asked << address;
        link.recordPingResult(true);
    });
    link.startPing(); // no address: nothing
    QVERIFY(asked.isEmpty());
    QVERIFY(!link.pingDone());
    link.setAddress(QStringLiteral("127.0.0.13"));
    link.startPing();
    QCOMPARE(asked, QStringList{QStringLiteral("127.0.0.13")});
    QVERIFY(link.pingDone() && link.pingOk());
}

void TestLink::windowsOutput_data()
{
    QTest::addColumn<QString>("piece");
    QTest::addColumn<int>("verdict");

    const QString header = QStringLiteral("\r\nPinging 192.168.1.50 with 32 bytes of data:\r\n");
    const QString reply = QStringLiteral("Reply from 192.168.1.50: bytes=32 time<1ms TTL=64\r\n");
    QTest::newRow("reply line only") << reply << int(Verdict::Reachable);
    QTest::newRow("timed out") << QStringLiteral("Request timed out.\r\n") << int(Verdict::Unreachable);
    QTest::newRow("host unreachable")
        << QStringLiteral("Reply from 192.168.1.5: Destination host unreachable.\r\n")
        << int(Verdict::Unreachable);
    QTest::newRow("transmit failed")
        << QStringLiteral("PING: transmit failed. General failure. \r\n") << int(Verdict::Unreachable);
    QTest::newRow("net unreachable, capitalised")
        << QStringLiteral("Reply from 10.0.0.1: Destination Net Unreachable.\r\n") << int(Verdict::Unreachable);
    QTest::newRow("header piece is skipped") << header << int(Verdict::None);
    QTest::newRow("header with the reply in the same piece is skipped")
        << header + reply << int(Verdict::None);
    QTest::newRow("blank piece") << QStringLiteral("\r\n") << int(Verdict::None);
    QTest::newRow("statistics piece")
        << QStringLiteral("\r\nPing statistics for 192.168.1.50:\r\n    Packets: Sent = 1, Received = 1, Lost = 0 (0% loss),\r\n")
        << int(Verdict::Reachable);
}

void TestLink::windowsOutput()
{
    QFETCH(QString, piece);
    QFETCH(int, verdict);
    QCOMPARE(int(PingRules::windowsPiece(piece)), verdict);
}

void TestLink::iputilsOutput_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("normalExit");
    QTest::addColumn<int>("verdict");

    const QString answered = QStringLiteral(
        "PING 127.0.0.1 (127.0.0.1) 56(84) bytes of data.\n"
        "64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.705 ms\n\n"
        "--- 127.0.0.1 ping statistics ---\n"
        "1 packets transmitted, 1 received, 0% packet loss, time 0ms\n"
        "rtt min/avg/max/mdev = 0.705/0.705/0.705/0.000 ms\n");
    const QString silent = QStringLiteral(
        "PING 192.168.1.50 (192.168.1.50) 56(84) bytes of data.\n\n"
        "--- 192.168.1.50 ping statistics ---\n"
        "1 packets transmitted, 0 received, 100% packet loss, time 0ms\n");
    const QString unreachable = QStringLiteral(
        "PING 192.168.1.50 (192.168.1.50) 56(84) bytes of data.\n"
        "From 192.168.1.5 icmp_seq=1 Destination Host Unreachable\n\n"
        "--- 192.168.1.50 ping statistics ---\n"
        "1 packets transmitted, 0 received, +1 errors, 100% packet loss, time 0ms\n");
    QTest::newRow("reply") << answered << 0 << true << int(Verdict::Reachable);
    QTest::newRow("no reply") << silent << 1 << true << int(Verdict::Unreachable);
    QTest::newRow("host unreachable") << unreachable << 1 << true << int(Verdict::Unreachable);
    QTest::newRow("error exit")
        << QString() << 2 << true << int(Verdict::Unreachable);
    QTest::newRow("killed with a reply already out") << answered << 0 << false << int(Verdict::Unreachable);
    QTest::newRow("header alone is no reply")
        << QStringLiteral("PING 127.0.0.1 (127.0.0.1) 56(84) bytes of data.\n") << 0 << true
        << int(Verdict::Unreachable);
    QTest::newRow("busybox reply")
        << QStringLiteral("PING 127.0.0.1 (127.0.0.1): 56 data bytes\n64 bytes from 127.0.0.1: seq=0 ttl=64 time=0.1 ms\n")
        << 0 << true << int(Verdict::Reachable);
}

void TestLink::iputilsOutput()
{
    QFETCH(QString, output);
    QFETCH(int, exitCode);
    QFETCH(bool, normalExit);
    QFETCH(int, verdict);
    QCOMPARE(int(PingRules::iputilsResult(output, exitCode, normalExit)), verdict);
}

QTEST_GUILESS_MAIN(TestLink)
#include "tst_link.moc"
