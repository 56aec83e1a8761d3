#include "work/workpage.h"

#include "app/columnwidths.h"
#include "ui_mainwindow.h"
#include "widgets/tablecolumns.h"

WorkPage::WorkPage(Ui::MainWindow &ui)
    : ui(ui)
{
}

void WorkPage::enter()
{
}

void WorkPage::refreshColumns()
{
    QTableWidget *table = ui.tableWidget_work;
    TableColumns::apply(table, ColumnWidths::work(table->width()));
}

void WorkPage::setTransmitButtons(bool startEnabled)
{
    ui.pushButton_work_start->setEnabled(startEnabled);
    ui.pushButton_work_stop->setEnabled(!startEnabled);
}

void WorkPage::disableTransmit()
{
    ui.pushButton_work_start->setEnabled(false);
    ui.pushButton_work_stop->setEnabled(false);
}
