#pragma once

#include "pages/librarypages.h"
#include "library/programline.h"
#include "pages/programlinestable.h"
#include "library/resolveline.h"
#include "library/program.h"

#include <QList>
#include <QString>

#include <functional>

class ClientBase;
class PresetBase;
class ProgramBase;
class Settings;
class QModelIndex;

namespace Ui {
class MainWindow;
}

// The Program selection page (2) and the Program editor page (3): the shown base, the open
// program with its working copy of lines, and the rules by which it is committed. What they share
// with the preset pages is in LibraryPages; a program adds its lines and the way to work.
class ProgramPages : public LibraryPages<ProgramBase, ProgramTableModel>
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

    void enterSelection() override;

    // Checks the radio button of the program base the settings name (true: General).
    void showSource(bool general);

    // The 250 ms refresh while the editor page is shown.
    void refreshEditor();

    // The two "Program to Work" buttons follow the selected machine's sequencer: a work list is
    // not replaced while it is being transmitted.
    void updateToWorkButtons(bool sequencerRunning, bool clientNameEmpty);

    // What the preset pages ask before they add a preset.
    bool isProgramOpen() const { return active && !editedClientGone(); }
    bool editedIsGeneral() const { return editedSelector == General; }
    // A new first line naming that preset, with the preset's own time; commits at once. An empty
    // text when the line was added and the program saved, otherwise why it was not added.
    QString addPresetLine(const QString &name, int version);
    // The lines of that type naming this record, in the General programs and the loaded client's.
    int linesUsing(const QString &name, int version, int lineType) const;
    // "3 program lines use A v1"; empty when none does.
    QString usageText(const QString &name, int version, int lineType) const;

    const QList<ProgramLine> &lines() const { return linesTable.lines(); }
    int cachedTotal() const { return linesTable.cachedTotal(); }

    // Handlers, named after the widgets and signals they serve.
    void on_pushButton_programSelection_new_clicked() { newRecord(); }
    void on_pushButton_programSelection_edit_clicked() { openSelected(); }
    void on_pushButton_programSelection_delete_clicked() { deleteSelected(); }
    void on_pushButton_programSelection_toWork_clicked();
    void on_tableWidget_programSelection_doubleClicked(const QModelIndex &index);
    void on_radioButton_programGenuine_toggled();
    void on_pushButton_program_programToWork_clicked();
    void on_pushButton_program_deleteLine_clicked();
    void on_pushButton_program_copy_clicked() { cloneTo(Client); } // "Clone to Client"
    void on_pushButton_4_clicked() { cloneTo(General); }           // "Clone to General"

private:
    int storedSelector() const override;
    void storeSelector(int selector) override;
    void showFields(const ProgramBase &edited) override;
    void clearFields() override;
    void writeFields(ProgramBase &edited) override;
    void editorEntered() override;
    void committed() override;
    QString usageOf(const Key &key) const override;
    QString protectedText(const QList<int> &found) const override;
    QString commitRefusal() const override;
    QString notClonedText(const QString &refusal) const override;

    PresetBases presetBases();
    void showTitle(const Key &key);

    ProgramBase &general;
    PresetBase &generalPresets;
    PresetBase &genuinePresets;
    ToWork programToWork;
    std::function<void()> showNameNotice;
    ProgramLinesTable linesTable;
};
