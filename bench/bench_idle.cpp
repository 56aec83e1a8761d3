// What the application costs while nobody uses it: process CPU over 30 s of the real main window
// (offscreen, no machine listed, an empty data folder in a throw-away home) beside a bare
// QApplication with an idle QMainWindow. Both run as child processes at the same time, so both
// see the same load of the machine; each measures its own CPU once its start-up has settled and
// prints it. Settled includes the threads Qt's pool starts for the first paints of a large window
// (and the daily backup's): they retire 30 s after their last job, once, and are start-up's
// aftermath, not idle wakes. Target: 1.5 times the bare window or less.
#include "app/mainwindow.h"
#include "cputime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int SettleMs = 35000; // past the pooled threads' 30 s expiry
constexpr int MeasureMs = 30000;

// Runs the event loop with the window shown; prints the CPU of the measured span and leaves.
int measureIdle(QApplication &app, QWidget &window)
{
    window.show();
    double startCpu = 0;
    QElapsedTimer wall;
    QTimer::singleShot(SettleMs, &app, [&] {
        startCpu = CpuTime::processMs();
        wall.start();
        QTimer::singleShot(MeasureMs, &app, [&] {
            std::printf("cpu %.3f wall %.1f\n", CpuTime::processMs() - startCpu, wall.nsecsElapsed() / 1e6);
            std::fflush(stdout);
            std::_Exit(0);
        });
    });
    return app.exec();
}

int child(int argc, char *argv[], bool bare)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VorelStudio"));
    QApplication::setFont(QFont(QStringLiteral("Arial"), 13));
    if (bare) {
        QMainWindow window;
        window.resize(1097, 753);
        return measureIdle(app, window);
    }
    // The application's own window; announcements are heard on a port of its own on loopback, so
    // a device elsewhere on the network cannot make the figure.
    MainWindow::Seams seams;
    seams.discoveryPort = 0;
    seams.discoveryAddress = QHostAddress(QHostAddress::LocalHost);
    auto *window = new MainWindow(std::move(seams)); // never destroyed: the process ends at the figure
    return measureIdle(app, *window);
}

double cpuOf(QProcess &process)
{
    if (!process.waitForFinished(MeasureMs + SettleMs + 60000) || process.exitCode() != 0)
        return -1;
    const QStringList parts = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    return parts.size() == 4 && parts.at(0) == QStringLiteral("cpu") ? parts.at(1).toDouble() : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QLoggingCategory::setFilterRules(QStringLiteral("vorel.*.debug=false\nvorel.*.warning=false"));
    if (argc > 1 && (qstrcmp(argv[1], "--bare") == 0 || qstrcmp(argv[1], "--app") == 0))
        return child(argc, argv, qstrcmp(argv[1], "--bare") == 0);

    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    const QString homePath = home.path();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), homePath);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), homePath + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), homePath + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), homePath + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false;*.warning=false"));

    const QString self = QString::fromLocal8Bit(argv[0]);
    QProcess bare;
    QProcess app;
    for (QProcess *process : {&bare, &app}) {
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::SeparateChannels);
    }
    bare.start(self, {QStringLiteral("--bare")});
    app.start(self, {QStringLiteral("--app")});
    const double bareCpu = cpuOf(bare);
    const double appCpu = cpuOf(app);
    if (bareCpu < 0 || appCpu < 0) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    // An idle bare window takes next to nothing: little more than the two wakes that start and
    // end the measurement. Below 1 ms (about ten wakes of a large window) the yardstick is 1 ms,
    // so the ratio says whether the application wakes, not how two near-zero figures compare.
    const double yardstick = std::max(bareCpu, 1.0);
    std::printf("idle for %d s after a settling of %d s, no machine listed, both at the same time\n",
                MeasureMs / 1000, SettleMs / 1000);
    std::printf("bare QMainWindow:   %8.2f ms CPU\n", bareCpu);
    std::printf("application window: %8.2f ms CPU (%.2f x the bare window's own figure)\n", appCpu,
                bareCpu > 0 ? appCpu / bareCpu : 0.0);
    std::printf("yardstick:          %8.2f ms CPU\n", yardstick);
    const double ratio = appCpu / yardstick;
    std::printf("ratio: %.2f (target <= 1.5)\n", ratio);
    return ratio <= 1.5 ? 0 : 2;
}
