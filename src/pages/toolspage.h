#pragma once

#include "settings/backup.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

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
    // The names of the devices on air; a restore waits until there are none.
    void setDevicesOnAir(std::function<QStringList()> onAir) { devicesOnAir = std::move(onAir); }
    // Tells the daily backups that their setting changed.
    void setBackupSettingsChanged(std::function<void()> changed) { backupSettingsChanged = std::move(changed); }

    void on_pushButton_import_clicked();
    void on_pushButton_export_clicked();
    void on_pushButton_Update_Preset_clicked();
    void on_pushButton_backup_clicked();
    void on_pushButton_restore_clicked();

    // A finished download: a good preset file replaces the Genuine base, anything else keeps it.
    // The base is not saved here.
    void loadFile();

private:
    struct Choice {
        QString path;
        QString made; // the date the question names
    };
    // The backup to restore: one of the automatic ones or another file; an empty path when cancelled.
    Choice chooseBackup();
    // Says why and returns true while a device transmits.
    bool refusedWhileOnAir();
    // The current data as a backup beside the automatic ones; why it failed, or empty.
    QString keepCurrentData();
    void showBackupSettings();

    Ui::MainWindow &ui;
    QWidget &window;
    PageServices &services;
    FileDownloader &downloader;
    Backup::Data data;
    std::function<void(const QString &)> showPopup;
    std::function<void()> genuineReplaced;
    std::function<QStringList()> devicesOnAir;
    std::function<void()> backupSettingsChanged;
};
