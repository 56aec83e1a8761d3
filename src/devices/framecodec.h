#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <optional>
#include <variant>

// The device frame: 00, N, N payload bytes (first one the frame code), CRC-16 high, CRC-16 low.
// Payload values are little-endian; only the checksum is big-endian. Pure byte work, no sockets:
// the application's link and the simulated device both build and read frames through here.
namespace FrameCodec {

enum Code : quint8 {
    CMD_LF = 5,
    CMD_TIME = 8,
    CMD_GET = 49,
    CMD_RTC = 51,
    CMD_CONTROL = 56,

    REPLY_STATUS = 50,
    REPLY_RTC = 51,
    REPLY_CONFIG = 53,
    REPLY_LIVETIME = 62,
};

// Selectors of CMD_GET.
enum Get : quint8 {
    GET_STATUS = 1,
    GET_CONFIG = 2,
    GET_RTC = 3,
    GET_POLL = 4, // sent while warming and on air; no reply to it is read
    GET_LIVETIME = 6,
};

// Actions of CMD_CONTROL.
enum Control : quint8 {
    CONTROL_BRING_UP = 1,
    CONTROL_START = 2,
    CONTROL_STOP = 3,
};

inline constexpr int MaxFrame = 256;
inline constexpr int MaxPayload = MaxFrame - 4;

// CRC-16/CCITT-FALSE: polynomial 0x1021, initial 0xFFFF, no reflection, no final XOR.
quint16 crc16(QByteArrayView data);

// Builds one frame in a fixed buffer. Values that would not fit are dropped, so the payload
// never exceeds MaxPayload whatever a caller puts.
class FrameBuilder
{
public:
    void beginFrame();
    void putU8(quint8 value);
    void putU16(quint16 value);
    void putU32(quint32 value);
    // Writes the header and checksum and returns the N + 4 frame bytes.
    QByteArray finish();
    int position() const { return m_position; }

private:
    bool fits(int size) const { return m_position + size <= 2 + MaxPayload; }

    std::array<quint8, MaxFrame> m_bytes{};
    int m_position = 2;
};

QByteArray lfFrame(quint32 hertz);
QByteArray timeFrame(quint16 seconds);
QByteArray getFrame(quint8 selector);
QByteArray rtcFrame(quint32 unixTime);
QByteArray controlFrame(quint8 action);

struct StatusReply {
    quint32 statusWord = 0;
    quint32 errorWord = 0;
    quint16 remainingSeconds = 0;
    quint8 rfLevel = 0;
    quint8 modLevel = 0;
};

struct RtcReply {
    quint32 time = 0;
    quint8 extra = 0;
};

struct ConfigReply {
    quint32 firmwareVersion = 0;
    quint32 compiledTime = 0;
    quint32 serialNumber = 0;
};

struct LivetimeReply {
    quint32 uptime = 0;
    quint32 tube = 0;
    quint32 lamp = 0;
};

QByteArray statusFrame(const StatusReply &reply);
QByteArray rtcReplyFrame(const RtcReply &reply);
QByteArray configFrame(const ConfigReply &reply);
QByteArray livetimeFrame(const LivetimeReply &reply);

// Reads payload values in order. Reading past the received bytes gives 0 rather than whatever
// an earlier frame left there.
class PayloadReader
{
public:
    PayloadReader() = default;
    explicit PayloadReader(QByteArray payload) : m_payload(std::move(payload)) {}

    quint8 getU8();
    quint16 getU16();
    quint32 getU32();
    int position() const { return m_position; }
    const QByteArray &payload() const { return m_payload; }

private:
    quint8 byteAt(int index) const;

    QByteArray m_payload;
    int m_position = 0;
};

// What one read of the socket holds, taken as one frame. Neither the start byte nor the
// checksum is examined; a read whose size disagrees with its length byte is still decoded.
struct Envelope {
    QByteArray payload;     // the bytes after the length byte, at most MaxPayload
    int receivedLength = 0; // read size minus 4
    int declaredLength = 0; // the length byte
    bool sizeMismatch() const { return receivedLength != declaredLength; }
};

// Reads of 3 bytes or fewer hold no frame: nullopt.
std::optional<Envelope> decodeEnvelope(QByteArrayView received);

// Replies, read after the frame code.
StatusReply readStatus(PayloadReader &reader);
RtcReply readRtc(PayloadReader &reader);
ConfigReply readConfig(PayloadReader &reader);
LivetimeReply readLivetime(PayloadReader &reader);

// Any other frame code decodes to monostate.
using Reply = std::variant<std::monostate, StatusReply, RtcReply, ConfigReply, LivetimeReply>;
Reply decodeReply(const Envelope &envelope);

// For the device side, which reads a byte stream rather than one frame per read.
struct StreamFrame {
    QByteArray payload;
    bool checksumOk = false;
};

// Takes the first complete frame off the front of `stream`. Bytes before a 00 start byte are
// dropped (`*skipped` counts them); an incomplete frame stays for the next call.
std::optional<StreamFrame> takeFrame(QByteArray &stream, int *skipped = nullptr);

} // namespace FrameCodec
