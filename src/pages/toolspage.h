#pragma once

#include "settings/backup.h"

#include <QString>

#include <functional>

class FileDownloader;
class PageServices;
class QWidget;

namespace Ui {
class MainWindow;
}

// The Tools page (8): preset import and export, the genuine preset update, backup and restore.
class ToolsPage
{
public:
    ToolsPage(Ui::MainWindow &ui, QWidget &window, PageServices &services, FileDownloader &downloader,
              Backup::Data data, std::function<void(const QString &)> showPopup);

    // Called once the Genuine base holds other records.
    void setGenuineReplaced(std::function<void()> replaced) { genuineReplaced = std::move(replaced); }

    void on_pushButton_import_clicked();
    void on_pushButton_export_clicked();
    void on_pushButton_Update_Preset_clicked();
    void on_pushButton_backup_clicked();
    void on_pushButton_restore_clicked();

    // A finished download: a good preset file replaces the Genuine base, anything else keeps it.
    // The base is not saved here.
    void loadFile();

private:
    Ui::MainWindow &ui;
    QWidget &window;
    PageServices &services;
    FileDownloader &downloader;
    Backup::Data data;
    std::function<void(const QString &)> showPopup;
    std::function<void()> genuineReplaced;
};
