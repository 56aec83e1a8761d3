#include "pages/toolspage.h"

#include "library/filedownloader.h"
#include "library/genuinedownload.h"
#include "library/presetbase.h"
#include "settings/settings.h"
#include "store/logging.h"
#include "ui_mainwindow.h"
#include "widgets/pageservices.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace {

const QString csvCaption = QStringLiteral("csv file");
const QString csvFilter = QStringLiteral("csv files (*.csv)");
const QString backupCaption = QStringLiteral("backup file");
const QString backupFilter = QStringLiteral("backup files (*.bkp)");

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
}

void ToolsPage::on_pushButton_import_clicked()
{
    const QString path = services.openFileName(&window, csvCaption, data.settings.exportDir(), csvFilter);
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
    QString path = services.saveFileName(&window, csvCaption, data.settings.exportDir(), csvFilter);
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1StringView(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");
    const PresetBase::CsvExport result = data.genuinePresets.exportCsv(path);
    if (!result.written) {
        showPopup(QStringLiteral("Presets not exported: the file could not be written"));
        return;
    }
    QString text = QStringLiteral("Presets exported: %1").arg(result.exported);
    if (result.skipped > 0)
        text += QStringLiteral("; %1 skipped (a comma, a line break or extra spaces in a text)").arg(result.skipped);
    showPopup(text);
}

void ToolsPage::on_pushButton_Update_Preset_clicked()
{
    // One request at a time: a second press while it runs would only fetch the same file again.
    if (!downloader.download(services.presetsUrl()))
        showPopup(QStringLiteral("Presets are still being downloaded"));
}

void ToolsPage::loadFile()
{
    QString failure = downloader.errorText();
    if (failure.isEmpty())
        failure = GenuineDownload::takeInto(data.genuinePresets, downloader.downloadedData());
    if (failure.isEmpty() && genuineReplaced)
        genuineReplaced();
    showPopup(failure.isEmpty() ? QStringLiteral("Presets downloaded") : QStringLiteral("Presets not downloaded: ") + failure);
}

void ToolsPage::on_pushButton_backup_clicked()
{
    data.settings.setGeometry(window.saveGeometry());
    const QJsonObject root = Backup::build(data);
    const QString path = Backup::withExtension(
        services.saveFileName(&window, backupCaption, data.settings.backupDir(), backupFilter));
    if (path.isEmpty()) {
        qCWarning(lcSettings) << "Couldn't open save file.";
        return;
    }
    const QString failure = Backup::writeFile(path, root);
    showPopup(failure.isEmpty() ? QStringLiteral("Backup saved") : QStringLiteral("Backup not saved: ") + failure);
}

void ToolsPage::on_pushButton_restore_clicked()
{
    const QString path = services.openFileName(&window, backupCaption, data.settings.backupDir(), backupFilter);
    QJsonObject root;
    Backup::readFile(path, root); // unreadable or cancelled: nothing to restore, but still a restart
    const QString refusal = Backup::refusal(root);
    if (!refusal.isEmpty()) {
        qCWarning(lcSettings) << "Backup not restored:" << refusal;
        showPopup(QStringLiteral("Backup not restored: ") + refusal);
        return;
    }
    Backup::restore(data, root);
    if (!data.settings.geometry().isEmpty())
        window.restoreGeometry(data.settings.geometry());
    services.restartApplication();
}
