#include "store/datafile.h"

#include "store/logging.h"

#include <QCborValue>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

void DataFile::setPath(const QString &path)
{
    if (path != filePath)
        unreadable = false;
    filePath = path;
}

QByteArray DataFile::encode(const QJsonObject &root)
{
    // A QJsonObject keeps its keys sorted, which gives the stored key order.
    return QCborValue::fromJsonValue(root).toCbor();
}

bool DataFile::read(StoredObject &root)
{
    root = {};
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcStore) << "Couldn't open save file." << filePath;
        // Present but unreadable (permissions, a device error): the next save must not replace it blindly.
        unreadable = QFileInfo::exists(filePath);
        return false;
    }
    bool damaged = false;
    root = StoredObject::decode(file.readAll(), &damaged);
    unreadable = damaged;
    if (damaged)
        qCWarning(lcStore) << "Not a readable database, reading it as empty:" << filePath;
    return true;
}

bool DataFile::keepDamagedCopy()
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString target = filePath + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = filePath + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(filePath, target)) {
        qCWarning(lcStore) << "Couldn't keep the unreadable file" << filePath << "aside; not saving over it";
        return false;
    }
    qCWarning(lcStore) << "Kept the unreadable file" << filePath << "as" << target;
    keptAs = target;
    unreadable = false;
    return true;
}

bool DataFile::write(const QJsonObject &root)
{
    return writeBytes(encode(root));
}

bool DataFile::writeBytes(const QByteArray &bytes)
{
    if (unreadable && QFileInfo::exists(filePath) && !keepDamagedCopy())
        return false;
    unreadable = false;

    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcStore) << "Couldn't open save file." << filePath;
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcStore) << "Couldn't save" << filePath << file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}
