#include "pages/devicepage.h"

#include "pages/columnwidths.h"
#include "devices/deviceslots.h"
#include "devices/devicetexts.h"
#include "devices/machinelist.h"
#include "devices/vorel.h"
#include "work/sequencer.h"
#include "ui_mainwindow.h"
#include "widgets/checkboxdelegate.h"
#include "widgets/tablecolumns.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QSignalBlocker>

namespace {

QString nameTip()
{
    return QCoreApplication::translate("DevicePage",
                                       "Device nickname for easier orientation where it is located,\n for example box 1, "
                                       "room2,...\nIf only one device is connected, leave it blank.");
}
QString serialTip()
{
    return QCoreApplication::translate(
        "DevicePage", "The device serial number is located on the product label,\n on the back of the device.");
}
QString statusTip() { return QCoreApplication::translate("DevicePage", "Device status"); }
QString autoTip() { return QCoreApplication::translate("DevicePage", "Automatic device connection."); }
QString contactTip()
{
    return QCoreApplication::translate("DevicePage", "The time when the device showed activity on the network.");
}

QTableWidgetItem *cell(const QString &text, const QString &tip = QString())
{
    auto *item = new QTableWidgetItem(text);
    // Nothing in the machine table is edited in place: the setup fields below it do that.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (!tip.isEmpty())
        item->setToolTip(tip);
    return item;
}

} // namespace

DevicePage::DevicePage(Ui::MainWindow &ui, MachineList &machines, DeviceSlots &machineSlots, Host host)
    : ui(ui)
    , machines(machines)
    , machineSlots(machineSlots)
    , host(std::move(host))
{
    for (QLabel *message : {ui.label_vorel_manualIPError, ui.label_vorel_directIPError}) {
        QPalette palette = message->palette();
        palette.setColor(QPalette::WindowText, QColor(200, 0, 0));
        message->setPalette(palette);
    }
    autoDelegate = new CheckBoxDelegate(ui.tableWidget_machinesSelection);
    ui.tableWidget_machinesSelection->verticalHeader()->setDefaultSectionSize(RowHeight);
    ui.tableWidget_vorelLogs->verticalHeader()->setDefaultSectionSize(RowHeight);

    connect(ui.tableWidget_machinesSelection, &QTableWidget::itemSelectionChanged, this,
            &DevicePage::on_tableWidget_machinesSelection_itemSelectionChanged);
    connect(ui.pushButton_machine_connect, &QPushButton::clicked, this, &DevicePage::on_pushButton_machine_connect_clicked);
    connect(ui.pushButton_machine_disconnect, &QPushButton::clicked, this,
            &DevicePage::on_pushButton_machine_disconnect_clicked);
    connect(ui.pushButton_vorelAuto, &QPushButton::clicked, this, &DevicePage::on_pushButton_vorelAuto_clicked);
    connect(ui.lineEdit_MachineDirectIP, &QLineEdit::editingFinished, this,
            &DevicePage::on_lineEdit_MachineDirectIP_editingFinished);
    connect(ui.pushButton_copyNetIP, &QPushButton::clicked, this, &DevicePage::on_pushButton_copyNetIP_clicked);
    connect(ui.lineEdit_workMachineName, &QLineEdit::textChanged, this,
            &DevicePage::on_lineEdit_workMachineName_textChanged);
    connect(ui.pushButton_addMachine, &QPushButton::clicked, this, &DevicePage::on_pushButton_addMachine_clicked);
    connect(ui.pushButton_3, &QPushButton::clicked, this, &DevicePage::on_pushButton_3_clicked);
    connect(ui.pushButton_machinesFluschTable, &QPushButton::clicked, this,
            &DevicePage::on_pushButton_machinesFluschTable_clicked);
    connect(ui.pushButton_machinesDelUnresposive, &QPushButton::clicked, this,
            &DevicePage::on_pushButton_machinesDelUnresposive_clicked);
    connect(ui.pushButton_workMoveUp, &QPushButton::clicked, this, &DevicePage::on_pushButton_workMoveUp_clicked);
    connect(ui.pushButton_workMoveDown, &QPushButton::clicked, this, &DevicePage::on_pushButton_workMoveDown_clicked);
    connect(ui.pushButton_workDelete, &QPushButton::clicked, this, &DevicePage::on_pushButton_workDelete_clicked);
    connect(ui.tableWidget_vorelLogs, &QTableWidget::itemSelectionChanged, this,
            &DevicePage::on_tableWidget_vorelLogs_itemSelectionChanged);
}

