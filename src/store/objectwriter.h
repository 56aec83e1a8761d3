#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QLatin1StringView>
#include <QString>
#include <QVarLengthArray>

#include <functional>

// Where a record writes its fields. Every stored value is text; nested lists are objects or
// arrays of objects. Records may write their keys in any order.
class ObjectWriter
{
public:
    virtual ~ObjectWriter() = default;
    virtual void text(QLatin1StringView key, const QString &value) = 0;
    virtual void object(QLatin1StringView key, const std::function<void(ObjectWriter &)> &fill) = 0;
    virtual void objectArray(QLatin1StringView key, qsizetype count,
                             const std::function<void(qsizetype, ObjectWriter &)> &fill) = 0;
};

// Builds a QJsonObject (for the backup, and wherever a JSON object is asked for).
class JsonObjectWriter final : public ObjectWriter
{
public:
    explicit JsonObjectWriter(QJsonObject &target) : out(target) {}
    void text(QLatin1StringView key, const QString &value) override;
    void object(QLatin1StringView key, const std::function<void(ObjectWriter &)> &fill) override;
    void objectArray(QLatin1StringView key, qsizetype count,
                     const std::function<void(qsizetype, ObjectWriter &)> &fill) override;

private:
    QJsonObject &out;
};

// Encodes straight to the bytes that QCborValue::fromJsonValue(object).toCbor() gives for the
// same object (definite lengths, text strings, keys in ascending order) without building the
// object, which is what makes saving a large base cheap.
class CborObjectWriter final : public ObjectWriter
{
public:
    void text(QLatin1StringView key, const QString &value) override;
    void object(QLatin1StringView key, const std::function<void(ObjectWriter &)> &fill) override;
    void objectArray(QLatin1StringView key, qsizetype count,
                     const std::function<void(qsizetype, ObjectWriter &)> &fill) override;

    // Appends the map of everything written so far to `out` and starts afresh.
    void finish(QByteArray &out);

private:
    struct Entry {
        QLatin1StringView key;
        qsizetype start; // value bytes in `values`
        qsizetype size;
    };
    CborObjectWriter &child();

    QVarLengthArray<Entry, 16> entries;
    QByteArray values;
    std::unique_ptr<CborObjectWriter> nested; // reused for every nested object
};

namespace Cbor {
void appendHead(QByteArray &out, quint8 majorType, quint64 value);
void appendText(QByteArray &out, QStringView text);
} // namespace Cbor
