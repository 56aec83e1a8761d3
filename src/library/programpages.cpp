#include "library/programpages.h"

#include "app/columnwidths.h"
#include "settings/settings.h"
#include "ui_mainwindow.h"
#include "widgets/tablecolumns.h"

#include <QSignalBlocker>

ProgramPages::ProgramPages(Ui::MainWindow &ui, Settings &settings)
    : ui(ui)
    , settings(settings)
{
}

void ProgramPages::enterSelection()
{
    showSource(settings.programsGenuine());
}

void ProgramPages::leaveSelection()
{
    ui.lineEdit_programSelection_search->clear();
}

void ProgramPages::enterEditor()
{
}

void ProgramPages::leaveEditor()
{
}

void ProgramPages::clearEditor()
{
}

void ProgramPages::showSource(bool general)
{
    const QSignalBlocker generalBlocker(ui.radioButton_programGenuine);
    const QSignalBlocker clientBlocker(ui.radioButton_programClient);
    (general ? ui.radioButton_programGenuine : ui.radioButton_programClient)->setChecked(true);
}

void ProgramPages::refreshSelection(bool clientNameEmpty)
{
    QTableWidget *table = ui.tableWidget_programSelection;
    TableColumns::apply(table, ColumnWidths::programSelection(table->width()));

    const bool editable = !(ui.radioButton_programClient->isChecked() && clientNameEmpty);
    for (QWidget *button : {ui.pushButton_programSelection_new, ui.pushButton_programSelection_delete,
                            ui.pushButton_programSelection_moveUp, ui.pushButton_programSelection_moveDown,
                            ui.pushButton_programSelection_edit})
        button->setEnabled(editable);
}

void ProgramPages::refreshEditor()
{
    QTableWidget *table = ui.tableWidget_program;
    TableColumns::apply(table, ColumnWidths::programLines(table->width()));
}

void ProgramPages::updateToWorkButtons(bool sequencerRunning, bool clientNameEmpty)
{
    if (sequencerRunning) {
        ui.pushButton_program_programToWork->setEnabled(false);
        ui.pushButton_programSelection_toWork->setEnabled(false);
        return;
    }
    ui.pushButton_program_programToWork->setEnabled(true);
    ui.pushButton_programSelection_toWork->setEnabled(
        ui.radioButton_programGenuine->isChecked()
        || (ui.radioButton_programClient->isChecked() && !clientNameEmpty));
}
