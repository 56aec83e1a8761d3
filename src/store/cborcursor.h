#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <cstring>

// Walks CBOR bytes one item head at a time and holds each to the well-formedness rules of
// RFC 8949: no reserved additional information, no indefinite length on a type that has none, no
// break outside an indefinite item, string chunks of the string's own type and definite, no
// two-byte simple value below 32, nothing cut short. A false from any read means the bytes are not
// well-formed CBOR; the cursor is then left wherever it stopped.
//
// Lengths are checked against the bytes left before anything is read, so no length in the input
// is ever a size to allocate.
class CborCursor
{
public:
    enum MajorType : quint8 { Unsigned, Negative, ByteString, TextString, Array, Map, Tag, Simple };

    struct Head {
        MajorType type = Unsigned;
        bool indefinite = false; // a string, array or map ended by a break byte
        quint64 argument = 0;    // the value, the length, the tag number or a float's bits
    };

    explicit CborCursor(QByteArrayView bytes)
        : at(reinterpret_cast<const uchar *>(bytes.data())), end(at + bytes.size())
    {
    }

    bool atEnd() const { return at == end; }
    // The major type of the next head, without reading it; the caller checks atEnd() first.
    MajorType peekType() const { return MajorType(*at >> 5); }

    bool read(Head &head)
    {
        if (at == end)
            return false;
        const uchar initial = *at++;
        head.type = MajorType(initial >> 5);
        head.indefinite = false;
        const uchar info = initial & 0x1f;
        if (info < 24) {
            head.argument = info;
            return true;
        }
        if (info < 28) {
            const qsizetype size = qsizetype(1) << (info - 24);
            if (end - at < size)
                return false;
            quint64 argument = 0;
            for (qsizetype i = 0; i < size; ++i)
                argument = argument << 8 | at[i];
            at += size;
            head.argument = argument;
            // A simple value of the two-byte form below 32 has a one-byte form: RFC 8949 forbids it.
            return !(head.type == Simple && info == 24 && argument < 32);
        }
        // 28 to 30 are reserved; 31 is an indefinite length, which integers, tags and simple
        // values do not have: for the last it is the break, which only ends an indefinite item.
        head.argument = 0;
        head.indefinite = true;
        return info == 31 && head.type >= ByteString && head.type <= Map;
    }

    // The head of the next value, read past the tags in front of it, at most `maxTags` of them.
    bool readValue(Head &head, int maxTags)
    {
        for (int tags = 0;; ++tags) {
            if (!read(head))
                return false;
            if (head.type != Tag)
                return true;
            if (tags >= maxTags)
                return false;
        }
    }

    // Whether another item of a container follows: `left` counts down what a definite one still
    // holds; the break that ends an indefinite one is consumed. At the end of the input it says
    // yes, so that the read of that item finds the input cut short.
    bool more(bool indefinite, quint64 &left)
    {
        if (!indefinite) {
            if (left == 0)
                return false;
            --left;
            return true;
        }
        if (at != end && *at == Break) {
            ++at;
            return false;
        }
        return true;
    }

    // The entries a container claims (none for an indefinite one), if the bytes left can hold
    // them: every item takes a byte at least, and an entry of a map two items. A claim beyond
    // that cannot be whole, and reserving for it would let the file choose how much to allocate.
    bool plausible(const Head &container, quint64 itemsPerEntry, quint64 &entries) const
    {
        entries = container.indefinite ? 0 : container.argument;
        return entries <= quint64(end - at) / itemsPerEntry;
    }

    // The next `size` bytes, the content of a string whose head was just read.
    bool take(quint64 size, QByteArrayView &bytes)
    {
        if (size > quint64(end - at))
            return false; // longer than what is left: cut short, never a size to allocate
        bytes = QByteArrayView(at, qsizetype(size));
        at += size;
        return true;
    }

    // Hands each chunk of the string whose head was just read to `take` (a QByteArrayView in, a
    // bool out); a definite string is one chunk, an empty indefinite one none.
    template <typename Take>
    bool chunks(const Head &string, Take &&take)
    {
        if (!string.indefinite)
            return chunk(string, take);
        quint64 unused = 0;
        while (more(true, unused)) {
            Head piece;
            if (!read(piece) || piece.type != string.type || piece.indefinite || !chunk(piece, take))
                return false;
        }
        return true;
    }

    // Reads past the value whose head was just read, its containers included, walking them here
    // without recursion. `room` is how many containers the value may open, its own included.
    bool skip(const Head &value, int room, int maxTags)
    {
        struct Level {
            quint64 left;
            bool indefinite;
            bool map;
            bool odd; // an indefinite map has read a key whose value is still to come
        };
        Level levels[MaxRoom];
        room = qMin(room, MaxRoom);
        int entered = 0;
        Head head = value;
        for (;;) {
            if (head.type == Array || head.type == Map) {
                if (entered >= room)
                    return false;
                Level &level = levels[entered++];
                level.map = head.type == Map;
                level.indefinite = head.indefinite;
                level.odd = false;
                if (!plausible(head, level.map ? 2 : 1, level.left))
                    return false;
                level.left *= level.map ? 2 : 1;
            } else if (!skipScalar(head)) {
                return false;
            }
            // Close every container this item was the last of.
            for (;;) {
                if (entered == 0)
                    return true;
                Level &level = levels[entered - 1];
                if (more(level.indefinite, level.left)) {
                    level.odd = !level.odd;
                    break;
                }
                if (level.indefinite && level.map && level.odd)
                    return false; // a key without its value
                --entered;
            }
            if (!readValue(head, maxTags))
                return false;
        }
    }

    // Eight bytes at a time: every text of a file passes here.
    static bool isAscii(QByteArrayView bytes)
    {
        const char *p = bytes.data();
        const char *stop = p + bytes.size();
        quint64 high = 0;
        for (; stop - p >= 8; p += 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            high |= word;
        }
        for (; p < stop; ++p)
            high |= uchar(*p);
        return (high & 0x8080808080808080ULL) == 0;
    }

    // Text that is not UTF-8 is not well-formed CBOR. A byte-order mark at the start is kept as
    // the character it is.
    static bool appendUtf8(QString &out, QByteArrayView bytes)
    {
        if (isAscii(bytes)) {
            out.append(QLatin1StringView(bytes));
            return true;
        }
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        out.append(decoder(bytes));
        return !decoder.hasError();
    }

    static bool isUtf8(QByteArrayView bytes)
    {
        QString unused;
        return isAscii(bytes) || appendUtf8(unused, bytes);
    }

private:
    static constexpr uchar Break = 0xff;
    static constexpr int MaxRoom = 64;

    template <typename Take>
    bool chunk(const Head &piece, Take &take)
    {
        QByteArrayView bytes;
        return this->take(piece.argument, bytes) && take(bytes);
    }

    bool skipScalar(const Head &head)
    {
        // Integers and simple values, floats among them, are whole with their head.
        if (head.type == TextString)
            return chunks(head, [](QByteArrayView bytes) { return isUtf8(bytes); });
        if (head.type == ByteString)
            return chunks(head, [](QByteArrayView) { return true; });
        return true;
    }

    const uchar *at;
    const uchar *end;
};
