#include "pages/librarypages.h"

#include "clients/clientbase.h"
#include "settings/settings.h"
#include "store/logging.h"
#include "ui_mainwindow.h"
#include "widgets/tablecolumns.h"

#include <QCoreApplication>
#include <QSignalBlocker>

#include <algorithm>
#include <vector>

namespace {

// The loaded client's base of this record type: the client's file holds both its presets and its
// programs.
template <typename Base>
Base &clientsOwn(ClientHistory &history)
{
    if constexpr (std::is_same_v<Base, PresetBase>)
        return history.presets();
    else
        return history.programs();
}

} // namespace

template <typename Base, typename Model>
LibraryPages<Base, Model>::LibraryPages(Ui::MainWindow &ui, Settings &settings, ClientBase &clients,
                                        const Widgets &widgets, const Texts &texts, QList<Source> sources)
    : ui(ui)
    , settings(settings)
    , clients(clients)
    , w(widgets)
    , texts(texts)
    , sources(std::move(sources))
    , selection(widgets.selection, model, [this] { refreshSelection(clientNameEmpty()); })
    , table(selection.table())
{
    model.setBase(&shownBase());
    QObject::connect(w.name, &QLineEdit::textChanged, w.name, [this] { on_nameOrVersion_changed(); });
    QObject::connect(w.version, &QSpinBox::valueChanged, w.version, [this] { on_nameOrVersion_changed(); });
}

template <typename Base, typename Model>
Base &LibraryPages<Base, Model>::baseOf(int selector)
{
    return selector == Client ? clientsOwn<Base>(clients.history()) : *sources.at(selector).base;
}

template <typename Base, typename Model>
void LibraryPages<Base, Model>::saveBase(int selector)
{
    if (selector == Client)
        clients.saveHistory(); // the client's records live in the client's file, written whole with its history
    else
        sources.at(selector).base->saveBase();
}

template <typename Base, typename Model>
QString LibraryPages<Base, Model>::baseWord(int selector) const
{
    return QCoreApplication::translate(texts.context, sources.at(selector).word);
}

template <typename Base, typename Model>
bool LibraryPages<Base, Model>::clientNameEmpty() const
{
    return ui.lineEdit_client_name->text().isEmpty();
}

// The selection page.

template <typename Base, typename Model>
void LibraryPages<Base, Model>::enterSelection()
{
    shownSelector = storedSelector();
    showBase(shownSelector);
    model.setBase(&shownBase());
    table.refill();
    refreshSelection(clientNameEmpty());
}

template <typename Base, typename Model>
void LibraryPages<Base, Model>::leaveSelection()
{
    saveBase(shownSelector);
    selection.clearSearch();
}

template <typename Base, typename Model>
void LibraryPages<Base, Model>::showBase(int selector)
{
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(sources.size());
    for (const Source &source : sources)
        blockers.emplace_back(source.radio);
    sources.at(selector).radio->setChecked(true);
}

template <typename Base, typename Model>
void LibraryPages<Base, Model>::switchBase(int selector)
{
    saveBase(shownSelector);
    storeSelector(selector);
    enterSelection();
}

template <typename Base, typename Model>
void LibraryPages<Base, Model>::refreshSelection(bool clientNameEmpty)
{
    QTableView *view = w.selection.view;
    TableColumns::apply(view, w.columnWidths(view->width()));

    const bool editable = !(sources.at(Client).radio->isChecked() && clientNameEmpty);
    for (QWidget *button : w.needClient)
        button->setEnabled(editable);
}

template <typename Base, typename Model>
void LibraryPages<Base, Model>::openSelected()
{
    qCDebug(lcLibrary) << "open" << texts.logWord << "at row" << table.row();
    const int record = table.record();
    // A row beyond the list opens nothing rather than another record, and the editor keeps the
    // record it has open, with its base.
    if (record < 0 && shownBase().count() > 0)
        return;
    editedSelector = shownSelector;
    Base &edited = editedBase();
    if (edited.count() == 0) {
        // An empty base opens a new record in it.
        newRecord();
        return;
    }
    edited.setCurrent(record);
    editor.isNew = false;
    editor.newIndex = -1;
    editedClientFile = clients.history().path();
    loadEditor(edited);
    ui.MainPage->setCurrentIndex(w.editorPage);
}

