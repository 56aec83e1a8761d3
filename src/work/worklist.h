#pragma once

#include "store/fields.h"
#include "store/recordbase.h"
#include "work/workline.h"

// What a device transmits in one run: the lines and a header naming the program they came from.
// The header's name, version, base word and total are stored with the lines ("nam", "ver", "bse",
// "tim"); its notes and baseError are not.
class WorkList : public RecordBase<WorkLine>
{
public:
    WorkList();

    // The current line; off the lines the getters give an empty text or 0 and setters do nothing.
    QString name() const { return get(&WorkLine::name); }
    void setName(const QString &name) { set(&WorkLine::name, name); }
    int version() const { return get(&WorkLine::version); }
    void setVersion(int version) { set(&WorkLine::version, version); }
    QString notes() const { return get(&WorkLine::notes); }
    void setNotes(const QString &notes) { set(&WorkLine::notes, notes); }
    int type() const { return get(&WorkLine::type); }
    void setType(int type) { set(&WorkLine::type, type); }
    QString typeWord() const;
    void setTypeWord(const QString &word); // an unknown word leaves the type
    // Unset times are shown as an empty text and count as 0 minutes.
    QTime worktime() const { return get(&WorkLine::worktime); }
    void setWorktime(QTime time) { set(&WorkLine::worktime, time); }
    int worktimeMinutes() const { return Fields::countedMinutes(worktime()); }
    void setWorktimeMinutes(int minutes) { set(&WorkLine::worktime, Fields::timeFromMinutes(minutes)); }
    QString worktimeText() const { return Fields::shownMinutes(worktime()); }
    void setWorktimeText(const QString &minutes);
    QTime org() const { return get(&WorkLine::org); }
    void setOrg(QTime time) { set(&WorkLine::org, time); }
    int orgMinutes() const { return Fields::countedMinutes(org()); }
    void setOrgMinutes(int minutes) { set(&WorkLine::org, Fields::timeFromMinutes(minutes)); }
    QString orgText() const { return Fields::shownMinutes(org()); }
    void setOrgText(const QString &minutes);
    QString value() const { return get(&WorkLine::value); }
    void setValue(const QString &value) { set(&WorkLine::value, value); }
    int base() const { return get(&WorkLine::base); }
    void setBase(int base) { set(&WorkLine::base, base); }

    // The header.
    bool baseError() const { return m_baseError; }
    void setBaseError(bool error) { m_baseError = error; }
    QTime headerWorktime() const { return m_worktime; }
    void setHeaderWorktime(QTime time) { m_worktime = time; }
    void setHeaderWorktimeMinutes(int minutes) { m_worktime = Fields::timeFromMinutes(minutes); }
    // 0 "Client", 1 "General", anything else "Legitimate".
    int headerBase() const { return m_base; }
    void setHeaderBase(int base) { m_base = base; }
    QString headerBaseWord() const;
    // The base the header names: an unknown code reads as the genuine base, as its word does.
    int shownHeaderBase() const;
    QString headerNotes() const { return m_notes; }
    void setHeaderNotes(const QString &notes) { m_notes = notes; }
    QString headerName() const { return m_name; }
    void setHeaderName(const QString &name) { m_name = name; }
    int headerVersion() const { return m_version; }
    void setHeaderVersion(int version) { m_version = version; }

    // Removes every line and makes n lines of read defaults; the cursor goes to 0.
    void resize(int n);

    // The total the Work page shows: the minutes of the lines found in a preset base (codes below
    // 10). Unset times count 0.
    int totalMinutes() const;
    // Whether a line's base is other than Client, General or Genuine.
    bool hasUnresolvedLine() const;
    // What a fill of the work table records: the header total (unset from 1440 minutes) and
    // baseError. Returns the total. A list without lines keeps its header.
    int updateTotals();

    // The lines with "version" only, without the header keys (the work list section of a backup).
    void writeLinesJson(QJsonObject &object) const;

protected:
    void writeHeader(ObjectWriter &out) const override;
    void readHeader(const StoredObject &object) override;

private:
    // A list that never received a program: empty texts, unset total, base 0, version 0.
    bool m_baseError = false;
    QTime m_worktime;
    int m_base = 0;
    QString m_notes;
    QString m_name;
    int m_version = 0;
};
