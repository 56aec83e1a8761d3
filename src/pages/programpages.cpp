#include "pages/programpages.h"

#include "pages/columnwidths.h"
#include "pages/tabtitles.h"
#include "clients/clientbase.h"
#include "library/basecode.h"
#include "library/presetbase.h"
#include "library/programbase.h"
#include "settings/settings.h"
#include "store/logging.h"
#include "ui_mainwindow.h"
#include "widgets/tablecolumns.h"

#include <QSignalBlocker>

#include <algorithm>

ProgramPages::ProgramPages(Ui::MainWindow &ui, Settings &settings, ProgramBase &general, ClientBase &clients,
                           PresetBase &generalPresets, PresetBase &genuinePresets)
    : ui(ui)
    , settings(settings)
    , general(general)
    , clients(clients)
    , generalPresets(generalPresets)
    , genuinePresets(genuinePresets)
    , table(ui.tableWidget_programSelection, model)
    , linesTable(*ui.tableWidget_program, *ui.label_program_totalTime, [this] { return presetBases(); })
{
    model.setBase(&shownBase());
    QTableView *view = ui.tableWidget_programSelection;

    QObject::connect(ui.lineEdit_programSelection_search, &QLineEdit::textChanged, view,
                     [this](const QString &text) { on_lineEdit_programSelection_search_textChanged(text); });
    QObject::connect(view, &QAbstractItemView::doubleClicked, view,
                     [this](const QModelIndex &index) { on_tableWidget_programSelection_doubleClicked(index); });
    QObject::connect(ui.radioButton_programGenuine, &QRadioButton::toggled, view,
                     [this] { on_radioButton_programGenuine_toggled(); });

    const std::pair<QPushButton *, std::function<void()>> buttons[] = {
        {ui.pushButton_programSelection_clear, [this] { this->ui.lineEdit_programSelection_search->clear(); }},
        {ui.pushButton_programSelection_new, [this] { on_pushButton_programSelection_new_clicked(); }},
        {ui.pushButton_programSelection_edit, [this] { on_pushButton_programSelection_edit_clicked(); }},
        {ui.pushButton_programSelection_delete, [this] { on_pushButton_programSelection_delete_clicked(); }},
        {ui.pushButton_programSelection_moveUp, [this] { move(-1); }},
        {ui.pushButton_programSelection_moveDown, [this] { move(1); }},
        {ui.pushButton_programSelection_toWork, [this] { on_pushButton_programSelection_toWork_clicked(); }},
        {ui.pushButton_program_addPreset, [this] { this->ui.MainPage->setCurrentIndex(4); }},
        {ui.pushButton_program_deleteLine, [this] { linesTable.deleteLine(); }},
        {ui.pushButton_program_moveUp, [this] { linesTable.moveLine(-1); }},
        {ui.pushButton_program_moveDown, [this] { linesTable.moveLine(1); }},
        {ui.pushButton_program_programToWork, [this] { on_pushButton_program_programToWork_clicked(); }},
    };
    for (const auto &[button, handler] : buttons)
        QObject::connect(button, &QPushButton::clicked, button, handler);

    QObject::connect(ui.lineEdit_program_name, &QLineEdit::textChanged, ui.lineEdit_program_name,
                     [this] { on_nameOrVersion_changed(); });
    QObject::connect(ui.spinBox_program_version, &QSpinBox::valueChanged, ui.spinBox_program_version,
                     [this] { on_nameOrVersion_changed(); });
}

ProgramBase &ProgramPages::baseOf(bool generalBase)
{
    return generalBase ? general : clients.history().programs();
}

PresetBases ProgramPages::presetBases()
{
    return {generalPresets, clients.history().presets(), genuinePresets};
}

void ProgramPages::saveBase(bool generalBase)
{
    if (generalBase)
        general.saveBase();
    else
        clients.saveHistory(); // the client's programs live in the client's file
}

// The selection page.

