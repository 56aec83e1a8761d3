#include "pages/programpages.h"

#include "pages/columnwidths.h"
#include "pages/tabtitles.h"
#include "clients/clientbase.h"
#include "library/basecode.h"
#include "library/presetbase.h"
#include "library/programbase.h"
#include "settings/settings.h"
#include "ui_mainwindow.h"
#include "widgets/tablecolumns.h"

#include <QCoreApplication>

ProgramPages::ProgramPages(Ui::MainWindow &ui, Settings &settings, ProgramBase &general, ClientBase &clients,
                           PresetBase &generalPresets, PresetBase &genuinePresets)
    : LibraryPages(ui, settings, clients,
                   Widgets{
                       .selection = {ui.tab_programSelection, ui.lineEdit_programSelection_search,
                                     ui.pushButton_programSelection_clear, ui.tableWidget_programSelection,
                                     ui.pushButton_programSelection_edit, ui.pushButton_programSelection_delete},
                       .needClient = {ui.pushButton_programSelection_new, ui.pushButton_programSelection_delete,
                                      ui.pushButton_programSelection_moveUp, ui.pushButton_programSelection_moveDown,
                                      ui.pushButton_programSelection_edit},
                       .columnWidths = &ColumnWidths::programSelection,
                       .editorPage = 3,
                       .editorTab = ui.tab_program,
                       .baseLabel = ui.label_programSelection,
                       .name = ui.lineEdit_program_name,
                       .version = ui.spinBox_program_version,
                       .notes = ui.plainTextEdit_program_notes,
                       .nameInfo = ui.label_program_name_info,
                       .status = ui.label_program_status,
                       .created = ui.label_program_created,
                       .modified = ui.label_program_modified,
                       .cloneToClient = ui.pushButton_program_copy,
                       .cloneToGeneral = ui.pushButton_4,
                   },
                   Texts{
                       .context = "ProgramPages",
                       .deleteTitle = QT_TRANSLATE_NOOP("ProgramPages", "Delete program"),
                       .deleteQuestion = QT_TRANSLATE_NOOP("ProgramPages", "Delete program %1 v%2?"),
                       .overwrite = QT_TRANSLATE_NOOP(
                           "ProgramPages", "Please change the name or version, otherwise the program will be overwritten."),
                       .cloned = QT_TRANSLATE_NOOP("ProgramPages", "Cloned to %1 as %2 v%3"),
                       .logWord = "program",
                   },
                   {
                       {ui.radioButton_programClient, QT_TRANSLATE_NOOP("ProgramPages", "Client"), nullptr},
                       {ui.radioButton_programGenuine, QT_TRANSLATE_NOOP("ProgramPages", "General"), &general},
                   })
    , general(general)
    , generalPresets(generalPresets)
    , genuinePresets(genuinePresets)
    , linesTable(*ui.tableWidget_program, *ui.label_program_totalTime, [this] { return presetBases(); })
{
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
}

PresetBases ProgramPages::presetBases()
{
    return {generalPresets, clients.history().presets(), genuinePresets};
}

int ProgramPages::storedSelector() const
{
    return settings.programsGenuine() ? General : Client;
}

void ProgramPages::storeSelector(int selector)
{
    settings.setProgramsGenuine(selector == General);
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
    LibraryPages::enterSelection();
}

void ProgramPages::showSource(bool generalBase)
{
    showBase(generalBase ? General : Client);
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

void ProgramPages::on_radioButton_programGenuine_toggled()
{
    switchBase(ui.radioButton_programGenuine->isChecked() ? General : Client);
}

void ProgramPages::on_tableWidget_programSelection_doubleClicked(const QModelIndex &index)
{
    // The double click has selected the row's record.
    if (index.column() <= 1)
        openSelected();
}

void ProgramPages::on_pushButton_programSelection_toWork_clicked()
{
    const int record = table.record();
    if (record < 0 || !programToWork)
        return;
    programToWork(shownBase().records().at(record), shownSelector == General ? BaseCode::General : BaseCode::Client);
}

// The editor page.

void ProgramPages::editorEntered()
{
    if (active)
        linesTable.fill();
    else
        linesTable.clear();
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
        programToWork(*edited.currentRecord(), editedSelector == General ? BaseCode::General : BaseCode::Client);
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

QString ProgramPages::notClonedText(const QString &refusal) const
{
    return QCoreApplication::translate("ProgramPages", "Not cloned: %1")
        .arg(refusal.isEmpty() ? QCoreApplication::translate("ProgramPages", "the program could not be saved") : refusal);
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

QString ProgramPages::usageOf(const Key &key) const
{
    return usageText(key.name, key.version, LineType::Program);
}

QString ProgramPages::protectedText(const QList<int> &) const
{
    // Two bases: the one holding the typed name and version is the other one.
    return editedSelector == General
        ? QCoreApplication::translate("ProgramPages",
                                      "Protected can't save - program exist in clients, please change name or version")
        : QCoreApplication::translate("ProgramPages",
                                      "Protected can't save - program exist in general, please change name or version");
}

void ProgramPages::showTitle(const Key &key)
{
    // The tab names the program by the name it is saved under, never by a half-typed one.
    const QString name = key.name.isEmpty() ? QString() : key.name + QStringLiteral(".v.") + QString::number(key.version);
    ui.MainPage->setTabText(3, TabTitles::program(name));
}

void ProgramPages::clearFields()
{
    linesTable.clear();
    showTitle({});
    ui.label_program_totalTime->setText(QStringLiteral("--:--"));
    for (QWidget *button : {ui.pushButton_program_addPreset, ui.pushButton_program_deleteLine,
                            ui.pushButton_program_moveUp, ui.pushButton_program_moveDown, ui.pushButton_program_edit})
        button->setEnabled(false);
}

void ProgramPages::showFields(const ProgramBase &edited)
{
    showTitle(editor.openedKey);
    linesTable.setLines(edited.lineList());
    ui.label_program_totalTime->setText(edited.timeText());
    for (QWidget *button : {ui.pushButton_program_addPreset, ui.pushButton_program_deleteLine,
                            ui.pushButton_program_moveUp, ui.pushButton_program_moveDown})
        button->setEnabled(true);
}

void ProgramPages::writeFields(ProgramBase &edited)
{
    // Resolving the lines moves the preset bases' cursors, never this base's.
    const int minutes = programTotal(linesTable.lines(), presetBases());
    edited.setLines(linesTable.lines());
    edited.setTimeMinutes(minutes);
}

void ProgramPages::committed()
{
    showTitle(editor.openedKey);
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
