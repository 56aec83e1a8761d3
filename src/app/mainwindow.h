#pragma once

#include "settings/settings.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>

namespace Ui {
class MainWindow;
}

// The composition root: owns the data, the page objects and the two ticks. Page logic lives in
// the page classes; this class wires them together and runs the page change.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    Settings &appSettings() { return settings; }
    int currentPageIndex() const { return currentPage; }

private slots:
    void on_MainPage_currentChanged(int index);

private:
    void restoreWindowGeometry(bool settingsRead);
    void leavePage(int page);
    void enterPage(int page);

    std::unique_ptr<Ui::MainWindow> ui;
    int currentPage = 0;
    Settings settings;
    QTimer *refreshTimer = nullptr;
    QTimer *pollTimer = nullptr;
};
