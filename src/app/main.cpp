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
    QCoreApplication::setApplicationName(QStringLiteral("VorelStudio"));
    QCoreApplication::setApplicationVersion(QStringLiteral("6.9.2"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QApplication::applicationName());
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), QCoreApplication::translate("main", "The file to open."));
    const QCommandLineOption presetsUrl(QString::fromLatin1(GenuineDownload::UrlOption),
                                        QCoreApplication::translate("main", "Where \"Update Presets\" fetches the genuine presets "
                                                                  "(else $%1, else %2).")
                                            .arg(QString::fromLatin1(GenuineDownload::UrlVariable),
                                                 GenuineDownload::defaultUrl().toString()),
                                        QCoreApplication::translate("main", "url"));
    parser.addOption(presetsUrl);

    // --help and --version need no display, so they are answered before the QApplication, which
    // wants one. Anything else on the line (Qt's own options, --help-all, a mistake) is left to it.
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 0; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    if (parser.parse(arguments) && (parser.isSet(help) || parser.isSet(version)) && !parser.isSet(QStringLiteral("help-all"))) {
        QCoreApplication answer(argc, argv);
        parser.process(answer); // prints and exits
    }

    QApplication app(argc, argv);
    // Lets a desktop match the window to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(AppIdentity::id());
    parser.process(app); // --help-all and any mistake in the options print and exit here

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
