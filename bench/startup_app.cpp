// The measured side of the start-up benchmark: the application's own start-up (identity, command
// line, translation lookup, font, the main window built, loaded and shown). Prints the
// milliseconds from main() to the window shown and the rows of its client table, then leaves at
// once, so the shutdown writes are not part of the figure and the data set stays as it was.
// With --pages it then shows the other pages one by one and prints the milliseconds of each
// first fill (the page change and the events it posts) after the figure.
#include "app/mainwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFont>
#include <QLocale>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VorelStudio"));
    QApplication::setApplicationVersion(QStringLiteral("6.9.2"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QApplication::applicationName());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The file to open."));
    const QCommandLineOption pagesOption(QStringLiteral("pages"), QStringLiteral("Also time the first fill of each page."));
    parser.addOption(pagesOption);
    parser.process(app);
    QTranslator translator;
    for (const QString &locale : QLocale::system().uiLanguages()) {
        if (translator.load(QStringLiteral(":/i18n/VorelStudio_") + QLocale(locale).name())) {
            app.installTranslator(&translator);
            break;
        }
    }
    QApplication::setFont(QFont(QStringLiteral("Arial"), 13));

    const bool pages = parser.isSet(pagesOption);
    auto *window = new MainWindow; // never destroyed: the process ends right after the figure
    window->show();
    QTimer::singleShot(0, &app, [&] {
        const double shown = sinceMain.nsecsElapsed() / 1e6;
        const auto *table = window->findChild<QTableView *>(QStringLiteral("tableWidget_clientSelection"));
        const int rows = table && table->model() ? table->model()->rowCount() : -1;
        std::printf("shown %.2f rows %d", shown, rows);
        if (pages) {
            auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("MainPage"));
            for (int page = 1; page < tabs->count(); ++page) {
                QElapsedTimer fill;
                fill.start();
                tabs->setCurrentIndex(page);
                QCoreApplication::processEvents();
                std::printf(" %.2f", fill.nsecsElapsed() / 1e6);
            }
        }
        std::printf("\n");
        std::fflush(stdout);
        std::_Exit(0);
    });
    return app.exec();
}