void DevicePage::enter()
{
    refreshDetails();
    rebuildMachineTable();
}

void DevicePage::leave()
{
    refreshDetails();
}

int DevicePage::selectedMachine() const
{
    // The first machine of a list that was empty is the selected one, even before the next tick
    // makes it so.
    if (m_selectedId == 0 && !m_hadMachines && machines.count() > 0)
        return 0;
    return machines.indexOfId(m_selectedId);
}

quint64 DevicePage::selectedMachineId() const
{
    const int index = selectedMachine();
    return index < 0 ? 0 : machines.records().at(index).id;
}

void DevicePage::selectMachine(quint64 id)
{
    m_selectedId = id;
}

void DevicePage::chooseMachine(quint64 id)
{
    if (machines.indexOfId(id) < 0)
        return;
    QTableWidget *table = ui.tableWidget_machinesSelection;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *item = table->item(row, 0);
        if (item && item->data(Qt::UserRole).toULongLong() == id) {
            table->selectRow(row); // the selection handler takes it from here
            return;
        }
    }
    // Not in the table yet: the next rebuild shows it selected.
    m_selectedId = id;
    refreshDetails();
    host.markTableDirty();
}

bool DevicePage::followMachines()
{
    machines.identify();
    const int count = machines.count();
    bool changed = false;
    if (m_selectedId != 0 && selectedMachine() < 0) {
        m_selectedId = 0;
        changed = true;
    }
    if (m_selectedId == 0 && count > 0 && !m_hadMachines) {
        m_selectedId = machines.records().first().id;
        changed = true;
    }
    m_hadMachines = count > 0;
    if (changed) {
        refreshDetails();
        host.markTableDirty();
    }
    return changed;
}

MachineRecord *DevicePage::selectedRecord()
{
    const int index = selectedMachine();
    return index < 0 ? nullptr : &machines.records()[index];
}

Vorel *DevicePage::selectedSession() const
{
    return machineSlots.sessionOf(selectedMachine());
}

void DevicePage::rebuildMachineTable()
{
    QTableWidget *table = ui.tableWidget_machinesSelection;
    m_rebuilding = true;
    table->setUpdatesEnabled(false);
    table->clearContents();
    table->setItemDelegateForColumn(5, autoDelegate);
    const int count = machines.count();
    table->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        const MachineRecord &machine = machines.records().at(row);
        const QString master = machine.occupied == 0 ? QString() : machine.occupierIpText();
        QTableWidgetItem *nameCell = cell(machine.name, nameTip());
        // The row names its machine by identity, so a click never picks a machine that moved.
        nameCell->setData(Qt::UserRole, QVariant::fromValue(machine.id));
        table->setItem(row, 0, nameCell);
        table->setItem(row, 1, cell(machine.typeText()));
        table->setItem(row, 2, cell(machine.serialNumber, serialTip()));
        table->setItem(row, 3, cell(machine.sipText(),
                                    QCoreApplication::translate("DevicePage", "IP: connecting address\nScan IP:%1\nMaster PC:%2")
                                        .arg(machine.ipText(), master)));
        table->setItem(row, 4, cell(shownWord(machineSlots.tableStatus(row)), statusTip()));
        table->setItem(row, 5, cell(machine.autoconnect ? QStringLiteral("1") : QStringLiteral("0"), autoTip()));
        table->setItem(row, 6, cell(Fields::dateTimeText(machine.lastConnected, Fields::MachineDateFormat), contactTip()));
        table->setRowHeight(row, RowHeight);
    }
    refreshColumns();
    refreshControls();
    if (const int selected = selectedMachine(); selected >= 0)
        table->selectRow(selected);
    else
        table->clearSelection();
    table->setUpdatesEnabled(true);
    m_rebuilding = false;
    rebuildLogTable();
}

