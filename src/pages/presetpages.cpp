#include "pages/presetpages.h"

#include "pages/columnwidths.h"
#include "clients/clientbase.h"
#include "library/presetbase.h"
#include "pages/programpages.h"
#include "settings/settings.h"
#include "ui_mainwindow.h"

#include <QCoreApplication>

namespace {

int validSelector(int selector)
{
    return selector == PresetPages::General || selector == PresetPages::Genuine ? selector : PresetPages::Client;
}

} // namespace

PresetPages::PresetPages(Ui::MainWindow &ui, Settings &settings, PresetBase &general, PresetBase &genuine,
                         ClientBase &clients, ProgramPages &programs)
    : LibraryPages(ui, settings, clients,
                   Widgets{
                       .selection = {ui.tab_presetSelection, ui.lineEdit_presetSelection_search,
                                     ui.pushButton_presetSelection_clear, ui.tableWidget_presetSelection,
                                     ui.pushButton_presetSelection_edit, ui.pushButton_presetSelection_delete},
                       .needClient = {ui.pushButton_presetSelection_new, ui.pushButton_presetSelection_delete,
                                      ui.pushButton_presetSelection_moveUp, ui.pushButton_presetSelection_moveDown,
                                      ui.pushButton_presetSelection_edit, ui.pushButton_presetSelection_toProgram},
                       .columnWidths = &ColumnWidths::presetSelection,
                       .editorPage = 5,
                       .editorTab = ui.tab_preset,
                       .baseLabel = ui.label_presetSelection,
                       .name = ui.lineEdit_preset_name,
                       .version = ui.spinBox_preset_mutation,
                       .notes = ui.plainTextEdit_preset_notes,
                       .nameInfo = ui.label_preset_name_info,
                       .status = ui.label_preset_status,
                       .created = ui.label_preset_createdDate,
                       .modified = ui.label_preset_modifiedDate,
                       .cloneToClient = ui.pushButton_preset_copy,
                       .cloneToGeneral = ui.pushButton_7,
                   },
                   Texts{
                       .context = "PresetPages",
                       .deleteTitle = QT_TRANSLATE_NOOP("PresetPages", "Delete preset"),
                       .deleteQuestion = QT_TRANSLATE_NOOP("PresetPages", "Delete preset %1 v%2?"),
                       .overwrite = QT_TRANSLATE_NOOP(
                           "PresetPages", "Please change the name or version, otherwise the preset will be overwritten."),
                       .cloned = QT_TRANSLATE_NOOP("PresetPages", "Cloned to %1 as %2 v%3"),
                       .logWord = "preset",
                   },
                   {
                       {ui.radioButton_presetClient, QT_TRANSLATE_NOOP("PresetPages", "Client"), nullptr},
                       {ui.radioButton_presetGeneral, QT_TRANSLATE_NOOP("PresetPages", "General"), &general},
                       {ui.radioButton_presetGenuine, QT_TRANSLATE_NOOP("PresetPages", "Legitimate"), &genuine},
                   })
    , genuine(genuine)
    , programs(programs)
{
    QTableView *view = ui.tableWidget_presetSelection;
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(50);

    QObject::connect(view, &QAbstractItemView::doubleClicked, view,
                     [this](const QModelIndex &index) { on_tableWidget_presetSelection_doubleClicked(index); });
    const std::pair<QPushButton *, void (PresetPages::*)()> buttons[] = {
        {ui.pushButton_presetSelection_new, &PresetPages::on_pushButton_presetSelection_new_clicked},
        {ui.pushButton_presetSelection_edit, &PresetPages::on_pushButton_presetSelection_edit_clicked},
        {ui.pushButton_presetSelection_delete, &PresetPages::on_pushButton_presetSelection_delete_clicked},
        {ui.pushButton_presetSelection_moveUp, &PresetPages::on_pushButton_presetSelection_moveUp_clicked},
        {ui.pushButton_presetSelection_moveDown, &PresetPages::on_pushButton_presetSelection_moveDown_clicked},
        {ui.pushButton_presetSelection_toProgram, &PresetPages::on_pushButton_presetSelection_toProgram_clicked},
        {ui.pushButton_preset_toProgram, &PresetPages::on_pushButton_preset_toProgram_clicked},
        {ui.pushButton_preset_copy, &PresetPages::on_pushButton_preset_copy_clicked},
        {ui.pushButton_7, &PresetPages::on_pushButton_7_clicked},
    };
    for (const auto &[button, handler] : buttons)
        QObject::connect(button, &QPushButton::clicked, button, [this, handler = handler] { (this->*handler)(); });
    const std::pair<QRadioButton *, int> radios[] = {
        {ui.radioButton_presetClient, Client}, {ui.radioButton_presetGeneral, General}, {ui.radioButton_presetGenuine, Genuine}};
    // "clicked" comes only from the user: the page's own setChecked does not raise it.
    for (const auto &[radio, selector] : radios)
        QObject::connect(radio, &QRadioButton::clicked, radio, [this, selector = selector] { on_radioButton_preset_clicked(selector); });
}

int PresetPages::storedSelector() const
{
    return validSelector(settings.presetsGenuine());
}

void PresetPages::storeSelector(int selector)
{
    settings.setPresetsGenuine(selector);
}