template <typename Base, typename Model>
void LibraryPages<Base, Model>::newRecord()
{
    qCDebug(lcLibrary) << "new" << texts.logWord;
    editedSelector = shownSelector;
    Base &edited = editedBase();
    const int record = table.record();
    // The new record stays out of the base (and off the disk) until it is committed with a name.
    Base scratch;
    scratch.insertNew(settings.operatorName());
    draft = scratch.records().first();
    clearEditor();
    editor.startNew(record, edited.count());
    editedClientFile = clients.history().path();
    loadEditor(scratch);
    ui.MainPage->setCurrentIndex(w.editorPage);
}

template <typename Base, typename Model>
void LibraryPages<Base, Model>::deleteSelected()
{
    Base &base = shownBase();
    const int record = table.record();
    if (record < 0)
        return;
    qCDebug(lcLibrary) << "delete" << texts.logWord << record;
    const Key key{base.records().at(record).name, base.records().at(record).version};
    QString question = QCoreApplication::translate(texts.context, texts.deleteQuestion)
                           .arg(key.name, QString::number(key.version));
    if (const QString usage = usageOf(key); !usage.isEmpty())
        question = usage + QStringLiteral("\n") + question;
    const bool deleted = selection.deleteSelected(base, QCoreApplication::translate(texts.context, texts.deleteTitle),
                                                  question, [&](int doomed) {
                                                      if (active && shownSelector == editedSelector
                                                          && editor.recordDeleted(doomed, key))
                                                          clearEditor();
                                                  });
    if (deleted)
        refreshSelection(clientNameEmpty());
}

template <typename Base, typename Model>
void LibraryPages<Base, Model>::move(int step)
{
    if (table.moveSelected(shownBase(), step))
        refreshSelection(clientNameEmpty());
}

// The editor page.

template <typename Base, typename Model>
bool LibraryPages<Base, Model>::editedClientGone() const
{
    return editedSelector == Client && clients.history().path() != editedClientFile;
}

template <typename Base, typename Model>
void LibraryPages<Base, Model>::enterEditor()
{
    if (active && editedClientGone())
        clearEditor();
    w.editorTab->setEnabled(active);
    if (active) {
        w.baseLabel->setText(baseWord(editedSelector));
        enableClones();
    }
    editorEntered();
}

template <typename Base, typename Model>
void LibraryPages<Base, Model>::enableClones()
{
    w.cloneToClient->setEnabled(!clients.history().loadedFile().isEmpty());
    w.cloneToGeneral->setEnabled(true);
}

template <typename Base, typename Model>
void LibraryPages<Base, Model>::cloneTo(int selector)
{
    if (selector == Client && clients.history().loadedFile().isEmpty())
        return;
    const QString refused = commitRefusal();
    if (!refused.isEmpty() || !commit()) {
        if (showPopup)
            showPopup(notClonedText(refused));
        return;
    }
    Base &from = editedBase();
    if (from.find(editor.openedKey.name, editor.openedKey.version) == 0)
        return;
    Record copy = *from.currentRecord();
    const int original = from.current(); // before the lookups below move the cursor
    // The next version no base holds, so the copy is never refused as another base's record.
    const auto taken = [&](int version) {
        for (int selector = 0; selector < sources.size(); ++selector) {
            if (baseOf(selector).find(copy.name, version) > 0)
                return true;
        }
        return false;
    };
    int version = copy.version + 1;
    while (taken(version))
        ++version;
    copy.version = version;
    copy.created = copy.modified = Fields::LocalDateTime::now();
    copy.author = settings.operatorName();
    Base &to = baseOf(selector);
    // Beside the original in its own base, at the end of another.
    const int at = selector == editedSelector ? original + 1 : to.count();
    to.insertAt(at, copy);
    saveBase(selector);
    editedSelector = selector;
    to.setCurrent(at);
    editor.isNew = false;
    editor.newIndex = -1;
    editedClientFile = clients.history().path();
    loadEditor(to);
    enterEditor();
    if (selector == shownSelector)
        table.refillOnto(at);
    if (showPopup)
        showPopup(QCoreApplication::translate(texts.context, texts.cloned)
                      .arg(baseWord(selector), copy.name, QString::number(version)));
}

template <typename Base, typename Model>
void LibraryPages<Base, Model>::showUsage()
{
    // Before a rename takes the record away from the program lines that name it.
    const bool renamed = active && !editor.isNew && editor.candidateKey != editor.openedKey;
    w.status->setText(renamed ? usageOf(editor.openedKey) : QString());
}

template <typename Base, typename Model>
typename LibraryPages<Base, Model>::Key LibraryPages<Base, Model>::typedKey() const
{
    return {w.name->text(), w.version->value()};
}