namespace {

bool rowShows(const QTableWidget *table, int row, const LogRecord &line)
{
    const QTableWidgetItem *date = table->item(row, 0);
    const QTableWidgetItem *text = table->item(row, 1);
    return date && text && text->text() == line.log
        && date->text() == Fields::dateTimeText(line.cre, Fields::LogDateFormat);
}

void setLogCell(QTableWidget *table, int row, int column, const QString &text)
{
    // Cells already there are reused: a refill then allocates nothing.
    if (QTableWidgetItem *item = table->item(row, column)) {
        if (item->text() != text)
            item->setText(text);
    } else {
        table->setItem(row, column, cell(text));
    }
}

void fillLogRow(QTableWidget *table, int row, const LogRecord &line)
{
    setLogCell(table, row, 0, Fields::dateTimeText(line.cre, Fields::LogDateFormat));
    setLogCell(table, row, 1, line.log);
}

// How many lines were put in front of what the table shows, or -1 when the table shows something
// else (another machine, or a log that changed otherwise).
int newLinesOnTop(const QTableWidget *table, const QList<LogRecord> &lines, bool sameMachine)
{
    const int shown = table->rowCount();
    if (!sameMachine || shown == 0 || lines.isEmpty())
        return -1;
    // Beyond a few dozen new lines, refilling the cells in place is cheaper than inserting rows.
    for (int k = 0; k < qMin(int(lines.size()), 32); ++k) {
        if (!rowShows(table, 0, lines.at(k)))
            continue;
        // The oldest lines drop off the end as new ones come in front.
        const int count = int(lines.size());
        if (count != qMin(shown + k, int(LogList::MaxLines)) || !rowShows(table, count - 1 - k, lines.at(count - 1)))
            return -1;
        return k;
    }
    return -1;
}

} // namespace

void DevicePage::rebuildLogTable()
{
    QTableWidget *table = ui.tableWidget_vorelLogs;
    const int index = selectedMachine();
    const MachineRecord *machine = index < 0 ? nullptr : &machines.records().at(index);
    const QList<LogRecord> empty;
    const QList<LogRecord> &lines = machine ? machine->logs.records() : empty;
    const bool sameMachine = machine && index == m_logMachine && machine->serialNumber == m_logSerial;
    m_logMachine = index;
    m_logSerial = machine ? machine->serialNumber : QString();

    const QSignalBlocker blocker(table);
    table->setUpdatesEnabled(false);
    // A log grows at its front, by a few lines at a time: those are added and the oldest dropped,
    // rather than remaking up to a thousand cells on every rebuild of the machine table.
    if (const int k = newLinesOnTop(table, lines, sameMachine); k >= 0) {
        for (int row = 0; row < k; ++row) {
            table->insertRow(row);
            fillLogRow(table, row, lines.at(row));
        }
        table->setRowCount(int(lines.size()));
    } else {
        table->setRowCount(int(lines.size()));
        for (int row = 0; row < lines.size(); ++row)
            fillLogRow(table, row, lines.at(row));
    }
    table->setUpdatesEnabled(true);
}

void DevicePage::refreshDetails()
{
    const MachineRecord *machine = selectedRecord();
    if (!machine) {
        // Nothing of a machine that is gone, nor of one nobody chose, is left in the fields.
        m_fillingDetails = true;
        ui.lineEdit_workMachineName->clear();
        ui.label_workNetSerialNumber->clear();
        ui.label_workNetIP->clear();
        ui.lineEdit_MachineDirectIP->clear();
        ui.label_vorel_directIPError->clear();
        m_fillingDetails = false;
        host.updateWorkTabTitle(machines.count(), QString());
        return;
    }
    m_fillingDetails = true;
    ui.label_vorel_directIPError->clear();
    ui.lineEdit_workMachineName->setText(machine->name);
    ui.label_workNetSerialNumber->setText(machine->serialNumber);
    ui.label_workNetIP->setText(machine->ipText());
    ui.lineEdit_MachineDirectIP->setText(machine->sipText());
    m_fillingDetails = false;
    host.updateWorkTabTitle(machines.count(), machine->name);
}

void DevicePage::refreshColumns()
{
    const int width = ui.groupBox_40->width();
    TableColumns::apply(ui.tableWidget_machinesSelection, ColumnWidths::machines(width));
    TableColumns::apply(ui.tableWidget_vorelLogs, ColumnWidths::deviceLog(width));
}

