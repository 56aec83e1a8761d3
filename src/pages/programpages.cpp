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

#include <QCoreApplication>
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
    , selection({ui.tab_programSelection, ui.lineEdit_programSelection_search, ui.pushButton_programSelection_clear,
                 ui.tableWidget_programSelection, ui.pushButton_programSelection_edit, ui.pushButton_programSelection_delete},
                model, [this] { refreshSelection(this->ui.lineEdit_client_name->text().isEmpty()); })
    , table(selection.table())
    , linesTable(*ui.tableWidget_program, *ui.label_program_totalTime, [this] { return presetBases(); })
{
    model.setBase(&shownBase());
    QTableView *view = ui.tableWidget_programSelection;

    QObject::connect(view, &QAbstractItemView::doubleClicked, view,
                     [this](const QModelIndex &index) { on_tableWidget_programSelection_doubleClicked(index); });
    QObject::connect(ui.radioButton_programGenuine, &QRadioButton::toggled, view,
                     [this] { on_radioButton_programGenuine_toggled(); });

    const std::pair<QPushButton *, std::function<void()>> buttons[] = {
        {ui.pushButton_programSelection_new, [this] { on_pushButton_programSelection_new_clicked(); }},
        {ui.pushButton_programSelection_edit, [this] { on_pushButton_programSelection_edit_clicked(); }},
        {ui.pushButton_programSelection_delete, [this] { on_pushButton_programSelection_delete_clicked(); }},
        {ui.pushButton_programSelection_moveUp, [this] { move(-1); }},
        {ui.pushButton_programSelection_moveDown, [this] { move(1); }},
        {ui.pushButton_programSelection_toWork, [this] { on_pushButton_programSelection_toWork_clicked(); }},
        {ui.pushButton_program_addPreset, [this] { this->ui.MainPage->setCurrentIndex(4); }},
        {ui.pushButton_program_deleteLine, [this] { on_pushButton_program_deleteLine_clicked(); }},
        {ui.pushButton_program_copy, [this] { on_pushButton_program_copy_clicked(); }},
        {ui.pushButton_4, [this] { on_pushButton_4_clicked(); }},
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
    refillTable();
}

void ProgramPages::leaveSelection()
{
    saveBase(shownGeneral);
    selection.clearSearch();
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

void ProgramPages::on_radioButton_programGenuine_toggled()
{
    saveBase(shownGeneral);
    settings.setProgramsGenuine(ui.radioButton_programGenuine->isChecked());
    enterSelection();
}

void ProgramPages::on_tableWidget_programSelection_doubleClicked(const QModelIndex &index)
{
    // The double click has selected the row's record.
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
    loadEditor(edited);
    ui.MainPage->setCurrentIndex(3);
}

void ProgramPages::on_pushButton_programSelection_new_clicked()
{
    qCDebug(lcLibrary) << "new program";
    editedGeneral = shownGeneral;
    ProgramBase &edited = editedBase();
    const int record = table.record();
    // The new program stays out of the base (and off the disk) until it is committed with a name.
    ProgramBase scratch;
    scratch.insertNew(settings.operatorName());
    draft = scratch.records().first();
    clearEditor();
    editor.startNew(record, edited.count());
    editedClientFile = clients.history().path();
    loadEditor(scratch);
    ui.MainPage->setCurrentIndex(3);
}

void ProgramPages::on_pushButton_programSelection_delete_clicked()
{
    qCDebug(lcLibrary) << "delete program";
    ProgramBase &base = shownBase();
    const int record = table.record();
    if (record < 0)
        return;
    const Key key{base.records().at(record).name, base.records().at(record).version};
    QString question =
        QCoreApplication::translate("ProgramPages", "Delete program %1 v%2?").arg(key.name, QString::number(key.version));
    if (const QString usage = usageText(key.name, key.version, LineType::Program); !usage.isEmpty())
        question = usage + QStringLiteral("\n") + question;
    const bool deleted = selection.deleteSelected(base, QCoreApplication::translate("ProgramPages", "Delete program"), question,
                                                  [&](int doomed) {
                                                      if (active && shownGeneral == editedGeneral
                                                          && editor.recordDeleted(doomed, key))
                                                          clearEditor();
                                                  });
    if (deleted)
        refreshSelection(ui.lineEdit_client_name->text().isEmpty());
}

void ProgramPages::move(int step)
{
    if (table.moveSelected(shownBase(), step))
        refreshSelection(ui.lineEdit_client_name->text().isEmpty());
}

void ProgramPages::on_pushButton_programSelection_toWork_clicked()
{
    const int record = table.record();
    if (record < 0 || !programToWork)
        return;
    programToWork(shownBase().records().at(record), shownGeneral ? BaseCode::General : BaseCode::Client);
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
    ui.label_programSelection->setText(editedGeneral ? QCoreApplication::translate("ProgramPages", "General")
                                                     : QCoreApplication::translate("ProgramPages", "Client"));
    ui.pushButton_program_copy->setEnabled(!clients.history().loadedFile().isEmpty());
    ui.pushButton_4->setEnabled(true);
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
    // Nothing goes to work that could not be saved: the work list would name a program no base holds.
    const QString refused = commitRefusal();
    if (!refused.isEmpty() || !commit()) {
        if (showPopup)
            showPopup(QCoreApplication::translate("ProgramPages", "Not sent to work: %1")
                          .arg(refused.isEmpty() ? QCoreApplication::translate("ProgramPages", "the program could not be saved") : refused));
        return;
    }
    // The open program, as just saved, is the one that goes to work.
    ProgramBase &edited = editedBase();
    if (programToWork && edited.find(editor.openedKey.name, editor.openedKey.version) > 0)
        programToWork(*edited.currentRecord(), editedGeneral ? BaseCode::General : BaseCode::Client);
}

QString ProgramPages::commitRefusal() const
{
    if (!isProgramOpen())
        return QCoreApplication::translate("ProgramPages", "no program is open");
    if (ui.lineEdit_program_name->text().isEmpty())
        return QCoreApplication::translate("ProgramPages", "the program needs a name");
    if (editor.protectedFlag)
        return QCoreApplication::translate("ProgramPages", "a program %1 v%2 exists in the other base")
            .arg(editor.candidateKey.name, QString::number(editor.candidateKey.version));
    return {};
}

void ProgramPages::on_pushButton_program_deleteLine_clicked()
{
    const int line = linesTable.selected();
    if (line < 0)
        return;
    const ProgramLine &doomed = linesTable.lines().at(line);
    if (!selection.confirmDelete(QCoreApplication::translate("ProgramPages", "Delete line"),
                                 QCoreApplication::translate("ProgramPages", "Delete line %1 v%2 from the program?")
                                     .arg(doomed.name, QString::number(doomed.version))))
        return;
    linesTable.deleteLine();
}

void ProgramPages::on_pushButton_program_copy_clicked()
{
    cloneTo(false);
}

void ProgramPages::on_pushButton_4_clicked()
{
    cloneTo(true);
}

void ProgramPages::cloneTo(bool toGeneral)
{
    if (!toGeneral && clients.history().loadedFile().isEmpty())
        return;
    const QString refused = commitRefusal();
    if (!refused.isEmpty() || !commit()) {
        if (showPopup)
            showPopup(QCoreApplication::translate("ProgramPages", "Not cloned: %1")
                          .arg(refused.isEmpty() ? QCoreApplication::translate("ProgramPages", "the program could not be saved") : refused));
        return;
    }
    ProgramBase &from = editedBase();
    if (from.find(editor.openedKey.name, editor.openedKey.version) == 0)
        return;
    Program copy = *from.currentRecord();
    const int original = from.current();
    // The next version neither base holds, so the copy is never refused as the other base's program.
    ProgramBase &client = clients.history().programs();
    int version = copy.version + 1;
    while (general.find(copy.name, version) > 0 || client.find(copy.name, version) > 0)
        ++version;
    copy.version = version;
    copy.created = copy.modified = Fields::LocalDateTime::now();
    copy.author = settings.operatorName();
    ProgramBase &to = baseOf(toGeneral);
    const int at = toGeneral == editedGeneral ? original + 1 : to.count();
    to.insertAt(at, copy);
    saveBase(toGeneral);
    editedGeneral = toGeneral;
    to.setCurrent(at);
    editor.isNew = false;
    editor.newIndex = -1;
    editedClientFile = clients.history().path();
    loadEditor(to);
    enterEditor();
    if (toGeneral == shownGeneral)
        table.refillOnto(at);
    if (showPopup)
        showPopup(QCoreApplication::translate("ProgramPages", "Cloned to %1 as %2 v%3")
                      .arg(toGeneral ? QCoreApplication::translate("ProgramPages", "General")
                                     : QCoreApplication::translate("ProgramPages", "Client"),
                           copy.name,
                           QString::number(version)));
}

int ProgramPages::linesUsing(const QString &name, int version, int lineType) const
{
    int used = 0;
    for (const ProgramBase *base : {&general, &clients.history().programs()}) {
        for (const Program &program : base->records()) {
            for (const ProgramLine &line : program.lines.records())
                used += line.type == lineType && line.version == version && line.name == name;
        }
    }
    return used;
}

QString ProgramPages::usageText(const QString &name, int version, int lineType) const
{
    const int used = linesUsing(name, version, lineType);
    if (used == 0)
        return {};
    return used == 1 ? QCoreApplication::translate("ProgramPages", "1 program line uses %1 v%2")
                           .arg(name, QString::number(version))
                     : QCoreApplication::translate("ProgramPages", "%1 program lines use %2 v%3")
                           .arg(QString::number(used), name, QString::number(version));
}

void ProgramPages::showUsage()
{
    // Before a rename takes the program away from the program lines that name it.
    const bool renamed = active && !editor.isNew && editor.candidateKey != editor.openedKey;
    ui.label_program_status->setText(
        renamed ? usageText(editor.openedKey.name, editor.openedKey.version, LineType::Program) : QString());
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
                            ui.pushButton_program_moveUp, ui.pushButton_program_moveDown, ui.pushButton_program_edit,
                            ui.pushButton_program_copy, ui.pushButton_4})
        button->setEnabled(false);
    active = false;
    editor.isNew = false;
    editor.newIndex = -1;
    editor.openedKey = {};
    editor.candidateKey = typedKey();
    editor.protectedFlag = editor.overwriteFlag = false;
    loading = false;
}

