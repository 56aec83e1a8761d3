#include "devices/framecodec.h"
#include "loopback.h"
#include "simulateddevice.h"

#include <QProcess>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

using namespace FrameCodec;

// The simulated device as a host sees it, through a bare socket. Each device on a free loopback
// address of its own.
namespace {

SimulatedDevice::Config quietConfig()
{
    SimulatedDevice::Config config;
    config.address = QHostAddress(Loopback::freeAddress());
    config.announce = false;
    config.warmUpMs = -1;
    config.coolDownMs = 0;
    config.secondMs = 0;
    return config;
}

// A host connection that sends frames and reads whole replies.
class Host
{
public:
    bool connectTo(const QHostAddress &address, quint16 port)
    {
        socket.connectToHost(address, port);
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000);
    }

    // The device runs in this thread: wait by running the event loop, never by blocking.
    Reply ask(const QByteArray &frame)
    {
        socket.write(frame);
        QByteArray stream;
        std::optional<StreamFrame> taken;
        const bool arrived = QTest::qWaitFor([&] {
            stream += socket.readAll();
            taken = takeFrame(stream);
            return taken.has_value();
        }, 5000);
        if (!arrived || !taken)
            return {};
        Envelope envelope;
        envelope.payload = taken->payload;
        return decodeReply(envelope);
    }

    // Whatever arrives next, in one piece.
    QByteArray nextRead()
    {
        if (!QTest::qWaitFor([&] { return socket.bytesAvailable() > 0; }, 5000))
            return {};
        return socket.readAll();
    }

    StatusReply status()
    {
        const Reply reply = ask(getFrame(GET_STATUS));
        const auto *status = std::get_if<StatusReply>(&reply);
        return status ? *status : StatusReply{};
    }

    // Sends and lets the device take it, for frames that get no reply.
    void tell(SimulatedDevice &device, const QByteArray &frame)
    {
        const int before = device.framesSeen();
        socket.write(frame);
        QTRY_VERIFY_WITH_TIMEOUT(device.framesSeen() > before, 5000);
    }

    QTcpSocket socket;
};

} // namespace

class TestDevsim : public QObject
{
    Q_OBJECT

private slots:
    void announcement_data();
    void announcement();
    void phases();
    void hvAndOscComeAndGoInTwoSteps();
    void warmUpAndCountdownByTheClock();
    void streamOfFrames();
    void faults();
    void consoleProgram();
    void consoleProgramStaysOnLoopback();
};

void TestDevsim::announcement_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("modelText");
    QTest::newRow("Vorel7") << 7 << QByteArray("Vorel7");
    QTest::newRow("Vorel5S") << 5 << QByteArray("Vorel5S");
}

