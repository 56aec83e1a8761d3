// The history half of the Client page: the history table, the notes dialog flow and Renew.
#include "pages/columnwidths.h"
#include "clients/clientbase.h"
#include "pages/clientpages.h"
#include "library/presetbase.h"
#include "library/programbase.h"
#include "settings/settings.h"
#include "store/logging.h"
#include "ui_mainwindow.h"
#include "widgets/dialognotes.h"
#include "widgets/notescolordelegate.h"
#include "widgets/tablecolumns.h"
#include "work/worklist.h"

#include <QBrush>
#include <QColor>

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

QString presetText(const QString &prefix, const ClientHistory &history)
{
    QString text = prefix + history.notes() + QStringLiteral(".v.") + history.versionText();
    if (history.worktimeMinutes() > 0)
        text += QStringLiteral(".tim:") + QString::number(history.worktimeMinutes());
    return text;
}

QString presetTip(const ClientHistory &history)
{
    return QStringLiteral("Double click to load preset ") + history.notes() + QStringLiteral(".v.")
        + history.versionText() + QStringLiteral(" to client program, preset, not implemented yet");
}

} // namespace

void ClientPages::fillHistoryTable()
{
    QTableWidget *table = ui.tableWidget_clientHistory;
    const int remembered = m_selectedHistoryRow;
    table->setRowCount(0);
    table->setItemDelegate(historyDelegate.get());
    ClientHistory &history = clients.history();
    if (history.count() == 0) {
        m_selectedHistoryRow = 0;
        return;
    }
    // The cursor may mark the note the dialog is editing: the fill walks the rows and puts it back.
    const int cursor = history.current();
    int row = 0;
    for (bool on = history.first(); on; on = history.next()) {
        table->insertRow(row);
        const int type = history.type();
        if (type != HistoryType::PresetNote)
            table->setItem(row, 0, cell(history.createdText(), {}, colourBrush(history.colour())));
        switch (type) {
        case HistoryType::Preset:
            table->setItem(row, 1, cell(presetText(QStringLiteral("pre: "), history), presetTip(history)));
            break;
        case HistoryType::Program:
            table->setItem(row, 1, cell(QStringLiteral("pro: ") + history.notes() + QStringLiteral(".v.") + history.versionText(),
                                        QStringLiteral("Double click to load program ") + history.notes() + QStringLiteral(".v.")
                                            + history.versionText() + QStringLiteral(" to client program, not implemented yes")));
            break;
        case HistoryType::Notes: {
            const int colour = history.colour();
            const bool coloured = colour >= HistoryColour::Red && colour <= HistoryColour::Green;
            table->setItem(row, 1, cell(history.notes(), QStringLiteral("Double click to edit"),
                                        coloured ? colourBrush(colour) : QBrush()));
            break;
        }
        case HistoryType::PresetNote:
            table->setItem(row, 1, cell(presetText(QStringLiteral(" - "), history), presetTip(history)));
            break;
        default:
            break;
        }
        ++row;
    }
    history.setCurrent(cursor);
    TableColumns::apply(table, ColumnWidths::clientHistory(table->width()));
    table->resizeRowsToContents();
    if (remembered >= 0 && remembered < row) {
        table->selectRow(remembered);
        m_selectedHistoryRow = remembered;
    } else {
        table->clearSelection();
        m_selectedHistoryRow = 0;
    }
}

void ClientPages::refreshClient(bool workListFree)
{
    QTableWidget *table = ui.tableWidget_clientHistory;
    TableColumns::apply(table, ColumnWidths::clientHistory(table->width()));
    table->resizeRowsToContents();

    // Renew repeats a run: it needs a selected run entry and a work list that is not being sent.
    bool renewable = false;
    if (workListFree && m_clientPageLoaded && table->selectionModel()->hasSelection()) {
        const int record = historyRecordAt(m_selectedHistoryRow);
        if (record >= 0) {
            const int type = clients.history().records().at(record).type;
            renewable = type == HistoryType::Program || type == HistoryType::PresetNote;
        }
    }
    if (ui.pushButton_history_toWork->isEnabled() != renewable)
        ui.pushButton_history_toWork->setEnabled(renewable);
}

int ClientPages::historyRecordAt(int row) const
{
    const ClientHistory &history = clients.history();
    int shown = 0;
    for (int i = 0; i < history.count(); ++i) {
        if (!history.matches(i))
            continue;
        if (shown == row)
            return i;
        ++shown;
    }
    return -1;
}

void ClientPages::on_lineEdit_history_search_textChanged(const QString &text)
{
    clients.history().setFilter(text);
    fillHistoryTable();
}

void ClientPages::on_pushButton_history_clear_clicked()
{
    ui.lineEdit_history_search->clear();
}

void ClientPages::on_tableWidget_clientHistory_itemSelectionChanged()
{
    const QModelIndexList rows = ui.tableWidget_clientHistory->selectionModel()->selectedRows();
    m_selectedHistoryRow = rows.isEmpty() ? 0 : rows.first().row();
}