void ProgramPages::loadEditor(const ProgramBase &edited)
{
    loading = true;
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
            QCoreApplication::translate("ProgramPages", "Please change the name or version, otherwise the program will be overwritten."));
        editor.overwriteFlag = true;
        editor.protectedFlag = false;
    } else {
        ui.label_program_name_info->setText(
            editedGeneral
                ? QCoreApplication::translate("ProgramPages",
                                              "Protected can't save - program exist in clients, please change name or version")
                : QCoreApplication::translate("ProgramPages",
                                              "Protected can't save - program exist in general, please change name or version"));
        editor.protectedFlag = true;
        editor.overwriteFlag = false;
    }
    edited.setCurrent(std::clamp(cursor, 0, edited.count()));
    // The tab names the program by the name it is saved under, never by a half-typed one.
    showUsage();
}

bool ProgramPages::commit()
{
    if (!active)
        return false;
    if (editedClientGone()) {
        // Another client was loaded since: the program belongs to a file no longer in memory, and
        // writing it would land on the new client's program of the same name.
        clearEditor();
        return false;
    }
    ProgramBase &edited = editedBase();
    if ((editor.isNew && editor.candidateKey.name.isEmpty()) || (editor.isNew && editor.protectedFlag)) {
        discardNew();
        return false;
    }
    if (editor.protectedFlag || (edited.count() == 0 && !editor.isNew))
        return false;
    // Resolving the lines moves the preset bases' cursors, never this base's.
    const int minutes = programTotal(linesTable.lines(), presetBases());
    if (!editor.placeCommitCursor(edited, draft))
        return false;
    edited.setLines(linesTable.lines());
    edited.setTimeMinutes(minutes);
    edited.setName(ui.lineEdit_program_name->text());
    edited.setVersion(ui.spinBox_program_version->value());
    edited.setNotes(ui.plainTextEdit_program_notes->toPlainText());
    edited.stampModified();
    editor.openedKey = editor.candidateKey = {edited.name(), edited.version()};
    showTitle(editor.openedKey);
    ui.label_program_status->clear();
    const int written = edited.current();
    saveBase(editedGeneral);
    if (editedGeneral == shownGeneral)
        table.refillOnto(written);
    return true;
}

void ProgramPages::discardNew()
{
    // The new program never entered the base. The editor closes: left open, a later commit
    // would write over whichever program the empty key finds.
    clearEditor();
}

QString ProgramPages::addPresetLine(const QString &name, int version)
{
    // A line is added only to a program that can be saved with it: a new program without a name
    // would be dropped, line and all.
    const QString refused = commitRefusal();
    if (!refused.isEmpty())
        return QCoreApplication::translate("ProgramPages", "Not added to program: %1").arg(refused);
    ProgramLine line;
    line.name = name;
    line.version = version;
    line.type = LineType::Preset;
    linesTable.prepend(line);
    if (!commit())
        return QCoreApplication::translate("ProgramPages", "Not added to program: the program could not be saved");
    return {};
}
