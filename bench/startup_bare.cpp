// The yardstick of the start-up benchmark: a bare main window, shown, on the same platform and
// with the same application font as the real one. Prints the milliseconds from main() to the
// window shown, then leaves at once.
#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VorelStudio"));
    QApplication::setFont(QFont(QStringLiteral("Arial"), 13));
    QMainWindow window;
    window.resize(1097, 753);
    window.show();
    // Once the event loop has run the show and the first paint.
    QTimer::singleShot(0, &app, [&] {
        std::printf("shown %.2f\n", sinceMain.nsecsElapsed() / 1e6);
        std::fflush(stdout);
        std::_Exit(0);
    });
    return app.exec();
}