// Notes.

void ClientPages::on_pushButton_history_new_clicked()
{
    // A cleared page belongs to no client: a note there would have no file to go to.
    if (!m_clientPageLoaded)
        return;
    ClientHistory &history = clients.history();
    if (history.count() > 0)
        history.selectRow(m_selectedHistoryRow);
    history.createRecord(HistoryType::Notes);
    clients.saveHistory();
    const int record = history.current();
    // Shown at once: the note stays even when the dialog is cancelled.
    if (m_clientPageLoaded)
        fillHistoryTable();
    openNote(record);
}

void ClientPages::on_pushButton_history_edit_clicked()
{
    ClientHistory &history = clients.history();
    if (history.count() == 0)
        return;
    history.selectRow(m_selectedHistoryRow);
    if (history.type() != HistoryType::Notes)
        return;
    const QString notes = history.notes();
    const int version = history.version();
    // The last note of the whole history with this text and version is the one edited.
    history.switchFilterOff();
    int found = 0;
    for (int i = 0; i < history.count(); ++i) {
        const HistoryRecord &record = history.records().at(i);
        if (record.notes == notes && record.version == version)
            found = i;
    }
    openNote(found);
}

void ClientPages::openNote(int record)
{
    ClientHistory &history = clients.history();
    history.setCurrent(record);
    m_noteRecord = record;
    if (!notesDialog)
        return;
    notesDialog->setNote(history.notes(), history.createdText(), history.colour());
    notesDialog->show();
}

void ClientPages::storeNote(const QString &text, int colour)
{
    ClientHistory &history = clients.history();
    if (m_noteRecord >= 0 && m_noteRecord < history.count())
        history.setCurrent(m_noteRecord);
    m_noteRecord = -1;
    history.setNotes(text);
    history.setColour(colour);
    clients.saveHistory();
    if (m_clientPageLoaded)
        fillHistoryTable();
}

// Editing the list.

void ClientPages::on_pushButton_history_delete_clicked()
{
    ClientHistory &history = clients.history();
    if (history.count() > 0) {
        history.selectRow(m_selectedHistoryRow);
        history.removeCurrent();
    }
    if (m_selectedHistoryRow > 0)
        --m_selectedHistoryRow;
    fillHistoryTable();
}

void ClientPages::on_pushButton_history_moveUp_clicked()
{
    ClientHistory &history = clients.history();
    if (m_selectedHistoryRow == 0 || m_selectedHistoryRow >= history.count())
        return;
    history.selectRow(m_selectedHistoryRow);
    const int at = history.current();
    if (at == 0 || at >= history.count())
        return;
    history.swapRecords(at, at - 1);
    --m_selectedHistoryRow;
    fillHistoryTable();
}

void ClientPages::on_pushButton_history_moveDown_clicked()
{
    ClientHistory &history = clients.history();
    if (m_selectedHistoryRow < 0 || m_selectedHistoryRow > history.count())
        return;
    history.selectRow(m_selectedHistoryRow);
    const int at = history.current();
    if (at >= history.count() - 1)
        return;
    history.swapRecords(at, at + 1);
    ++m_selectedHistoryRow;
    fillHistoryTable();
}

// Renew: a past run or one of its presets goes to work again.

void ClientPages::on_pushButton_history_toWork_clicked()
{
    ClientHistory &history = clients.history();
    history.selectRow(m_selectedHistoryRow);
    if (!history.isOnRecord())
        return;
    qCDebug(lcClients) << "to work on cursor" << m_selectedHistoryRow << "name:" << history.notes();
    switch (history.type()) {
    case HistoryType::Program:
        renewProgram(history.notes(), history.version());
        break;
    case HistoryType::PresetNote:
        renewPreset(history.notes(), history.version(), history.worktimeMinutes());
        break;
    default:
        break;
    }
}

void ClientPages::renewProgram(const QString &name, int version)
{
    ProgramBase &programs = library.programs;
    if (programs.find(name, version) == 0) {
        if (hooks.showPopup)
            hooks.showPopup(QStringLiteral("Program ") + name + QStringLiteral(".v.") + QString::number(version)
                            + QStringLiteral(" not found"));
        return;
    }
    // The program is a General one: the work list conversion takes it from the base the program
    // selection shows, at a row. find switched that base's filter off, so the row is its index.
    library.settings.setProgramsGenuine(true);
    if (hooks.programToWork)
        hooks.programToWork(programs.current());
    showPage(6);
}

void ClientPages::renewPreset(const QString &name, int version, int minutes)
{
    library.presets.find(name, version);
    WorkList &work = library.workList;
    work.setCurrent(0);
    WorkLine line;
    line.name = name;
    line.version = version;
    line.type = LineType::Preset;
    line.worktime = Fields::timeFromMinutes(minutes);
    work.insertAtCurrent(line);
    work.saveBase();
    if (hooks.showPopup)
        hooks.showPopup(QStringLiteral(" Added to work"));
}
