// Bytes from a device socket: one read as the session takes it (envelope, then the reply
// decoders), and the same bytes as a stream the way the simulated device splits it.
#include "devices/framecodec.h"

#include <cstdint>
#include <cstdlib>

using namespace FrameCodec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    if (const std::optional<Envelope> envelope = decodeEnvelope(bytes)) {
        if (envelope->payload.size() > MaxPayload)
            std::abort();
        decodeReply(*envelope);
        PayloadReader reader(envelope->payload);
        while (reader.position() < envelope->payload.size() + 8)
            reader.getU32();
    } else if (size > 3) {
        std::abort();
    }

    QByteArray stream = bytes;
    qsizetype before = stream.size();
    int skipped = 0;
    while (const std::optional<StreamFrame> frame = takeFrame(stream, &skipped)) {
        if (stream.size() >= before || frame->payload.size() > 255)
            std::abort();
        Envelope envelope;
        envelope.payload = frame->payload;
        decodeReply(envelope);
        before = stream.size();
    }
    return 0;
}
