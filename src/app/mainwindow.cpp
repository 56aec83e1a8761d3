#include "app/mainwindow.h"

#include "store/logging.h"
#include "ui_mainwindow.h"

#include <QScreen>
#include <QTabBar>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::MainWindow>())
{
    // The tree is built with page 4 current; the slots are connected by name only after it.
    ui->setupUi(this);

    currentPage = 0;
    settings.initPaths(QStringLiteral("settings.dat"));
    restoreWindowGeometry(settings.readSettings());
    setWindowModality(Qt::ApplicationModal);

    // Entering page 0 from the designed page 4 runs the leave and enter work of page 0.
    ui->MainPage->setCurrentIndex(0);

    refreshTimer = new QTimer(this);
    refreshTimer->setSingleShot(true);
    refreshTimer->start(250);

    pollTimer = new QTimer(this);
    pollTimer->start(25);

    ui->MainPage->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 40px; }"));
}

MainWindow::~MainWindow()
{
    leavePage(currentPage);
    settings.setGeometry(saveGeometry());
    settings.saveSettings();
}

void MainWindow::restoreWindowGeometry(bool settingsRead)
{
    if (!settingsRead)
        return; // keeps the designed size and the platform's position
    if (!settings.geometry().isEmpty()) {
        restoreGeometry(settings.geometry());
        return;
    }
    const QRect available = screen()->availableGeometry();
    resize(available.width() / 3, available.height() / 2);
    move((available.width() - width()) / 2, (available.height() - height()) / 2);
}

void MainWindow::on_MainPage_currentChanged(int index)
{
    qCDebug(lcApp) << "tab close" << currentPage;
    leavePage(currentPage);
    qCDebug(lcApp) << "new tab" << index;
    enterPage(index);
    currentPage = index;
}

void MainWindow::leavePage(int page)
{
    Q_UNUSED(page)
}

void MainWindow::enterPage(int page)
{
    Q_UNUSED(page)
}
