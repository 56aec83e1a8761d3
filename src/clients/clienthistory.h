#pragma once

#include "clients/historyrecord.h"
#include "library/presetbase.h"
#include "library/programbase.h"
#include "store/fields.h"
#include "store/recordbase.h"

#include <QDateTime>

class WorkList;

// The current client's file in memory: the history, and the client's own presets and programs.
// The file's root holds exactly "history", "presets", "programs" and "version".
class ClientHistory : public RecordBase<HistoryRecord>
{
public:
    ClientHistory();

    ProgramBase &programs() { return m_programs; }
    const ProgramBase &programs() const { return m_programs; }
    PresetBase &presets() { return m_presets; }
    const PresetBase &presets() const { return m_presets; }

    // The current record; off the records the getters give an empty text or 0 and setters do nothing.
    int type() const { return get(&HistoryRecord::type); }
    void setType(int type) { set(&HistoryRecord::type, type); }
    QString typeWord() const { return isOnRecord() ? HistoryRecord::typeWord(type()) : QString(); }
    void setTypeWord(const QString &word) { set(&HistoryRecord::type, HistoryRecord::typeValue(word, type())); }
    QString createdText() const { return Fields::dateTimeText(get(&HistoryRecord::created), Fields::LibraryDateFormat); }
    void setCreatedText(const QString &text) { set(&HistoryRecord::created, Fields::parseLocalDateTime(text, Fields::LibraryDateFormat)); }
    void stampCreated() { set(&HistoryRecord::created, Fields::LocalDateTime::now()); }
    QString notes() const { return get(&HistoryRecord::notes); }
    void setNotes(const QString &notes) { set(&HistoryRecord::notes, notes); }
    int version() const { return get(&HistoryRecord::version); }
    void setVersion(int version) { set(&HistoryRecord::version, version); }
    QString versionText() const { return isOnRecord() ? QString::number(version()) : QString(); }
    void setVersionText(const QString &text); // a non-number changes nothing
    // 0..6 as stored, anything else 0; the file keeps the stored value.
    int colour() const { return isOnRecord() ? currentRecord()->shownColour() : 0; }
    void setColour(int colour) { set(&HistoryRecord::colour, colour); }
    QString colourText() const { return isOnRecord() ? QString::number(colour()) : QString(); }
    void setColourText(const QString &text); // a non-number changes nothing
    QString variable() const { return get(&HistoryRecord::variable); }
    void setVariable(const QString &variable) { set(&HistoryRecord::variable, variable); }
    // An unset time is shown as an empty text and counts as 0 minutes.
    QTime worktime() const { return get(&HistoryRecord::worktime); }
    void setWorktime(QTime time) { set(&HistoryRecord::worktime, time); }
    int worktimeMinutes() const { return Fields::countedMinutes(worktime()); }
    void setWorktimeMinutes(int minutes) { set(&HistoryRecord::worktime, Fields::timeFromMinutes(minutes)); }
    QString worktimeText() const { return Fields::shownMinutes(worktime()); }
    void setWorktimeText(const QString &minutes);

    // Inserts a new record of that type at the cursor (before the current record, at the end when
    // the cursor is past it) and leaves the cursor on it. Not saved.
    void createRecord(int type);

    // The start of a run of this work list: a "Program" record on top, then one "PresetNote" per
    // line in list order, all stamped with the start time. Not saved.
    void recordStart(const WorkList &list, const Fields::LocalDateTime &startTime);

    // A "Notes" record at the top saying how a run ended; the cursor stays on the record it was
    // on (a notes dialog may be open on it). Not saved.
    void recordRunEnd(const QString &text, int colour);

    // Empties the history (its filter switched off), the presets and the programs; cursors at 0.
    void clearAll();

    // Reads the client file into all three lists. A file that cannot be opened leaves all three
    // empty, so no presets or programs of the client loaded before remain.
    bool readBase();

    // The history remembers the file it was loaded from; saveBase writes there and nowhere else.
    bool loadFile(const QString &path)
    {
        setPath(path);
        return readBase();
    }
    QString loadedFile() const { return path(); }
    // Empty lists bound to no file: nothing is saved until a file is loaded again.
    void release()
    {
        clearAll();
        setPath(QString());
    }

protected:
    void writeHeader(ObjectWriter &out) const override;
    void readHeader(const StoredObject &object) override;

private:
    ProgramBase m_programs;
    PresetBase m_presets;
};
