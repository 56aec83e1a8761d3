#include "pages/workpage.h"

#include "pages/columnwidths.h"
#include "clients/clientbase.h"
#include "pages/devicepage.h"
#include "clients/historyrecord.h"
#include "pages/worktimeline.h"
#include "devices/deviceslots.h"
#include "devices/devicetexts.h"
#include "devices/machinelist.h"
#include "devices/vorel.h"
#include "library/basecode.h"
#include "library/programbase.h"
#include "library/resolveline.h"
#include "settings/settings.h"
#include "ui_mainwindow.h"
#include "widgets/progressbardelegate.h"
#include "widgets/tablecolumns.h"
#include "widgets/timelinewidget.h"
#include "work/programtowork.h"
#include "work/sequencer.h"
#include "work/transmitlimit.h"

#include <QBoxLayout>

namespace {

const QString none = QStringLiteral("--");

void setCell(QTableWidget *table, int row, int column, const QString &text)
{
    table->setItem(row, column, new QTableWidgetItem(text));
}

} // namespace

WorkPage::WorkPage(Ui::MainWindow &ui, Data data, DevicePage &devicePage, Popup popup)
    : ui(ui)
    , data(data)
    , devicePage(devicePage)
    , popup(std::move(popup))
{
    progressDelegate = new ProgressBarDelegate(ui.tableWidget_work);
    connect(ui.pushButton_work_start, &QPushButton::clicked, this, &WorkPage::on_pushButton_work_start_clicked);
    connect(ui.pushButton_work_stop, &QPushButton::clicked, this, &WorkPage::on_pushButton_work_stop_clicked);
    connect(ui.tableWidget_work, &QTableWidget::itemSelectionChanged, this,
            &WorkPage::on_tableWidget_work_itemSelectionChanged);

    // The run timeline sits above the work table, in the table's own group.
    timeline = new TimelineWidget(ui.tableWidget_work->parentWidget());
    if (auto *box = qobject_cast<QBoxLayout *>(ui.tableWidget_work->parentWidget()->layout()))
        box->insertWidget(box->indexOf(ui.tableWidget_work), timeline);
    connect(timeline, &TimelineWidget::segmentClicked, this, &WorkPage::on_timeline_work_segmentClicked);
    connect(timeline, &TimelineWidget::barClicked, this, &WorkPage::on_timeline_work_barClicked);
}

WorkList *WorkPage::selectedWork() const
{
    const int machine = devicePage.selectedMachine();
    return machine < 0 ? nullptr : &data.machines.records()[machine].work;
}

bool WorkPage::programToWork(const Program &program, int headerBase)
{
    const int machine = devicePage.selectedMachine();
    if (machine < 0)
        return false;
    // A list is not replaced while it is being transmitted.
    if (const Sequencer *sequencer = data.machineSlots.sequencerOf(machine); sequencer && sequencer->running())
        return false;
    const PresetBases bases{data.presets, data.clients.history().presets(), data.genuinePresets};
    ::programToWork(data.machines.records()[machine].work, program, headerBase, bases);
    data.machines.saveBase();
    return true;
}

void WorkPage::enter()
{
    showWorkPage();
}

void WorkPage::showWorkPage()
{
    m_shownMachineId = devicePage.selectedMachineId();
    showMachineLine();
    const WorkList *work = selectedWork();
    if (!work) {
        for (QLabel *label : {ui.label_workSelectionDB, ui.label_programName, ui.label_programNotes,
                              ui.label_work_totalTime})
            label->setText(none);
        ui.label_work_remainingTime->setText(remainingUnknownText());
    } else {
        ui.label_workSelectionDB->setText(BaseCode::word(work->shownHeaderBase()));
        ui.label_programName->setText(work->headerName() + QLatin1StringView(".v.")
                                      + QString::number(work->headerVersion()));
        ui.label_programNotes->setText(work->headerNotes());
    }
    fillWorkTable();
    updateTimeline();
}

void WorkPage::fillWorkTable()
{
    QTableWidget *table = ui.tableWidget_work;
    m_filling = true;
    table->setRowCount(0);
    WorkList *work = selectedWork();
    if (!work || work->count() == 0) {
        m_filling = false;
        return;
    }
    work->first();
    table->setItemDelegateForColumn(5, progressDelegate);
    table->setItemDelegateForColumn(6, progressDelegate);
    const QList<WorkLine> &lines = work->records();
    table->setRowCount(int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        const WorkLine &line = lines.at(row);
        setCell(table, row, 0, BaseCode::word(line.base));
        setCell(table, row, 1, line.label());
        setCell(table, row, 2, shownNotes(line.base, line.notes));
        setCell(table, row, 3, line.value);
        const bool found = line.base < BaseCode::NotFound;
        // An unset time counts 0 minutes here as in the total and the run.
        setCell(table, row, 4, found ? QString::number(line.minutes()) : QString());
        const QString progress = found ? QStringLiteral("0") : QStringLiteral("-1");
        setCell(table, row, 5, progress);
        setCell(table, row, 6, progress);
    }
    if (m_selectedWorkRow >= 0 && m_selectedWorkRow < table->rowCount())
        table->selectRow(m_selectedWorkRow);
    refreshColumns();
    const int total = work->updateTotals();
    ui.label_work_totalTime->setText(QString::number(total));
    m_filling = false;
}