void DevicePage::refreshControls()
{
    const bool any = machines.count() > 0;
    setSetupEnabled(any);
    const int index = selectedMachine();
    if (index >= 0)
        machines.setCurrent(index);
    const Vorel *session = selectedSession();
    // A device that is up has cleared sessionActive but is still online: it can be disconnected.
    const bool engaged = session && (session->sessionActive() || session->online());
    ui.pushButton_machine_connect->setEnabled(any && !engaged);
    ui.pushButton_machine_disconnect->setEnabled(any && engaged);
}

void DevicePage::setSetupEnabled(bool on)
{
    ui.lineEdit_workMachineName->setEnabled(on);
    ui.pushButton_copyNetIP->setEnabled(on);
    ui.lineEdit_MachineDirectIP->setEnabled(on);
    ui.pushButton_vorelAuto->setEnabled(on);
}

void DevicePage::on_tableWidget_machinesSelection_itemSelectionChanged()
{
    if (m_rebuilding)
        return;
    const QList<QTableWidgetSelectionRange> ranges = ui.tableWidget_machinesSelection->selectedRanges();
    if (!ranges.isEmpty()) {
        const int row = ranges.first().topRow();
        const QTableWidgetItem *item = ui.tableWidget_machinesSelection->item(row, 0);
        if (item && item->data(Qt::UserRole).isValid())
            m_selectedId = item->data(Qt::UserRole).toULongLong();
        else if (row < machines.count())
            m_selectedId = machines.records().at(row).id;
    }
    // The log follows the machine at once rather than at the next rebuild.
    rebuildLogTable();
    if (ui.tableWidget_vorelLogs->rowCount() > 0)
        ui.tableWidget_vorelLogs->selectRow(0);
    if (machines.count() == 0) {
        ui.label_work_remainingTime->clear();
        return;
    }
    const Vorel *session = selectedSession();
    ui.label_work_remainingTime->setText(session && session->online()
                                             ? remainingText(session->snapshot().remainingSeconds)
                                             : remainingUnknownText());
    refreshDetails();
}

void DevicePage::on_pushButton_machine_connect_clicked()
{
    const MachineRecord *machine = selectedRecord();
    Vorel *session = selectedSession();
    if (!machine || !session)
        return;
    session->setTCPIP(machine->sipText(), DevicePort);
    session->requestConnect();
}

void DevicePage::on_pushButton_machine_disconnect_clicked()
{
    if (Vorel *session = selectedSession())
        session->requestDisconnect();
    ui.label_work_remainingTime->setText(remainingUnknownText());
}

void DevicePage::on_pushButton_vorelAuto_clicked()
{
    MachineRecord *machine = selectedRecord();
    if (!machine)
        return;
    machine->autoconnect = !machine->autoconnect;
    if (Vorel *session = selectedSession())
        session->setAutoConnect(machine->autoconnect);
    host.markTableDirty();
}

void DevicePage::applyDirectAddress(const QString &text)
{
    MachineRecord *machine = selectedRecord();
    if (!machine)
        return;
    quint32 address = machine->sip;
    if (!MachineRecord::parseAddress(text.trimmed(), address)) {
        // Nothing changes: the session keeps its address and the machine its own.
        ui.label_vorel_directIPError->setText(tr("Not a valid IPv4 address"));
        return;
    }
    ui.label_vorel_directIPError->clear();
    if (address != machine->sip) {
        machine->sip = address;
        // The operator's own choice: a session on its device is moved (and the device stopped
        // first if it is on air).
        if (Vorel *session = selectedSession())
            session->setTCPIP(machine->sipText(), DevicePort);
        host.markTableDirty();
    }
}

void DevicePage::on_lineEdit_MachineDirectIP_editingFinished()
{
    applyDirectAddress(ui.lineEdit_MachineDirectIP->text());
}

void DevicePage::on_pushButton_copyNetIP_clicked()
{
    const MachineRecord *machine = selectedRecord();
    if (!machine)
        return;
    ui.lineEdit_MachineDirectIP->setText(machine->ipText());
    applyDirectAddress(ui.lineEdit_MachineDirectIP->text());
}

