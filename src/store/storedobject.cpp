#include "store/storedobject.h"

#include "store/cborcursor.h"

#include <QCborValue>
#include <QStringDecoder>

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

// Walks the CBOR bytes once, with a cursor of its own: a reader that checks and dispatches on
// every call costs more than the decoding itself. Stops at the first fault, which makes the whole
// input unreadable. Objects and arrays the records read recurse here at most MaxDepth levels;
// everything else is walked by CborCursor::skip without recursion and counted against MaxDepth
// all the same, so a hostile file cannot run the stack out.
class StoredObjectParser
{
public:
    explicit StoredObjectParser(const QByteArray &bytes) : cursor(bytes) {}

    bool parseRoot(StoredObject &root)
    {
        CborCursor::Head head;
        if (!cursor.read(head) || head.type != CborCursor::Map)
            return false;
        // Bytes after the root map mean something else wrote over the file.
        return parseMap(root, head, 1) && cursor.atEnd();
    }

private:
    using Head = CborCursor::Head;

    // Levels of containers, the root map being the first. Our own files use six at most.
    static constexpr int MaxDepth = 16;

    // Tags only qualify the value that follows; a JSON object would hold that value. No writer
    // needs more of them in a row than a file has levels.
    bool readValue(Head &head) { return cursor.readValue(head, MaxDepth); }

    // Reads past the value whose head was just read; `depth` counts the containers around it.
    bool skip(const Head &head, int depth) { return cursor.skip(head, MaxDepth - depth, MaxDepth); }

    // A key that is not a text is read past with its value, and so is one longer than any key we
    // know; `keep` says whether the member is one to read.
    bool readKey(StoredObject::Key &key, bool &keep, int depth)
    {
        constexpr qsizetype capacity = sizeof key.bytes;
        Head head;
        if (cursor.atEnd() || cursor.peekType() != CborCursor::TextString) {
            keep = false;
            return readValue(head) && skip(head, depth);
        }
        if (!cursor.read(head))
            return false;
        if (!head.indefinite && head.argument <= quint64(capacity)) {
            // Every key of ours: one short chunk, copied without a call and headed in one move.
            QByteArrayView bytes;
            if (!cursor.take(head.argument, bytes))
                return false;
            const quint64 zero = 0;
            std::memcpy(key.bytes, &zero, sizeof zero);
            for (qsizetype i = 0; i < bytes.size(); ++i)
                key.bytes[i] = bytes[i];
            key.size = quint8(bytes.size());
            std::memcpy(&key.head, key.bytes, sizeof key.head);
            keep = true;
            return CborCursor::isUtf8(bytes);
        }
        qsizetype total = 0;
        keep = true;
        const bool read = cursor.chunks(head, [&](QByteArrayView chunk) {
            if (keep && chunk.size() <= capacity - total) {
                std::memcpy(key.bytes + total, chunk.data(), size_t(chunk.size()));
                total += chunk.size();
            } else {
                keep = false;
            }
            return CborCursor::isUtf8(chunk);
        });
        key.size = quint8(keep ? total : 0);
        key.head = StoredObject::Key::headOf(key.bytes, key.size);
        return read;
    }

    // The text straight from the file's bytes, made once: one allocation a member.
    bool readText(const Head &head, QString &out)
    {
        if (!head.indefinite) {
            QByteArrayView bytes;
            if (!cursor.take(head.argument, bytes))
                return false; // a length the file cannot hold is damage, not a size to allocate
            if (CborCursor::isAscii(bytes)) {
                out = QString::fromLatin1(bytes);
                return true;
            }
            // Text that is not UTF-8 makes the file unreadable.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            out = decoder(bytes);
            return !decoder.hasError();
        }
        // Each chunk must be UTF-8 on its own: a character cannot straddle two.
        out = QLatin1StringView("");
        return cursor.chunks(head, [&](QByteArrayView chunk) { return CborCursor::appendUtf8(out, chunk); });
    }

    // `level` counts the containers down to this one, itself included.
    bool parseMap(StoredObject &out, const Head &map, int level)
    {
        quint64 left = 0;
        if (!cursor.plausible(map, 2, left))
            return false;
        out.texts.reserve(qsizetype(qMin<quint64>(left, 32)));
        while (cursor.more(map.indefinite, left)) {
            StoredObject::Key key;
            bool keep = false;
            if (!readKey(key, keep, level) || !parseMember(out, key, keep, level))
                return false;
        }
        return true;
    }

    bool parseMember(StoredObject &out, const StoredObject::Key &key, bool keep, int level)
    {
        Head head;
        if (!readValue(head)) // a break here ends an indefinite map after a key: damage
            return false;
        if (!keep)
            return skip(head, level);
        StoredObject::Key member = key;
        QString value;
        if (head.type == CborCursor::TextString) {
            if (!readText(head, value))
                return false;
        } else if (head.type == CborCursor::Map) {
            StoredObject inner;
            if (level >= MaxDepth || !parseMap(inner, head, level + 1))
                return false;
            nestedOf(out).objects.append({key, std::move(inner)});
            member.kind = StoredObject::ObjectKind;
        } else if (head.type == CborCursor::Array) {
            QList<StoredObject> elements;
            if (level >= MaxDepth || !parseArray(elements, head, level + 1))
                return false;
            nestedOf(out).arrays.append({key, std::move(elements)});
            member.kind = StoredObject::ArrayKind;
        } else {
            if (!skip(head, level))
                return false;
            member.kind = StoredObject::OtherKind;
        }
        out.texts.append({member, std::move(value)});
        return true;
    }

    bool parseArray(QList<StoredObject> &elements, const Head &array, int level)
    {
        quint64 left = 0;
        if (!cursor.plausible(array, 1, left))
            return false;
        // Beyond a few thousand, growing as elements arrive costs little and reserves nothing a
        // damaged length claims for every level of nesting.
        elements.reserve(qsizetype(qMin<quint64>(left, 4096)));
        while (cursor.more(array.indefinite, left)) {
            elements.emplaceBack();
            Head head;
            if (!readValue(head))
                return false;
            if (head.type == CborCursor::Map) {
                if (level >= MaxDepth || !parseMap(elements.last(), head, level + 1))
                    return false;
            } else if (!skip(head, level)) {
                return false;
            }
        }
        return true;
    }

    static StoredObject::Nested &nestedOf(StoredObject &object)
    {
        if (!object.nested)
            object.nested = std::make_unique<StoredObject::Nested>();
        return *object.nested;
    }

    CborCursor cursor;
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
