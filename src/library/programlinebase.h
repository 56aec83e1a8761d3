#pragma once

#include "library/programline.h"
#include "store/recordbase.h"

// The lines of one program, stored inside the program's own object under "program".
class ProgramLineBase : public RecordBase<ProgramLine>
{
public:
    ProgramLineBase() : RecordBase<ProgramLine>(QStringLiteral("program")) {}

    QString name() const { return get(&ProgramLine::name); }
    void setName(const QString &name) { set(&ProgramLine::name, name); }
    int version() const { return get(&ProgramLine::version); }
    void setVersion(int version) { set(&ProgramLine::version, version); }
    int type() const { return get(&ProgramLine::type); }
    void setType(int type) { set(&ProgramLine::type, type); }
    QString typeWord() const { return isOnRecord() ? Fields::wordOf(LineType::words(), type()) : QString(); }
    // An unknown word leaves the type as it was.
    void setTypeWord(const QString &word) { set(&ProgramLine::type, Fields::valueOf(LineType::words(), word, type())); }

    // Unset means "the preset's own time"; shown as an empty text, counted as 0 minutes.
    QTime time() const { return get(&ProgramLine::time); }
    void setTime(QTime time) { set(&ProgramLine::time, time); }
    int timeMinutes() const { return Fields::countedMinutes(time()); }
    void setTimeMinutes(int minutes) { set(&ProgramLine::time, Fields::timeFromMinutes(minutes)); }
    QString timeText() const { return Fields::shownMinutes(time()); }
    // "-1" or anything outside 0..1439 unsets; text that is not a whole number changes nothing.
    void setTimeText(const QString &minutes)
    {
        if (ProgramLine *line = currentRecord())
            Fields::setMinutesFromText(line->time, minutes);
    }
};
