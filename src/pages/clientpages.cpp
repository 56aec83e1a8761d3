#include "pages/clientpages.h"

#include "pages/columnwidths.h"
#include "clients/clientbase.h"
#include "store/logging.h"
#include "ui_mainwindow.h"
#include "widgets/notescolordelegate.h"
#include "widgets/tablecolumns.h"

#include <QCoreApplication>
#include <QItemSelectionModel>

ClientPages::ClientPages(Ui::MainWindow &ui, ClientBase &clients, Library library)
    : ui(ui)
    , clients(clients)
    , library(library)
    , selection({ui.tab_clientSlection, ui.lineEdit_clientSelection_search, ui.pushButton_clientSelection_clear,
                 ui.tableWidget_clientSelection, ui.pushButton_clientSelection_edit, ui.pushButton_clientSelection_delete},
                clientModel, [this] { refreshSelection(); })
    , clientTable(selection.table())
    , historyDelegate(std::make_unique<notesColorDelegate>())
{
    clientModel.setBase(&clients);
    connectWidgets();
}

ClientPages::~ClientPages()
{
    // The views outlive this object a little: they must not reach the model or delegate after it.
    ui.tableWidget_clientSelection->setModel(nullptr);
    ui.tableWidget_clientHistory->setItemDelegate(nullptr);
}

void ClientPages::setHooks(Hooks newHooks)
{
    hooks = std::move(newHooks);
}

void ClientPages::connectWidgets()
{
    QObject::connect(ui.pushButton_clientSelection_new, &QPushButton::clicked, ui.pushButton_clientSelection_new,
                     [this] { on_pushButton_clientSelection_new_clicked(); });
    QObject::connect(ui.pushButton_clientSelection_delete, &QPushButton::clicked, ui.pushButton_clientSelection_delete,
                     [this] { on_pushButton_clientSelection_delete_clicked(); });
    QObject::connect(ui.pushButton_clientSelection_moveUp, &QPushButton::clicked, ui.pushButton_clientSelection_moveUp,
                     [this] { on_pushButton_clientSelection_moveUp_clicked(); });
    QObject::connect(ui.pushButton_clientSelection_moveDown, &QPushButton::clicked, ui.pushButton_clientSelection_moveDown,
                     [this] { on_pushButton_clientSelection_moveDown_clicked(); });
    QObject::connect(ui.pushButton_clientSelection_edit, &QPushButton::clicked, ui.pushButton_clientSelection_edit,
                     [this] { on_pushButton_clientSelection_edit_clicked(); });
    QObject::connect(ui.tableWidget_clientSelection, &QTableView::doubleClicked, ui.tableWidget_clientSelection,
                     [this] { on_tableWidget_clientSelection_cellDoubleClicked(); });
    QObject::connect(ui.lineEdit_client_name, &QLineEdit::textChanged, ui.lineEdit_client_name,
                     [this](const QString &text) { on_lineEdit_client_name_textChanged(text); });

    QObject::connect(ui.lineEdit_history_search, &QLineEdit::textChanged, ui.lineEdit_history_search,
                     [this](const QString &text) { on_lineEdit_history_search_textChanged(text); });
    QObject::connect(ui.pushButton_history_clear, &QPushButton::clicked, ui.pushButton_history_clear,
                     [this] { on_pushButton_history_clear_clicked(); });
    QObject::connect(ui.tableWidget_clientHistory, &QTableWidget::itemSelectionChanged, ui.tableWidget_clientHistory,
                     [this] { on_tableWidget_clientHistory_itemSelectionChanged(); });
    QObject::connect(ui.pushButton_history_new, &QPushButton::clicked, ui.pushButton_history_new,
                     [this] { on_pushButton_history_new_clicked(); });
    QObject::connect(ui.pushButton_history_edit, &QPushButton::clicked, ui.pushButton_history_edit,
                     [this] { on_pushButton_history_edit_clicked(); });
    QObject::connect(ui.tableWidget_clientHistory, &QTableWidget::cellDoubleClicked, ui.tableWidget_clientHistory,
                     [this] { on_pushButton_history_edit_clicked(); });
    QObject::connect(ui.pushButton_history_delete, &QPushButton::clicked, ui.pushButton_history_delete,
                     [this] { on_pushButton_history_delete_clicked(); });
    QObject::connect(ui.pushButton_history_moveUp, &QPushButton::clicked, ui.pushButton_history_moveUp,
                     [this] { on_pushButton_history_moveUp_clicked(); });
    QObject::connect(ui.pushButton_history_moveDown, &QPushButton::clicked, ui.pushButton_history_moveDown,
                     [this] { on_pushButton_history_moveDown_clicked(); });
    QObject::connect(ui.pushButton_history_toWork, &QPushButton::clicked, ui.pushButton_history_toWork,
                     [this] { on_pushButton_history_toWork_clicked(); });
}

