#include "devices/framecodec.h"

namespace FrameCodec {

namespace {

constexpr std::array<quint16, 256> makeCrcTable()
{
    std::array<quint16, 256> table{};
    for (int i = 0; i < 256; ++i) {
        quint16 crc = quint16(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
        table[i] = crc;
    }
    return table;
}

constexpr std::array<quint16, 256> crcTable = makeCrcTable();

QByteArray singleValueFrame(quint8 code, quint8 value)
{
    FrameBuilder frame;
    frame.beginFrame();
    frame.putU8(code);
    frame.putU8(value);
    return frame.finish();
}

} // namespace

quint16 crc16(QByteArrayView data)
{
    quint16 crc = 0xFFFF;
    for (const char c : data)
        crc = quint16(crc << 8) ^ crcTable[((crc >> 8) ^ quint8(c)) & 0xFF];
    return crc;
}

void FrameBuilder::beginFrame()
{
    m_position = 2;
    m_bytes[0] = 0;
    m_bytes[1] = 0;
}

void FrameBuilder::putU8(quint8 value)
{
    if (!fits(1))
        return;
    m_bytes[m_position++] = value;
}

void FrameBuilder::putU16(quint16 value)
{
    if (!fits(2))
        return;
    m_bytes[m_position++] = quint8(value);
    m_bytes[m_position++] = quint8(value >> 8);
}

void FrameBuilder::putU32(quint32 value)
{
    if (!fits(4))
        return;
    for (int i = 0; i < 4; ++i)
        m_bytes[m_position++] = quint8(value >> (8 * i));
}

QByteArray FrameBuilder::finish()
{
    // A second finish without beginFrame takes the last checksum as payload; keep it in bounds.
    m_position = qMin(m_position, 2 + MaxPayload);
    const int payloadLength = m_position - 2;
    m_bytes[0] = 0;
    m_bytes[1] = quint8(payloadLength);
    const quint16 crc = crc16(QByteArrayView(reinterpret_cast<const char *>(m_bytes.data()) + 1,
                                             payloadLength + 1));
    m_bytes[m_position++] = quint8(crc >> 8);
    m_bytes[m_position++] = quint8(crc);
    return QByteArray(reinterpret_cast<const char *>(m_bytes.data()), m_position);
}

QByteArray lfFrame(quint32 hertz)
{
    FrameBuilder frame;
    frame.beginFrame();
    frame.putU8(CMD_LF);
    frame.putU32(hertz);
    return frame.finish();
}

QByteArray timeFrame(quint16 seconds)
{
    FrameBuilder frame;
    frame.beginFrame();
    frame.putU8(CMD_TIME);
    frame.putU16(seconds);
    return frame.finish();
}

QByteArray getFrame(quint8 selector)
{
    return singleValueFrame(CMD_GET, selector);
}

QByteArray rtcFrame(quint32 unixTime)
{
    FrameBuilder frame;
    frame.beginFrame();
    frame.putU8(CMD_RTC);
    frame.putU32(unixTime);
    return frame.finish();
}

QByteArray controlFrame(quint8 action)
{
    return singleValueFrame(CMD_CONTROL, action);
}

QByteArray statusFrame(const StatusReply &reply)
{
    FrameBuilder frame;
    frame.beginFrame();
    frame.putU8(REPLY_STATUS);
    frame.putU32(reply.statusWord);
    frame.putU32(reply.errorWord);
    frame.putU16(reply.remainingSeconds);
    frame.putU8(reply.rfLevel);
    frame.putU8(reply.modLevel);
    return frame.finish();
}

QByteArray rtcReplyFrame(const RtcReply &reply)
{
    FrameBuilder frame;
    frame.beginFrame();
    frame.putU8(REPLY_RTC);
    frame.putU32(reply.time);
    frame.putU8(reply.extra);
    return frame.finish();
}

QByteArray configFrame(const ConfigReply &reply)
{
    FrameBuilder frame;
    frame.beginFrame();
    frame.putU8(REPLY_CONFIG);
    frame.putU32(reply.firmwareVersion);
    frame.putU32(reply.compiledTime);
    frame.putU32(reply.serialNumber);
    return frame.finish();
}

QByteArray livetimeFrame(const LivetimeReply &reply)
{
    FrameBuilder frame;
    frame.beginFrame();
    frame.putU8(REPLY_LIVETIME);
    frame.putU32(reply.uptime);
    frame.putU32(reply.tube);
    frame.putU32(reply.lamp);
    return frame.finish();
}

quint8 PayloadReader::byteAt(int index) const
{
    return index >= 0 && index < m_payload.size() ? quint8(m_payload.at(index)) : 0;
}

quint8 PayloadReader::getU8()
{
    const quint8 value = byteAt(m_position);
    m_position += 1;
    return value;
}

quint16 PayloadReader::getU16()
{
    const quint16 value = quint16(byteAt(m_position) | (byteAt(m_position + 1) << 8));
    m_position += 2;
    return value;
}

quint32 PayloadReader::getU32()
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value |= quint32(byteAt(m_position + i)) << (8 * i);
    m_position += 4;
    return value;
}

std::optional<Envelope> decodeEnvelope(QByteArrayView received)
{
    const qsizetype length = received.size();
    if (length <= 3)
        return std::nullopt;
    Envelope envelope;
    envelope.declaredLength = quint8(received.at(1));
    envelope.receivedLength = int(qMin<qsizetype>(length - 4, 0x7fff));
    const qsizetype kept = qMin<qsizetype>(length - 4, MaxPayload);
    envelope.payload = received.sliced(2, kept).toByteArray();
    return envelope;
}

StatusReply readStatus(PayloadReader &reader)
{
    StatusReply reply;
    reply.statusWord = reader.getU32();
    reply.errorWord = reader.getU32();
    reply.remainingSeconds = reader.getU16();
    reply.rfLevel = reader.getU8();
    reply.modLevel = reader.getU8();
    return reply;
}

RtcReply readRtc(PayloadReader &reader)
{
    RtcReply reply;
    reply.time = reader.getU32();
    reply.extra = reader.getU8();
    return reply;
}

ConfigReply readConfig(PayloadReader &reader)
{
    ConfigReply reply;
    reply.firmwareVersion = reader.getU32();
    reply.compiledTime = reader.getU32();
    reply.serialNumber = reader.getU32();
    return reply;
}

LivetimeReply readLivetime(PayloadReader &reader)
{
    LivetimeReply reply;
    reply.uptime = reader.getU32();
    reply.tube = reader.getU32();
    reply.lamp = reader.getU32();
    return reply;
}

Reply decodeReply(const Envelope &envelope)
{
    PayloadReader reader(envelope.payload);
    switch (reader.getU8()) {
    case REPLY_STATUS:
        return readStatus(reader);
    case REPLY_RTC:
        return readRtc(reader);
    case REPLY_CONFIG:
        return readConfig(reader);
    case REPLY_LIVETIME:
        return readLivetime(reader);
    default:
        return std::monostate{};
    }
}

std::optional<StreamFrame> takeFrame(QByteArray &stream, int *skipped)
{
    qsizetype start = stream.indexOf('\0');
    if (start < 0)
        start = stream.size();
    if (skipped)
        *skipped = int(start);
    stream.remove(0, start);
    if (stream.size() < 2)
        return std::nullopt;
    const int payloadLength = quint8(stream.at(1));
    const qsizetype frameLength = payloadLength + 4;
    if (stream.size() < frameLength)
        return std::nullopt;
    StreamFrame frame;
    frame.payload = stream.sliced(2, payloadLength);
    const quint16 crc = crc16(QByteArrayView(stream).sliced(1, payloadLength + 1));
    frame.checksumOk = quint8(stream.at(2 + payloadLength)) == quint8(crc >> 8)
        && quint8(stream.at(3 + payloadLength)) == quint8(crc);
    stream.remove(0, frameLength);
    return frame;
}

} // namespace FrameCodec
