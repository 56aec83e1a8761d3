#pragma once

#include "pages/editorstate.h"
#include "pages/selectiontablemodel.h"

#include <QString>

#include <functional>

class ClientBase;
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

    // The transient message near the pointer.
    void setPopup(std::function<void(const QString &)> popup) { showPopup = std::move(popup); }

    void enterSelection();
    void leaveSelection();
    void enterEditor();
    void leaveEditor();
    void clearEditor();

    // Checks the radio button of the preset base the settings name (0 Client, 1 General,
    // 2 Genuine).
    void showSource(int selector);

    // The Genuine base was replaced (import, download): the table lists it again, and an editor
    // open on one of its presets lets go, so its old fields are not written over the new ones.
    void genuineReplaced();

    // The 250 ms refresh while the selection page is shown.
    void refreshSelection(bool clientNameEmpty);

    bool editorActive() const { return active; }
    int selectedRow() const { return table.row(); }
    PresetTableModel &tableModel() { return model; }

    // Handlers, named after the widgets and signals they serve.
    void on_lineEdit_presetSelection_search_textChanged(const QString &text);
    void on_pushButton_presetSelection_clear_clicked();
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

private:
    using Key = EditorState::Key;

    PresetBase &baseOf(int selector);
    PresetBase &shownBase() { return baseOf(shownSelector); }
    void saveBase(int selector);
    void refillTable();
    void openSelected();
    void loadEditor();
    void commit();
    void discardNew();
    void addSelectedToProgram();
    void move(int step);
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
    SelectionTable table;

    int shownSelector = Client;
    int editedSelector = General;
    bool active = false;
    QString editedClientFile; // the client file a client's preset was opened from
    bool loading = false;
    EditorState editor;
};
