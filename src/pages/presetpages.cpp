#include "pages/presetpages.h"

#include "pages/columnwidths.h"
#include "clients/clientbase.h"
#include "library/presetbase.h"
#include "pages/programpages.h"
#include "settings/settings.h"
#include "store/logging.h"
#include "ui_mainwindow.h"
#include "widgets/tablecolumns.h"

#include <QCoreApplication>
#include <QSignalBlocker>

#include <algorithm>

namespace {

QString baseWord(int selector)
{
    switch (selector) {
    case PresetPages::General: return QCoreApplication::translate("PresetPages", "General");
    case PresetPages::Genuine: return QCoreApplication::translate("PresetPages", "Legitimate");
    default: return QCoreApplication::translate("PresetPages", "Client");
    }
}

int validSelector(int selector)
{
    return selector == PresetPages::General || selector == PresetPages::Genuine ? selector : PresetPages::Client;
}

} // namespace

PresetPages::PresetPages(Ui::MainWindow &ui, Settings &settings, PresetBase &general, PresetBase &genuine,
                         ClientBase &clients, ProgramPages &programs)
    : ui(ui)
    , settings(settings)
    , general(general)
    , genuine(genuine)
    , clients(clients)
    , programs(programs)
    , selection({ui.tab_presetSelection, ui.lineEdit_presetSelection_search, ui.pushButton_presetSelection_clear,
                 ui.tableWidget_presetSelection, ui.pushButton_presetSelection_edit, ui.pushButton_presetSelection_delete},
                model, [this] { refreshSelection(this->ui.lineEdit_client_name->text().isEmpty()); })
    , table(selection.table())
{
    model.setBase(&shownBase());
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
    QObject::connect(ui.lineEdit_preset_name, &QLineEdit::textChanged, ui.lineEdit_preset_name,
                     [this] { on_nameOrVersion_changed(); });
    QObject::connect(ui.spinBox_preset_mutation, &QSpinBox::valueChanged, ui.spinBox_preset_mutation,
                     [this] { on_nameOrVersion_changed(); });
}

PresetBase &PresetPages::baseOf(int selector)
{
    switch (selector) {
    case General: return general;
    case Genuine: return genuine;
    default: return clients.history().presets();
    }
}

void PresetPages::saveBase(int selector)
{
    switch (selector) {
    case General:
        general.saveBase();
        break;
    case Genuine:
        genuine.saveBase();
        break;
    default:
        // The client's presets live in the client's file, written whole with its history.
        clients.saveHistory();
        break;
    }
}

// The selection page.

void PresetPages::enterSelection()
{
    shownSelector = validSelector(settings.presetsGenuine());
    showSource(shownSelector);
    model.setBase(&shownBase());
    refillTable();
}

void PresetPages::leaveSelection()
{
    saveBase(shownSelector);
    selection.clearSearch();
}

