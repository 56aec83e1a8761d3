#pragma once

// Reading and writing database files by hand in tests, to see the stored form itself.

#include <QCborMap>
#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Removes a folder only when it lies inside the throw-away home CTest gave this test: a test run
// by hand with the real HOME fails here instead of deleting the user's files.
inline void removeTreeInTestHome(const QString &path)
{
    const QString home = qEnvironmentVariable("VOREL_TEST_HOME");
    QVERIFY2(!home.isEmpty() && QDir(home).canonicalPath() == QDir(qEnvironmentVariable("HOME")).canonicalPath(),
             "not in a test home of its own: run the test through ctest");
    const QString inside = QDir(home).canonicalPath() + '/';
    const QString target = QFileInfo(path).absoluteFilePath();
    QVERIFY2(target.startsWith(inside), qPrintable(target + " lies outside " + inside));
    QDir(target).removeRecursively();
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
