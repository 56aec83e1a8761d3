#pragma once

#include "pages/editorstate.h"
#include "library/preset.h"
#include "pages/selectionpage.h"

#include <QString>

#include <functional>

class ClientBase;
class PageServices;
class PresetBase;
class ProgramPages;
class Settings;
class QModelIndex;

namespace Ui {
class MainWindow;
}

// The Preset Selection page (4) and the Preset editor page (5): the shown base, the editor's
// state and the rules by which an edited preset is committed, overwritten or refused.
class PresetPages
{
public:
    // Base selectors as the setting "presetsGenuine" holds them.
    enum Selector { Client = 0, General = 1, Genuine = 2 };

    PresetPages(Ui::MainWindow &ui, Settings &settings, PresetBase &general, PresetBase &genuine,
                ClientBase &clients, ProgramPages &programs);

    // The transient message.
    void setPopup(std::function<void(const QString &)> popup) { showPopup = std::move(popup); }
    // Asks before a delete.
    void setServices(PageServices *services) { selection.setServices(services); }

    void enterSelection();
    void leaveSelection();
    void enterEditor();
    void leaveEditor();
    void clearEditor();

    // Checks the radio button of the preset base the settings name (0 Client, 1 General,
    // 2 Genuine).
    void showSource(int selector);

    // The Genuine base was replaced (import, download): the table lists it again. An editor open
    // on one of its presets while the operator types there stays open, and its commit writes into
    // the new base (a preset the new base lacks is added); one left before lets go.
    void genuineReplaced();

    // The 250 ms refresh while the selection page is shown.
    void refreshSelection(bool clientNameEmpty);

    bool editorActive() const { return active; }
    int selectedRow() const { return selection.table().row(); }
    PresetTableModel &tableModel() { return model; }

    // Handlers, named after the widgets and signals they serve.
    void on_pushButton_presetSelection_new_clicked();
    void on_pushButton_presetSelection_edit_clicked();
    void on_pushButton_presetSelection_delete_clicked();
    void on_pushButton_presetSelection_moveUp_clicked();
    void on_pushButton_presetSelection_moveDown_clicked();
    void on_pushButton_presetSelection_toProgram_clicked();
    void on_tableWidget_presetSelection_doubleClicked(const QModelIndex &index);
    void on_radioButton_preset_clicked(int selector);
    void on_nameOrVersion_changed();
    void on_pushButton_preset_toProgram_clicked();
    void on_pushButton_preset_copy_clicked(); // "Clone to Client"
    void on_pushButton_7_clicked();           // "Clone to General"

private:
    using Key = EditorState::Key;

    PresetBase &baseOf(int selector);
    PresetBase &shownBase() { return baseOf(shownSelector); }
    void saveBase(int selector);
    void refillTable();
    void openSelected();
    void loadEditor(const PresetBase &source);
    // False when the open preset could not be written (nothing open, refused, or dropped).
    bool commit();
    void discardNew();
    void addSelectedToProgram();
    void addToProgram(int selector, const QString &name, int version);
    void move(int step);
    void cloneTo(int selector);
    void showUsage();
    QString usageText(const Key &key) const;
    Key typedKey() const;
    void showVersion(int version);
    bool editedClientGone() const;

    Ui::MainWindow &ui;
    Settings &settings;
    PresetBase &general;
    PresetBase &genuine;
    ClientBase &clients;
    ProgramPages &programs;
    std::function<void(const QString &)> showPopup;
    PresetTableModel model;
    SelectionPage selection;
    SelectionTable &table;

    int shownSelector = Client;
    int editedSelector = General;
    bool active = false;
    QString editedClientFile; // the client file a client's preset was opened from
    bool loading = false;
    EditorState editor;
    Preset draft; // the new preset, until its commit puts it into the edited base
};
