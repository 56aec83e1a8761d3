// The history half of the Client page: the history table, the notes dialog flow and Renew.
#include "pages/columnwidths.h"
#include "clients/clientbase.h"
#include "pages/clientpages.h"
#include "library/presetbase.h"
#include "library/programbase.h"
#include "library/basecode.h"
#include "store/logging.h"
#include "store/matchfilter.h"
#include "ui_mainwindow.h"
#include "widgets/dialognotes.h"
#include "widgets/notescolordelegate.h"
#include "widgets/tablecolumns.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>

namespace {

// The background of a history cell by colour code; none for 0 and 6.
QBrush colourBrush(int colour)
{
    switch (colour) {
    case HistoryColour::Red:
        return QColor(255, 200, 200);
    case HistoryColour::Yellow:
        return QColor(255, 255, 200);
    case HistoryColour::Green:
        return QColor(200, 255, 200);
    case HistoryColour::ProgramRun:
        return QColor(255, 180, 180);
    case HistoryColour::PresetLine:
        return QColor(220, 140, 140);
    default:
        return {};
    }
}

QTableWidgetItem *cell(const QString &text, const QString &toolTip = {}, const QBrush &background = {})
{
    auto *item = new QTableWidgetItem(text);
    if (!toolTip.isEmpty())
        item->setToolTip(toolTip);
    if (background.style() != Qt::NoBrush)
        item->setBackground(background);
    return item;
}

QString presetText(bool note, const ClientHistory &history)
{
    if (history.worktimeMinutes() > 0)
        return (note ? QCoreApplication::translate("ClientPages", " - %1.v.%2.tim:%3")
                     : QCoreApplication::translate("ClientPages", "pre: %1.v.%2.tim:%3"))
            .arg(history.notes(), history.versionText(), QString::number(history.worktimeMinutes()));
    return (note ? QCoreApplication::translate("ClientPages", " - %1.v.%2") : QCoreApplication::translate("ClientPages", "pre: %1.v.%2"))
        .arg(history.notes(), history.versionText());
}

QString presetTip(const ClientHistory &history)
{
    return QCoreApplication::translate("ClientPages",
                                       "Double click to load preset %1.v.%2 to client program, preset, not implemented yet")
        .arg(history.notes(), history.versionText());
}

} // namespace

void ClientPages::fillHistoryTable()
{
    QTableWidget *table = ui.tableWidget_clientHistory;
    m_fillingHistory = true;
    table->setRowCount(0);
    table->setItemDelegate(historyDelegate.get());
    m_historyRows.clear();
    ClientHistory &history = clients.history();
    // The rows are the entries the search field matches, whatever a lookup did to the history's
    // own filter; each row remembers its record.
    const QString folded = foldForFilter(ui.lineEdit_history_search->text());
    for (int i = 0; i < history.count(); ++i) {
        if (matchesFoldedFilter(history.records().at(i).notes, folded))
            m_historyRows.append(i);
    }
    const int cursor = history.current();
    table->setRowCount(int(m_historyRows.size()));
    for (int row = 0; row < m_historyRows.size(); ++row) {
        history.setCurrent(m_historyRows.at(row));
        const int type = history.type();
        if (type != HistoryType::PresetNote)
            table->setItem(row, 0, cell(history.createdText(), {}, colourBrush(history.colour())));
        switch (type) {
        case HistoryType::Preset:
            table->setItem(row, 1, cell(presetText(false, history), presetTip(history)));
            break;
        case HistoryType::Program:
            table->setItem(row, 1, cell(QCoreApplication::translate("ClientPages", "pro: %1.v.%2").arg(history.notes(), history.versionText()),
                                        QCoreApplication::translate("ClientPages", "Double click to load program %1.v.%2 to client "
                                                                       "program, not implemented yes")
                                            .arg(history.notes(), history.versionText())));
            break;
        case HistoryType::Notes: {
            const int colour = history.colour();
            const bool coloured = colour >= HistoryColour::Red && colour <= HistoryColour::Green;
            table->setItem(row, 1, cell(history.notes(), QCoreApplication::translate("ClientPages", "Double click to edit"),
                                        coloured ? colourBrush(colour) : QBrush()));
            break;
        }
        case HistoryType::PresetNote:
            table->setItem(row, 1, cell(presetText(true, history), presetTip(history)));
            break;
        default:
            break;
        }
    }
    history.setCurrent(cursor);
    TableColumns::apply(table, ColumnWidths::clientHistory(table->width()));
    table->resizeRowsToContents();
    const int selectedRow = int(m_historyRows.indexOf(m_selectedHistoryRecord));
    if (selectedRow >= 0)
        table->selectRow(selectedRow);
    else
        table->clearSelection();
    m_fillingHistory = false;
}

