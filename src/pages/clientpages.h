#pragma once

#include "clients/clientrecord.h"
#include "clients/historyrecord.h"
#include "pages/selectionpage.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class ClientBase;
class DialogNotes;
class PageServices;
class PresetBase;
class ProgramBase;
class QTableWidget;
class notesColorDelegate;
struct Program;

namespace Ui {
class MainWindow;
}

// The Client selection page (0) and the Client page (1) with the client's history: the client
// state of the main window, the two tables and every button of the two pages.
class ClientPages
{
public:
    // What Renew reaches besides the client: the General programs and presets.
    struct Library {
        ProgramBase &programs;
        PresetBase &presets;
    };
    // What the pages ask of the window.
    struct Hooks {
        std::function<void(const QString &)> setClientTabTitle;
        std::function<void()> clearEditors; // the preset and program editor pages
        // A program to the selected machine's work list, with the code of the base it came from.
        std::function<void(const Program &, int headerBase)> programToWork;
        std::function<void(const QString &)> showPopup;
    };

    ClientPages(Ui::MainWindow &ui, ClientBase &clients, Library library);
    ~ClientPages();

    void setNotesDialog(DialogNotes *dialog) { notesDialog = dialog; }
    void setHooks(Hooks hooks);
    // Asks before a delete.
    void setServices(PageServices *services) { selection.setServices(services); }

    // Start-up: the first client becomes the current client and is loaded into the Client page.
    void loadFirstClient();

    void enterSelection();
    void leaveSelection();
    void enterClient();
    void leaveClient();
    void fillClientTable();
    void fillHistoryTable();
    void loadClientPage();
    void clearClientPage();
    void storeClientPage();

    // The 250 ms refresh while the page is shown. Renew needs a work list it may replace: a
    // machine whose sequencer is not running.
    void refreshSelection();
    void refreshClient(bool workListFree);

    // Other pages hold back what needs a client while none is named.
    bool clientNameEmpty() const;
    // An edit accepted in the notes dialog: stored into the note the dialog was opened for, the
    // client's file saved and the history table filled again.
    void storeNote(const QString &text, int colour);

    QString currentClientName() const { return m_currentClientName; }
    bool clientPageLoaded() const { return m_clientPageLoaded; }

    // Handlers keep the names of the widgets and signals they serve.
    void on_pushButton_clientSelection_new_clicked();
    void on_pushButton_clientSelection_delete_clicked();
    void on_pushButton_clientSelection_moveUp_clicked();
    void on_pushButton_clientSelection_moveDown_clicked();
    void on_pushButton_clientSelection_edit_clicked();
    void on_tableWidget_clientSelection_cellDoubleClicked();
    void on_lineEdit_client_name_textChanged(const QString &text);
    void on_lineEdit_history_search_textChanged(const QString &text);
    void on_pushButton_history_clear_clicked();
    void on_tableWidget_clientHistory_itemSelectionChanged();
    void on_pushButton_history_new_clicked();
    void on_pushButton_history_edit_clicked();
    void on_pushButton_history_delete_clicked();
    void on_pushButton_history_moveUp_clicked();
    void on_pushButton_history_moveDown_clicked();
    void on_pushButton_history_toWork_clicked();

private:
    void connectWidgets();
    void openClient();
    void setTabTitle();
    void clearEditors();
    void showPage(int page);
    void popup(const QString &text);
    void saveHistory();
    // The history record selected in the table while the table lists it; -1 for none.
    int selectedHistoryRecord() const;
    void moveHistoryEntry(int step);
    void openNote(int record);
    void renewProgram(const QString &name, int version);
    void renewPreset(const QString &name, int version, int minutes);

    Ui::MainWindow &ui;
    ClientBase &clients;
    Library library;
    Hooks hooks;
    DialogNotes *notesDialog = nullptr;
    ClientTableModel clientModel;
    SelectionPage selection;
    SelectionTable &clientTable;
    std::unique_ptr<notesColorDelegate> historyDelegate;

    QString m_currentClientName; // the accepted name of the current client
    QString m_previousClientName;
    QString m_loadedClientName;
    QString m_editedClientName;
    bool m_nameConflict = false; // the typed name is refused (taken or empty)
    bool m_newClientPending = false;
    bool m_clientPageLoaded = false;
    ClientRecord m_newClient; // a new client, out of the list until it has an accepted name
    int m_newClientAt = 0;    // where it goes into the list
    QList<int> m_historyRows;        // the history record shown at each row
    int m_selectedHistoryRecord = 0; // a record index; -1 for none
    bool m_fillingHistory = false;
    int m_noteRecord = -1;      // the history record the notes dialog was opened for
    HistoryRecord m_noteBefore; // that record as it was then, to find it again if entries moved
};
