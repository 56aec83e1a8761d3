#pragma once

#include "settings/backup.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class Clock;
class QThreadPool;

// The daily backup: once a day every base, client file and the settings go into the folder of
// automatic backups as "VorelStudio-<yyyy-MM-dd>.bkp", and the oldest of those files beyond the
// number kept are removed. The window hands over a snapshot taken in memory; reading the client
// files, encoding and the atomic write happen on a worker thread, so the window never waits.
class AutoBackup : public QObject
{
    Q_OBJECT

public:
    explicit AutoBackup(const Clock &clock, QObject *parent = nullptr);
    ~AutoBackup() override;

    // The folder of automatic backups inside the backup folder.
    static QString folderIn(const QString &backupDir) { return backupDir + QStringLiteral("auto/"); }
    // Where the automatic backups go (ends with "/"; made when the first one is written).
    void setFolder(const QString &folder) { m_folder = folder; }
    QString folder() const { return m_folder; }

    static QString dailyName(QDate day);
    // Only files of exactly this form are ever removed: a file it did not make stays.
    static bool isDailyName(const QString &fileName);
    static QString beforeRestoreName(const QDateTime &when);
    static bool isBeforeRestoreName(const QString &fileName);
    // The day or the moment a file of either form was made (invalid for any other name).
    static QDateTime madeAt(const QString &fileName);

    QString todaysPath() const;
    bool todaysMissing() const;
    bool busy() const { return m_running; }

    // Starts writing today's backup and then keeps the newest `kept` daily backups. False (and
    // nothing started) while one is being written.
    bool start(Backup::Snapshot snapshot, int kept);
    // Waits at most `bound` for a backup being written. One still running after that is given
    // up: it never puts its file in place, and the process may end without it. Returns whether
    // none is running any more.
    bool finish(std::chrono::milliseconds bound);

signals:
    // Delivered on this object's thread; `failure` is empty when the file was written.
    void finished(const QString &path, const QString &failure);

private:
    struct Shared;

    void configurePool();

    const Clock &m_clock;
    QString m_folder;
    bool m_running = false;
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<QThreadPool> m_pool;
};