void DevicePage::on_lineEdit_workMachineName_textChanged(const QString &text)
{
    if (m_fillingDetails)
        return;
    MachineRecord *machine = selectedRecord();
    if (!machine)
        return;
    machine->name = text;
    host.updateWorkTabTitle(machines.count(), text);
    host.markTableDirty();
}

void DevicePage::on_pushButton_addMachine_clicked()
{
    quint32 address = 0;
    if (!MachineRecord::parseAddress(ui.lineEdit_manulaIP->text().trimmed(), address)) {
        ui.label_vorel_manualIPError->setText(tr("Not a valid IPv4 address"));
        return;
    }
    ui.label_vorel_manualIPError->clear();
    machineSlots.addMachine();
    MachineRecord &machine = machines.records()[0];
    machine.sip = address;
    machine.ip = address;
    machine.type = 5;
    machineSlots.bindSlots();
    selectMachine(machine.id);
    m_hadMachines = true;
    refreshDetails();
    host.markTableDirty();
}

void DevicePage::on_pushButton_3_clicked()
{
    machineSlots.addMachine();
    machineSlots.bindSlots();
    MachineRecord &machine = machines.records()[0];
    machine.ip = MachineRecord::DefaultAddress;
    machine.port = DevicePort;
    machine.name = QStringLiteral("--");
    machine.type = 5;
    if (selectedMachine() < 0) {
        selectMachine(machine.id);
        m_hadMachines = true;
        refreshDetails();
    }
    host.markTableDirty();
}

QStringList DevicePage::transmittingNames(const std::function<bool(int index)> &goes) const
{
    QStringList names;
    for (int i = 0; i < qMin(machines.count(), int(MachineList::SlotCount)); ++i) {
        if (goes(i) && machineSlots.transmitting(i))
            names << QCoreApplication::translate("DevicePage", "Vorel %1").arg(machines.records().at(i).displayName());
    }
    return names;
}

bool DevicePage::confirmRemoval(const QStringList &names, const QString &title, const QString &question,
                                const QString &acceptText)
{
    if (names.isEmpty())
        return true;
    return host.confirm && host.confirm(title, question.arg(names.join(QStringLiteral(", "))), acceptText);
}

void DevicePage::on_pushButton_machinesFluschTable_clicked()
{
    if (!confirmRemoval(transmittingNames([](int) { return true; }), tr("Fluch table"),
                        tr("Transmitting now: %1. Stop and remove every machine?"), tr("Stop and remove")))
        return;
    machineSlots.removeAll();
    followMachines();
    refreshDetails();
    rebuildMachineTable();
}

void DevicePage::on_pushButton_machinesDelUnresposive_clicked()
{
    const QStringList names = transmittingNames([this](int i) { return machineSlots.unresponsive(i); });
    if (!confirmRemoval(names, tr("Del Unresponsive"), tr("Transmitting now: %1. Remove the unresponsive machines?"),
                        tr("Remove")))
        return;
    machineSlots.removeUnresponsive();
    followMachines();
    refreshDetails();
    rebuildMachineTable();
}

void DevicePage::on_pushButton_workMoveUp_clicked()
{
    // The selection is the machine, wherever its row goes.
    machineSlots.moveUp(selectedMachine());
    host.markTableDirty();
}

void DevicePage::on_pushButton_workMoveDown_clicked()
{
    machineSlots.moveDown(selectedMachine());
    host.markTableDirty();
}

void DevicePage::on_pushButton_workDelete_clicked()
{
    const int selected = selectedMachine();
    if (selected < 0)
        return;
    if (!confirmRemoval(transmittingNames([selected](int i) { return i == selected; }), tr("Delete"),
                        tr("%1 is transmitting. Stop it and delete the machine?"), tr("Stop and delete")))
        return;
    machineSlots.removeSelected(selected);
    followMachines();
    refreshDetails();
    host.markTableDirty();
}

void DevicePage::on_tableWidget_vorelLogs_itemSelectionChanged()
{
    const QList<QTableWidgetSelectionRange> ranges = ui.tableWidget_vorelLogs->selectedRanges();
    m_selectedLogRow = ranges.isEmpty() ? 0 : ranges.first().topRow();
}
