#include "app/mainwindow.h"
#include "app/quitonsignal.h"
#include "library/genuinedownload.h"
#include "widgets/desktopservices.h"
#include "widgets/appidentity.h"
#include "widgets/translations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFont>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VorelStudio"));
    QApplication::setApplicationVersion(QStringLiteral("6.9.2"));
    // Lets a desktop match the window to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(AppIdentity::id());

    QCommandLineParser parser;
    parser.setApplicationDescription(QApplication::applicationName());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The file to open."));
    const QCommandLineOption presetsUrl(QString::fromLatin1(GenuineDownload::UrlOption),
                                        QStringLiteral("Where \"Update Presets\" fetches the genuine presets "
                                                       "(else $%1, else %2).")
                                            .arg(QString::fromLatin1(GenuineDownload::UrlVariable),
                                                 GenuineDownload::defaultUrl().toString()),
                                        QStringLiteral("url"));
    parser.addOption(presetsUrl);
    parser.process(app); // --help and --version print and exit here

    QTranslator translator;
    Translations::install(app, translator, QLocale::system());

    QApplication::setFont(QFont(QStringLiteral("Arial"), 13));

    QuitOnSignal quitOnSignal;
    int result = 0;
    {
        MainWindow::Seams seams;
        seams.services = std::make_shared<DesktopServices>(
            GenuineDownload::chooseUrl(parser.value(presetsUrl), qEnvironmentVariable(GenuineDownload::UrlVariable)));
        MainWindow window(std::move(seams));
        window.show();
        result = app.exec();
    }
    return result;
}
