#include "pages/clientreportpage.h"

#include "clients/clientbase.h"
#include "settings/settings.h"
#include "store/logging.h"
#include "ui_mainwindow.h"
#include "widgets/clientreport.h"
#include "widgets/clientreportdialog.h"
#include "widgets/pageservices.h"

#include <QDateTime>
#include <QFileInfo>

ClientReportPage::ClientReportPage(Ui::MainWindow &ui, QWidget &window, ClientBase &clients, Settings &settings,
                                   PageServices &services, Popup popup)
    : ui(ui)
    , window(window)
    , clients(clients)
    , settings(settings)
    , services(services)
    , popup(std::move(popup))
    , dialog(new ClientReportDialog(&window))
{
    dialog->setWindowModality(Qt::WindowModal);
    connect(ui.pushButton_client_report, &QPushButton::clicked, this,
            &ClientReportPage::on_pushButton_client_report_clicked);
    connect(dialog, &QDialog::accepted, this, &ClientReportPage::writeReport);
}

void ClientReportPage::on_pushButton_client_report_clicked()
{
    if (clients.loadedClientName().isEmpty()) {
        popup(tr("Name the client before writing a report."));
        return;
    }
    dialog->reset(QDate::currentDate());
    dialog->open();
}

void ClientReportPage::writeReport()
{
    // The stored name heads the history it owns: a name still being typed may yet be refused.
    // The notes are what the page shows, edits not yet stored included.
    const ClientReport::Client client{clients.loadedClientName(),
                                      ui.plainTextEdit_client_notes1->toPlainText(),
                                      ui.plainTextEdit_client_notes2->toPlainText()};
    const QDateTime now = QDateTime::currentDateTime();
    const QString path = services.saveFileName(&window, tr("Save the client's report"),
                                               settings.exportDir() + ClientReport::defaultFileName(client.name, now.date()),
                                               tr("PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    const ClientReport::Range range = dialog->range();
    QString error;
    const int pages = ClientReport::write(path, client, ClientReport::rows(clients.history().records(), range),
                                          range, now, &error);
    if (pages == 0) {
        popup(tr("The report could not be written: %1").arg(error));
        return;
    }
    qCInfo(lcClients).noquote() << "report written:" << path << pages << "pages";
    popup(tr("Report saved: %1").arg(QFileInfo(path).fileName()));
}
