#include "store/datafile.h"

#include "store/damagereport.h"
#include "store/logging.h"

#include <QCborValue>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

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
    damagedOnRead = false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        const QFileInfo info(filePath);
        // Nothing there is the normal first start: the first save creates the file. A link that
        // leads nowhere is something there and is warned of.
        if (!info.exists() && !info.isSymLink()) {
            qCDebug(lcStore).noquote() << "no" << info.fileName() << "yet, starting empty";
            return false;
        }
        qCWarning(lcStore) << "Couldn't open save file." << filePath;
        // Present but unreadable (permissions, a device error): the next save must not replace it blindly.
        if (info.exists())
            keepAside("cannot be opened");
        return false;
    }
    bool damaged = false;
    root = StoredObject::decode(file.readAll(), &damaged);
    file.close();
    unreadable = false;
    damagedOnRead = damaged;
    if (damaged)
        keepAside("is not a readable database");
    return true;
}

void DataFile::keepAside(const char *why)
{
    qCWarning(lcStore).noquote() << "Not a readable database," << filePath << why;
    unreadable = true;
    keepDamagedCopy();
}

bool DataFile::keepDamagedCopy()
{
    // Only a file is moved (a link moves, not what it points to); a folder in the way stays
    // where it is and every save fails on it.
    if (!QFileInfo(filePath).isFile()) {
        qCWarning(lcStore) << "Couldn't keep the unreadable file" << filePath << "aside; not saving over it";
        return false;
    }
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
    if (damageReport)
        damageReport->add(filePath, target);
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

    // QSaveFile writes a temporary file beside the target, flushes it to disk and renames it
    // over the target, so the file holds the old or the new bytes at every moment.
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

bool DataFile::isLeftoverTemporary(const QString &fileName)
{
    // QSaveFile names its temporary file after the target with "." and six random letters. Plain
    // comparisons: a pattern compiled for this one check cost a start-up more than the listing.
    constexpr qsizetype letters = 6;
    const QStringView name(fileName);
    if (name.size() <= 5 + letters || !name.chopped(letters).endsWith(u".dat."))
        return false;
    return std::all_of(name.end() - letters, name.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
}

int DataFile::removeLeftoverTemporaries(const QString &folder)
{
    int removed = 0;
    // Names first: only a name of that form is worth a look at what it is, which spares a large
    // folder of client files a look at each of them.
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        if (!isLeftoverTemporary(entries.fileName()))
            continue;
        const QFileInfo info = entries.fileInfo();
        if (!info.isFile() || info.isSymLink())
            continue;
        if (QFile::remove(info.absoluteFilePath())) {
            qCWarning(lcStore) << "Removed what a broken-off save left:" << info.absoluteFilePath();
            ++removed;
        }
    }
    return removed;
}
