#pragma once

#include "pages/editorstate.h"
#include "pages/selectionpage.h"

#include <QList>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

class ClientBase;
class PageServices;
class Settings;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace Ui {
class MainWindow;
}

// What the preset pages and the program pages share: the bases a record type is kept in (the
// loaded client's first, then General and any others), the selection page with its base switch,
// New, Edit, Delete and Move, and the editor with its name and version checks, its commit and its
// clones. A page class adds what its record type has of its own through the hooks below: its
// fields and buttons, its texts, and why a record of its type cannot be saved.
template <typename Base, typename Model>
class LibraryPages
{
public:
    // Base selectors: a base's index in the pages' list of bases.
    enum Selector { Client = 0, General = 1 };

    LibraryPages(const LibraryPages &) = delete;
    LibraryPages &operator=(const LibraryPages &) = delete;
    virtual ~LibraryPages() = default;

    // The transient message.
    void setPopup(std::function<void(const QString &)> popup) { showPopup = std::move(popup); }
    // Asks before a delete.
    void setServices(PageServices *services) { selection.setServices(services); }

    virtual void enterSelection();
    void leaveSelection();
    void enterEditor();
    void leaveEditor() { commit(); }
    void clearEditor();

    // The 250 ms refresh while the selection page is shown.
    void refreshSelection(bool clientNameEmpty);

    // The editor's name field or version box changed.
    void on_nameOrVersion_changed();

    int selectedRow() const { return selection.table().row(); }
    Model &tableModel() { return model; }

protected:
    using Key = EditorState::Key;
    using Record = std::remove_cvref_t<decltype(std::declval<const Base &>().records().first())>; // what the base keeps

    // The widgets of the two pages that the shared logic works on.
    struct Widgets {
        SelectionPage::Widgets selection;
        QList<QWidget *> needClient; // selection buttons that need a client while the Client base is shown
        QList<int> (*columnWidths)(int width);
        int editorPage; // the editor's index among the main pages
        QWidget *editorTab;
        QLabel *baseLabel; // names the base of the record in the editor
        QLineEdit *name;
        QSpinBox *version;
        QPlainTextEdit *notes;
        QLabel *nameInfo; // what a commit would do with the typed name and version
        QLabel *status;   // the program lines a rename leaves behind
        QLabel *created;
        QLabel *modified;
        QPushButton *cloneToClient;
        QPushButton *cloneToGeneral;
    };

    // The texts the shared logic shows, marked with QT_TRANSLATE_NOOP in the page class's context.
    struct Texts {
        const char *context;
        const char *deleteTitle;    // "Delete preset"
        const char *deleteQuestion; // "Delete preset %1 v%2?"
        const char *overwrite;      // the typed name and version are another record's of the edited base
        const char *cloned;         // "Cloned to %1 as %2 v%3": the base's word, the name, the version
        const char *logWord;        // the record in the log, untranslated: "preset"
    };

    // A base the records are kept in, in selector order.
    struct Source {
        QRadioButton *radio; // shows it on the selection page
        const char *word;    // its name on the editor and in messages, in the Texts' context
        Base *base;          // null for the Client base: the loaded client's, kept in its file
    };

    LibraryPages(Ui::MainWindow &ui, Settings &settings, ClientBase &clients, const Widgets &widgets,
                 const Texts &texts, QList<Source> sources);

    // The setting that names the shown base, read as a valid selector and written.
    virtual int storedSelector() const = 0;
    virtual void storeSelector(int selector) = 0;
    // The record type's own fields and buttons: shown while a record opens (the name, version,
    // notes and dates are shown already), emptied when nothing is open, written by a commit.
    virtual void showFields(const Base &edited) = 0;
    virtual void clearFields() = 0;
    virtual void writeFields(Base &edited) = 0;
    // After the editor page was entered (`active` says whether a record is open), and after a commit.
    virtual void editorEntered() {}
    virtual void committed() {}
    // "3 program lines use A v1", empty when no line names the record.
    virtual QString usageOf(const Key &key) const = 0;
    // Why the typed name and version cannot be saved; `found` counts the matches in each base.
    virtual QString protectedText(const QList<int> &found) const = 0;
    // Why the open record cannot be committed as it stands; empty when a commit may try.
    virtual QString commitRefusal() const { return {}; }
    // A clone was not made: the refusal, or the commit that failed.
    virtual QString notClonedText(const QString &refusal) const = 0;

    Base &baseOf(int selector);
    Base &shownBase() { return baseOf(shownSelector); }
    Base &editedBase() { return baseOf(editedSelector); }
    void saveBase(int selector);
    QString baseWord(int selector) const;
    // Checks the base's radio button without raising its signals.
    void showBase(int selector);
    // The operator chose another base.
    void switchBase(int selector);
    void openSelected();
    void newRecord();
    void deleteSelected();
    void move(int step);
    void cloneTo(int selector);
    // False when the open record could not be written (nothing open, refused, or dropped).
    bool commit();
    bool editedClientGone() const;
    bool clientNameEmpty() const;

    Ui::MainWindow &ui;
    Settings &settings;
    ClientBase &clients;
    const Widgets w;
    const Texts texts;
    const QList<Source> sources;
    std::function<void(const QString &)> showPopup;
    Model model;
    SelectionPage selection;
    SelectionTable &table;

    int shownSelector = Client;
    int editedSelector = General;
    bool active = false;
    QString editedClientFile; // the client file a client's record was opened from
    bool loading = false;
    EditorState editor;
    Record draft; // the new record, until its commit puts it into the edited base

private:
    void loadEditor(const Base &source);
    void discardNew();
    void showUsage();
    Key typedKey() const;
    void showVersion(int version);
    void enableClones();
};

extern template class LibraryPages<PresetBase, PresetTableModel>;
extern template class LibraryPages<ProgramBase, ProgramTableModel>;
