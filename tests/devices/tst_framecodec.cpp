#include "devices/framecodec.h"

#include <QRandomGenerator>
#include <QTest>

using namespace FrameCodec;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

Reply decoded(const QByteArray &read)
{
    const std::optional<Envelope> envelope = decodeEnvelope(read);
    return envelope ? decodeReply(*envelope) : Reply{};
}

} // namespace

class TestFrameCodec : public QObject
{
    Q_OBJECT

private slots:
    void crc_data();
    void crc();
    void frames_data();
    void frames();
    void builderKeepsWithinOneFrame();
    void envelope_data();
    void envelope();
    void replies_data();
    void replies();
    void readsPastTheReceivedBytesGiveZero();
    void stream();
    void corpusReplay();
};

void TestFrameCodec::crc_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("crc");
    QTest::newRow("check value") << QByteArray("123456789") << 0x29B1;
    QTest::newRow("nothing is the initial value") << QByteArray() << 0xFFFF;
    QTest::newRow("status request body") << hex("023101") << 0x8479;
}

void TestFrameCodec::crc()
{
    QFETCH(QByteArray, data);
    QFETCH(int, crc);
    QCOMPARE(crc16(data), quint16(crc));
}

// One table, checked both ways: the builder gives the bytes, and the stream reader takes them
// back whole with a good checksum.
void TestFrameCodec::frames_data()
{
    QTest::addColumn<QByteArray>("built");
    QTest::addColumn<QByteArray>("bytes");

    FrameBuilder byHand;
    byHand.beginFrame();
    byHand.putU8(49);
    byHand.putU8(1);
    QTest::newRow("begin, 49 and 1, send") << byHand.finish() << hex("000231018479");
    QTest::newRow("CMD_GET 1") << getFrame(GET_STATUS) << hex("000231018479");
    QTest::newRow("CMD_LF 12774") << lfFrame(12774) << hex("000505E63100003FA0");
    QTest::newRow("CMD_TIME 123") << timeFrame(123) << hex("0003087B00621E");
    QTest::newRow("CMD_CONTROL 2") << controlFrame(CONTROL_START) << hex("000238020E82");
    QTest::newRow("CMD_RTC") << rtcFrame(1709294400) << hex("000533 40C3E165 A196");
    QTest::newRow("REPLY_STATUS")
        << statusFrame({0x31, 0, 125, 180, 90}) << hex("000D3231000000 00000000 7D00B45A 7DDF");
    QTest::newRow("REPLY_CONFIG")
        << configFrame({357, 1700000000, 20001}) << hex("000D3565010000 00F15365 214E0000 8E8F");
}

void TestFrameCodec::frames()
{
    QFETCH(QByteArray, built);
    QFETCH(QByteArray, bytes);
    QCOMPARE(built.toHex(' '), bytes.toHex(' '));

    QByteArray stream = bytes;
    const std::optional<StreamFrame> taken = takeFrame(stream);
    QVERIFY(taken);
    QVERIFY(taken->checksumOk);
    QCOMPARE(taken->payload, bytes.mid(2, bytes.size() - 4));
    QVERIFY(stream.isEmpty());
}

void TestFrameCodec::builderKeepsWithinOneFrame()
{
    FrameBuilder frame;
    frame.beginFrame();
    for (int i = 0; i < 300; ++i)
        frame.putU8(quint8(i));
    frame.putU32(0xFFFFFFFF);
    const QByteArray bytes = frame.finish();
    QCOMPARE(bytes.size(), MaxFrame);
    QCOMPARE(quint8(bytes.at(1)), quint8(MaxPayload));

    // Finishing again without a new beginning stays within the frame too.
    for (int i = 0; i < 200; ++i)
        QVERIFY(frame.finish().size() <= MaxFrame);

    // and it starts afresh
    frame.beginFrame();
    frame.putU8(49);
    frame.putU8(1);
    QCOMPARE(frame.finish(), hex("000231018479"));
}

void TestFrameCodec::envelope_data()
{
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<bool>("decoded");
    QTest::addColumn<int>("receivedLength");
    QTest::addColumn<int>("declaredLength");
    QTest::addColumn<int>("code");

    const QByteArray status = statusFrame({0x31, 0, 125, 180, 90});
    QTest::newRow("17-byte status") << status << true << 13 << 13 << int(REPLY_STATUS);
    QTest::newRow("16-byte read is decoded all the same")
        << status.first(16) << true << 12 << 13 << int(REPLY_STATUS);
    QTest::newRow("4 bytes: an empty payload") << hex("00000000") << true << 0 << 0 << 0;
    QTest::newRow("3 bytes are left alone") << hex("000D32") << false << 0 << 0 << 0;
    QTest::newRow("nothing") << QByteArray() << false << 0 << 0 << 0;
    QTest::newRow("start byte and checksum are not examined")
        << hex("FF023101FFFF") << true << 2 << 2 << int(CMD_GET);
    QTest::newRow("two frames in one read: the first is taken")
        << status + status << true << 30 << 13 << int(REPLY_STATUS);
}

void TestFrameCodec::envelope()
{
    QFETCH(QByteArray, read);
    QFETCH(bool, decoded);
    QFETCH(int, receivedLength);
    QFETCH(int, declaredLength);
    QFETCH(int, code);

    const std::optional<Envelope> envelope = decodeEnvelope(read);
    QCOMPARE(envelope.has_value(), decoded);
    if (!envelope)
        return;
    QCOMPARE(envelope->receivedLength, receivedLength);
    QCOMPARE(envelope->declaredLength, declaredLength);
    QCOMPARE(envelope->sizeMismatch(), receivedLength != declaredLength);
    PayloadReader reader(envelope->payload);
    QCOMPARE(int(reader.getU8()), code);
}