void WorkPage::refreshColumns()
{
    QTableWidget *table = ui.tableWidget_work;
    TableColumns::apply(table, ColumnWidths::work(table->width()));
}

void WorkPage::refresh()
{
    // The page shows and drives one machine: the selected one, whatever rows came and went.
    const int machine = devicePage.selectedMachine();
    if (devicePage.selectedMachineId() != m_shownMachineId || (machine < 0 && ui.tableWidget_work->rowCount() > 0)) {
        m_wasRunning = false;
        showWorkPage();
    }
    refreshColumns();
    updateTimeline();
    showMachineLine();
    if (machine < 0) {
        disableTransmit();
        return;
    }
    const Sequencer *sequencer = data.machineSlots.sequencerOf(machine);
    const Vorel *session = data.machineSlots.sessionOf(machine);
    const bool running = sequencer && sequencer->running();
    // One more time after the run ends, so the last line shows where it got to.
    if (running || std::exchange(m_wasRunning, false))
        showProgress();
    m_wasRunning = running;
    // Stop reaches the device whenever it is on air, whatever the sequencer thinks.
    ui.pushButton_work_start->setEnabled(!running && readyToTransmit());
    ui.pushButton_work_stop->setEnabled(running || (session && (session->isOnAir() || session->stopPending())));
}

void WorkPage::showMachineLine()
{
    const int machine = devicePage.selectedMachine();
    const Sequencer *sequencer = data.machineSlots.sequencerOf(machine);
    const bool running = sequencer && sequencer->running();
    QString machineText = tr("No machine selected");
    QString clientName = data.clients.loadedClientName();
    QString runText = none;
    if (machine >= 0) {
        const MachineRecord &record = data.machines.records().at(machine);
        const Vorel *session = data.machineSlots.sessionOf(machine);
        const QString state = shownWord(session ? stateText(*session) : QStringLiteral("Disconnected"));
        machineText = tr("Vorel %1: %2").arg(record.displayName(), state);
        if (running) {
            clientName = m_journal[record.slot].clientName;
            runText = tr("Run %1 of %2 (min:s)")
                          .arg(remainingText(sequencer->elapsedSeconds()), remainingText(sequencer->totalSeconds()));
        }
    }
    const QString clientText = tr("Client: %1").arg(clientName.isEmpty() ? none : clientName);
    for (const auto &[label, text] : {std::pair{ui.label_work_machine, machineText},
                                      std::pair{ui.label_work_client, clientText},
                                      std::pair{ui.label_work_runTime, runText}}) {
        if (label->text() != text)
            label->setText(text);
    }
}

void WorkPage::showProgress()
{
    const Sequencer *sequencer = data.machineSlots.sequencerOf(devicePage.selectedMachine());
    if (!sequencer)
        return;
    QTableWidget *table = ui.tableWidget_work;
    const int rows = qMin(table->rowCount(), sequencer->lineCount());
    for (int row = 0; row < rows; ++row) {
        const QString text = QString::number(sequencer->progressOf(row));
        QTableWidgetItem *item = table->item(row, 5);
        if (!item)
            setCell(table, row, 5, text);
        else if (item->text() != text)
            item->setText(text);
    }
    const int current = sequencer->currentRow();
    if (sequencer->running() && current < table->rowCount() && m_selectedWorkRow != current)
        table->selectRow(current);
}

bool WorkPage::readyToTransmit() const
{
    const int machine = devicePage.selectedMachine();
    const Vorel *session = data.machineSlots.sessionOf(machine);
    const Sequencer *sequencer = data.machineSlots.sequencerOf(machine);
    const WorkList *work = selectedWork();
    // A list that can run on a device that is up and idle: not an empty list (the device would
    // transmit briefly and the history keep a blank run), not one with a line not found, not on
    // a device still on air or a sequencer still stopping the last run.
    return session && sequencer && work && work->count() > 0 && !work->baseError() && session->isUp()
        && !session->isOnAir() && sequencer->state() == Sequencer::S_IDLE;
}

void WorkPage::disableTransmit()
{
    ui.pushButton_work_start->setEnabled(false);
    ui.pushButton_work_stop->setEnabled(false);
}

