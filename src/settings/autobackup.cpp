#include "settings/autobackup.h"

#include "store/clock.h"
#include "store/logging.h"

#include <QCborValue>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThreadPool>

#include <atomic>

namespace {

const QString dailyPrefix = QStringLiteral("VorelStudio-");
const QString dailyDate = QStringLiteral("yyyy-MM-dd");
const QString beforeRestorePrefix = QStringLiteral("before-restore-");
const QString beforeRestoreStamp = QStringLiteral("yyyyMMdd-hhmmss");
const QString extension = QStringLiteral(".bkp");

// Keeps the newest `kept` daily backups (the names sort by date); the one just written stays
// whatever the clock did.
void removeOldest(const QString &folder, const QString &written, int kept)
{
    QStringList daily;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
        if (AutoBackup::isDailyName(name) && name != written)
            daily << name;
    }
    for (qsizetype i = 0; i < daily.size() - (kept - 1); ++i) {
        const QString path = folder + daily.at(i);
        if (QFile::remove(path))
            qCDebug(lcSettings) << "Removed the old daily backup" << path;
        else
            qCWarning(lcSettings) << "Couldn't remove the old daily backup" << path;
    }
}

} // namespace

struct AutoBackup::Shared {
    QMutex mutex;
    AutoBackup *receiver = nullptr; // none once the object is gone
    std::atomic<bool> givenUp{false};
    int generation = 0;
};

AutoBackup::AutoBackup(const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_pool(std::make_unique<QThreadPool>())
{
    configurePool();
}

void AutoBackup::configurePool()
{
    m_pool->setMaxThreadCount(1);
    // A job a day: its thread ends with it rather than lingering in an idle application.
    m_pool->setExpiryTimeout(0);
}

AutoBackup::~AutoBackup()
{
    finish(std::chrono::seconds(3));
    if (m_shared) {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->receiver = nullptr;
    }
}

QString AutoBackup::dailyName(QDate day)
{
    return dailyPrefix + day.toString(dailyDate) + extension;
}

bool AutoBackup::isDailyName(const QString &fileName)
{
    return madeAt(fileName).isValid() && fileName.startsWith(dailyPrefix);
}

QString AutoBackup::beforeRestoreName(const QDateTime &when)
{
    return beforeRestorePrefix + when.toString(beforeRestoreStamp) + extension;
}

bool AutoBackup::isBeforeRestoreName(const QString &fileName)
{
    return madeAt(fileName).isValid() && fileName.startsWith(beforeRestorePrefix);
}

QDateTime AutoBackup::madeAt(const QString &fileName)
{
    static const QRegularExpression daily(QStringLiteral("^VorelStudio-(\\d{4}-\\d{2}-\\d{2})\\.bkp$"));
    static const QRegularExpression beforeRestore(QStringLiteral("^before-restore-(\\d{8}-\\d{6})\\.bkp$"));
    if (const QRegularExpressionMatch match = daily.match(fileName); match.hasMatch()) {
        const QDate day = QDate::fromString(match.captured(1), dailyDate);
        return day.isValid() ? QDateTime(day, QTime(0, 0)) : QDateTime();
    }
    if (const QRegularExpressionMatch match = beforeRestore.match(fileName); match.hasMatch())
        return QDateTime::fromString(match.captured(1), beforeRestoreStamp);
    return {};
}

QString AutoBackup::todaysPath() const
{
    return m_folder + dailyName(m_clock.now().date());
}

bool AutoBackup::todaysMissing() const
{
    return !QFileInfo::exists(todaysPath());
}

bool AutoBackup::start(Backup::Snapshot snapshot, int kept)
{
    if (m_running)
        return false;
    if (!m_shared) {
        m_shared = std::make_shared<Shared>();
        m_shared->receiver = this;
    }
    m_running = true;
    const int generation = ++m_shared->generation;
    const QString folder = m_folder;
    const QString path = todaysPath();
    const std::shared_ptr<Shared> shared = m_shared;
    m_pool->start([snapshot = std::move(snapshot), folder, path, kept, shared, generation] {
        QString failure;
        const QJsonObject root = Backup::completed(snapshot);
        const QByteArray bytes = QCborValue::fromJsonValue(root).toCbor();
        QSaveFile file(path);
        if (!QDir().mkpath(folder)) {
            failure = AutoBackup::tr("the folder %1 could not be made").arg(QDir::toNativeSeparators(folder));
        } else if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            failure = file.errorString();
            file.cancelWriting();
        } else if (shared->givenUp) {
            failure = AutoBackup::tr("given up at shutdown");
            file.cancelWriting();
        } else if (!file.commit()) {
            failure = file.errorString();
        } else {
            removeOldest(folder, QFileInfo(path).fileName(), kept);
        }
        if (failure.isEmpty())
            qCDebug(lcSettings) << "Daily backup written:" << path << bytes.size() << "bytes";
        else
            qCWarning(lcSettings) << "Daily backup not written:" << path << failure;

        QMutexLocker lock(&shared->mutex);
        if (AutoBackup *receiver = shared->receiver) {
            QMetaObject::invokeMethod(
                receiver,
                [receiver, shared, generation, path, failure] {
                    if (generation == shared->generation)
                        receiver->m_running = false;
                    emit receiver->finished(path, failure);
                },
                Qt::QueuedConnection);
        }
    });
    return true;
}

bool AutoBackup::finish(std::chrono::milliseconds bound)
{
    if (!m_running)
        return true;
    if (m_pool->waitForDone(int(bound.count()))) {
        m_running = false;
        return true;
    }
    qCWarning(lcSettings) << "The daily backup is still being written; not waiting for it any longer";
    m_shared->givenUp = true;
    // A pool waits for its threads without bound when destroyed: this one is left to end with
    // its thread or with the process. What it writes is never put in place now.
    (void)m_pool.release();
    m_pool = std::make_unique<QThreadPool>();
    configurePool();
    m_shared->mutex.lock();
    m_shared->receiver = nullptr;
    m_shared->mutex.unlock();
    m_shared.reset();
    m_running = false;
    return false;
}
