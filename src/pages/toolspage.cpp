#include "pages/toolspage.h"

#include "library/filedownloader.h"
#include "library/genuinedownload.h"
#include "library/presetbase.h"
#include "settings/autobackup.h"
#include "settings/settings.h"
#include "store/logging.h"
#include "ui_mainwindow.h"
#include "widgets/pageservices.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QJsonObject>
#include <QLocale>
#include <QSpinBox>

#include <algorithm>

namespace {

// Translated where they are used: these are made before the catalogue is loaded.
const char *const csvCaption = QT_TRANSLATE_NOOP("ToolsPage", "csv file");
const char *const csvFilter = QT_TRANSLATE_NOOP("ToolsPage", "csv files (*.csv)");
const char *const backupCaption = QT_TRANSLATE_NOOP("ToolsPage", "backup file");
const char *const backupFilter = QT_TRANSLATE_NOOP("ToolsPage", "backup files (*.bkp)");

QString clientsText(int count)
{
    if (count < 0)
        return QCoreApplication::translate("ToolsPage", "not a backup");
    return count == 1 ? QCoreApplication::translate("ToolsPage", "1 client")
                      : QCoreApplication::translate("ToolsPage", "%1 clients").arg(count);
}

} // namespace

ToolsPage::ToolsPage(Ui::MainWindow &ui, QWidget &window, PageServices &services, FileDownloader &downloader,
                     Backup::Data data, std::function<void(const QString &)> showPopup)
    : ui(ui)
    , window(window)
    , services(services)
    , downloader(downloader)
    , data(data)
    , showPopup(std::move(showPopup))
{
    const auto wire = [](QPushButton *button, auto handler) {
        QObject::connect(button, &QPushButton::clicked, button, handler);
    };
    wire(ui.pushButton_import, [this] { on_pushButton_import_clicked(); });
    wire(ui.pushButton_export, [this] { on_pushButton_export_clicked(); });
    wire(ui.pushButton_Update_Preset, [this] { on_pushButton_Update_Preset_clicked(); });
    wire(ui.pushButton_backup, [this] { on_pushButton_backup_clicked(); });
    wire(ui.pushButton_restore, [this] { on_pushButton_restore_clicked(); });

    showBackupSettings();
    QObject::connect(ui.checkBox_dailyBackups, &QCheckBox::toggled, ui.checkBox_dailyBackups, [this](bool on) {
        this->data.settings.setDailyBackups(on);
        this->data.settings.saveSettings();
        showBackupSettings();
        if (backupSettingsChanged)
            backupSettingsChanged();
    });
    QObject::connect(ui.spinBox_backupsKept, &QSpinBox::valueChanged, ui.spinBox_backupsKept, [this](int count) {
        this->data.settings.setBackupsKept(count);
        this->data.settings.saveSettings();
    });
}

void ToolsPage::showBackupSettings()
{
    const QSignalBlocker checkBox(ui.checkBox_dailyBackups);
    const QSignalBlocker spinBox(ui.spinBox_backupsKept);
    ui.checkBox_dailyBackups->setChecked(data.settings.dailyBackups());
    ui.spinBox_backupsKept->setRange(Settings::MinBackupsKept, Settings::MaxBackupsKept);
    ui.spinBox_backupsKept->setValue(data.settings.backupsKept());
    ui.spinBox_backupsKept->setEnabled(data.settings.dailyBackups());
}

void ToolsPage::on_pushButton_import_clicked()
{
    const QString path = services.openFileName(&window, QCoreApplication::translate("ToolsPage", csvCaption),
                                                      data.settings.exportDir(), QCoreApplication::translate("ToolsPage", csvFilter));
    // A cancelled dialog gives a path that does not open.
    const PresetBase::CsvImport result = data.genuinePresets.importCsvReport(path);
    if (result.imported() > 0 && genuineReplaced)
        genuineReplaced();
    data.genuinePresets.saveBase();
    if (path.isEmpty())
        return;
    if (!result.opened) {
        showPopup(QCoreApplication::translate("ToolsPage", "Nothing imported: the file could not be read"));
    } else if (!result.refusal.isEmpty() && result.imported() == 0) {
        showPopup(QCoreApplication::translate("ToolsPage", "Nothing imported: %1").arg(result.refusal));
    } else {
        QString text = QCoreApplication::translate("ToolsPage", "Imported %1 presets: %2 updated, %3 new")
                           .arg(result.imported()).arg(result.updated).arg(result.added);
        if (result.skipped > 0)
            text += QCoreApplication::translate("ToolsPage", ", %1 lines skipped").arg(result.skipped);
        showPopup(text);
    }
}

