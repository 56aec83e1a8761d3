#pragma once

#include "library/preset.h"
#include "store/fields.h"
#include "store/recordbase.h"

// One of the three preset bases (General "presets.dat", Genuine "genpresets.dat", and the
// current client's presets inside the client file). Getters and setters work on the current
// record; off the records they give an empty text or 0 and change nothing.
class PresetBase : public RecordBase<Preset>
{
public:
    PresetBase();

    QString createdText() const { return Fields::dateTimeText(get(&Preset::created), Fields::LibraryDateFormat); }
    void setCreatedText(const QString &text) { set(&Preset::created, Fields::parseLocalDateTime(text, Fields::LibraryDateFormat)); }
    void stampCreated() { set(&Preset::created, Fields::LocalDateTime::now()); }
    QString modifiedText() const { return Fields::dateTimeText(get(&Preset::modified), Fields::LibraryDateFormat); }
    void setModifiedText(const QString &text) { set(&Preset::modified, Fields::parseLocalDateTime(text, Fields::LibraryDateFormat)); }
    void stampModified() { set(&Preset::modified, Fields::LocalDateTime::now()); }

    QString name() const { return get(&Preset::name); }
    void setName(const QString &name) { set(&Preset::name, name); }
    int version() const { return get(&Preset::version); }
    void setVersion(int version) { set(&Preset::version, version); }

    int formachine() const { return get(&Preset::formachine); }
    void setFormachine(int value) { set(&Preset::formachine, value); }
    QString formachineWord() const { return isOnRecord() ? Preset::formachineWord(formachine()) : QString(); }
    void setFormachineWord(const QString &word) { set(&Preset::formachine, Preset::formachineValue(word)); }

    QString notes() const { return get(&Preset::notes); }
    void setNotes(const QString &notes) { set(&Preset::notes, notes); }

    // An unset work time is shown as an empty text and counts as 0 minutes.
    QTime worktime() const { return get(&Preset::worktime); }
    void setWorktime(QTime time) { set(&Preset::worktime, time); }
    int worktimeMinutes() const { return Fields::countedMinutes(worktime()); }
    void setWorktimeMinutes(int minutes) { set(&Preset::worktime, Fields::timeFromMinutes(minutes)); }
    QString worktimeText() const { return Fields::shownMinutes(worktime()); }
    // Text that is not a whole number leaves the time as it was.
    void setWorktimeText(const QString &minutes)
    {
        if (Preset *preset = currentRecord())
            Fields::setMinutesFromText(preset->worktime, minutes);
    }

    QString variable() const { return get(&Preset::variable); }
    void setVariable(const QString &variable) { set(&Preset::variable, variable); }

    int obtained() const { return get(&Preset::obtained); }
    void setObtained(int value) { set(&Preset::obtained, value); }
    QString obtainedWord() const { return isOnRecord() ? Preset::obtainedWord(obtained()) : QString(); }
    void setObtainedWord(const QString &word) { set(&Preset::obtained, Preset::obtainedValue(word)); }

    QString author() const { return get(&Preset::author); }
    void setAuthor(const QString &author) { set(&Preset::author, author); }

    // Exact, case-sensitive name and version; returns the number of matches, leaves the cursor on
    // the last one (0 when none) and switches the filter off.
    int find(const QString &name, int version);
    // A new preset with the defaults of a new record before the current one; the cursor stays on it.
    void insertNew(const QString &author);

    // What an import did, for the operator.
    struct CsvImport {
        bool opened = false;
        QString refusal; // why nothing was read: "not a preset file", "wrong header"
        int updated = 0;
        int added = 0;
        int skipped = 0; // lines not taken: too few fields, or a preset the table format cannot add
        int imported() const { return updated + added; }
    };
    // Reads a preset table or a genuine frequency list (presetcsv.cpp). Not saved.
    CsvImport importCsvReport(const QString &path);
    // The number of lines taken, or -1 when the file could not be opened.
    int importCsv(const QString &path)
    {
        const CsvImport result = importCsvReport(path);
        return result.opened ? result.imported() : -1;
    }
    struct CsvExport {
        bool written = false;
        int exported = 0;
        int skipped = 0; // presets whose texts the line format cannot hold
    };
    // Writes every preset as a preset table that importCsv reads back unchanged.
    CsvExport exportCsv(const QString &path) const;
};
