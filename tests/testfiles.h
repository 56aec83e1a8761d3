#pragma once

// Reading and writing database files by hand in tests, to see the stored form itself.

#include <QCborMap>
#include <QCborValue>
#include <QFile>
#include <QStringList>
#include <QTest>

namespace TestFiles {

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QCborMap readRoot(const QString &path)
{
    return QCborValue::fromCbor(readBytes(path)).toMap();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

inline void writeRoot(const QString &path, const QCborMap &root)
{
    writeBytes(path, QCborValue(root).toCbor());
}

// The keys in stored order (QCborMap keeps the order of the bytes).
inline QStringList keysOf(const QCborMap &map)
{
    QStringList keys;
    for (auto it = map.begin(); it != map.end(); ++it)
        keys << it.key().toString();
    return keys;
}

} // namespace TestFiles
