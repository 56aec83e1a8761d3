#include "clients/clienthistory.h"

#include "store/logging.h"
#include "work/worklist.h"

ClientHistory::ClientHistory() : RecordBase<HistoryRecord>(QStringLiteral("history"), QStringLiteral("History")) {}

void ClientHistory::setVersionText(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (ok)
        setVersion(value);
}

void ClientHistory::setColourText(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (ok)
        setColour(value);
}

void ClientHistory::setWorktimeText(const QString &minutes)
{
    if (HistoryRecord *record = currentRecord())
        Fields::setMinutesFromText(record->worktime, minutes);
}

void ClientHistory::createRecord(int type)
{
    HistoryRecord record;
    record.created = Fields::LocalDateTime::now();
    record.variable = QStringLiteral("0");
    record.worktime = Fields::timeFromMinutes(0);
    insertAtCurrent(record);
    qCDebug(lcClients).noquote() << "create record typ:" << type;
    setType(type);
}

void ClientHistory::recordStart(const WorkList &list, const Fields::LocalDateTime &startTime)
{
    // Placed by index rather than by the filtered rows, so a search left in the history cannot
    // scatter the run's records.
    setCurrent(0);
    createRecord(HistoryType::Program);
    set(&HistoryRecord::created, startTime); // one stamp for the whole run
    setNotes(list.headerName());
    setVersion(list.headerVersion());
    setColour(HistoryColour::ProgramRun);

    const QList<WorkLine> &lines = list.records();
    for (int k = 0; k < lines.size(); ++k) {
        const WorkLine &line = lines.at(k);
        setCurrent(k + 1);
        createRecord(HistoryType::PresetNote);
        set(&HistoryRecord::created, startTime);
        setNotes(line.name);
        setVersion(line.version);
        setVariable(line.value);
        setWorktimeMinutes(line.minutes());
        setColour(HistoryColour::PresetLine);
    }
}

void ClientHistory::recordRunEnd(const QString &text, int colour)
{
    const int kept = current();
    setCurrent(0);
    createRecord(HistoryType::Notes);
    setNotes(text);
    setColour(colour);
    setCurrent(kept + 1);
}

void ClientHistory::clearAll()
{
    clear();
    switchFilterOff();
    m_presets.clear();
    m_programs.clear();
}

bool ClientHistory::readBase()
{
    clearAll();
    return RecordBase::readBase();
}

void ClientHistory::writeHeader(ObjectWriter &out) const
{
    // Each list writes its own "version"; all are "1".
    m_presets.write(out);
    m_programs.write(out);
}

void ClientHistory::readHeader(const StoredObject &object)
{
    m_presets.readStored(object);
    m_programs.readStored(object);
}
