#pragma once

#include <QObject>
#include <QString>

#include <functional>

class ClientBase;
class ClientReportDialog;
class PageServices;
class QWidget;
class Settings;

namespace Ui {
class MainWindow;
}

// "Report…" on the Client page: asks for the dates the report covers, then for the file (in the
// export folder, named after the client and the day), and writes the shown client's report.
class ClientReportPage : public QObject
{
    Q_OBJECT

public:
    using Popup = std::function<void(const QString &text)>;

    ClientReportPage(Ui::MainWindow &ui, QWidget &window, ClientBase &clients, Settings &settings,
                     PageServices &services, Popup popup);

    void on_pushButton_client_report_clicked();

private:
    void writeReport();

    Ui::MainWindow &ui;
    QWidget &window;
    ClientBase &clients;
    Settings &settings;
    PageServices &services;
    Popup popup;
    ClientReportDialog *dialog = nullptr;
};