template <typename Base, typename Model>
void LibraryPages<Base, Model>::showVersion(int version)
{
    // The box's own range is 0 to 99; a version outside it widens the range while that record is
    // open, so the box shows it and leaving it untouched writes it back unchanged.
    w.version->setRange(std::min(0, version), std::max(99, version));
    w.version->setValue(version);
}

template <typename Base, typename Model>
void LibraryPages<Base, Model>::clearEditor()
{
    // An editor with nothing open looks as designed.
    loading = true;
    const QString noDate = QStringLiteral("--.--.-- --:--:--");
    w.name->setText(QStringLiteral("-----"));
    showVersion(0);
    w.notes->setPlainText(QStringLiteral("-----"));
    w.created->setText(noDate);
    w.modified->setText(noDate);
    w.nameInfo->clear();
    w.status->clear();
    w.name->setReadOnly(true);
    w.version->setReadOnly(true);
    w.notes->setReadOnly(true);
    w.cloneToClient->setEnabled(false);
    w.cloneToGeneral->setEnabled(false);
    clearFields();
    active = false;
    editor.isNew = false;
    editor.newIndex = -1;
    editor.openedKey = {};
    editor.candidateKey = typedKey();
    editor.protectedFlag = editor.overwriteFlag = false;
    loading = false;
}

template <typename Base, typename Model>
void LibraryPages<Base, Model>::loadEditor(const Base &source)
{
    loading = true;
    editor.openedKey = {source.name(), source.version()};
    w.nameInfo->clear();
    w.created->setText(source.createdText());
    w.modified->setText(source.modifiedText());
    w.name->setText(source.name());
    showVersion(source.version());
    w.notes->setPlainText(source.notes());
    showFields(source);
    loading = false;
    editor.candidateKey = typedKey();

    w.status->clear();
    w.name->setReadOnly(false);
    w.version->setReadOnly(false);
    w.notes->setReadOnly(false);
    active = true;
    editor.protectedFlag = editor.overwriteFlag = false;
    enableClones();
}

template <typename Base, typename Model>
void LibraryPages<Base, Model>::on_nameOrVersion_changed()
{
    const Key typed = typedKey();
    if (typed == editor.candidateKey)
        return;
    editor.candidateKey = typed;
    if (loading || !active)
        return;

    Base &edited = editedBase();
    const int cursor = edited.current();
    QList<int> found;
    for (int selector = 0; selector < sources.size(); ++selector)
        found << baseOf(selector).find(typed.name, typed.version);

    if (std::all_of(found.cbegin(), found.cend(), [](int matches) { return matches == 0; })
        || typed == editor.openedKey) {
        w.nameInfo->clear();
        editor.protectedFlag = editor.overwriteFlag = false;
    } else if (found.at(editedSelector) > 0) {
        w.nameInfo->setText(QCoreApplication::translate(texts.context, texts.overwrite));
        editor.overwriteFlag = true;
        editor.protectedFlag = false;
    } else {
        w.nameInfo->setText(protectedText(found));
        editor.protectedFlag = true;
        editor.overwriteFlag = false;
    }
    edited.setCurrent(std::clamp(cursor, 0, edited.count()));
    showUsage();
}

template <typename Base, typename Model>
bool LibraryPages<Base, Model>::commit()
{
    if (!active)
        return false;
    if (editedClientGone()) {
        // Another client was loaded since: the record belongs to a file no longer in memory, and
        // writing it would land on the new client's record of the same name.
        clearEditor();
        return false;
    }
    Base &edited = editedBase();
    if (editor.isNew && (editor.candidateKey.name.isEmpty() || editor.protectedFlag)) {
        discardNew();
        return false;
    }
    if (editor.protectedFlag || (edited.count() == 0 && !editor.isNew))
        return false;
    if (!editor.placeCommitCursor(edited, draft))
        return false;
    edited.stampModified();
    edited.setName(w.name->text());
    edited.setVersion(w.version->value());
    edited.setNotes(w.notes->toPlainText());
    writeFields(edited);
    editor.openedKey = editor.candidateKey = {edited.name(), edited.version()};
    committed();
    w.status->clear();
    const int written = edited.current();
    saveBase(editedSelector);
    if (editedSelector == shownSelector)
        table.refillOnto(written);
    return true;
}

template <typename Base, typename Model>
void LibraryPages<Base, Model>::discardNew()
{
    // The new record never entered the base: there is nothing to take out of it or its file. The
    // editor closes: left open, a later commit would write over whichever record the empty key finds.
    clearEditor();
}

template class LibraryPages<PresetBase, PresetTableModel>;
template class LibraryPages<ProgramBase, ProgramTableModel>;
