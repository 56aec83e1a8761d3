// Start-up of the application on a realistic data set against a bare main window, both timed
// as whole processes in the same run: from the process start until it has shown its window (the
// application also with its client table filled), alternating the two. The data set is made here
// in a throw-away folder that serves as the processes' home, so nothing of the user is read or
// written: 5,000 genuine and 1,000 general presets, 200 programs of 10 lines, 300 clients with 50
// history entries each, and 5 machines with 500 log lines each. Target: 4 times the bare window
// or less.
//
// With --scale it times the application on a large data set against the realistic one instead:
// 20,000 genuine and 2,000 general presets, 1,000 programs, 5,000 clients with 100 history
// entries each. Start-up and the first fill of each page stay under 3 times the realistic set's.
// With --home DIR it only writes the realistic data set into DIR, for profiling a start-up.
#include "benchdata.h"
#include "settings/autobackup.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace BenchData;

const DataSet largeSet{20000, 2000, 1000, 5000, 100};

struct Run {
    double wholeMs = -1;
    QString output;
};

Run runProcess(const QString &program, const QProcessEnvironment &environment, const QStringList &arguments = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return {timer.nsecsElapsed() / 1e6, QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed()};
}



// Writes the data set into a throw-away home and gives the environment of the processes that live
// in it (this process too, while it writes).
bool prepareHome(const QString &homePath, const DataSet &set, QProcessEnvironment &environment)
{
    const QList<std::pair<QString, QString>> paths{{QStringLiteral("HOME"), homePath},
                                                  {QStringLiteral("XDG_DATA_HOME"), homePath + QStringLiteral("/.local/share")},
                                                  {QStringLiteral("XDG_CONFIG_HOME"), homePath + QStringLiteral("/.config")},
                                                  {QStringLiteral("XDG_CACHE_HOME"), homePath + QStringLiteral("/.cache")}};
    environment = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : paths) {
        qputenv(name.toLocal8Bit().constData(), value.toLocal8Bit());
        environment.insert(name, value);
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false;*.warning=false"));

    Settings settings;
    settings.initPaths(QStringLiteral("settings.dat"));
    settings.setMachineAutoconnect(false);
    const QString data = settings.dataDir();
    // The day's backup is made by the first start of a day only, on a thread of its own, and
    // these runs end before it is done: without the day's file every run would start one. The
    // runs time a start later in the day.
    const QString backups = AutoBackup::folderIn(settings.backupDir());
    QFile todays(backups + AutoBackup::dailyName(QDate::currentDate()));
    return data.startsWith(homePath) && settings.saveSettings() && writeDataSet(data, set) && QDir().mkpath(backups)
        && todays.open(QIODevice::WriteOnly);
}

// The figures of one application run: start-up (from main to the window shown), then the first
// fill of pages 1 to 8.
bool parseApp(const Run &run, int rows, std::vector<double> &figures)
{
    const QStringList parts = run.output.split(QLatin1Char(' '));
    if (run.wholeMs < 0 || parts.size() != 12 || parts.at(3) != QString::number(rows))
        return false;
    figures.push_back(parts.at(1).toDouble()); // the whole process here also holds the page fills
    for (int i = 4; i < parts.size(); ++i)
        figures.push_back(parts.at(i).toDouble());
    return true;
}