void ClientPages::refreshClient(bool workListFree)
{
    QTableWidget *table = ui.tableWidget_clientHistory;
    TableColumns::apply(table, ColumnWidths::clientHistory(table->width()));
    table->resizeRowsToContents();

    // Renew repeats a run: it needs a selected run entry and a work list that is not being sent.
    bool renewable = false;
    if (workListFree && m_clientPageLoaded) {
        const int record = selectedHistoryRecord();
        if (record >= 0) {
            const int type = clients.history().records().at(record).type;
            renewable = type == HistoryType::Program || type == HistoryType::PresetNote;
        }
    }
    if (ui.pushButton_history_toWork->isEnabled() != renewable)
        ui.pushButton_history_toWork->setEnabled(renewable);
}

int ClientPages::selectedHistoryRecord() const
{
    const int record = m_selectedHistoryRecord;
    const bool listed = m_historyRows.contains(record) && record < clients.history().count();
    return listed && ui.tableWidget_clientHistory->selectionModel()->hasSelection() ? record : -1;
}

void ClientPages::on_lineEdit_history_search_textChanged(const QString &)
{
    fillHistoryTable();
}

void ClientPages::on_pushButton_history_clear_clicked()
{
    ui.lineEdit_history_search->clear();
}

void ClientPages::on_tableWidget_clientHistory_itemSelectionChanged()
{
    if (m_fillingHistory)
        return;
    const QModelIndexList rows = ui.tableWidget_clientHistory->selectionModel()->selectedRows();
    const int row = rows.isEmpty() ? -1 : rows.first().row();
    m_selectedHistoryRecord = row >= 0 && row < m_historyRows.size() ? m_historyRows.at(row) : -1;
}

void ClientPages::saveHistory()
{
    // A new client's file is written once the client has a name.
    if (!m_newClientPending)
        clients.saveHistory();
}

// Notes.

void ClientPages::on_pushButton_history_new_clicked()
{
    // A cleared page belongs to no client: a note there would have no file to go to.
    if (!m_clientPageLoaded)
        return;
    ClientHistory &history = clients.history();
    // Before the selected entry, at the top when none is.
    const int record = selectedHistoryRecord();
    history.setCurrent(record < 0 ? 0 : record);
    history.createRecord(HistoryType::Notes);
    const int created = history.current();
    saveHistory();
    // Shown at once: the note stays even when the dialog is cancelled.
    m_selectedHistoryRecord = created;
    fillHistoryTable();
    openNote(created);
}

void ClientPages::on_pushButton_history_edit_clicked()
{
    const int record = selectedHistoryRecord();
    if (record < 0 || clients.history().records().at(record).type != HistoryType::Notes)
        return; // only notes are editable
    openNote(record);
}

void ClientPages::openNote(int record)
{
    ClientHistory &history = clients.history();
    history.setCurrent(record);
    m_noteRecord = record;
    m_noteBefore = history.records().at(record);
    if (!notesDialog)
        return;
    notesDialog->setNote(history.notes(), history.createdText(), history.colour());
    notesDialog->show();
}

namespace {

bool sameEntry(const HistoryRecord &a, const HistoryRecord &b)
{
    return a.created == b.created && a.type == b.type && a.notes == b.notes && a.version == b.version
        && a.colour == b.colour && a.variable == b.variable && a.worktime == b.worktime;
}

} // namespace

void ClientPages::storeNote(const QString &text, int colour)
{
    ClientHistory &history = clients.history();
    const QList<HistoryRecord> &records = history.records();
    // The note the dialog was opened for, even when entries moved meanwhile: at its place if it
    // is still there, otherwise the same entry nearest to that place.
    int target = -1;
    if (m_noteRecord >= 0 && m_noteRecord < records.size() && sameEntry(records.at(m_noteRecord), m_noteBefore))
        target = m_noteRecord;
    for (int i = 0; target < 0 && i < records.size(); ++i) {
        if (sameEntry(records.at(i), m_noteBefore))
            target = i;
    }
    if (target < 0) {
        if (m_noteRecord < 0)
            return;
        // The entry is gone: the text is not thrown away but kept as a new note on top.
        history.setCurrent(0);
        history.createRecord(HistoryType::Notes);
        target = 0;
        popup(QCoreApplication::translate("ClientPages", "The note's entry was deleted: kept as a new note"));
    }
    m_noteRecord = -1;
    history.setCurrent(target);
    history.setNotes(text);
    history.setColour(colour);
    saveHistory();
    if (m_clientPageLoaded)
        fillHistoryTable();
}

