// Renders the main window on the offscreen platform into a PNG, for the README:
//   QT_QPA_PLATFORM=offscreen build/tests/ui/mainwindow_screenshot docs/mainwindow.png [page]
// The window runs on an empty data folder of its own, so nothing of the user's is read or written.
#include "deafwindow.h"
#include "app/mainwindow.h"

#include <QApplication>
#include <QFont>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VorelStudio"));
    QApplication::setFont(QFont(QStringLiteral("Arial"), 13));
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        qWarning("usage: mainwindow_screenshot <output.png> [page]");
        return 2;
    }
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    qputenv("XDG_DOCUMENTS_DIR", home.path().toLocal8Bit());

    int result = 1;
    {
        MainWindow window(deafToDevices());
        window.resize(1097, 753);
        window.show();
        if (args.size() > 2)
            window.findChild<QTabWidget *>(QStringLiteral("MainPage"))->setCurrentIndex(args.at(2).toInt());
        // One refresh tick lays out the columns before the picture is taken.
        QTimer::singleShot(600, &app, [&] {
            result = window.grab().save(args.at(1)) ? 0 : 1;
            app.quit();
        });
        app.exec();
    }
    return result;
}