void ProgramPages::enterSelection()
{
    // Picks up what was saved to the loaded client's file since it was read. Only that file is
    // read again: reading the clients list would move its cursor to the first client, and the
    // client's file would then be taken from whichever client the cursor lands on.
    ClientHistory &history = clients.history();
    if (!history.path().isEmpty())
        history.readBase();
    shownGeneral = settings.programsGenuine();
    showSource(shownGeneral);
    model.setBase(&shownBase());
    shownBase().setFilter(ui.lineEdit_programSelection_search->text());
    refillTable();
}

void ProgramPages::leaveSelection()
{
    saveBase(shownGeneral);
    ui.lineEdit_programSelection_search->clear();
}

void ProgramPages::showSource(bool generalBase)
{
    const QSignalBlocker generalBlocker(ui.radioButton_programGenuine);
    const QSignalBlocker clientBlocker(ui.radioButton_programClient);
    (generalBase ? ui.radioButton_programGenuine : ui.radioButton_programClient)->setChecked(true);
}

void ProgramPages::refreshSelection(bool clientNameEmpty)
{
    QTableView *view = ui.tableWidget_programSelection;
    TableColumns::apply(view, ColumnWidths::programSelection(view->width()));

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

void ProgramPages::refillTable()
{
    table.refill();
    refreshSelection(ui.lineEdit_client_name->text().isEmpty());
}

void ProgramPages::on_lineEdit_programSelection_search_textChanged(const QString &text)
{
    shownBase().setFilter(text);
    // The selection stays on its program while that program is listed (the search is emptied when
    // the page is left, and the editor sends the selected program to work).
    table.refilter();
    refreshSelection(ui.lineEdit_client_name->text().isEmpty());
}

void ProgramPages::on_radioButton_programGenuine_toggled()
{
    saveBase(shownGeneral);
    settings.setProgramsGenuine(ui.radioButton_programGenuine->isChecked());
    enterSelection();
}

void ProgramPages::on_tableWidget_programSelection_doubleClicked(const QModelIndex &index)
{
    table.setRow(index.row());
    if (index.column() <= 1)
        openSelected();
}

void ProgramPages::on_pushButton_programSelection_edit_clicked()
{
    openSelected();
}

void ProgramPages::openSelected()
{
    qCDebug(lcLibrary) << "programs select item" << table.row();
    const int record = table.record();
    editedGeneral = shownGeneral;
    ProgramBase &edited = editedBase();
    if (record < 0) {
        if (edited.count() == 0)
            on_pushButton_programSelection_new_clicked(); // an empty base opens a new program
        return; // a row beyond the list opens nothing rather than another program
    }
    edited.setCurrent(record);
    editor.isNew = false;
    editor.newIndex = -1;
    editedClientFile = clients.history().path();
    loadEditor();
    ui.MainPage->setCurrentIndex(3);
}

void ProgramPages::on_pushButton_programSelection_new_clicked()
{
    qCDebug(lcLibrary) << "new program";
    editedGeneral = shownGeneral;
    ProgramBase &edited = editedBase();
    const int record = table.record();
    edited.setCurrent(record < 0 ? edited.count() : record);
    edited.insertNew(settings.operatorName());
    const int inserted = edited.current();
    clearEditor();
    editor.isNew = true;
    editor.newIndex = inserted;
    editedClientFile = clients.history().path();
    edited.setCurrent(inserted);
    loadEditor();
    refillTable();
    ui.MainPage->setCurrentIndex(3);
}

void ProgramPages::on_pushButton_programSelection_delete_clicked()
{
    qCDebug(lcLibrary) << "delete program";
    ProgramBase &base = shownBase();
    const int record = table.record();
    if (record < 0)
        return;
    base.setCurrent(record);
    if (active && shownGeneral == editedGeneral) {
        const Key key{base.name(), base.version()};
        if ((editor.isNew && record == editor.newIndex) || (!editor.isNew && key == editor.candidateKey))
            clearEditor();
        else if (editor.isNew && record < editor.newIndex)
            --editor.newIndex;
    }
    base.setCurrent(record);
    base.removeCurrent();
    refillTable();
}

void ProgramPages::move(int step)
{
    // An uncommitted new program in this base keeps its place on its record.
    if (table.moveSelected(shownBase(), step, editor.isNew && shownGeneral == editedGeneral ? &editor.newIndex : nullptr))
        refreshSelection(ui.lineEdit_client_name->text().isEmpty());
}

void ProgramPages::on_pushButton_programSelection_toWork_clicked()
{
    if (programToWork)
        programToWork(table.row());
}

// The editor page.

bool ProgramPages::editedClientGone() const
{
    return !editedGeneral && clients.history().path() != editedClientFile;
}

void ProgramPages::enterEditor()
{
    if (active && editedClientGone())
        clearEditor();
    ui.tab_program->setEnabled(active);
    if (!active) {
        linesTable.clear();
        return;
    }
    ui.label_programSelection->setText(editedGeneral ? QStringLiteral("General") : QStringLiteral("Client"));
    linesTable.fill();
}

void ProgramPages::leaveEditor()
{
    commit();
}

void ProgramPages::on_pushButton_program_programToWork_clicked()
{
    if (ui.lineEdit_program_name->text().isEmpty()) {
        if (showNameNotice)
            showNameNotice();
        return;
    }
    commit();
    // The open program, wherever it stands now, is the one that goes to work. The work list is
    // taken from the base the selection page shows: that page turns to the program's base first.
    if (isProgramOpen() && editedGeneral != shownGeneral) {
        settings.setProgramsGenuine(editedGeneral);
        enterSelection();
    }
    if (isProgramOpen() && editedBase().find(editor.openedKey.name, editor.openedKey.version) > 0)
        table.selectRecord(editedBase().current());
    if (programToWork)
        programToWork(table.row());
}

ProgramPages::Key ProgramPages::typedKey() const
{
    return {ui.lineEdit_program_name->text(), ui.spinBox_program_version->value()};
}

void ProgramPages::showVersion(int version)
{
    // The box's own range is 0 to 99; a version outside it widens the range while that program
    // is open, so the box shows it and leaving it untouched writes it back unchanged.
    QSpinBox *box = ui.spinBox_program_version;
    box->setRange(std::min(0, version), std::max(99, version));
    box->setValue(version);
}

void ProgramPages::showTitle(const Key &key)
{
    const QString name = key.name.isEmpty() ? QString() : key.name + QStringLiteral(".v.") + QString::number(key.version);
    ui.MainPage->setTabText(3, TabTitles::program(name));
}

void ProgramPages::clearEditor()
{
    loading = true;
    linesTable.clear();
    showTitle({});
    ui.label_program_status->clear();
    // An editor with nothing open looks as designed.
    const QString noDate = QStringLiteral("--.--.-- --:--:--");
    ui.lineEdit_program_name->setText(QStringLiteral("-----"));
    showVersion(0);
    ui.plainTextEdit_program_notes->setPlainText(QStringLiteral("-----"));
    ui.label_program_name_info->clear();
    ui.label_program_totalTime->setText(QStringLiteral("--:--"));
    ui.label_program_created->setText(noDate);
    ui.label_program_modified->setText(noDate);
    ui.lineEdit_program_name->setReadOnly(true);
    ui.spinBox_program_version->setReadOnly(true);
    ui.plainTextEdit_program_notes->setReadOnly(true);
    for (QWidget *button : {ui.pushButton_program_addPreset, ui.pushButton_program_deleteLine,
                            ui.pushButton_program_moveUp, ui.pushButton_program_moveDown, ui.pushButton_program_edit})
        button->setEnabled(false);
    active = false;
    editor.isNew = false;
    editor.newIndex = -1;
    editor.openedKey = {};
    editor.candidateKey = typedKey();
    editor.protectedFlag = editor.overwriteFlag = false;
    loading = false;
}

void ProgramPages::loadEditor()
{
    loading = true;
    ProgramBase &edited = editedBase();
    editor.openedKey = {edited.name(), edited.version()};
    showTitle(editor.openedKey);
    linesTable.setLines(edited.lineList());
    ui.lineEdit_program_name->setText(edited.name());
    showVersion(edited.version());
    editor.candidateKey = typedKey();
    ui.label_program_name_info->clear();
    ui.plainTextEdit_program_notes->setPlainText(edited.notes());
    ui.label_program_created->setText(edited.createdText());
    ui.label_program_modified->setText(edited.modifiedText());
    ui.label_program_totalTime->setText(edited.timeText());
    editor.overwriteFlag = editor.protectedFlag = false;
    loading = false;
    ui.lineEdit_program_name->setReadOnly(false);
    ui.spinBox_program_version->setReadOnly(false);
    ui.plainTextEdit_program_notes->setReadOnly(false);
    for (QWidget *button : {ui.pushButton_program_addPreset, ui.pushButton_program_deleteLine,
                            ui.pushButton_program_moveUp, ui.pushButton_program_moveDown})
        button->setEnabled(true);
    active = true;
}

void ProgramPages::on_nameOrVersion_changed()
{
    const Key typed = typedKey();
    if (typed == editor.candidateKey)
        return;
    editor.candidateKey = typed;
    if (loading || !active)
        return;

    ProgramBase &edited = editedBase();
    const int cursor = edited.current();
    const int inGeneral = general.find(typed.name, typed.version);
    const int inClient = clients.history().programs().find(typed.name, typed.version);
    if ((inGeneral == 0 && inClient == 0) || typed == editor.openedKey) {
        ui.label_program_name_info->clear();
        editor.protectedFlag = editor.overwriteFlag = false;
    } else if ((editedGeneral ? inGeneral : inClient) > 0) {
        ui.label_program_name_info->setText(
            QStringLiteral("Please change the name or version, otherwise the program will be overwritten."));
        editor.overwriteFlag = true;
        editor.protectedFlag = false;
    } else {
        ui.label_program_name_info->setText(
            editedGeneral ? QStringLiteral("Protected can't save - program exist in clients, please change name or version")
                          : QStringLiteral("Protected can't save - program exist in general, please change name or version"));
        editor.protectedFlag = true;
        editor.overwriteFlag = false;
    }
    edited.setCurrent(std::clamp(cursor, 0, edited.count()));
    if (!editor.protectedFlag)
        showTitle(editor.candidateKey);
}

void ProgramPages::commit()
{
    if (!active)
        return;
    if (editedClientGone()) {
        // Another client was loaded since: the program belongs to a file no longer in memory, and
        // writing it would land on the new client's program of the same name.
        clearEditor();
        return;
    }
    ProgramBase &edited = editedBase();
    if ((editor.isNew && editor.candidateKey.name.isEmpty()) || (editor.isNew && editor.protectedFlag)) {
        discardNew();
        return;
    }
    if (editor.protectedFlag || edited.count() == 0)
        return;
    // Resolving the lines moves the preset bases' cursors, never this base's.
    const int minutes = programTotal(linesTable.lines(), presetBases());
    if (!editor.placeCommitCursor(edited))
        return;
    edited.setLines(linesTable.lines());
    edited.setTimeMinutes(minutes);
    edited.setName(ui.lineEdit_program_name->text());
    edited.setVersion(ui.spinBox_program_version->value());
    edited.setNotes(ui.plainTextEdit_program_notes->toPlainText());
    edited.stampModified();
    editor.openedKey = {edited.name(), edited.version()};
    saveBase(editedGeneral);
    if (editedGeneral == shownGeneral)
        model.refill();
}

void ProgramPages::discardNew()
{
    ProgramBase &edited = editedBase();
    if (editor.newIndex >= 0 && editor.newIndex < edited.count()) {
        edited.setCurrent(editor.newIndex);
        edited.removeCurrent();
        saveBase(editedGeneral);
    }
    // The editor closes too: left open, a later commit would write over whichever program the
    // empty key finds.
    clearEditor();
    if (editedGeneral == shownGeneral)
        model.refill();
}

void ProgramPages::addPresetLine(const QString &name, int version)
{
    if (!isProgramOpen())
        return;
    ProgramLine line;
    line.name = name;
    line.version = version;
    line.type = LineType::Preset;
    linesTable.prepend(line);
    commit();
}
