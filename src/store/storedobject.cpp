#include "store/storedobject.h"

#include <QCborStreamReader>
#include <QCborValue>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

struct StoredObject::Nested {
    QList<std::pair<Key, StoredObject>> objects;
    QList<std::pair<Key, QList<StoredObject>>> arrays;
};

StoredObject::StoredObject() = default;
StoredObject::~StoredObject() = default;
StoredObject::StoredObject(StoredObject &&) noexcept = default;
StoredObject &StoredObject::operator=(StoredObject &&) noexcept = default;

StoredObject::StoredObject(const StoredObject &other)
    : texts(other.texts)
    , nested(other.nested ? std::make_unique<Nested>(*other.nested) : nullptr)
{
}

StoredObject &StoredObject::operator=(const StoredObject &other)
{
    if (this != &other) {
        texts = other.texts;
        nested = other.nested ? std::make_unique<Nested>(*other.nested) : nullptr;
    }
    return *this;
}

const StoredObject::Text *StoredObject::last(QLatin1StringView key) const
{
    const quint64 head = Key::headOf(key.data(), key.size());
    for (auto it = texts.crbegin(); it != texts.crend(); ++it) {
        if (it->key.matches(head, key))
            return &*it;
    }
    return nullptr;
}

const QString *StoredObject::text(QLatin1StringView key) const
{
    const Text *member = last(key);
    return member && member->key.kind == TextKind ? &member->value : nullptr;
}

const StoredObject *StoredObject::object(QLatin1StringView key) const
{
    const Text *member = last(key);
    if (!member || member->key.kind != ObjectKind)
        return nullptr;
    for (auto it = nested->objects.crbegin(); it != nested->objects.crend(); ++it) {
        if (it->first == key)
            return &it->second;
    }
    return nullptr;
}

const QList<StoredObject> *StoredObject::array(QLatin1StringView key) const
{
    const Text *member = last(key);
    if (!member || member->key.kind != ArrayKind)
        return nullptr;
    for (auto it = nested->arrays.crbegin(); it != nested->arrays.crend(); ++it) {
        if (it->first == key)
            return &it->second;
    }
    return nullptr;
}

bool StoredObject::isEmpty() const
{
    return texts.isEmpty() && (!nested || (nested->objects.isEmpty() && nested->arrays.isEmpty()));
}

// Walks the CBOR stream once. Stops at the first error, which makes the whole input unreadable.
// Nothing here hands a container to QCborStreamReader::next(), which recurses once per level:
// every container, kept or skipped, is walked by this class and counted against MaxDepth, so a
// hostile file cannot run the stack out.
class StoredObjectParser
{
public:
    explicit StoredObjectParser(const QByteArray &bytes) : reader(bytes), size(bytes.size()) {}

    bool parseRoot(StoredObject &root)
    {
        if (!reader.isMap())
            return false;
        // Bytes after the root map mean something else wrote over the file.
        return parseMap(root, 1) && ok() && reader.currentOffset() == size;
    }

private:
    // Levels of containers, the root map being the first. Our own files use six at most.
    static constexpr int MaxDepth = 16;

    bool ok() { return reader.lastError() == QCborError::NoError; }

    // Eight bytes at a time: every text of a file passes here.
    static bool isAscii(QByteArrayView bytes)
    {
        const char *at = bytes.data();
        const char *end = at + bytes.size();
        quint64 high = 0;
        for (; end - at >= 8; at += 8) {
            quint64 word;
            std::memcpy(&word, at, 8);
            high |= word;
        }
        for (; at < end; ++at)
            high |= uchar(*at);
        return (high & 0x8080808080808080ULL) == 0;
    }

    // A container claims its length up front; every member takes at least one byte, so a
    // damaged length cannot make us reserve more than the input could hold.
    qsizetype plausibleLength(qsizetype perItem)
    {
        if (!reader.isLengthKnown())
            return 0;
        const qsizetype left = (size - qsizetype(reader.currentOffset())) / perItem;
        return qsizetype(qMin<quint64>(reader.length(), quint64(qMax<qsizetype>(left, 0))));
    }

    bool readKey(StoredObject::Key &key, bool &fits)
    {
        constexpr qsizetype capacity = sizeof key.bytes;
        qsizetype total = 0;
        fits = true;
        for (;;) {
            const qsizetype size = reader.currentStringChunkSize();
            if (fits && size >= 0 && total + size <= capacity) {
                const auto chunk = reader.readStringChunk(key.bytes + total, capacity - total);
                if (chunk.status == QCborStreamReader::Error)
                    return false;
                if (chunk.status == QCborStreamReader::EndOfString)
                    break;
                total += chunk.data;
            } else {
                fits = false; // longer than any key we know: read past it
                const auto chunk = reader.readString();
                if (chunk.status == QCborStreamReader::Error)
                    return false;
                if (chunk.status == QCborStreamReader::EndOfString)
                    break;
            }
        }
        key.size = quint8(fits ? total : 0);
        key.head = StoredObject::Key::headOf(key.bytes, key.size);
        return true;
    }