void TestDevsim::announcement()
{
    QFETCH(int, model);
    QFETCH(QByteArray, modelText);

    QUdpSocket listener;
    QVERIFY(listener.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    SimulatedDevice::Config config = quietConfig();
    config.announce = true;
    config.announcePort = listener.localPort();
    config.serialNumber = 4711;
    config.model = model;
    SimulatedDevice device(config);
    QVERIFY2(device.start(), qPrintable(device.errorString()));

    QTRY_VERIFY_WITH_TIMEOUT(listener.hasPendingDatagrams(), 5000);
    QByteArray datagram(int(listener.pendingDatagramSize()), Qt::Uninitialized);
    QHostAddress sender;
    listener.readDatagram(datagram.data(), datagram.size(), &sender);
    QCOMPARE(sender, config.address);

    QCOMPARE(datagram.first(11), QByteArray::fromHex("22EF441A33E9F134549E78"));
    const quint32 ip = config.address.toIPv4Address();
    QCOMPARE(datagram.sliced(11, 4).toHex(), QByteArray::number(ip, 16).rightJustified(8, '0'));
    QCOMPARE(datagram.at(11), char(127));
    QCOMPARE(datagram.sliced(25, 2), QByteArray::fromHex("22B8")); // 8888, big-endian
    QCOMPARE(datagram.sliced(27, modelText.size() + 1), modelText + '\0');
    const int serialAt = 27 + int(modelText.size()) + 1 + 2;
    const int nul = int(datagram.indexOf('\0', serialAt));
    QCOMPARE(datagram.sliced(serialAt, nul - serialAt), QByteArray("4711"));
    QCOMPARE(datagram.size(), nul + 16);
    QVERIFY(datagram.size() != 48); // 48 bytes would be the short form
    QCOMPARE(datagram.at(nul + 7), char(0)); // nobody connected

    // The announced serial text is the configuration reply's number.
    Host host;
    QVERIFY(host.connectTo(config.address, 8888));
    const Reply reply = host.ask(getFrame(GET_CONFIG));
    const auto *identity = std::get_if<ConfigReply>(&reply);
    QVERIFY(identity);
    QCOMPARE(QByteArray::number(identity->serialNumber), QByteArray("4711"));

    // Occupied, by the host's address.
    QTRY_VERIFY_WITH_TIMEOUT(device.hasClient(), 5000);
    const QByteArray busy = device.announcement();
    QCOMPARE(busy.at(nul + 7), char(1));
    const quint32 occupier = host.socket.localAddress().toIPv4Address();
    QCOMPARE(busy.sliced(nul + 1, 4),
             QByteArray::fromHex(QByteArray::number(occupier, 16).rightJustified(8, '0')));
}

void TestDevsim::phases()
{
    SimulatedDevice device(quietConfig());
    QVERIFY(device.start());
    Host host;
    QVERIFY(host.connectTo(device.config().address, 8888));

    QCOMPARE(host.status().statusWord, quint32(SimulatedDevice::StandBy));
    host.tell(device, controlFrame(CONTROL_START)); // refused in stand-by
    QCOMPARE(host.status().statusWord, quint32(SimulatedDevice::StandBy));
    host.tell(device, controlFrame(CONTROL_BRING_UP));
    QCOMPARE(host.status().statusWord, quint32(SimulatedDevice::Ready));

    host.tell(device, timeFrame(5));
    host.tell(device, lfFrame(12345));
    host.tell(device, controlFrame(CONTROL_START));
    StatusReply status = host.status();
    QCOMPARE(status.statusWord, quint32(SimulatedDevice::Ready | SimulatedDevice::Pow | SimulatedDevice::Hv));
    QCOMPARE(status.remainingSeconds, quint16(5));
    QCOMPARE(device.frequency(), 12345u);

    device.finishWarmUp();
    status = host.status();
    QVERIFY(status.statusWord & SimulatedDevice::Osc);
    QVERIFY(status.statusWord & SimulatedDevice::Transmit);
    QVERIFY(status.rfLevel > 0);
    device.advanceSeconds(2);
    QCOMPARE(host.status().remainingSeconds, quint16(3));
    device.advanceSeconds(3); // out of time: stops by itself
    status = host.status();
    QCOMPARE(status.statusWord, quint32(SimulatedDevice::Ready));
    QCOMPARE(status.remainingSeconds, quint16(0));

    host.tell(device, controlFrame(CONTROL_START));
    device.finishWarmUp();
    host.tell(device, controlFrame(CONTROL_STOP));
    QCOMPARE(host.status().statusWord, quint32(SimulatedDevice::Ready));

    QVERIFY(std::holds_alternative<RtcReply>(host.ask(getFrame(GET_RTC))));
    QVERIFY(std::holds_alternative<LivetimeReply>(host.ask(getFrame(GET_LIVETIME))));
    host.tell(device, getFrame(GET_POLL)); // no answer, but seen
    QCOMPARE(SimulatedDevice::describe(device.receivedFrames().last()), QStringLiteral("CMD_GET 4"));
}

void TestDevsim::hvAndOscComeAndGoInTwoSteps()
{
    SimulatedDevice::Config config = quietConfig();
    config.coolDownMs = -1;
    SimulatedDevice device(config);
    QVERIFY(device.start());
    Host host;
    QVERIFY(host.connectTo(config.address, 8888));
    host.tell(device, controlFrame(CONTROL_BRING_UP));
    host.tell(device, timeFrame(5));
    host.tell(device, controlFrame(CONTROL_START));
    const quint32 warming = SimulatedDevice::Ready | SimulatedDevice::Pow | SimulatedDevice::Hv;
    QCOMPARE(host.status().statusWord, warming); // HV without OSC
    device.finishWarmUp();
    QCOMPARE(host.status().statusWord, warming | SimulatedDevice::Osc | SimulatedDevice::Transmit);

    // Out of time: OSC goes, HV stays while the device cools down.
    device.advanceSeconds(5);
    StatusReply status = host.status();
    QCOMPARE(status.statusWord, warming | SimulatedDevice::Cooling);
    QCOMPARE(status.remainingSeconds, quint16(0));
    QCOMPARE(status.rfLevel, quint8(0));
    host.tell(device, controlFrame(CONTROL_START)); // not while cooling
    QCOMPARE(device.phase(), SimulatedDevice::Phase::Cooling);
    device.finishCoolDown();
    QCOMPARE(host.status().statusWord, quint32(SimulatedDevice::Ready));

    // A stop goes the same way.
    host.tell(device, controlFrame(CONTROL_START));
    device.finishWarmUp();
    host.tell(device, controlFrame(CONTROL_STOP));
    QCOMPARE(host.status().statusWord, warming | SimulatedDevice::Cooling);
    device.finishCoolDown();
    QCOMPARE(device.phase(), SimulatedDevice::Phase::Ready);
}

void TestDevsim::warmUpAndCountdownByTheClock()
{
    SimulatedDevice::Config config = quietConfig();
    config.warmUpMs = 20;
    config.coolDownMs = 20;
    config.secondMs = 10;
    SimulatedDevice device(config);
    QList<int> phases;
    connect(&device, &SimulatedDevice::phaseChanged, this,
            [&](SimulatedDevice::Phase phase) { phases << int(phase); });
    QVERIFY(device.start());
    Host host;
    QVERIFY(host.connectTo(config.address, 8888));
    host.tell(device, controlFrame(CONTROL_BRING_UP));
    host.tell(device, timeFrame(3));
    host.tell(device, controlFrame(CONTROL_START));
    QTRY_COMPARE_WITH_TIMEOUT(phases.size(), 5, 5000);
    using P = SimulatedDevice::Phase;
    QCOMPARE(phases, (QList<int>{int(P::Ready), int(P::Warming), int(P::Transmitting), int(P::Cooling), int(P::Ready)}));
}

void TestDevsim::streamOfFrames()
{
    SimulatedDevice device(quietConfig());
    QVERIFY(device.start());
    Host host;
    QVERIFY(host.connectTo(device.config().address, 8888));

    // Two frames in one write, one frame across two writes, a damaged frame.
    const QByteArray lf = lfFrame(777);
    QByteArray damaged = timeFrame(9);
    damaged[4] = char(damaged[4] ^ 0x55);
    host.socket.write(controlFrame(CONTROL_BRING_UP) + lf.first(4));
    host.socket.flush();
    QTRY_COMPARE_WITH_TIMEOUT(device.framesSeen(), 1, 5000);
    host.socket.write(lf.sliced(4) + damaged);
    host.socket.flush();
    QTRY_COMPARE_WITH_TIMEOUT(device.framesSeen(), 3, 5000);

    const QList<SimulatedDevice::ReceivedFrame> frames = device.receivedFrames();
    QCOMPARE(SimulatedDevice::describe(frames.at(0)), QStringLiteral("CMD_CONTROL 1"));
    QCOMPARE(SimulatedDevice::describe(frames.at(1)), QStringLiteral("CMD_LF 777"));
    QVERIFY(!frames.at(2).checksumOk);
    QCOMPARE(device.phase(), SimulatedDevice::Phase::Ready);
    QCOMPARE(device.frequency(), 777u);
    QCOMPARE(device.transmitTime(), quint16(100)); // the damaged frame was not obeyed
    QCOMPARE(frames.at(0).connection, 1);
}

void TestDevsim::faults()
{
    SimulatedDevice device(quietConfig());
    QVERIFY(device.start());
    Host host;
    QVERIFY(host.connectTo(device.config().address, 8888));

    device.setAnswerStatus(false);
    host.tell(device, getFrame(GET_STATUS));
    QVERIFY(std::holds_alternative<ConfigReply>(host.ask(getFrame(GET_CONFIG))));
    device.setAnswerStatus(true);

    device.setSplitReplies(true);
    host.socket.write(getFrame(GET_STATUS));
    const QByteArray firstHalf = host.nextRead();
    QCOMPARE(firstHalf.size(), 8);
    QCOMPARE(firstHalf + host.nextRead(), statusFrame({SimulatedDevice::StandBy, 0, 0, 0, 0}));
    device.setSplitReplies(false);

    device.setGarbageReplies(true);
    host.socket.write(getFrame(GET_STATUS));
    QVERIFY(host.nextRead() != statusFrame({SimulatedDevice::StandBy, 0, 0, 0, 0}));
    device.setGarbageReplies(false);

    device.dropConnection();
    QTRY_COMPARE_WITH_TIMEOUT(host.socket.state(), QAbstractSocket::UnconnectedState, 5000);
    QVERIFY(!device.hasClient());
    // and it takes the next host
    Host again;
    QVERIFY(again.connectTo(device.config().address, 8888));
    QCOMPARE(again.status().statusWord, quint32(SimulatedDevice::StandBy));
    QCOMPARE(device.connectionCount(), 2);
}

void TestDevsim::consoleProgram()
{
    const QString address = Loopback::freeAddress();
    QProcess program;
    program.start(QStringLiteral(VOREL_DEVSIM_BINARY),
                  {QStringLiteral("--address"), address,
                   QStringLiteral("--serial"), QStringLiteral("555"), QStringLiteral("--firmware"),
                   QStringLiteral("400"), QStringLiteral("--no-announce"),
                   QStringLiteral("--warm-up"), QStringLiteral("60000")});
    QVERIFY(program.waitForStarted(5000));
    QVERIFY(program.waitForReadyRead(10000));
    const QByteArray banner = program.readAllStandardOutput();
    QVERIFY2(banner.contains("555") && banner.contains((address + ":8888").toLatin1()), banner.constData());

    Host host;
    QVERIFY(host.connectTo(QHostAddress(address), 8888));
    const Reply reply = host.ask(getFrame(GET_CONFIG));
    const auto *identity = std::get_if<ConfigReply>(&reply);
    QVERIFY(identity);
    QCOMPARE(identity->serialNumber, 555u);
    QCOMPARE(identity->firmwareVersion, 400u);

    // A warm-up far beyond the 3 s the transmit time has to spare: HV, and no OSC yet.
    host.socket.write(controlFrame(CONTROL_BRING_UP) + controlFrame(CONTROL_START));
    const quint32 word = host.status().statusWord;
    QVERIFY(word & SimulatedDevice::Hv);
    QVERIFY(!(word & SimulatedDevice::Osc));

    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += program.readAllStandardOutput()).contains("rx CMD_GET 2"), 5000);
    program.terminate();
    QVERIFY(program.waitForFinished(5000));
}

void TestDevsim::consoleProgramStaysOnLoopback()
{
    QProcess program;
    program.start(QStringLiteral(VOREL_DEVSIM_BINARY),
                  {QStringLiteral("--address"), Loopback::freeAddress(),
                   QStringLiteral("--announce-to"), QStringLiteral("192.168.1.255:11000")});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 2);
    QVERIFY(program.readAllStandardError().contains("loopback"));
}

QTEST_GUILESS_MAIN(TestDevsim)
#include "tst_devsim.moc"
