#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QJsonObject>
#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <cstring>
#include <memory>

// One object of a database file, as records read it: its text members, its object members and
// its arrays of objects. Decoded straight from the CBOR bytes without building a QCborValue
// tree first, which is most of the cost of opening a large base.
//
// Members of other types (numbers, booleans, byte strings) are dropped while decoding: the
// reading rules ignore them anyway. So are keys longer than any this application writes.
// As in a JSON object, the last member of a key decides, whatever its type; tags are looked
// through. Nesting is bounded: a file nested deeper than this application ever writes is damaged.
class StoredObject
{
public:
    StoredObject();
    ~StoredObject();
    StoredObject(const StoredObject &);
    StoredObject(StoredObject &&) noexcept;
    StoredObject &operator=(const StoredObject &);
    StoredObject &operator=(StoredObject &&) noexcept;

    // The root object of a file; `damaged` tells whether the bytes were not one whole CBOR map:
    // empty, cut short, not well-formed or holding text that is not UTF-8 (whatever
    // QCborValue::fromCbor rejects), followed by other bytes, or nested deeper than any file of
    // ours. A damaged input gives an empty object. Unlike QCborValue, a text keeps a byte-order
    // mark it starts with.
    static StoredObject decode(const QByteArray &bytes, bool *damaged = nullptr);
    static StoredObject fromMap(const QCborMap &map);
    static StoredObject fromJson(const QJsonObject &object);

    // nullptr when the key is absent or holds another type.
    const QString *text(QLatin1StringView key) const;
    const StoredObject *object(QLatin1StringView key) const;
    // Elements that were not objects are empty objects, so every element counts.
    const QList<StoredObject> *array(QLatin1StringView key) const;

    bool isEmpty() const;

private:
    // What the last member of a key held; members that are not texts keep an entry of their kind
    // so that they hide an earlier member of the same key.
    enum Kind : quint8 { TextKind, ObjectKind, ArrayKind, OtherKind };
    struct Key {
        char bytes[22];
        quint8 size = 0;
        Kind kind = TextKind;
        quint64 head = 0; // the first eight bytes, zero-padded: our keys are told apart by it alone
        bool operator==(QLatin1StringView other) const
        {
            return size == other.size() && std::equal(bytes, bytes + size, other.data());
        }
        static quint64 headOf(const char *data, qsizetype size)
        {
            quint64 head = 0;
            std::memcpy(&head, data, size_t(qMin<qsizetype>(size, 8)));
            return head;
        }
        // The same as ==, for a key whose head the caller made once for many comparisons.
        bool matches(quint64 otherHead, QLatin1StringView other) const
        {
            return head == otherHead && size == other.size()
                && (size <= 8 || std::equal(bytes + 8, bytes + size, other.data() + 8));
        }
    };
    struct Text {
        Key key;
        QString value;
    };
    struct Nested; // objects and arrays, rare: kept out of line

    friend class StoredObjectParser;

    const Text *last(QLatin1StringView key) const;

    QList<Text> texts;
    std::unique_ptr<Nested> nested;
};
