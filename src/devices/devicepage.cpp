#include "devices/devicepage.h"

#include "app/columnwidths.h"
#include "ui_mainwindow.h"
#include "widgets/tablecolumns.h"

DevicePage::DevicePage(Ui::MainWindow &ui)
    : ui(ui)
{
}

void DevicePage::enter()
{
    rebuildMachineTable();
}

void DevicePage::leave()
{
}

void DevicePage::rebuildMachineTable()
{
}

int DevicePage::selectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = ui.tableWidget_machinesSelection->selectedRanges();
    return ranges.isEmpty() ? 0 : ranges.first().topRow();
}

void DevicePage::refreshColumns()
{
    const int width = ui.groupBox_40->width();
    TableColumns::apply(ui.tableWidget_machinesSelection, ColumnWidths::machines(width));
    TableColumns::apply(ui.tableWidget_vorelLogs, ColumnWidths::deviceLog(width));
}

void DevicePage::enableControls(bool sessionActive)
{
    setSetupEnabled(true);
    ui.pushButton_machine_connect->setEnabled(!sessionActive);
    ui.pushButton_machine_disconnect->setEnabled(sessionActive);
}

void DevicePage::disableControls()
{
    setSetupEnabled(false);
    ui.pushButton_machine_connect->setEnabled(false);
    ui.pushButton_machine_disconnect->setEnabled(false);
}

void DevicePage::setSetupEnabled(bool on)
{
    ui.lineEdit_workMachineName->setEnabled(on);
    ui.pushButton_copyNetIP->setEnabled(on);
    ui.lineEdit_MachineDirectIP->setEnabled(on);
    ui.pushButton_vorelAuto->setEnabled(on);
}