int scale(QCoreApplication &)
{
    const DataSet realisticSet;
    QTemporaryDir realisticHome;
    QTemporaryDir largeHome;
    QProcessEnvironment realistic;
    QProcessEnvironment large;
    if (!realisticHome.isValid() || !largeHome.isValid() || !prepareHome(realisticHome.path(), realisticSet, realistic)
        || !prepareHome(largeHome.path(), largeSet, large)) {
        std::fprintf(stderr, "could not write the data sets\n");
        return 1;
    }
    const QString app = QStringLiteral(VOREL_STARTUP_APP);
    const QStringList pages{QStringLiteral("--pages")};
    runProcess(app, realistic, pages);
    runProcess(app, large, pages);
    constexpr int Rounds = 7;
    constexpr int Figures = 9; // start-up, pages 1 to 8
    std::vector<std::vector<double>> small(Figures), big(Figures);
    for (int round = 0; round < Rounds; ++round) {
        std::vector<double> a, b;
        const Run first = runProcess(app, realistic, pages);
        const Run second = runProcess(app, large, pages);
        if (!parseApp(first, realisticSet.clients, a) || !parseApp(second, largeSet.clients, b)) {
            std::fprintf(stderr, "a run failed: \"%s\" / \"%s\"\n", qPrintable(first.output), qPrintable(second.output));
            return 1;
        }
        for (int i = 0; i < Figures; ++i) {
            small[i].push_back(a[i]);
            big[i].push_back(b[i]);
        }
    }
    static const char *const names[Figures] = {"start-up (main to shown)", "Client", "Program selection", "Program",
                                               "Preset Selection", "Preset", "Work", "Vorel", "Tools"};
    std::printf("realistic: 5000 genuine + 1000 general presets, 200 programs, 300 clients x 50 history entries\n");
    std::printf("large:     20000 genuine + 2000 general presets, 1000 programs, 5000 clients x 100 history entries\n");
    std::printf("medians of %d runs each, ms; page figures are the first fill of that page\n", Rounds);
    double worst = 0;
    for (int i = 0; i < Figures; ++i) {
        const double a = median(small[i]);
        const double b = median(big[i]);
        // A page that fills in under a millisecond on either set is measured against 1 ms: below
        // that the figures are timer noise, not work that grows with the data.
        const double ratio = std::max(b, 1.0) / std::max(a, 1.0);
        worst = std::max(worst, ratio);
        std::printf("  %-26s realistic %8.2f  large %8.2f  (%.2f x)\n", names[i], a, b, ratio);
    }
    std::printf("ratio: %.2f (target <= 3)\n", worst);
    return worst <= 3.0 ? 0 : 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QLoggingCategory::setFilterRules(QStringLiteral("vorel.*.debug=false\nvorel.*.warning=false"));
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VorelStudio"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.contains(QStringLiteral("--scale")))
        return scale(app);
    // --home DIR writes the realistic data set (with --large the large one) into DIR as a home and
    // stops: for profiling one start-up of bench_startup_app by hand (HOME,
    // XDG_DATA_HOME=DIR/.local/share and so on).
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--home")); at > 0 && at + 1 < arguments.size()) {
        QProcessEnvironment unused;
        const DataSet set = arguments.contains(QStringLiteral("--large")) ? largeSet : DataSet{};
        return QDir().mkpath(arguments.at(at + 1)) && prepareHome(arguments.at(at + 1), set, unused) ? 0 : 1;
    }

    // This process and the measured ones all live in the throw-away home.
    QTemporaryDir home;
    QProcessEnvironment environment;
    if (!home.isValid() || !prepareHome(home.path(), DataSet{}, environment)) {
        std::fprintf(stderr, "could not write the data set\n");
        return 1;
    }

    constexpr int Rounds = 15;
    std::vector<double> bareWhole, appWhole, bareInside, appInside;
    // One round of each first, unmeasured, so both find the libraries in the page cache.
    runProcess(QStringLiteral(VOREL_STARTUP_BARE), environment);
    runProcess(QStringLiteral(VOREL_STARTUP_APP), environment);
    for (int round = 0; round < Rounds; ++round) {
        const Run bare = runProcess(QStringLiteral(VOREL_STARTUP_BARE), environment);
        const Run full = runProcess(QStringLiteral(VOREL_STARTUP_APP), environment);
        const QStringList bareParts = bare.output.split(QLatin1Char(' '));
        const QStringList fullParts = full.output.split(QLatin1Char(' '));
        if (bare.wholeMs < 0 || full.wholeMs < 0 || bareParts.size() != 2 || fullParts.size() != 4
            || fullParts.at(3) != QStringLiteral("300")) {
            std::fprintf(stderr, "a run failed: \"%s\" / \"%s\"\n", qPrintable(bare.output), qPrintable(full.output));
            return 1;
        }
        bareWhole.push_back(bare.wholeMs);
        appWhole.push_back(full.wholeMs);
        bareInside.push_back(bareParts.at(1).toDouble());
        appInside.push_back(fullParts.at(1).toDouble());
    }

    const double bare = median(bareWhole);
    const double full = median(appWhole);
    std::printf("data set: 5000 genuine + 1000 general presets, 200 programs x 10 lines, 300 clients x 50 history entries, 5 machines x 500 log lines\n");
    std::printf("bare QMainWindow shown:        median %.1f ms whole process (%.1f ms from main), best %.1f ms, %d runs\n",
                bare, median(bareInside), *std::min_element(bareWhole.begin(), bareWhole.end()), Rounds);
    std::printf("application shown, 300 rows:   median %.1f ms whole process (%.1f ms from main), best %.1f ms, %d runs\n",
                full, median(appInside), *std::min_element(appWhole.begin(), appWhole.end()), Rounds);
    std::printf("ratio: %.2f (target <= 4)\n", full / bare);
    return full / bare <= 4.0 ? 0 : 2;
}
