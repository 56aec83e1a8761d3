#pragma once

#include "pages/editorstate.h"
#include "library/programline.h"
#include "pages/programlinestable.h"
#include "library/resolveline.h"
#include "library/program.h"
#include "pages/selectionpage.h"

#include <QList>
#include <QString>

#include <functional>

class ClientBase;
class PageServices;
class PresetBase;
class ProgramBase;
class Settings;
class QModelIndex;

namespace Ui {
class MainWindow;
}

// The Program selection page (2) and the Program editor page (3): the shown base, the open
// program with its working copy of lines, and the rules by which it is committed.
class ProgramPages
{
public:
    ProgramPages(Ui::MainWindow &ui, Settings &settings, ProgramBase &general, ClientBase &clients,
                 PresetBase &generalPresets, PresetBase &genuinePresets);

    // Turns a program into the selected machine's work list and shows the Work page; the base
    // code names where the program came from.
    using ToWork = std::function<void(const Program &program, int headerBase)>;
    void setToWork(ToWork toWork) { programToWork = std::move(toWork); }
    // Tells the user that a program needs a name first.
    void setNameNotice(std::function<void()> notice) { showNameNotice = std::move(notice); }
    // The transient message, and the questions before a delete.
    void setPopup(std::function<void(const QString &)> popup) { showPopup = std::move(popup); }
    void setServices(PageServices *services) { selection.setServices(services); }

    void enterSelection();
    void leaveSelection();
    void enterEditor();
    void leaveEditor();
    void clearEditor();

    // Checks the radio button of the program base the settings name (true: General).
    void showSource(bool general);

    // The 250 ms refresh while the page is shown.
    void refreshSelection(bool clientNameEmpty);
    void refreshEditor();

    // The two "Program to Work" buttons follow the selected machine's sequencer: a work list is
    // not replaced while it is being transmitted.
    void updateToWorkButtons(bool sequencerRunning, bool clientNameEmpty);

    // What the preset pages ask before they add a preset.
    bool isProgramOpen() const { return active && !editedClientGone(); }
    bool editedIsGeneral() const { return editedGeneral; }
    // A new first line naming that preset, with the preset's own time; commits at once. An empty
    // text when the line was added and the program saved, otherwise why it was not added.
    QString addPresetLine(const QString &name, int version);
    // The lines of that type naming this record, in the General programs and the loaded client's.
    int linesUsing(const QString &name, int version, int lineType) const;
    // "3 program lines use A v1"; empty when none does.
    QString usageText(const QString &name, int version, int lineType) const;

    int selectedRow() const { return selection.table().row(); }
    const QList<ProgramLine> &lines() const { return linesTable.lines(); }
    int cachedTotal() const { return linesTable.cachedTotal(); }
    ProgramTableModel &tableModel() { return model; }

    // Handlers, named after the widgets and signals they serve.
    void on_pushButton_programSelection_new_clicked();
    void on_pushButton_programSelection_edit_clicked();
    void on_pushButton_programSelection_delete_clicked();
    void on_pushButton_programSelection_toWork_clicked();
    void on_tableWidget_programSelection_doubleClicked(const QModelIndex &index);
    void on_radioButton_programGenuine_toggled();
    void on_nameOrVersion_changed();
    void on_pushButton_program_programToWork_clicked();
    void on_pushButton_program_deleteLine_clicked();
    void on_pushButton_program_copy_clicked(); // "Clone to Client"
    void on_pushButton_4_clicked();            // "Clone to General"

private:
    using Key = EditorState::Key;

    ProgramBase &baseOf(bool general);
    ProgramBase &shownBase() { return baseOf(shownGeneral); }
    ProgramBase &editedBase() { return baseOf(editedGeneral); }
    PresetBases presetBases();
    void saveBase(bool general);
    void refillTable();
    void openSelected();
    void loadEditor(const ProgramBase &source);
    // False when the open program could not be written (nothing open, refused, or dropped).
    bool commit();
    // Why the open program cannot be committed as it stands; empty when it can.
    QString commitRefusal() const;
    void cloneTo(bool toGeneral);
    void showUsage();
    void discardNew();
    void move(int step);
    void showTitle(const Key &key);
    Key typedKey() const;
    void showVersion(int version);
    bool editedClientGone() const;

    Ui::MainWindow &ui;
    Settings &settings;
    ProgramBase &general;
    ClientBase &clients;
    PresetBase &generalPresets;
    PresetBase &genuinePresets;
    ToWork programToWork;
    std::function<void()> showNameNotice;
    std::function<void(const QString &)> showPopup;
    ProgramTableModel model;
    SelectionPage selection;
    SelectionTable &table;
    ProgramLinesTable linesTable;

    bool shownGeneral = false;
    bool editedGeneral = true;
    bool active = false;
    QString editedClientFile; // the client file a client's program was opened from
    bool loading = false;
    EditorState editor;
    Program draft; // the new program, until its commit puts it into the edited base
};
