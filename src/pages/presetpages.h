#pragma once

#include "pages/librarypages.h"
#include "library/preset.h"

#include <QString>

class ClientBase;
class PresetBase;
class ProgramPages;
class Settings;
class QModelIndex;

namespace Ui {
class MainWindow;
}

// The Preset Selection page (4) and the Preset editor page (5): the shown base, the editor's
// state and the rules by which an edited preset is committed, overwritten or refused. What they
// share with the program pages is in LibraryPages; a preset adds the Genuine base, its own fields
// and the way to a program.
class PresetPages : public LibraryPages<PresetBase, PresetTableModel>
{
public:
    // Base selectors as the setting "presetsGenuine" holds them.
    enum Selector { Client = 0, General = 1, Genuine = 2 };

    PresetPages(Ui::MainWindow &ui, Settings &settings, PresetBase &general, PresetBase &genuine,
                ClientBase &clients, ProgramPages &programs);

    // Checks the radio button of the preset base the settings name (0 Client, 1 General,
    // 2 Genuine).
    void showSource(int selector);

    // The Genuine base was replaced (import, download): the table lists it again. An editor open
    // on one of its presets while the operator types there stays open, and its commit writes into
    // the new base (a preset the new base lacks is added); one left before lets go.
    void genuineReplaced();

    bool editorActive() const { return active; }

    // Handlers, named after the widgets and signals they serve.
    void on_pushButton_presetSelection_new_clicked() { newRecord(); }
    void on_pushButton_presetSelection_edit_clicked() { openSelected(); }
    void on_pushButton_presetSelection_delete_clicked() { deleteSelected(); }
    void on_pushButton_presetSelection_moveUp_clicked() { move(-1); }
    void on_pushButton_presetSelection_moveDown_clicked() { move(1); }
    void on_pushButton_presetSelection_toProgram_clicked();
    void on_tableWidget_presetSelection_doubleClicked(const QModelIndex &index);
    void on_radioButton_preset_clicked(int selector) { switchBase(selector); }
    void on_pushButton_preset_toProgram_clicked();
    void on_pushButton_preset_copy_clicked() { cloneTo(Client); } // "Clone to Client"
    void on_pushButton_7_clicked() { cloneTo(General); }          // "Clone to General"

private:
    int storedSelector() const override;
    void storeSelector(int selector) override;
    void showFields(const PresetBase &edited) override;
    void clearFields() override;
    void writeFields(PresetBase &edited) override;
    void editorEntered() override;
    QString usageOf(const Key &key) const override;
    QString protectedText(const QList<int> &found) const override;
    QString notClonedText(const QString &refusal) const override;

    void addSelectedToProgram();
    void addToProgram(int selector, const QString &name, int version);

    PresetBase &genuine;
    ProgramPages &programs;
};
