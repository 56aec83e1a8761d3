// Start-up of the application on a realistic data set against a bare main window, both timed
// as whole processes in the same run: from the process start until it has shown its window (the
// application also with its client table filled), alternating the two. The data set is made here
// in a throw-away folder that serves as the processes' home, so nothing of the user is read or
// written: 5,000 genuine and 1,000 general presets, 200 programs of 10 lines, 300 clients with 50
// history entries each, and 5 machines with 500 log lines each. Target: 4 times the bare window
// or less.
#include "clients/clientbase.h"
#include "devices/loglist.h"
#include "devices/machinelist.h"
#include "library/presetbase.h"
#include "library/programbase.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const Fields::LocalDateTime stamp{QDate(2025, 11, 3), QTime(9, 30)};

Preset preset(const QString &name, int i)
{
    Preset p;
    p.created = p.modified = stamp;
    p.name = name;
    p.version = i % 5;
    p.notes = QStringLiteral("Description of %1, used for the usual indications, line %2").arg(name).arg(i);
    p.worktime = QTime(0, 3 + i % 12);
    p.variable = QString::number(100 + (i * 37) % 20000) + QStringLiteral(".25");
    p.author = QStringLiteral("Operator");
    return p;
}

bool writeDataSet(const QString &data)
{
    bool ok = true;
    PresetBase genuine;
    genuine.setPath(data + QStringLiteral("genpresets.dat"));
    for (int i = 0; i < 5000; ++i)
        genuine.append(preset(QStringLiteral("Genuine preset %1").arg(i), i));
    ok &= genuine.saveBase();

    PresetBase general;
    general.setPath(data + QStringLiteral("presets.dat"));
    for (int i = 0; i < 1000; ++i)
        general.append(preset(QStringLiteral("General preset %1").arg(i), i));
    ok &= general.saveBase();

    ProgramBase programs;
    programs.setPath(data + QStringLiteral("programs.dat"));
    for (int i = 0; i < 200; ++i) {
        Program program;
        program.created = program.modified = stamp;
        program.name = QStringLiteral("Program %1").arg(i);
        program.version = i % 3;
        program.notes = QStringLiteral("A program of ten lines for the usual course, number %1").arg(i);
        program.time = QTime(1, 10);
        program.author = QStringLiteral("Operator");
        for (int k = 0; k < 10; ++k) {
            ProgramLine line;
            line.name = QStringLiteral("General preset %1").arg((i * 10 + k) % 1000);
            line.version = (i * 10 + k) % 5;
            line.time = k % 2 ? QTime(0, 7) : QTime();
            program.lines.append(line);
        }
        programs.append(program);
    }
    ok &= programs.saveBase();

    ClientBase clients;
    clients.setDataDir(data);
    for (int c = 0; c < 300; ++c) {
        ClientRecord client;
        client.name = QStringLiteral("Client %1 Surname").arg(c);
        client.notes1 = QStringLiteral("Street %1, 1000 Town").arg(c);
        client.notes2 = QStringLiteral("Seen since 2020; prefers the morning.");
        client.file = ClientBase::newFileId();
        clients.append(client);
        clients.setCurrent(c);
        clients.startEmptyHistory();
        ClientHistory &history = clients.history();
        for (int h = 0; h < 50; ++h) {
            HistoryRecord record;
            record.created = stamp;
            record.type = h % 11 == 0 ? HistoryType::Program : (h % 7 == 0 ? HistoryType::Notes : HistoryType::PresetNote);
            record.notes = record.type == HistoryType::Notes ? QStringLiteral("Felt better after the last run.\nCall back next week.")
                                                             : QStringLiteral("General preset %1").arg(h);
            record.version = h % 5;
            record.colour = record.type == HistoryType::Program ? 4 : (record.type == HistoryType::Notes ? 2 : 5);
            record.variable = QStringLiteral("728");
            record.worktime = QTime(0, 5);
            history.append(record);
        }
        ok &= clients.saveHistory();
    }
    ok &= clients.saveBase();

    MachineList machines;
    machines.setPath(data + QStringLiteral("machines.dat"));
    for (int m = 0; m < MachineList::SlotCount; ++m) {
        MachineRecord machine;
        machine.name = QStringLiteral("Room %1").arg(m + 1);
        machine.serialNumber = QString::number(20001 + m);
        machine.type = 7;
        machine.ip = machine.sip = 0x7F000001; // loopback, and never connected: auto-connect is off
        machine.autoconnect = false;
        for (int i = 0; i < LogList::MaxLines; ++i)
            appendLog(machine.logs, QStringLiteral("Status: Ready POW HV OSC Transmit %1").arg(i));
        machines.append(machine);
    }
    ok &= machines.saveBase();
    return ok;
}

struct Run {
    double wholeMs = -1;
    QString output;
};

Run runProcess(const QString &program, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return {timer.nsecsElapsed() / 1e6, QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed()};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QLoggingCategory::setFilterRules(QStringLiteral("vorel.*.warning=false"));
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    // This process and the measured ones all live in the throw-away home.
    const QString homePath = home.path();
    qputenv("HOME", homePath.toLocal8Bit());
    qputenv("XDG_DATA_HOME", (homePath + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (homePath + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (homePath + QStringLiteral("/.cache")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VorelStudio"));

    Settings settings;
    settings.initPaths(QStringLiteral("settings.dat"));
    settings.setMachineAutoconnect(false);
    const QString data = settings.dataDir();
    if (!data.startsWith(homePath) || !settings.saveSettings() || !writeDataSet(data)) {
        std::fprintf(stderr, "could not write the data set\n");
        return 1;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false;*.warning=false"));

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
    std::printf("ratio (medians, whole processes): %.2f (target: 4 or less)\n", full / bare);
    return full / bare <= 4.0 ? 0 : 2;
}