void TestFrameCodec::replies_data()
{
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<int>("kind"); // index in Reply

    QTest::newRow("status") << statusFrame({1, 2, 3, 4, 5}) << 1;
    QTest::newRow("rtc") << rtcReplyFrame({1709294400, 7}) << 2;
    QTest::newRow("config") << configFrame({357, 1700000000, 20001}) << 3;
    QTest::newRow("livetime") << livetimeFrame({100, 200, 300}) << 4;
    QTest::newRow("unknown code") << hex("0002630155AA") << 0;
    QTest::newRow("a command is no reply") << lfFrame(12774) << 0;
}

void TestFrameCodec::replies()
{
    QFETCH(QByteArray, read);
    QFETCH(int, kind);

    const Reply reply = decoded(read);
    QCOMPARE(int(reply.index()), kind);
    if (const auto *status = std::get_if<StatusReply>(&reply)) {
        QCOMPARE(status->statusWord, 1u);
        QCOMPARE(status->errorWord, 2u);
        QCOMPARE(status->remainingSeconds, quint16(3));
        QCOMPARE(status->rfLevel, quint8(4));
        QCOMPARE(status->modLevel, quint8(5));
    } else if (const auto *rtc = std::get_if<RtcReply>(&reply)) {
        QCOMPARE(rtc->time, 1709294400u);
        QCOMPARE(rtc->extra, quint8(7));
    } else if (const auto *config = std::get_if<ConfigReply>(&reply)) {
        QCOMPARE(config->firmwareVersion, 357u);
        QCOMPARE(config->compiledTime, 1700000000u);
        QCOMPARE(config->serialNumber, 20001u);
    } else if (const auto *livetime = std::get_if<LivetimeReply>(&reply)) {
        QCOMPARE(livetime->uptime, 100u);
        QCOMPARE(livetime->tube, 200u);
        QCOMPARE(livetime->lamp, 300u);
    }
}

void TestFrameCodec::readsPastTheReceivedBytesGiveZero()
{
    // The 16-byte read lacks the mod level; it must not come from an earlier frame.
    const Reply first = decoded(statusFrame({0x31, 0, 125, 180, 90}));
    QVERIFY(std::holds_alternative<StatusReply>(first));
    QCOMPARE(std::get_if<StatusReply>(&first)->modLevel, quint8(90));
    const Reply cut = decoded(statusFrame({0x31, 0, 125, 180, 90}).first(16));
    const auto *status = std::get_if<StatusReply>(&cut);
    QVERIFY(status);
    QCOMPARE(status->rfLevel, quint8(180));
    QCOMPARE(status->modLevel, quint8(0));

    const Reply tiny = decoded(hex("000D3231FF")); // only the code arrived
    status = std::get_if<StatusReply>(&tiny);
    QVERIFY(status);
    QCOMPARE(status->statusWord, 0u);
}

void TestFrameCodec::stream()
{
    const QByteArray a = getFrame(GET_CONFIG);
    const QByteArray b = lfFrame(12774);
    QByteArray stream = hex("FFEE") + a + b.first(3);
    int skipped = -1;

    std::optional<StreamFrame> frame = takeFrame(stream, &skipped);
    QVERIFY(frame);
    QCOMPARE(skipped, 2);
    QCOMPARE(frame->payload, hex("3102"));
    QVERIFY(!takeFrame(stream)); // the rest of b is still to come
    stream += b.sliced(3);
    frame = takeFrame(stream);
    QVERIFY(frame && frame->checksumOk);
    QCOMPARE(frame->payload, b.mid(2, 5));
    QVERIFY(stream.isEmpty());

    QByteArray damaged = getFrame(GET_STATUS);
    damaged[3] = 2;
    frame = takeFrame(damaged);
    QVERIFY(frame);
    QVERIFY(!frame->checksumOk);
}

// Random and mutated input through every decoder: nothing may read outside its bytes (the
// sanitizer build catches that), and the invariants below must hold.
void TestFrameCodec::corpusReplay()
{
    QRandomGenerator random(20240301);
    const QList<QByteArray> seeds = {statusFrame({0x31, 0, 125, 180, 90}),
                                     configFrame({357, 1700000000, 20001}),
                                     livetimeFrame({1, 2, 3}), rtcReplyFrame({4, 5}),
                                     lfFrame(12774), QByteArray()};
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes;
        if (round % 2 == 0) {
            bytes.resize(random.bounded(300));
            for (char &c : bytes)
                c = char(random.bounded(256));
        } else {
            bytes = seeds.at(random.bounded(int(seeds.size())));
            const int mutations = 1 + random.bounded(4);
            for (int m = 0; m < mutations; ++m) {
                const int what = random.bounded(3);
                if (what == 0 && !bytes.isEmpty())
                    bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
                else if (what == 1 && !bytes.isEmpty())
                    bytes.truncate(random.bounded(int(bytes.size())));
                else
                    bytes.append(char(random.bounded(256)));
            }
        }

        if (const std::optional<Envelope> envelope = decodeEnvelope(bytes)) {
            QVERIFY(envelope->payload.size() <= MaxPayload);
            QCOMPARE(envelope->receivedLength, int(bytes.size()) - 4);
            decodeReply(*envelope);
        } else {
            QVERIFY(bytes.size() <= 3);
        }

        QByteArray stream = bytes;
        qsizetype before = stream.size();
        while (takeFrame(stream)) {
            QVERIFY(stream.size() < before);
            before = stream.size();
        }
    }
}

QTEST_GUILESS_MAIN(TestFrameCodec)
#include "tst_framecodec.moc"
