#include "store/objectwriter.h"

#include <QJsonArray>
#include <QtEndian>

#include <algorithm>

void JsonObjectWriter::text(QLatin1StringView key, const QString &value)
{
    out.insert(key, value);
}

void JsonObjectWriter::object(QLatin1StringView key, const std::function<void(ObjectWriter &)> &fill)
{
    QJsonObject inner;
    JsonObjectWriter writer(inner);
    fill(writer);
    out.insert(key, inner);
}

void JsonObjectWriter::objectArray(QLatin1StringView key, qsizetype count,
                                   const std::function<void(qsizetype, ObjectWriter &)> &fill)
{
    QJsonArray array;
    for (qsizetype i = 0; i < count; ++i) {
        QJsonObject inner;
        JsonObjectWriter writer(inner);
        fill(i, writer);
        array.append(inner);
    }
    out.insert(key, array);
}

namespace Cbor {

enum : quint8 { TextString = 3, Array = 4, Map = 5 };

void appendHead(QByteArray &out, quint8 majorType, quint64 value)
{
    const char major = char(majorType << 5);
    if (value < 24) {
        out.append(char(major | value));
    } else if (value <= 0xff) {
        out.append(char(major | 24));
        out.append(char(value));
    } else if (value <= 0xffff) {
        out.append(char(major | 25));
        const quint16 be = qToBigEndian(quint16(value));
        out.append(reinterpret_cast<const char *>(&be), 2);
    } else if (value <= 0xffffffffu) {
        out.append(char(major | 26));
        const quint32 be = qToBigEndian(quint32(value));
        out.append(reinterpret_cast<const char *>(&be), 4);
    } else {
        out.append(char(major | 27));
        const quint64 be = qToBigEndian(value);
        out.append(reinterpret_cast<const char *>(&be), 8);
    }
}

void appendText(QByteArray &out, QStringView text)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        appendHead(out, TextString, quint64(text.size()));
        const qsizetype at = out.size();
        out.resize(at + text.size());
        char *data = out.data() + at;
        for (QChar c : text)
            *data++ = char(c.unicode());
    } else {
        const QByteArray utf8 = text.toUtf8();
        appendHead(out, TextString, quint64(utf8.size()));
        out.append(utf8);
    }
}

} // namespace Cbor

CborObjectWriter &CborObjectWriter::child()
{
    if (!nested)
        nested = std::make_unique<CborObjectWriter>();
    return *nested;
}

void CborObjectWriter::text(QLatin1StringView key, const QString &value)
{
    const qsizetype start = values.size();
    Cbor::appendText(values, value);
    entries.append({key, start, values.size() - start});
}

void CborObjectWriter::object(QLatin1StringView key, const std::function<void(ObjectWriter &)> &fill)
{
    CborObjectWriter &inner = child();
    fill(inner);
    const qsizetype start = values.size();
    inner.finish(values);
    entries.append({key, start, values.size() - start});
}

void CborObjectWriter::objectArray(QLatin1StringView key, qsizetype count,
                                   const std::function<void(qsizetype, ObjectWriter &)> &fill)
{
    CborObjectWriter &inner = child();
    const qsizetype start = values.size();
    Cbor::appendHead(values, Cbor::Array, quint64(count));
    for (qsizetype i = 0; i < count; ++i) {
        fill(i, inner);
        inner.finish(values);
    }
    entries.append({key, start, values.size() - start});
}

void CborObjectWriter::finish(QByteArray &out)
{
    // A JSON object keeps its keys sorted and unique: the last write of a key wins.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.key.compare(b.key) < 0; });
    qsizetype unique = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i + 1 < entries.size() && entries[i].key == entries[i + 1].key)
            continue;
        entries[unique++] = entries[i];
    }
    entries.resize(unique);

    Cbor::appendHead(out, Cbor::Map, quint64(entries.size()));
    for (const Entry &entry : entries) {
        Cbor::appendHead(out, Cbor::TextString, quint64(entry.key.size()));
        out.append(entry.key.data(), entry.key.size());
        out.append(values.constData() + entry.start, entry.size);
    }
    entries.clear();
    values.resize(0); // keeps the capacity for the next object
}