void ClientPages::loadFirstClient()
{
    clients.first();
    m_currentClientName = clients.name();
    loadClientPage();
}

void ClientPages::enterSelection()
{
    fillClientTable();
}

void ClientPages::leaveSelection()
{
    clients.saveBase();
    loadClientPage();
    selection.clearSearch();
}

void ClientPages::enterClient()
{
    if (m_clientPageLoaded)
        fillHistoryTable();
}

void ClientPages::leaveClient()
{
    storeClientPage();
    ui.lineEdit_history_search->clear();
}

void ClientPages::refreshSelection()
{
    QTableView *table = ui.tableWidget_clientSelection;
    TableColumns::apply(table, ColumnWidths::clientSelection(table->width()));
}

bool ClientPages::clientNameEmpty() const
{
    return ui.lineEdit_client_name->text().isEmpty();
}

void ClientPages::setTabTitle()
{
    if (hooks.setClientTabTitle)
        hooks.setClientTabTitle(m_currentClientName);
}

void ClientPages::clearEditors()
{
    if (hooks.clearEditors)
        hooks.clearEditors();
}

void ClientPages::showPage(int page)
{
    ui.MainPage->setCurrentIndex(page);
}

void ClientPages::popup(const QString &text)
{
    if (hooks.showPopup)
        hooks.showPopup(text);
}

// The client list.

void ClientPages::fillClientTable()
{
    clientTable.refill();
    refreshSelection();
}

void ClientPages::on_pushButton_clientSelection_new_clicked()
{
    // The new client stays out of the list (and clients.dat) until it has an accepted name.
    const int record = clientTable.record();
    m_newClientAt = record < 0 ? clients.count() : record;
    m_newClient = ClientRecord();
    m_newClient.resetToDefaults();
    m_previousClientName = m_currentClientName;
    m_currentClientName.clear();
    clients.startEmptyHistory(m_newClient.file);
    clearEditors();
    m_newClientPending = true;
    loadClientPage();
    showPage(1);
}

void ClientPages::on_pushButton_clientSelection_delete_clicked()
{
    const int record = clientTable.record();
    if (record < 0)
        return;
    const QString name = clients.records().at(record).name;
    bool historyLoaded = false;
    const bool deleted = selection.deleteSelected(
        clients, QCoreApplication::translate("ClientPages", "Delete client"),
        QCoreApplication::translate("ClientPages", "Delete client %1 and their history?").arg(name), [&](int doomed) {
            clients.setCurrent(doomed);
            historyLoaded = !clients.loadedHistoryPath().isEmpty() && clients.historyPath() == clients.loadedHistoryPath();
            clients.removeClientFile(); // releases the history when it was this client's
        });
    if (!deleted)
        return;
    clients.saveBase();
    if (name == m_currentClientName || historyLoaded) {
        // Nothing of the deleted client may come back: no name to find it by, no history.
        clients.releaseHistory();
        clearClientPage();
        m_currentClientName.clear();
        m_loadedClientName.clear();
        setTabTitle();
        clearEditors();
    }
    refreshSelection();
}

void ClientPages::on_pushButton_clientSelection_moveUp_clicked()
{
    clientTable.moveSelected(clients, -1);
}

void ClientPages::on_pushButton_clientSelection_moveDown_clicked()
{
    clientTable.moveSelected(clients, 1);
}

void ClientPages::on_pushButton_clientSelection_edit_clicked()
{
    openClient();
}

void ClientPages::on_tableWidget_clientSelection_cellDoubleClicked()
{
    openClient();
}

void ClientPages::openClient()
{
    const int record = clientTable.record();
    if (record < 0)
        return;
    m_currentClientName = clients.records().at(record).name;
    clients.setCurrent(record);
    loadClientPage();
    clearEditors();
    showPage(1);
}

// The Client page.

