#include "clients/clientpages.h"

#include "app/columnwidths.h"
#include "clients/clientbase.h"
#include "ui_mainwindow.h"
#include "widgets/tablecolumns.h"

ClientPages::ClientPages(Ui::MainWindow &ui, ClientBase &clients)
    : ui(ui)
    , clients(clients)
{
}

void ClientPages::enterSelection()
{
    fillClientTable();
}

void ClientPages::leaveSelection()
{
    clients.saveBase();
    ui.lineEdit_clientSelection_search->clear();
}

void ClientPages::enterClient()
{
}

void ClientPages::leaveClient()
{
    ui.lineEdit_history_search->clear();
}

void ClientPages::fillClientTable()
{
}

void ClientPages::refreshSelection()
{
    QTableWidget *table = ui.tableWidget_clientSelection;
    TableColumns::apply(table, ColumnWidths::clientSelection(table->width()));
}

void ClientPages::refreshClient()
{
    QTableWidget *table = ui.tableWidget_clientHistory;
    TableColumns::apply(table, ColumnWidths::clientHistory(table->width()));
    table->resizeRowsToContents();
}

bool ClientPages::clientNameEmpty() const
{
    return ui.lineEdit_client_name->text().isEmpty();
}

void ClientPages::storeNote(const QString &text, int colour)
{
    Q_UNUSED(text)
    Q_UNUSED(colour)
}
