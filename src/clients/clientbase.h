#pragma once

#include "clients/clienthistory.h"
#include "clients/clientrecord.h"
#include "store/recordbase.h"

#include <QDateTime>

class WorkList;

// The clients ("clients.dat") and the current client's file in memory. Each client owns the file
// data directory + identifier + ".dat" with its history, presets and programs.
class ClientBase : public RecordBase<ClientRecord>
{
public:
    ClientBase();

    // The data folder of "clients.dat" and of the client files.
    void setDataDir(const QString &dir);
    // For clients.dat and every client file read after it.
    void setDamageReport(DamageReport *report)
    {
        RecordBase::setDamageReport(report);
        m_history.setDamageReport(report);
    }
    QString dataDir() const { return m_dataDir; }

    ClientHistory &history() { return m_history; }
    const ClientHistory &history() const { return m_history; }

    // The current client; off the records the getters give an empty text and setters do nothing.
    QString name() const { return get(&ClientRecord::name); }
    void setName(const QString &name) { set(&ClientRecord::name, name); }
    QString notes1() const { return get(&ClientRecord::notes1); }
    void setNotes1(const QString &notes) { set(&ClientRecord::notes1, notes); }
    QString notes2() const { return get(&ClientRecord::notes2); }
    void setNotes2(const QString &notes) { set(&ClientRecord::notes2, notes); }
    QString file() const { return get(&ClientRecord::file); }
    void setFile(const QString &file) { set(&ClientRecord::file, file); }

    static QString newFileId() { return ClientRecord::newFileId(); }
    // Whether an identifier may name a file: only ASCII letters and digits, no name the system
    // reserves for a device and none of the application's own databases. An empty identifier
    // names the shared file ".dat".
    static bool isSafeFileId(const QString &fileId);
    // The one place a client file identifier becomes a path: data folder + identifier + ".dat", or
    // an empty text (with a warning) when the identifier could leave the folder or no folder is
    // set; such a client has no file, and nothing is read, written or deleted for it.
    QString clientFilePath(const QString &fileId) const;
    // The current client's file (the shared ".dat" off the records).
    QString historyPath() const { return clientFilePath(file()); }

    // Exact, case-sensitive name; returns the number of matches, leaves the cursor on the last one
    // (0 when none) and switches the filter off.
    int find(const QString &name);
    // Moves the cursor to the first client with that file identifier; false (cursor unchanged)
    // when none has it.
    bool selectFile(const QString &fileId);
    // Moves the cursor to the client whose file the history is bound to; false (cursor unchanged)
    // when no client owns that file.
    bool selectLoadedClient();
    // The stored name of the client whose file the history is bound to, cursor untouched; empty
    // when no listed client owns it (a new client not named yet).
    QString loadedClientName() const;
    // A new client with a new file identifier before the current one; the cursor stays on it.
    void insertNew();

    // Loads the current client's file into the history and binds the history to that file;
    // false (and nothing changed) when there are no clients. A client without a usable file gets
    // an empty history, presets and programs, bound to no file.
    bool loadHistory();
    // Saves the history to the file it was loaded from, wherever the cursor stands now: a move or
    // a delete on the client list must never write one client's history into another's file.
    // Nothing when there are no clients or the history is bound to no file. Returns whether the
    // file was written.
    bool saveHistory();
    // Reads the bound file again, dropping changes not yet saved.
    bool reloadHistory();
    // An empty history for the current client (a new one), bound to its file; nothing is written.
    void startEmptyHistory();
    // The same for a client not in the list yet (one being named), by its file identifier.
    void startEmptyHistory(const QString &fileId);
    // Empties the history and binds it to no file, so nothing stale is shown or saved.
    void releaseHistory();
    // The file the history is bound to (empty when none).
    QString loadedHistoryPath() const { return m_history.loadedFile(); }
    // Deletes the current client's file; returns whether a file was removed. When that file is
    // the one the history is bound to, the history is released as well.
    bool removeClientFile();

    // Records the start of a run of the work list at the top of the current client's history and
    // saves the client file.
    void recordStartInHistory(const WorkList &list, const Fields::LocalDateTime &startTime = Fields::LocalDateTime::now());

    // Adds a note on how a run ended to the top of the history in the file at `historyPath`, the
    // one its start was recorded in, and saves that file: through the history in memory when it
    // is that file, else read, changed and written on its own. A file that cannot be read is
    // left as it is. Returns whether the note was saved.
    bool recordRunEnd(const QString &historyPath, const QString &text, int colour);

private:
    QString m_dataDir;
    ClientHistory m_history;
};