void ClientPages::loadClientPage()
{
    m_nameConflict = false;
    QString name, notes1, notes2;
    if (m_newClientPending) {
        name = m_newClient.name;
        notes1 = m_newClient.notes1;
        notes2 = m_newClient.notes2;
    } else {
        if (clients.count() == 0)
            return;
        if (m_currentClientName.isEmpty()) {
            clients.first();
            clearClientPage();
            return;
        }
        clients.find(m_currentClientName);
        // The file already loaded is not read again: what the pages changed in it has been saved
        // when they were left (Open and the page change would otherwise read it twice).
        if (clients.loadedHistoryPath().isEmpty() || clients.historyPath() != clients.loadedHistoryPath()) {
            clients.loadHistory();
            m_selectedHistoryRecord = 0;
        }
        name = clients.name();
        notes1 = clients.notes1();
        notes2 = clients.notes2();
    }
    m_loadedClientName = m_currentClientName;
    setTabTitle();
    m_editedClientName = name; // before the text, so filling the field is no edit
    ui.lineEdit_client_name->setText(name);
    ui.plainTextEdit_client_notes1->setPlainText(notes1);
    ui.plainTextEdit_client_notes2->setPlainText(notes2);
    ui.label_client_name_info->clear();
    m_clientPageLoaded = true;
}

void ClientPages::clearClientPage()
{
    m_clientPageLoaded = false;
    ui.plainTextEdit_client_notes1->clear();
    ui.plainTextEdit_client_notes2->clear();
    m_editedClientName.clear();
    ui.lineEdit_client_name->clear();
    ui.label_client_name_info->clear();
    ui.tableWidget_clientHistory->setRowCount(0);
    m_historyRows.clear();
}

void ClientPages::on_lineEdit_client_name_textChanged(const QString &text)
{
    // The typed name is a draft: the current client, its tab title and clients.dat change only
    // when the page is left with a name that is accepted.
    if (text == m_editedClientName)
        return;
    m_editedClientName = text;
    if (text.isEmpty()) {
        ui.label_client_name_info->setText(QCoreApplication::translate("ClientPages", "A client needs a name"));
        m_nameConflict = true;
        return;
    }
    bool acceptable = text == m_loadedClientName && !m_newClientPending;
    if (!acceptable) {
        const int before = clients.current();
        acceptable = clients.find(text) == 0;
        clients.setCurrent(qMin(before, clients.count()));
    }
    if (acceptable) {
        ui.label_client_name_info->clear();
        m_nameConflict = false;
    } else {
        ui.label_client_name_info->setText(
            QCoreApplication::translate("ClientPages", "Will not be saved, client exist, please change name"));
        m_nameConflict = true;
    }
}

void ClientPages::storeClientPage()
{
    if (!m_clientPageLoaded)
        return;
    const QString typed = ui.lineEdit_client_name->text();
    const QString refusal = typed.isEmpty()
        ? QCoreApplication::translate("ClientPages", "a client needs a name")
        : QCoreApplication::translate("ClientPages", "a client named %1 exists").arg(typed);
    if (m_newClientPending) {
        m_newClientPending = false;
        if (m_nameConflict || typed.isEmpty()) {
            // Dropped: nothing of it reached the list or the disk. The client current before comes back.
            clients.releaseHistory();
            clearClientPage();
            popup(QCoreApplication::translate("ClientPages", "New client not saved: %1").arg(refusal));
            m_currentClientName = m_previousClientName;
            loadClientPage();
            return;
        }
        ClientRecord client = m_newClient;
        client.name = typed;
        client.notes1 = ui.plainTextEdit_client_notes1->toPlainText();
        client.notes2 = ui.plainTextEdit_client_notes2->toPlainText();
        clients.insertAt(m_newClientAt, client);
        clients.setCurrent(qBound(0, m_newClientAt, clients.count() - 1));
        clients.saveHistory();
        clients.saveBase();
        m_currentClientName = m_loadedClientName = typed;
        setTabTitle();
        clientTable.refillOnto(clients.current());
        return;
    }
    if (clients.count() == 0)
        return;
    clients.saveHistory();
    // The page belongs to the client whose file is loaded, wherever the cursor went meanwhile.
    if (!clients.selectLoadedClient() && clients.find(m_loadedClientName) == 0)
        return;
    if (m_nameConflict) {
        // Only the refused name is dropped; the address, the notes and the history are kept.
        popup(QCoreApplication::translate("ClientPages", "Name not saved: %1").arg(refusal));
        m_nameConflict = false;
        ui.label_client_name_info->clear();
        m_editedClientName = m_currentClientName;
        ui.lineEdit_client_name->setText(m_currentClientName);
    } else {
        m_currentClientName = m_loadedClientName = typed;
        clients.setName(typed);
        setTabTitle();
    }
    clients.setNotes1(ui.plainTextEdit_client_notes1->toPlainText());
    clients.setNotes2(ui.plainTextEdit_client_notes2->toPlainText());
    clients.saveBase();
}