    // The bytes go into one buffer kept for every string, and the text is made from them once:
    // the reader's own readString() makes a byte array first and then the text from it, two
    // allocations a member where a record has ten members.
    bool readText(QString &out)
    {
        qsizetype total = 0;
        for (;;) {
            const qsizetype chunkSize = qMax<qsizetype>(reader.currentStringChunkSize(), 0);
            // A length the file cannot hold is damage, not a size to allocate.
            if (chunkSize > size - reader.currentOffset())
                return false;
            if (textBytes.size() < total + chunkSize)
                textBytes.resize(qMax(total + chunkSize, 2 * textBytes.size()));
            const auto chunk = reader.readStringChunk(textBytes.data() + total, textBytes.size() - total);
            if (chunk.status == QCborStreamReader::Error)
                return false;
            if (chunk.status == QCborStreamReader::EndOfString)
                break;
            total += chunk.data;
        }
        const QByteArrayView bytes(textBytes.constData(), total);
        if (isAscii(bytes)) {
            out = QString::fromLatin1(bytes);
            return true;
        }
        // Text that is not UTF-8 makes the file unreadable, as the reader's own check would.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        out = decoder(bytes);
        return !decoder.hasError();
    }

    // Tags only qualify the value that follows; a JSON object would hold that value. A tag is
    // read past without touching its value, so a long run costs no stack, but no writer needs
    // more of them than a file has levels.
    bool skipTags()
    {
        for (int tags = 0; reader.isTag(); ++tags) {
            if (tags >= MaxDepth || !reader.next())
                return false;
        }
        return ok();
    }

    // Reads past one value whose enclosing containers number `depth`, walking its containers
    // here one level at a time.
    bool skip(int depth)
    {
        int entered = 0;
        for (;;) {
            if (!skipTags())
                return false;
            if (reader.isArray() || reader.isMap()) {
                if (depth + entered >= MaxDepth || !reader.enterContainer())
                    return false;
                ++entered;
            } else if (!reader.next()) { // strings and single values only
                return false;
            }
            while (entered > 0 && ok() && !reader.hasNext()) {
                if (!reader.leaveContainer())
                    return false;
                --entered;
            }
            if (!ok())
                return false;
            if (entered == 0)
                return true;
        }
    }

    // `level` counts the containers down to this one, itself included.
    bool parseMap(StoredObject &out, int level)
    {
        out.texts.reserve(qMin<qsizetype>(plausibleLength(2), 32));
        if (!reader.enterContainer())
            return false;
        while (ok() && reader.hasNext()) {
            StoredObject::Key key;
            bool keep = reader.isString();
            if (keep) {
                bool fits = true;
                if (!readKey(key, fits))
                    return false;
                keep = fits;
            } else if (!skip(level)) {
                return false;
            }
            if (!parseMember(out, key, keep, level))
                return false;
        }
        return ok() && reader.leaveContainer();
    }

    bool parseMember(StoredObject &out, const StoredObject::Key &key, bool keep, int level)
    {
        if (!keep)
            return skip(level);
        if (!skipTags())
            return false;
        StoredObject::Key member = key;
        QString value;
        if (reader.isString()) {
            if (!readText(value))
                return false;
        } else if (reader.isMap()) {
            StoredObject inner;
            if (level >= MaxDepth || !parseMap(inner, level + 1))
                return false;
            nestedOf(out).objects.append({key, std::move(inner)});
            member.kind = StoredObject::ObjectKind;
        } else if (reader.isArray()) {
            QList<StoredObject> elements;
            if (level >= MaxDepth || !parseArray(elements, level + 1))
                return false;
            nestedOf(out).arrays.append({key, std::move(elements)});
            member.kind = StoredObject::ArrayKind;
        } else {
            if (!skip(level))
                return false;
            member.kind = StoredObject::OtherKind;
        }
        out.texts.append({member, std::move(value)});
        return true;
    }

    bool parseArray(QList<StoredObject> &elements, int level)
    {
        // Beyond a few thousand, growing as elements arrive costs little and reserves nothing a
        // damaged length claims for every level of nesting.
        elements.reserve(qMin<qsizetype>(plausibleLength(1), 4096));
        if (!reader.enterContainer())
            return false;
        while (ok() && reader.hasNext()) {
            elements.emplaceBack();
            if (!skipTags())
                return false;
            if (reader.isMap()) {
                if (level >= MaxDepth || !parseMap(elements.last(), level + 1))
                    return false;
            } else if (!skip(level)) {
                return false;
            }
        }
        return ok() && reader.leaveContainer();
    }

    static StoredObject::Nested &nestedOf(StoredObject &object)
    {
        if (!object.nested)
            object.nested = std::make_unique<StoredObject::Nested>();
        return *object.nested;
    }

    QCborStreamReader reader;
    qsizetype size;
    QVarLengthArray<char, 256> textBytes;
};

StoredObject StoredObject::decode(const QByteArray &bytes, bool *damaged)
{
    StoredObject root;
    const bool ok = StoredObjectParser(bytes).parseRoot(root);
    if (!ok)
        root = StoredObject();
    if (damaged)
        *damaged = !ok;
    return root;
}

StoredObject StoredObject::fromMap(const QCborMap &map)
{
    return decode(QCborValue(map).toCbor());
}

StoredObject StoredObject::fromJson(const QJsonObject &object)
{
    return fromMap(QCborMap::fromJsonObject(object));
}