// The selection page.

void PresetPages::showSource(int selector)
{
    showBase(validSelector(selector));
}

void PresetPages::genuineReplaced()
{
    if (active && editedSelector == Genuine) {
        if (ui.MainPage->currentIndex() != 5) {
            // Left already, so committed: the editor lets go, and its old fields are not written
            // over the new ones.
            clearEditor();
            ui.tab_preset->setEnabled(false);
        } else if (!editor.isNew && genuine.find(editor.openedKey.name, editor.openedKey.version) == 0) {
            // The operator is typing: the editor stays open, and its commit writes into the new
            // base. A preset the new base lacks goes in as a new one.
            draft = Preset();
            draft.resetToDefaults();
            draft.author = settings.operatorName();
            editor.isNew = true;
            editor.newIndex = genuine.count();
        }
    }
    if (shownSelector == Genuine)
        table.refillOnto(0);
}

void PresetPages::on_tableWidget_presetSelection_doubleClicked(const QModelIndex &index)
{
    // The double click has selected the row's record.
    if (index.column() == 3 || index.column() == 4)
        openSelected();
    else if (index.column() <= 1 && programs.isProgramOpen())
        addSelectedToProgram();
}

void PresetPages::on_pushButton_presetSelection_toProgram_clicked()
{
    addSelectedToProgram();
}

void PresetPages::addSelectedToProgram()
{
    const int record = table.record();
    if (record < 0 || !programs.isProgramOpen())
        return;
    const Preset &preset = shownBase().records().at(record);
    addToProgram(shownSelector, preset.name, preset.version);
}

void PresetPages::addToProgram(int selector, const QString &name, int version)
{
    if (!programs.isProgramOpen())
        return;
    if (selector == Client && programs.editedIsGeneral()) {
        // A general program could not find a client's preset once another client is chosen.
        if (showPopup)
            showPopup(QCoreApplication::translate("PresetPages", " ERROR: client to global"));
        return;
    }
    const QString refused = programs.addPresetLine(name, version);
    if (showPopup)
        showPopup(refused.isEmpty() ? QCoreApplication::translate("PresetPages", " Added to program") : refused);
}

// The editor page.

void PresetPages::editorEntered()
{
    if (active)
        ui.pushButton_preset_toProgram->setEnabled(programs.isProgramOpen());
}

void PresetPages::on_pushButton_preset_toProgram_clicked()
{
    // The preset in the editor, as committed, is the one added.
    if (!commit()) {
        if (showPopup)
            showPopup(QCoreApplication::translate("PresetPages", "Not added to program: the preset could not be saved"));
        return;
    }
    addToProgram(editedSelector, editor.openedKey.name, editor.openedKey.version);
}

QString PresetPages::notClonedText(const QString &) const
{
    return QCoreApplication::translate("PresetPages", "Not cloned: the preset could not be saved");
}

QString PresetPages::usageOf(const Key &key) const
{
    return programs.usageText(key.name, key.version, LineType::Preset);
}

void PresetPages::clearFields()
{
    ui.lineEdit_preset_workTime->setText(QStringLiteral("--"));
    ui.lineEdit_preset_variable->setText(QStringLiteral("--"));
    ui.comboBox_preset_forMachine->setCurrentIndex(0);
    ui.comboBox_preset_obtained->setCurrentIndex(0);
    ui.lineEdit_preset_workTime->setReadOnly(true);
    ui.lineEdit_preset_variable->setReadOnly(true);
}

void PresetPages::showFields(const PresetBase &edited)
{
    ui.lineEdit_preset_workTime->setText(edited.worktimeText());
    ui.lineEdit_preset_variable->setText(edited.variable());
    ui.comboBox_preset_forMachine->setCurrentIndex(edited.formachine());
    ui.comboBox_preset_obtained->setCurrentIndex(edited.obtained());
    ui.lineEdit_preset_workTime->setReadOnly(false);
    ui.lineEdit_preset_variable->setReadOnly(false);
    ui.pushButton_preset_toProgram->setEnabled(programs.isProgramOpen());
}

QString PresetPages::protectedText(const QList<int> &found) const
{
    const int inClient = found.at(Client);
    const int inGeneral = found.at(General);
    QString holder = QCoreApplication::translate("PresetPages", "legitimate");
    if (editedSelector == Client && inGeneral > 0)
        holder = QCoreApplication::translate("PresetPages", "general");
    else if (editedSelector == General && inClient > 0)
        holder = QCoreApplication::translate("PresetPages", "client");
    else if (editedSelector == Genuine)
        holder = inGeneral > 0 ? QCoreApplication::translate("PresetPages", "general")
                 : inClient > 0 ? QCoreApplication::translate("PresetPages", "client")
                                : holder;
    return QCoreApplication::translate("PresetPages", "Protected can't save - preset exist in %1, please change name or version")
        .arg(holder);
}

void PresetPages::writeFields(PresetBase &edited)
{
    edited.setWorktimeText(ui.lineEdit_preset_workTime->text());
    edited.setVariable(ui.lineEdit_preset_variable->text());
    edited.setFormachine(ui.comboBox_preset_forMachine->currentIndex());
    edited.setObtained(ui.comboBox_preset_obtained->currentIndex());
}