void WorkPage::on_pushButton_work_start_clicked()
{
    const int machine = devicePage.selectedMachine();
    Sequencer *sequencer = data.machineSlots.sequencerOf(machine);
    WorkList *work = selectedWork();
    if (!sequencer || !work || sequencer->running() || !readyToTransmit())
        return;
    // The device counts its transmit time in 16 bits: a longer run would wrap and stop early
    // while the window went on stepping. Nothing is sent.
    if (const qint64 seconds = TransmitLimit::runSeconds(*work); seconds > TransmitLimit::MaxRunSeconds) {
        popup(TransmitLimit::refusal(seconds));
        return;
    }
    data.clients.recordStartInHistory(*work);
    const MachineRecord &record = data.machines.records().at(machine);
    m_journal[record.slot] = {data.clients.loadedHistoryPath(), data.clients.loadedClientName(), record.displayName()};
    sequencer->loadLines(*work);
    sequencer->start();
}

void WorkPage::on_pushButton_work_stop_clicked()
{
    const int machine = devicePage.selectedMachine();
    if (Sequencer *sequencer = data.machineSlots.sequencerOf(machine))
        sequencer->stop();
    // Whatever the sequencer's state: a device on air is told to stop (kept for the link to come
    // back when it is down).
    if (Vorel *session = data.machineSlots.sessionOf(machine))
        session->requestStop();
}

QString WorkPage::slotMachineName(int slot) const
{
    for (int i = 0; i < qMin(data.machines.count(), int(m_journal.size())); ++i) {
        if (data.machines.records().at(i).slot == slot)
            return data.machines.records().at(i).displayName();
    }
    return m_journal[slot].machineName;
}

void WorkPage::recordEnd(int slot, const RunEnd &end)
{
    const int colour = end.outcome == RunEnd::Completed ? HistoryColour::Green
        : end.outcome == RunEnd::Stopped                 ? HistoryColour::Yellow
                                                         : HistoryColour::Red;
    data.clients.recordRunEnd(m_journal[slot].historyPath, end.noteText(), colour);
}

QStringList WorkPage::watchRuns()
{
    QStringList told;
    for (int slot = 0; slot < int(m_journal.size()); ++slot) {
        Sequencer &sequencer = data.machineSlots.sequencer(slot);
        Vorel &session = data.machineSlots.session(slot);
        if (const std::optional<RunEnd> end = sequencer.takeRunEnd()) {
            recordEnd(slot, *end);
            if (end->outcome == RunEnd::DeviceStopped)
                told << tr("Vorel %1 stopped transmitting at line %2 of %3")
                            .arg(m_journal[slot].machineName)
                            .arg(end->line)
                            .arg(end->lineCount);
        }
        if (sequencer.takeNotOnAirNotice())
            told << tr("Vorel %1 is not on air after 2 min").arg(m_journal[slot].machineName);
        if (session.takeNotifyFoundOnAir())
            told << tr("Vorel %1 was still transmitting: stopped").arg(slotMachineName(slot));
    }
    return told;
}

int WorkPage::stopEverythingNow()
{
    int sent = 0;
    for (int slot = 0; slot < int(m_journal.size()); ++slot) {
        Sequencer &sequencer = data.machineSlots.sequencer(slot);
        Vorel &session = data.machineSlots.session(slot);
        const bool running = sequencer.running();
        if (running)
            sequencer.stop();
        if ((running || session.isOnAir()) && session.sendStopNow())
            ++sent;
    }
    watchRuns(); // the ends go into the histories now; nobody is told any more
    return sent;
}

void WorkPage::on_tableWidget_work_itemSelectionChanged()
{
    if (m_filling)
        return;
    const QList<QTableWidgetSelectionRange> ranges = ui.tableWidget_work->selectedRanges();
    m_selectedWorkRow = ranges.isEmpty() ? 0 : ranges.first().topRow();
}

void WorkPage::updateTimeline()
{
    QList<int> barMachines;
    timeline->setTimeline(WorkTimeline::build(data.machines, data.machineSlots, devicePage.selectedMachine(),
                                              timeline->timeline(), barMachines));
    // Bars name their machines by identity: a row inserted before the next refresh does not
    // make a click choose another machine.
    timelineMachines.clear();
    for (const int machine : std::as_const(barMachines))
        timelineMachines.append(data.machines.records().at(machine).id);
}

void WorkPage::on_timeline_work_segmentClicked(int bar, int segment)
{
    if (bar < 0 || bar >= timelineMachines.size() || timelineMachines.at(bar) != devicePage.selectedMachineId())
        return;
    if (segment >= 0 && segment < ui.tableWidget_work->rowCount())
        ui.tableWidget_work->selectRow(segment);
}

void WorkPage::on_timeline_work_barClicked(int bar)
{
    if (bar < 0 || bar >= timelineMachines.size() || timelineMachines.at(bar) == devicePage.selectedMachineId())
        return;
    devicePage.chooseMachine(timelineMachines.at(bar));
    showWorkPage();
}
