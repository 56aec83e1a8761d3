#include "clients/clientbase.h"

#include "store/logging.h"
#include "work/worklist.h"

#include <QFile>

ClientBase::ClientBase() : RecordBase<ClientRecord>(QStringLiteral("clients")) {}

void ClientBase::setDataDir(const QString &dir)
{
    m_dataDir = dir;
    if (!m_dataDir.isEmpty() && !m_dataDir.endsWith(QLatin1Char('/')))
        m_dataDir += QLatin1Char('/');
    setPath(m_dataDir + QStringLiteral("clients.dat"));
}

bool ClientBase::isSafeFileId(const QString &fileId)
{
    for (const QChar c : fileId) {
        const char16_t u = c.unicode();
        const bool asciiLetterOrDigit = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
        if (!asciiLetterOrDigit)
            return false;
    }
    // "CON.dat" and the like open a device on Windows, not a file in the folder.
    static constexpr QLatin1StringView devices[] = {QLatin1StringView("CON"), QLatin1StringView("PRN"),
                                                    QLatin1StringView("AUX"), QLatin1StringView("NUL")};
    for (QLatin1StringView device : devices) {
        if (fileId.compare(device, Qt::CaseInsensitive) == 0)
            return false;
    }
    const bool numberedDevice = fileId.size() == 4 && fileId.at(3).isDigit()
        && (fileId.startsWith(QLatin1StringView("COM"), Qt::CaseInsensitive)
            || fileId.startsWith(QLatin1StringView("LPT"), Qt::CaseInsensitive));
    if (numberedDevice)
        return false;
    // The application's own databases share the folder: a client must never read, overwrite or
    // delete one of them as its file.
    static constexpr QLatin1StringView databases[] = {
        QLatin1StringView("clients"), QLatin1StringView("presets"), QLatin1StringView("genpresets"),
        QLatin1StringView("programs"), QLatin1StringView("machines"), QLatin1StringView("settings"),
        QLatin1StringView("work")};
    for (QLatin1StringView database : databases) {
        if (fileId.compare(database, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

QString ClientBase::clientFilePath(const QString &fileId) const
{
    if (m_dataDir.isEmpty()) {
        qCWarning(lcClients) << "No data folder set; the client file" << fileId << "is not used";
        return {};
    }
    if (!isSafeFileId(fileId)) {
        qCWarning(lcClients) << "Client file identifier" << fileId
                             << "is not made of letters and digits; the client has no file";
        return {};
    }
    return m_dataDir + fileId + QStringLiteral(".dat");
}

int ClientBase::find(const QString &name)
{
    return findWhere([&](const ClientRecord &client) { return client.name == name; });
}

bool ClientBase::selectFile(const QString &fileId)
{
    for (int i = 0; i < count(); ++i) {
        if (records().at(i).file == fileId) {
            setCurrent(i);
            return true;
        }
    }
    return false;
}

QString ClientBase::loadedClientName() const
{
    const QString loaded = m_history.loadedFile();
    if (loaded.isEmpty() || m_dataDir.isEmpty())
        return QString();
    // Clients without an identifier share one file: the one under the cursor is taken.
    if (isOnRecord() && m_dataDir + file() + QStringLiteral(".dat") == loaded)
        return name();
    for (const ClientRecord &record : records()) {
        if (m_dataDir + record.file + QStringLiteral(".dat") == loaded)
            return record.name;
    }
    return QString();
}

bool ClientBase::selectLoadedClient()
{
    const QString loaded = m_history.loadedFile();
    if (loaded.isEmpty() || m_dataDir.isEmpty())
        return false;
    // Clients read without an identifier share one file: the one under the cursor stays chosen.
    if (isOnRecord() && m_dataDir + file() + QStringLiteral(".dat") == loaded)
        return true;
    for (int i = 0; i < count(); ++i) {
        if (m_dataDir + records().at(i).file + QStringLiteral(".dat") == loaded) {
            setCurrent(i);
            return true;
        }
    }
    return false;
}

void ClientBase::insertNew()
{
    ClientRecord client;
    client.resetToDefaults();
    insertAtCurrent(client);
}

bool ClientBase::loadHistory()
{
    if (count() == 0)
        return false;
    const QString path = historyPath();
    if (path.isEmpty())
        m_history.release();
    else
        m_history.loadFile(path);
    return true;
}

bool ClientBase::saveHistory()
{
    if (count() == 0)
        return false;
    if (m_history.loadedFile().isEmpty()) {
        qCDebug(lcClients) << "No client file loaded; the history is not saved";
        return false;
    }
    return m_history.saveBase();
}

bool ClientBase::reloadHistory()
{
    if (m_history.loadedFile().isEmpty()) {
        m_history.release();
        return false;
    }
    return m_history.loadFile(m_history.loadedFile());
}

void ClientBase::startEmptyHistory()
{
    const QString path = isOnRecord() ? historyPath() : QString();
    m_history.release();
    m_history.setPath(path);
}

void ClientBase::startEmptyHistory(const QString &fileId)
{
    m_history.release();
    m_history.setPath(clientFilePath(fileId));
}

void ClientBase::releaseHistory()
{
    m_history.release();
}

bool ClientBase::removeClientFile()
{
    // Off the records the identifier would be empty and name the file other clients share.
    if (!isOnRecord())
        return false;
    const QString path = historyPath();
    if (path.isEmpty())
        return false;
    if (path == m_history.loadedFile())
        m_history.release();
    return QFile::exists(path) && QFile::remove(path);
}

void ClientBase::recordStartInHistory(const WorkList &list, const Fields::LocalDateTime &startTime)
{
    m_history.recordStart(list, startTime);
    saveHistory();
}

bool ClientBase::recordRunEnd(const QString &historyPath, const QString &text, int colour)
{
    if (historyPath.isEmpty())
        return false;
    if (historyPath == m_history.loadedFile()) {
        m_history.recordRunEnd(text, colour);
        return saveHistory();
    }
    ClientHistory other;
    if (!QFile::exists(historyPath) || !other.loadFile(historyPath)) {
        qCWarning(lcClients).noquote() << "Couldn't record the end of a run in" << historyPath;
        return false;
    }
    other.recordRunEnd(text, colour);
    return other.saveBase();
}