void ToolsPage::on_pushButton_export_clicked()
{
    QString path = services.saveFileName(&window, QCoreApplication::translate("ToolsPage", csvCaption),
                                                data.settings.exportDir(), QCoreApplication::translate("ToolsPage", csvFilter));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1StringView(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");
    const PresetBase::CsvExport result = data.genuinePresets.exportCsv(path);
    if (!result.written) {
        showPopup(QCoreApplication::translate("ToolsPage", "Presets not exported: the file could not be written"));
        return;
    }
    QString text = QCoreApplication::translate("ToolsPage", "Presets exported: %1").arg(result.exported);
    if (result.skipped > 0)
        text += QCoreApplication::translate("ToolsPage", "; %1 skipped (a comma, a line break or extra spaces in a text)")
                    .arg(result.skipped);
    showPopup(text);
}

void ToolsPage::on_pushButton_Update_Preset_clicked()
{
    // One request at a time: a second press while it runs would only fetch the same file again.
    if (!downloader.download(services.presetsUrl()))
        showPopup(QCoreApplication::translate("ToolsPage", "Presets are still being downloaded"));
}

void ToolsPage::loadFile()
{
    QString failure = downloader.errorText();
    if (failure.isEmpty())
        failure = GenuineDownload::takeInto(data.genuinePresets, downloader.downloadedData());
    if (failure.isEmpty() && genuineReplaced)
        genuineReplaced();
    showPopup(failure.isEmpty() ? QCoreApplication::translate("ToolsPage", "Presets downloaded")
                                : QCoreApplication::translate("ToolsPage", "Presets not downloaded: %1").arg(failure));
}

void ToolsPage::on_pushButton_backup_clicked()
{
    data.settings.setGeometry(window.saveGeometry());
    const QJsonObject root = Backup::build(data);
    const QString path = Backup::withExtension(
        services.saveFileName(&window, QCoreApplication::translate("ToolsPage", backupCaption), data.settings.backupDir(),
                              QCoreApplication::translate("ToolsPage", backupFilter)));
    if (path.isEmpty()) {
        qCDebug(lcSettings) << "backup cancelled"; // the operator's choice, not a failure
        return;
    }
    const QString failure = Backup::writeFile(path, root);
    showPopup(failure.isEmpty() ? QCoreApplication::translate("ToolsPage", "Backup saved")
                                : QCoreApplication::translate("ToolsPage", "Backup not saved: %1").arg(failure));
}

bool ToolsPage::refusedWhileOnAir()
{
    const QStringList onAir = devicesOnAir ? devicesOnAir() : QStringList();
    if (onAir.isEmpty())
        return false;
    qCWarning(lcSettings) << "Restore refused while on air:" << onAir;
    showPopup(QCoreApplication::translate(
        "ToolsPage", "Not restored while a device transmits (%1): stop it first, a restore restarts the application.")
                  .arg(onAir.join(QStringLiteral(", "))));
    return true;
}

ToolsPage::Choice ToolsPage::chooseBackup()
{
    // The automatic backups, newest first, so a slip of yesterday is near the top.
    const QString folder = AutoBackup::folderIn(data.settings.backupDir());
    QList<std::pair<QDateTime, QString>> automatic;
    for (const QFileInfo &file : QDir(folder).entryInfoList({QStringLiteral("*.bkp")}, QDir::Files)) {
        const QDateTime made = AutoBackup::madeAt(file.fileName());
        if (made.isValid())
            automatic.append({made, file.fileName()});
    }
    std::sort(automatic.begin(), automatic.end(), [](const auto &a, const auto &b) { return a.first > b.first; });

    QList<Choice> choices;
    QStringList items;
    const QLocale locale;
    for (const auto &[made, name] : std::as_const(automatic)) {
        const QString path = folder + name;
        const bool daily = AutoBackup::isDailyName(name);
        const QString when = made.toString(daily ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        const QString size = locale.formattedDataSize(QFileInfo(path).size(), 1, QLocale::DataSizeTraditionalFormat);
        items << (daily ? QCoreApplication::translate("ToolsPage", "%1 · %2 · %3")
                        : QCoreApplication::translate("ToolsPage", "%1 before a restore · %2 · %3"))
                     .arg(when, size, clientsText(Backup::clientCount(path)));
        choices.append({path, when});
    }

    Choice chosen;
    if (!items.isEmpty()) {
        items << QCoreApplication::translate("ToolsPage", "Other file…");
        const int picked = services.choose(&window, QCoreApplication::translate("ToolsPage", "Restore"),
                                           QCoreApplication::translate("ToolsPage", "Backup to restore:"), items);
        if (picked < 0 || picked >= items.size())
            return {};
        if (picked < choices.size())
            return choices.at(picked);
    }
    chosen.path = services.openFileName(&window, QCoreApplication::translate("ToolsPage", backupCaption),
                                                data.settings.backupDir(), QCoreApplication::translate("ToolsPage", backupFilter));
    if (!chosen.path.isEmpty())
        chosen.made = QFileInfo(chosen.path).lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    return chosen;
}

QString ToolsPage::keepCurrentData()
{
    const QString folder = AutoBackup::folderIn(data.settings.backupDir());
    if (!QDir().mkpath(folder))
        return QCoreApplication::translate("ToolsPage", "the folder %1 could not be made")
            .arg(QDir::toNativeSeparators(folder));
    // Never over an earlier one: each holds the data some restore replaced.
    QDateTime when = QDateTime::currentDateTime();
    while (QFileInfo::exists(folder + AutoBackup::beforeRestoreName(when)))
        when = when.addSecs(1);
    data.settings.setGeometry(window.saveGeometry());
    return Backup::writeFile(folder + AutoBackup::beforeRestoreName(when), Backup::build(data));
}

void ToolsPage::on_pushButton_restore_clicked()
{
    if (refusedWhileOnAir())
        return;
    const Choice choice = chooseBackup();
    if (choice.path.isEmpty())
        return; // cancelled: nothing changes, nothing restarts
    QJsonObject root;
    if (!Backup::readFile(choice.path, root)) {
        showPopup(QCoreApplication::translate("ToolsPage", "Backup not restored: the file could not be read"));
        return;
    }
    if (root.isEmpty()) {
        showPopup(QCoreApplication::translate("ToolsPage", "Backup not restored: the file is not a backup"));
        return;
    }
    const QString refusal = Backup::refusal(root);
    if (!refusal.isEmpty()) {
        qCWarning(lcSettings) << "Backup not restored:" << refusal;
        showPopup(QCoreApplication::translate("ToolsPage", "Backup not restored: %1").arg(refusal));
        return;
    }
    const QString question = QCoreApplication::translate("ToolsPage",
                                                         "Replace all clients, presets, programs and machines with the "
                                                         "backup of %1? The current data is kept as a backup.")
                                 .arg(choice.made);
    if (!services.confirm(&window, QCoreApplication::translate("ToolsPage", "Restore"), question,
                          QCoreApplication::translate("ToolsPage", "Restore")))
        return;
    // A device may have started while the questions were open.
    if (refusedWhileOnAir())
        return;

    if (const QString failure = keepCurrentData(); !failure.isEmpty()) {
        qCWarning(lcSettings) << "Backup not restored: the current data could not be kept:" << failure;
        showPopup(QCoreApplication::translate("ToolsPage", "Backup not restored: the current data could not be kept as a backup (%1)")
                      .arg(failure));
        return;
    }
    if (const QString failure = Backup::restore(data, root); !failure.isEmpty()) {
        qCWarning(lcSettings) << "Backup not restored:" << failure;
        showPopup(QCoreApplication::translate("ToolsPage", "Backup not restored, nothing was changed: %1").arg(failure));
        return;
    }
    if (!data.settings.geometry().isEmpty())
        window.restoreGeometry(data.settings.geometry());
    services.restartApplication();
}
