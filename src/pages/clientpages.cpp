#include "pages/clientpages.h"

#include "pages/columnwidths.h"
#include "clients/clientbase.h"
#include "pages/clienttablemodel.h"
#include "store/logging.h"
#include "ui_mainwindow.h"
#include "widgets/notescolordelegate.h"
#include "widgets/tablecolumns.h"

#include <QItemSelectionModel>

ClientPages::ClientPages(Ui::MainWindow &ui, ClientBase &clients, Library library)
    : ui(ui)
    , clients(clients)
    , library(library)
    , clientModel(std::make_unique<ClientTableModel>(clients))
    , historyDelegate(std::make_unique<notesColorDelegate>())
{
    ui.tableWidget_clientSelection->setModel(clientModel.get());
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
    QObject::connect(ui.lineEdit_clientSelection_search, &QLineEdit::textChanged, ui.lineEdit_clientSelection_search,
                     [this](const QString &text) { on_lineEdit_clientSelection_search_textChanged(text); });
    QObject::connect(ui.pushButton_clientSelection_clear, &QPushButton::clicked, ui.pushButton_clientSelection_clear,
                     [this] { on_pushButton_clientSelection_clear_clicked(); });
    QObject::connect(ui.tableWidget_clientSelection->selectionModel(), &QItemSelectionModel::selectionChanged,
                     ui.tableWidget_clientSelection, [this] { on_tableWidget_clientSelection_itemSelectionChanged(); });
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
    ui.lineEdit_clientSelection_search->clear();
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

// The client list.

void ClientPages::fillClientTable()
{
    const int remembered = m_selectedClientRow;
    clientModel->reload();
    QTableView *table = ui.tableWidget_clientSelection;
    TableColumns::apply(table, ColumnWidths::clientSelection(table->width()));
    if (remembered >= 0 && remembered < clientModel->rowCount()) {
        table->selectRow(remembered);
        m_selectedClientRow = remembered;
    } else {
        table->clearSelection();
        m_selectedClientRow = 0;
    }
}

void ClientPages::on_lineEdit_clientSelection_search_textChanged(const QString &text)
{
    qCDebug(lcClients) << "filter" << text;
    clients.setFilter(text);
    fillClientTable();
}

void ClientPages::on_pushButton_clientSelection_clear_clicked()
{
    ui.lineEdit_clientSelection_search->clear();
}

void ClientPages::on_tableWidget_clientSelection_itemSelectionChanged()
{
    const QModelIndexList rows = ui.tableWidget_clientSelection->selectionModel()->selectedRows();
    m_selectedClientRow = rows.isEmpty() ? 0 : rows.first().row();
}

void ClientPages::on_pushButton_clientSelection_new_clicked()
{
    clients.selectRow(m_selectedClientRow);
    m_previousClientName = m_currentClientName;
    clients.insertNew();
    m_newClientFile = clients.file();
    m_currentClientName = clients.name();
    clients.startEmptyHistory();
    clearEditors();
    m_newClientPending = true;
    fillClientTable(); // the list behind the Client page shows the new row
    loadClientPage();
    showPage(1);
}

void ClientPages::on_pushButton_clientSelection_delete_clicked()
{
    clients.selectRow(m_selectedClientRow);
    if (clients.isOnRecord()) {
        const QString name = clients.name();
        const bool historyLoaded = !clients.loadedHistoryPath().isEmpty()
            && clients.historyPath() == clients.loadedHistoryPath();
        clients.removeClientFile(); // releases the history when it was this client's
        clients.removeCurrent();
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
    }
    fillClientTable();
}

void ClientPages::on_pushButton_clientSelection_moveUp_clicked()
{
    if (m_selectedClientRow == 0 || m_selectedClientRow >= clients.count())
        return;
    clients.selectRow(m_selectedClientRow);
    const int at = clients.current();
    if (at == 0 || at >= clients.count())
        return;
    clients.swapRecords(at, at - 1);
    --m_selectedClientRow;
    fillClientTable();
}

void ClientPages::on_pushButton_clientSelection_moveDown_clicked()
{
    if (m_selectedClientRow < 0 || m_selectedClientRow > clients.count())
        return;
    clients.selectRow(m_selectedClientRow);
    const int at = clients.current();
    if (at >= clients.count() - 1)
        return;
    clients.swapRecords(at, at + 1);
    ++m_selectedClientRow;
    fillClientTable();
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
    clients.selectRow(m_selectedClientRow);
    m_currentClientName = clients.name();
    loadClientPage();
    clearEditors();
    showPage(1);
}

// The Client page.

void ClientPages::loadClientPage()
{
    if (clients.count() == 0)
        return;
    m_nameConflict = false;
    if (!m_newClientPending) {
        if (m_currentClientName.isEmpty()) {
            clients.first();
            clearClientPage();
            return;
        }
        clients.find(m_currentClientName);
        // The file already loaded is not read again: what the pages changed in it has been saved
        // when they were left (Open and the page change would otherwise read it twice).
        if (clients.loadedHistoryPath().isEmpty() || clients.historyPath() != clients.loadedHistoryPath())
            clients.loadHistory();
    }
    m_loadedClientName = m_currentClientName;
    setTabTitle();
    m_editedClientName = clients.name(); // before the text, so filling the field is no edit
    ui.lineEdit_client_name->setText(clients.name());
    ui.plainTextEdit_client_notes1->setPlainText(clients.notes1());
    ui.plainTextEdit_client_notes2->setPlainText(clients.notes2());
    ui.label_client_name_info->clear();
    m_clientPageLoaded = true;
}

void ClientPages::clearClientPage()
{
    m_clientPageLoaded = false;
    ui.plainTextEdit_client_notes1->clear();
    ui.plainTextEdit_client_notes2->clear();
    ui.lineEdit_client_name->clear();
    ui.label_client_name_info->clear();
    ui.tableWidget_clientHistory->setRowCount(0);
}

void ClientPages::on_lineEdit_client_name_textChanged(const QString &text)
{
    if (text == m_editedClientName)
        return;
    m_editedClientName = text;
    bool acceptable = text == m_loadedClientName;
    if (!acceptable) {
        const int before = clients.current();
        acceptable = clients.find(text) == 0;
        clients.setCurrent(qMin(before, clients.count()));
    }
    if (acceptable) {
        ui.label_client_name_info->clear();
        m_currentClientName = text;
        setTabTitle();
        m_nameConflict = false;
    } else {
        ui.label_client_name_info->setText(QStringLiteral("Will not be saved, client exist, please change name"));
        m_nameConflict = true;
    }
}

void ClientPages::storeClientPage()
{
    if (clients.count() == 0 || !m_clientPageLoaded)
        return;
    if (m_newClientPending && m_currentClientName.isEmpty()) {
        // A new client left without a name goes again; the client current before comes back.
        if (clients.selectFile(m_newClientFile)) {
            clients.removeClientFile();
            clients.removeCurrent();
        }
        clients.saveBase();
        clearClientPage();
        m_newClientPending = false;
        m_currentClientName = m_previousClientName;
        loadClientPage();
        return;
    }
    m_newClientPending = false;
    if (m_nameConflict) {
        clients.reloadHistory();
        return;
    }
    clients.saveHistory();
    m_currentClientName = ui.lineEdit_client_name->text();
    setTabTitle();
    // The page belongs to the client whose file is loaded, wherever the cursor went meanwhile.
    clients.selectLoadedClient();
    clients.setName(m_currentClientName);
    clients.setNotes1(ui.plainTextEdit_client_notes1->toPlainText());
    clients.setNotes2(ui.plainTextEdit_client_notes2->toPlainText());
    clients.saveBase();
}
