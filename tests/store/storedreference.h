#pragma once

// What QCborValue::fromCbor makes of a database file, with the store's own rules on top: the root
// is a map, nothing follows it, containers nest at most MaxDepth levels (the root map is the
// first) and no value carries more than MaxDepth tags. StoredObject::decode must agree with it:
// damaged exactly when this says so, and holding the same members otherwise. Shared by the tests
// and the fuzzer.
//
// One known difference is left out: QCborValue drops a byte-order mark that starts a text, the
// store keeps it (a name that begins with one survives saving and reading). Callers compare
// inputs holding one on their damage only.

#include "store/storedobject.h"

#include <QByteArrayView>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QHash>

namespace StoredReference {

constexpr int MaxDepth = 16;
constexpr qsizetype KeyCapacity = 22; // longer keys are dropped with their values

// `level` counts the containers around `value`.
inline bool withinLimits(const QCborValue &value, int level)
{
    QCborValue inner = value;
    for (int tags = 0; inner.isTag(); inner = inner.taggedValue()) {
        if (++tags > MaxDepth)
            return false;
    }
    if (inner.isArray()) {
        if (level >= MaxDepth)
            return false;
        const QCborArray array = inner.toArray();
        for (const QCborValue &element : array) {
            if (!withinLimits(element, level + 1))
                return false;
        }
    } else if (inner.isMap()) {
        if (level >= MaxDepth)
            return false;
        const QCborMap map = inner.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!withinLimits(it.key(), level + 1) || !withinLimits(it.value(), level + 1))
                return false;
        }
    }
    return true;
}

struct Verdict {
    bool damaged = true;
    QCborMap root;
};

inline Verdict judge(const QByteArray &bytes)
{
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(bytes, &error);
    Verdict verdict;
    verdict.damaged = error.error != QCborError::NoError || !value.isMap() || error.offset != bytes.size()
        || !withinLimits(value, 0);
    if (!verdict.damaged)
        verdict.root = value.toMap();
    return verdict;
}

inline bool holdsByteOrderMark(const QByteArray &bytes)
{
    return bytes.contains("\xef\xbb\xbf");
}

// The value under its tags; `converted` tells whether QCborValue turned a tag into one of its
// own types (a date, an address, ...), whose text it may have rewritten.
inline QCborValue untagged(QCborValue value, bool *converted)
{
    *converted = false;
    while (value.isTag()) {
        *converted = *converted || value.type() != QCborValue::Tag;
        value = value.taggedValue();
    }
    return value;
}

// Whether `decoded` holds what `map` holds, member by member, the last member of a key deciding.
// `why` names the first difference.
inline bool sameObject(const StoredObject &decoded, const QCborMap &map, QString *why, const QString &path = {})
{
    QHash<QByteArray, QCborValue> last;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!it.key().isString())
            continue; // read past, value and all
        const QByteArray key = it.key().toString().toUtf8();
        if (key.size() <= KeyCapacity)
            last.insert(key, it.value());
    }
    const auto differ = [&](const QByteArray &key, const QString &what) {
        *why = path + QLatin1Char('/') + QString::fromUtf8(key) + QLatin1StringView(": ") + what;
        return false;
    };
    for (auto it = last.cbegin(); it != last.cend(); ++it) {
        const QLatin1StringView key(it.key());
        bool converted = false;
        const QCborValue value = untagged(it.value(), &converted);
        if (converted)
            continue;
        const QString *text = decoded.text(key);
        const StoredObject *object = decoded.object(key);
        const QList<StoredObject> *array = decoded.array(key);
        if (value.isString()) {
            if (!text)
                return differ(it.key(), QStringLiteral("text missing"));
            if (*text != value.toString())
                return differ(it.key(), QStringLiteral("text \"%1\", expected \"%2\"").arg(*text, value.toString()));
        } else if (text) {
            return differ(it.key(), QStringLiteral("text \"%1\" where none belongs").arg(*text));
        }
        if (value.isMap()) {
            if (!object)
                return differ(it.key(), QStringLiteral("object missing"));
            if (!sameObject(*object, value.toMap(), why, path + QLatin1Char('/') + QString::fromUtf8(it.key())))
                return false;
        } else if (object) {
            return differ(it.key(), QStringLiteral("object where none belongs"));
        }
        if (value.isArray()) {
            const QCborArray elements = value.toArray();
            if (!array || array->size() != elements.size())
                return differ(it.key(), QStringLiteral("array missing or of another size"));
            for (qsizetype i = 0; i < elements.size(); ++i) {
                const QString at = path + QLatin1Char('/') + QString::fromUtf8(it.key()) + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
                const QCborValue element = untagged(elements.at(i), &converted);
                if (element.isMap()) {
                    if (!sameObject(array->at(i), element.toMap(), why, at))
                        return false;
                } else if (!array->at(i).isEmpty()) {
                    *why = at + QStringLiteral(": not an object, yet not empty");
                    return false;
                }
            }
        } else if (array) {
            return differ(it.key(), QStringLiteral("array where none belongs"));
        }
    }
    return true;
}

} // namespace StoredReference