// Editing the list.

void ClientPages::on_pushButton_history_delete_clicked()
{
    const int record = selectedHistoryRecord();
    if (record < 0)
        return;
    const int row = int(m_historyRows.indexOf(record));
    const QTableWidgetItem *shown = ui.tableWidget_clientHistory->item(row, 1);
    const QString what = shown ? shown->text().trimmed() : QString();
    if (!selection.confirmDelete(QCoreApplication::translate("ClientPages", "Delete history entry"),
                                 QCoreApplication::translate("ClientPages", "Delete the history entry \"%1\"?").arg(what)))
        return;
    ClientHistory &history = clients.history();
    history.setCurrent(record);
    history.removeCurrent();
    // The selection goes to the entry listed before the deleted one, as the row above it.
    if (row > 0)
        m_selectedHistoryRecord = m_historyRows.at(row - 1);
    else if (m_historyRows.size() > 1)
        m_selectedHistoryRecord = m_historyRows.at(1) - 1; // the next listed one, moved up by the delete
    else
        m_selectedHistoryRecord = -1;
    fillHistoryTable();
}

void ClientPages::on_pushButton_history_moveUp_clicked()
{
    moveHistoryEntry(-1);
}

void ClientPages::on_pushButton_history_moveDown_clicked()
{
    moveHistoryEntry(1);
}

void ClientPages::moveHistoryEntry(int step)
{
    // Swaps with the neighbour in the whole history, listed or not; the selection follows the entry.
    ClientHistory &history = clients.history();
    const int record = selectedHistoryRecord();
    const int neighbour = record + step;
    if (record < 0 || neighbour < 0 || neighbour >= history.count())
        return;
    history.swapRecords(record, neighbour);
    m_selectedHistoryRecord = neighbour;
    fillHistoryTable();
}

// Renew: a past run or one of its presets goes to work again.

void ClientPages::on_pushButton_history_toWork_clicked()
{
    const int record = selectedHistoryRecord();
    if (record < 0)
        return;
    const HistoryRecord entry = clients.history().records().at(record);
    qCDebug(lcClients) << "to work on cursor" << record << "name:" << entry.notes;
    switch (entry.type) {
    case HistoryType::Program:
        renewProgram(entry.notes, entry.version);
        break;
    case HistoryType::PresetNote:
        renewPreset(entry.notes, entry.version, Fields::countedMinutes(entry.worktime));
        break;
    default:
        break;
    }
}

void ClientPages::renewProgram(const QString &name, int version)
{
    // The client's own programs first, then the General ones; the Program page's choice of base
    // is the operator's and stays.
    ProgramBase &own = clients.history().programs();
    ProgramBase &general = library.programs;
    const Program *program = nullptr;
    int base = BaseCode::Client;
    if (own.find(name, version) > 0) {
        program = own.currentRecord();
    } else if (general.find(name, version) > 0) {
        program = general.currentRecord();
        base = BaseCode::General;
    }
    if (!program) {
        popup(QCoreApplication::translate("ClientPages", "Program %1.v.%2 not found").arg(name, QString::number(version)));
        return;
    }
    if (hooks.programToWork)
        hooks.programToWork(*program, base);
}

void ClientPages::renewPreset(const QString &name, int version, int minutes)
{
    // The preset alone, as a one-line work list of the selected machine.
    Program single;
    single.resetToDefaults();
    single.name = name;
    single.version = version;
    ProgramLine line;
    line.name = name;
    line.version = version;
    line.type = LineType::Preset;
    line.time = minutes > 0 ? Fields::timeFromMinutes(minutes) : QTime();
    single.lines.append(line);
    // The header names the base the preset is found in, as a line would resolve it.
    int base = BaseCode::Genuine;
    if (clients.history().presets().find(name, version) > 0)
        base = BaseCode::Client;
    else if (library.presets.find(name, version) > 0)
        base = BaseCode::General;
    if (hooks.programToWork)
        hooks.programToWork(single, base);
}