void PresetPages::showSource(int selector)
{
    QRadioButton *const radios[] = {ui.radioButton_presetClient, ui.radioButton_presetGeneral,
                                    ui.radioButton_presetGenuine};
    const QSignalBlocker client(radios[0]), general(radios[1]), genuine(radios[2]);
    radios[validSelector(selector)]->setChecked(true);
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

void PresetPages::refreshSelection(bool clientNameEmpty)
{
    QTableView *view = ui.tableWidget_presetSelection;
    TableColumns::apply(view, ColumnWidths::presetSelection(view->width()));

    const bool editable = !(ui.radioButton_presetClient->isChecked() && clientNameEmpty);
    for (QWidget *button : {ui.pushButton_presetSelection_new, ui.pushButton_presetSelection_delete,
                            ui.pushButton_presetSelection_moveUp, ui.pushButton_presetSelection_moveDown,
                            ui.pushButton_presetSelection_edit, ui.pushButton_presetSelection_toProgram})
        button->setEnabled(editable);
}

void PresetPages::refillTable()
{
    table.refill();
    refreshSelection(ui.lineEdit_client_name->text().isEmpty());
}

void PresetPages::on_radioButton_preset_clicked(int selector)
{
    saveBase(shownSelector);
    settings.setPresetsGenuine(selector);
    enterSelection();
}

void PresetPages::on_tableWidget_presetSelection_doubleClicked(const QModelIndex &index)
{
    // The double click has selected the row's record.
    if (index.column() == 3 || index.column() == 4)
        openSelected();
    else if (index.column() <= 1 && programs.isProgramOpen())
        addSelectedToProgram();
}

void PresetPages::on_pushButton_presetSelection_edit_clicked()
{
    openSelected();
}

void PresetPages::openSelected()
{
    qCDebug(lcLibrary) << "tw selct item" << table.row();
    PresetBase &base = shownBase();
    const int record = table.record();
    if (record < 0 && base.count() > 0)
        return; // a row beyond the list opens nothing rather than another preset
    editedSelector = shownSelector;
    PresetBase &edited = baseOf(editedSelector);
    if (edited.count() == 0) {
        // An empty base opens a new preset in it.
        on_pushButton_presetSelection_new_clicked();
        return;
    }
    edited.setCurrent(record);
    editor.isNew = false;
    editor.newIndex = -1;
    editedClientFile = clients.history().path();
    loadEditor(edited);
    ui.MainPage->setCurrentIndex(5);
}

void PresetPages::on_pushButton_presetSelection_new_clicked()
{
    editedSelector = shownSelector;
    PresetBase &edited = baseOf(editedSelector);
    const int record = table.record();
    // The new preset stays out of the base (and off the disk) until it is committed with a name.
    PresetBase scratch;
    scratch.insertNew(settings.operatorName());
    draft = scratch.records().first();
    clearEditor();
    editor.startNew(record, edited.count());
    editedClientFile = clients.history().path();
    loadEditor(scratch);
    ui.MainPage->setCurrentIndex(5);
}

void PresetPages::on_pushButton_presetSelection_delete_clicked()
{
    PresetBase &base = shownBase();
    const int record = table.record();
    if (record < 0)
        return;
    const Key key{base.records().at(record).name, base.records().at(record).version};
    QString question =
        QCoreApplication::translate("PresetPages", "Delete preset %1 v%2?").arg(key.name, QString::number(key.version));
    if (const QString usage = usageText(key); !usage.isEmpty())
        question = usage + QStringLiteral("\n") + question;
    const bool deleted = selection.deleteSelected(base, QCoreApplication::translate("PresetPages", "Delete preset"), question,
                                                  [&](int doomed) {
                                                      if (active && shownSelector == editedSelector
                                                          && editor.recordDeleted(doomed, key))
                                                          clearEditor();
                                                  });
    if (deleted)
        refreshSelection(ui.lineEdit_client_name->text().isEmpty());
}

void PresetPages::on_pushButton_presetSelection_moveUp_clicked()
{
    move(-1);
}

void PresetPages::on_pushButton_presetSelection_moveDown_clicked()
{
    move(1);
}

void PresetPages::move(int step)
{
    if (table.moveSelected(shownBase(), step))
        refreshSelection(ui.lineEdit_client_name->text().isEmpty());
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

bool PresetPages::editedClientGone() const
{
    return editedSelector == Client && clients.history().path() != editedClientFile;
}

void PresetPages::enterEditor()
{
    if (active && editedClientGone())
        clearEditor();
    ui.tab_preset->setEnabled(active);
    if (!active)
        return;
    ui.pushButton_preset_toProgram->setEnabled(programs.isProgramOpen());
    ui.label_presetSelection->setText(baseWord(editedSelector));
    ui.pushButton_preset_copy->setEnabled(!clients.history().loadedFile().isEmpty());
    ui.pushButton_7->setEnabled(true);
}

void PresetPages::leaveEditor()
{
    commit();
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

void PresetPages::on_pushButton_preset_copy_clicked()
{
    cloneTo(Client);
}

void PresetPages::on_pushButton_7_clicked()
{
    cloneTo(General);
}

void PresetPages::cloneTo(int selector)
{
    if (selector == Client && clients.history().loadedFile().isEmpty())
        return;
    if (!commit()) {
        if (showPopup)
            showPopup(QCoreApplication::translate("PresetPages", "Not cloned: the preset could not be saved"));
        return;
    }
    PresetBase &from = baseOf(editedSelector);
    if (from.find(editor.openedKey.name, editor.openedKey.version) == 0)
        return;
    Preset copy = *from.currentRecord();
    // The next version no base holds, so the copy is never refused as another base's preset.
    const auto taken = [&](int version) {
        return general.find(copy.name, version) > 0 || genuine.find(copy.name, version) > 0
            || clients.history().presets().find(copy.name, version) > 0;
    };
    int version = copy.version + 1;
    while (taken(version))
        ++version;
    const int original = from.current();
    copy.version = version;
    copy.created = copy.modified = Fields::LocalDateTime::now();
    copy.author = settings.operatorName();
    PresetBase &to = baseOf(selector);
    // Beside the original in its own base, at the end of another.
    const int at = selector == editedSelector ? original + 1 : to.count();
    to.insertAt(at, copy);
    saveBase(selector);
    editedSelector = selector;
    to.setCurrent(at);
    editor.isNew = false;
    editor.newIndex = -1;
    editedClientFile = clients.history().path();
    loadEditor(to);
    enterEditor();
    if (selector == shownSelector)
        table.refillOnto(at);
    if (showPopup)
        showPopup(QCoreApplication::translate("PresetPages", "Cloned to %1 as %2 v%3")
                      .arg(baseWord(selector), copy.name, QString::number(version)));
}

QString PresetPages::usageText(const Key &key) const
{
    return programs.usageText(key.name, key.version, LineType::Preset);
}

void PresetPages::showUsage()
{
    // Before a rename takes the preset away from the program lines that name it.
    const bool renamed = active && !editor.isNew && editor.candidateKey != editor.openedKey;
    ui.label_preset_status->setText(renamed ? usageText(editor.openedKey) : QString());
}

PresetPages::Key PresetPages::typedKey() const
{
    return {ui.lineEdit_preset_name->text(), ui.spinBox_preset_mutation->value()};
}

void PresetPages::showVersion(int version)
{
    // The box's own range is 0 to 99; a version outside it widens the range while that preset is
    // open, so the box shows it and leaving it untouched writes it back unchanged.
    QSpinBox *box = ui.spinBox_preset_mutation;
    box->setRange(std::min(0, version), std::max(99, version));
    box->setValue(version);
}

void PresetPages::clearEditor()
{
    // An editor with nothing open looks as designed.
    loading = true;
    const QString noDate = QStringLiteral("--.--.-- --:--:--");
    ui.lineEdit_preset_name->setText(QStringLiteral("-----"));
    showVersion(0);
    ui.plainTextEdit_preset_notes->setPlainText(QStringLiteral("-----"));
    ui.lineEdit_preset_workTime->setText(QStringLiteral("--"));
    ui.lineEdit_preset_variable->setText(QStringLiteral("--"));
    ui.label_preset_createdDate->setText(noDate);
    ui.label_preset_modifiedDate->setText(noDate);
    ui.label_preset_name_info->clear();
    ui.label_preset_status->clear();
    ui.comboBox_preset_forMachine->setCurrentIndex(0);
    ui.comboBox_preset_obtained->setCurrentIndex(0);
    for (QWidget *field : std::initializer_list<QWidget *>{ui.lineEdit_preset_name, ui.lineEdit_preset_workTime,
                                                          ui.lineEdit_preset_variable})
        static_cast<QLineEdit *>(field)->setReadOnly(true);
    ui.plainTextEdit_preset_notes->setReadOnly(true);
    ui.spinBox_preset_mutation->setReadOnly(true);
    ui.pushButton_preset_copy->setEnabled(false);
    ui.pushButton_7->setEnabled(false);
    active = false;
    editor.isNew = false;
    editor.newIndex = -1;
    editor.openedKey = {};
    editor.candidateKey = typedKey();
    editor.protectedFlag = false;
    editor.overwriteFlag = false;
    loading = false;
}

void PresetPages::loadEditor(const PresetBase &edited)
{
    editor.openedKey = {edited.name(), edited.version()};
    ui.label_preset_name_info->clear();

    loading = true;
    ui.label_preset_createdDate->setText(edited.createdText());
    ui.label_preset_modifiedDate->setText(edited.modifiedText());
    ui.lineEdit_preset_name->setText(edited.name());
    ui.plainTextEdit_preset_notes->setPlainText(edited.notes());
    showVersion(edited.version());
    ui.lineEdit_preset_workTime->setText(edited.worktimeText());
    ui.lineEdit_preset_variable->setText(edited.variable());
    ui.comboBox_preset_forMachine->setCurrentIndex(edited.formachine());
    ui.comboBox_preset_obtained->setCurrentIndex(edited.obtained());
    loading = false;
    editor.candidateKey = typedKey();

    ui.label_preset_status->clear();
    for (QLineEdit *field : {ui.lineEdit_preset_name, ui.lineEdit_preset_workTime, ui.lineEdit_preset_variable})
        field->setReadOnly(false);
    ui.plainTextEdit_preset_notes->setReadOnly(false);
    ui.spinBox_preset_mutation->setReadOnly(false);
    ui.pushButton_preset_toProgram->setEnabled(programs.isProgramOpen());
    active = true;
    editor.protectedFlag = false;
    editor.overwriteFlag = false;
    ui.pushButton_preset_copy->setEnabled(!clients.history().loadedFile().isEmpty());
    ui.pushButton_7->setEnabled(true);
}

void PresetPages::on_nameOrVersion_changed()
{
    const Key typed = typedKey();
    if (typed == editor.candidateKey)
        return;
    editor.candidateKey = typed;
    if (loading || !active)
        return;

    PresetBase &edited = baseOf(editedSelector);
    const int cursor = edited.current();
    const int inGeneral = general.find(typed.name, typed.version);
    const int inClient = clients.history().presets().find(typed.name, typed.version);
    const int inGenuine = genuine.find(typed.name, typed.version);
    const int inOwn[] = {inClient, inGeneral, inGenuine};

    if ((inGeneral == 0 && inClient == 0 && inGenuine == 0) || typed == editor.openedKey) {
        ui.label_preset_name_info->clear();
        editor.protectedFlag = editor.overwriteFlag = false;
    } else if (inOwn[editedSelector] > 0) {
        ui.label_preset_name_info->setText(
            QCoreApplication::translate("PresetPages", "Please change the name or version, otherwise the preset will be overwritten."));
        editor.overwriteFlag = true;
        editor.protectedFlag = false;
    } else {
        editor.protectedFlag = true;
        editor.overwriteFlag = false;
        QString holder = QCoreApplication::translate("PresetPages", "legitimate");
        if (editedSelector == Client && inGeneral > 0)
            holder = QCoreApplication::translate("PresetPages", "general");
        else if (editedSelector == General && inClient > 0)
            holder = QCoreApplication::translate("PresetPages", "client");
        else if (editedSelector == Genuine)
            holder = inGeneral > 0 ? QCoreApplication::translate("PresetPages", "general")
                     : inClient > 0 ? QCoreApplication::translate("PresetPages", "client")
                                    : holder;
        ui.label_preset_name_info->setText(
            QCoreApplication::translate("PresetPages", "Protected can't save - preset exist in %1, please change name or version")
                .arg(holder));
    }
    edited.setCurrent(std::clamp(cursor, 0, edited.count()));
    showUsage();
}

bool PresetPages::commit()
{
    if (!active)
        return false;
    if (editedClientGone()) {
        // Another client was loaded since: the preset belongs to a file no longer in memory, and
        // writing it would land on the new client's preset of the same name.
        clearEditor();
        return false;
    }
    PresetBase &edited = baseOf(editedSelector);
    if (editor.isNew && editor.candidateKey.name.isEmpty()) {
        discardNew();
        return false;
    }
    if (edited.count() == 0 && !editor.isNew)
        return false;
    if (editor.protectedFlag) {
        if (editor.isNew)
            discardNew();
        return false;
    }
    if (!editor.placeCommitCursor(edited, draft))
        return false;
    edited.stampModified();
    edited.setName(ui.lineEdit_preset_name->text());
    edited.setNotes(ui.plainTextEdit_preset_notes->toPlainText());
    edited.setVersion(ui.spinBox_preset_mutation->value());
    edited.setWorktimeText(ui.lineEdit_preset_workTime->text());
    edited.setVariable(ui.lineEdit_preset_variable->text());
    edited.setFormachine(ui.comboBox_preset_forMachine->currentIndex());
    edited.setObtained(ui.comboBox_preset_obtained->currentIndex());
    editor.openedKey = editor.candidateKey = {edited.name(), edited.version()};
    ui.label_preset_status->clear();
    const int written = edited.current();
    saveBase(editedSelector);
    if (editedSelector == shownSelector)
        table.refillOnto(written);
    return true;
}

void PresetPages::discardNew()
{
    // The new preset never entered the base: there is nothing to take out of it or its file.
    clearEditor();
}
