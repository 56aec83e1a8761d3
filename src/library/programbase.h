#pragma once

#include "library/program.h"
#include "library/preset.h"
#include "store/fields.h"
#include "store/recordbase.h"

#include <QList>

// A program base: General ("programs.dat") or the current client's programs in the client file.
// Getters and setters work on the current program; off the records they give an empty text or 0
// and change nothing.
class ProgramBase : public RecordBase<Program>
{
public:
    ProgramBase() : RecordBase<Program>(QStringLiteral("programs")) {}

    QString createdText() const { return Fields::dateTimeText(get(&Program::created), Fields::LibraryDateFormat); }
    void setCreatedText(const QString &text) { set(&Program::created, Fields::parseLocalDateTime(text, Fields::LibraryDateFormat)); }
    void stampCreated() { set(&Program::created, Fields::LocalDateTime::now()); }
    QString modifiedText() const { return Fields::dateTimeText(get(&Program::modified), Fields::LibraryDateFormat); }
    void setModifiedText(const QString &text) { set(&Program::modified, Fields::parseLocalDateTime(text, Fields::LibraryDateFormat)); }
    void stampModified() { set(&Program::modified, Fields::LocalDateTime::now()); }

    QString name() const { return get(&Program::name); }
    void setName(const QString &name) { set(&Program::name, name); }
    int version() const { return get(&Program::version); }
    void setVersion(int version) { set(&Program::version, version); }
    int formachine() const { return get(&Program::formachine); }
    void setFormachine(int value) { set(&Program::formachine, value); }
    QString formachineWord() const { return isOnRecord() ? Preset::formachineWord(formachine()) : QString(); }
    void setFormachineWord(const QString &word) { set(&Program::formachine, Preset::formachineValue(word)); }
    QString notes() const { return get(&Program::notes); }
    void setNotes(const QString &notes) { set(&Program::notes, notes); }
    QString author() const { return get(&Program::author); }
    void setAuthor(const QString &author) { set(&Program::author, author); }

    // The stored total; an unset total is shown as an empty text and counts as 0 minutes.
    QTime time() const { return get(&Program::time); }
    void setTime(QTime time) { set(&Program::time, time); }
    int timeMinutes() const { return Fields::countedMinutes(time()); }
    // A total of 1440 minutes or more is stored unset.
    void setTimeMinutes(int minutes) { set(&Program::time, Fields::timeFromMinutes(minutes)); }
    QString timeText() const { return Fields::shownMinutes(time()); }

    // The current program's lines (nullptr off the records).
    ProgramLineBase *currentLines() { return isOnRecord() ? &currentRecord()->lines : nullptr; }
    const ProgramLineBase *currentLines() const { return isOnRecord() ? &currentRecord()->lines : nullptr; }
    int lineCount() const { return isOnRecord() ? currentRecord()->lines.count() : 0; }
    // A copy of the current program's lines, and their replacement (the editor's working copy).
    QList<ProgramLine> lineList() const { return isOnRecord() ? currentRecord()->lines.records() : QList<ProgramLine>(); }
    void setLines(const QList<ProgramLine> &lines);

    // As the preset lookup: exact name and version, filter off, cursor on the last match.
    int find(const QString &name, int version);
    // Index of the one program with that name and version; -1 none, -2 several. The filter is
    // switched off and the cursor left past the end.
    int findIndex(const QString &name, int version);
    void insertNew(const QString &author);
};
