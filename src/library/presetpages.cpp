#include "library/presetpages.h"

#include "app/columnwidths.h"
#include "settings/settings.h"
#include "ui_mainwindow.h"
#include "widgets/tablecolumns.h"

#include <QSignalBlocker>

PresetPages::PresetPages(Ui::MainWindow &ui, Settings &settings)
    : ui(ui)
    , settings(settings)
{
}

void PresetPages::enterSelection()
{
    showSource(settings.presetsGenuine());
}

void PresetPages::leaveSelection()
{
    ui.lineEdit_presetSelection_search->clear();
}

void PresetPages::enterEditor()
{
}

void PresetPages::leaveEditor()
{
}

void PresetPages::clearEditor()
{
}

void PresetPages::showSource(int selector)
{
    QRadioButton *const radios[] = {ui.radioButton_presetClient, ui.radioButton_presetGeneral,
                                    ui.radioButton_presetGenuine};
    const QSignalBlocker client(radios[0]), general(radios[1]), genuine(radios[2]);
    radios[selector == 1 || selector == 2 ? selector : 0]->setChecked(true);
}

void PresetPages::refreshSelection(bool clientNameEmpty)
{
    QTableWidget *table = ui.tableWidget_presetSelection;
    TableColumns::apply(table, ColumnWidths::presetSelection(table->width()));

    const bool editable = !(ui.radioButton_presetClient->isChecked() && clientNameEmpty);
    for (QWidget *button : {ui.pushButton_presetSelection_new, ui.pushButton_presetSelection_delete,
                            ui.pushButton_presetSelection_moveUp, ui.pushButton_presetSelection_moveDown,
                            ui.pushButton_presetSelection_edit, ui.pushButton_presetSelection_toProgram})
        button->setEnabled(editable);
}
