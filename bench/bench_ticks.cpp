// The main window's two ticks with five connected devices, each a vorel-devsim process on a free
// loopback address announcing to this process (so the devices' own work is not counted here):
//  - one poll tick, and one refresh tick on pages 0, 6 and 7, called by hand between event-loop
//    turns so only the tick itself is timed;
//  - the Work page's refresh while a 20-line list runs on the selected machine, and the run
//    timeline's share of it;
//  - the device page's refresh with 500 log lines per machine, the table rebuilt on every tick;
//  - the process CPU of the running window's poll timer against a bare 25 ms timer, both measured
//    over the same wall time in this run.
// Run on the offscreen platform:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_ticks
#include "app/mainwindow.h"
#include "devices/loglist.h"
#include "library/basecode.h"
#include "library/presetbase.h"
#include "library/programbase.h"
#include "pages/worktimeline.h"
#include "widgets/timelinewidget.h"
#include "cputime.h"
#include "loopback.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>


#include <algorithm>
#include <ctime>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int RefreshBudgetUs = 250000;

struct Figures {
    double meanUs = 0;
    double maxUs = 0;
    double cpuMeanUs = 0; // the thread's own CPU, which other processes on a busy machine do not inflate
    double cpuMaxUs = 0;
};

template <typename Tick>
Figures time(int count, Tick tick)
{
    std::vector<double> us;
    std::vector<double> cpu;
    for (int i = 0; i < count; ++i) {
        QCoreApplication::processEvents(); // socket data reaches the sessions between ticks
        QElapsedTimer timer;
        const double cpuBefore = CpuTime::threadUs();
        timer.start();
        tick();
        us.push_back(double(timer.nsecsElapsed()) / 1000.0);
        cpu.push_back(CpuTime::threadUs() - cpuBefore);
    }
    Figures f;
    for (int i = 0; i < count; ++i) {
        f.meanUs += us[size_t(i)] / count;
        f.cpuMeanUs += cpu[size_t(i)] / count;
    }
    f.maxUs = *std::max_element(us.begin(), us.end());
    f.cpuMaxUs = *std::max_element(cpu.begin(), cpu.end());
    return f;
}

void printRefresh(const char *what, const Figures &f)
{
    std::printf("  %-44s wall mean %6.1f max %8.1f us | CPU mean %6.1f max %7.1f us = %5.2f%% of 250 ms\n",
                what, f.meanUs, f.maxUs, f.cpuMeanUs, f.cpuMaxUs, 100.0 * f.cpuMaxUs / RefreshBudgetUs);
}

// The process CPU over `ms` of wall time spent in the event loop.
double cpuOver(int ms)
{
    const double before = CpuTime::processMs();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return CpuTime::processMs() - before;
}

bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer waiting;
    waiting.start();
    while (!done() && waiting.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 25);
    return done();
}

// A general program of 20 one-minute lines, the only program.
void writeLibrary(const QString &data)
{
    PresetBase presets;
    presets.setPath(data + QStringLiteral("presets.dat"));
    ProgramBase programs;
    programs.setPath(data + QStringLiteral("programs.dat"));
    Program program;
    program.name = QStringLiteral("Twenty");
    program.version = 1;
    for (int i = 0; i < 20; ++i) {
        Preset preset;
        preset.name = QStringLiteral("Line %1").arg(i);
        preset.version = 1;
        preset.worktime = QTime(0, 1);
        preset.variable = QString::number(1000 + 10 * i);
        presets.append(preset);
        ProgramLine line;
        line.name = preset.name;
        line.version = 1;
        program.lines.append(line);
    }
    programs.append(program);
    presets.saveBase();
    programs.saveBase();
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VorelStudio"));
    {
        Settings paths;
        paths.initPaths(QStringLiteral("settings.dat"));
        writeLibrary(paths.dataDir());
    }

    MainWindow::Seams seams;
    seams.discoveryPort = 0;
    seams.discoveryAddress = QHostAddress::LocalHost;
    MainWindow window(seams);
    window.appSettings().setProgramsGenuine(true);
    window.show();

    std::vector<std::unique_ptr<QProcess>> devices;
    for (int i = 0; i < 5; ++i) {
        const QString address = Loopback::freeAddress();
        auto device = std::make_unique<QProcess>();
        device->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        device->start(QStringLiteral(VOREL_DEVSIM_BINARY),
                      {QStringLiteral("--address"), address, QStringLiteral("--serial"), QString::number(30001 + i),
                       QStringLiteral("--announce-to"), QStringLiteral("127.0.0.1:%1").arg(window.discoveryPort()),
                       QStringLiteral("--warm-up"), QStringLiteral("300")});
        devices.push_back(std::move(device));
    }
    auto allOnline = [&] {
        if (window.machineList().count() < 5)
            return false;
        for (int slot = 0; slot < 5; ++slot) {
            if (!window.slotsOfDevices().session(slot).online())
                return false;
        }
        return true;
    };
    QElapsedTimer waiting;
    waiting.start();
    if (!waitFor(allOnline, 40000)) {
        std::fprintf(stderr, "the five devices did not come online: %d machines\n", int(window.machineList().count()));
        return 1;
    }
    std::printf("five connected machines, %d ms to come online\n", int(waiting.elapsed()));

    const Figures poll = time(2000, [&] { window.onPollTick(); });
    std::printf("  %-44s wall mean %6.1f max %8.1f us | CPU mean %6.1f max %7.1f us (budget 25000 us)\n",
                "poll tick", poll.meanUs, poll.maxUs, poll.cpuMeanUs, poll.cpuMaxUs);
    auto *pages = window.findChild<QTabWidget *>(QStringLiteral("MainPage"));
    for (int page : {0, 6, 7}) {
        pages->setCurrentIndex(page);
        const QByteArray what = QByteArray("refresh tick on page ") + QByteArray::number(page);
        printRefresh(what.constData(), time(200, [&] { window.onRefreshTick(); }));
    }

    // The Work page while the selected machine runs a list of 20 lines.
    ProgramBase programs;
    Settings paths;
    paths.initPaths(QStringLiteral("settings.dat"));
    programs.setPath(paths.dataDir() + QStringLiteral("programs.dat"));
    programs.readBase();
    window.programToWork(programs.records().at(0), BaseCode::General);
    auto *start = window.findChild<QPushButton *>(QStringLiteral("pushButton_work_start"));
    Sequencer *sequencer = window.slotsOfDevices().sequencerOf(0);
    if (!waitFor([&] { return start->isEnabled(); }, 10000) || !sequencer) {
        std::fprintf(stderr, "Start is not offered for the 20-line list\n");
        return 1;
    }
    start->click();
    if (!waitFor([&] { return sequencer->state() == Sequencer::S_SEND_LF; }, 10000)) {
        std::fprintf(stderr, "the 20-line list did not go on air\n");
        return 1;
    }
    printRefresh("refresh tick, Work page, 20 lines running", time(200, [&] { window.onRefreshTick(); }));
    // The run timeline's share of that tick: built and compared on every tick, painted on change.
    if (auto *timeline = window.findChild<TimelineWidget *>(QStringLiteral("timeline_work"))) {
        QList<int> barMachines;
        printRefresh("  its timeline, built and compared", time(200, [&] {
                         timeline->setTimeline(WorkTimeline::build(window.machineList(), window.slotsOfDevices(), 0,
                                                                   timeline->timeline(), barMachines));
                     }));
        printRefresh("  its timeline, one repaint", time(50, [&] { timeline->repaint(); }));
    }

    // The device page with 500 log lines per machine, rebuilt on every tick. Entering the page
    // builds the whole log table once; the ticks then add what is new.
    pages->setCurrentIndex(8);
    for (MachineRecord &machine : window.machineList().records()) {
        for (int i = machine.logs.count(); i < LogList::MaxLines; ++i)
            appendLog(machine.logs, QStringLiteral("Status: Stand by Ready POW HV OSC Transmit %1").arg(i));
    }
    printRefresh("entering the device page (whole log table)", time(1, [&] { pages->setCurrentIndex(7); }));
    printRefresh("refresh tick, device page, 5 x 500 log lines", time(200, [&] {
                     window.markDeviceTableDirty();
                     window.onRefreshTick();
                 }));
    int line = 0;
    printRefresh("  the same, a new log line on every tick", time(200, [&] {
                     for (MachineRecord &machine : window.machineList().records())
                         appendLog(machine.logs, QStringLiteral("rf: 180 mod: %1").arg(++line));
                     window.markDeviceTableDirty();
                     window.onRefreshTick();
                 }));
    auto *machineTable = window.findChild<QTableWidget *>(QStringLiteral("tableWidget_machinesSelection"));
    int row = 0;
    printRefresh("selecting another machine (its whole log)", time(100, [&] {
                     row = (row + 1) % 5;
                     machineTable->selectRow(row);
                 }));
    machineTable->selectRow(0);
    sequencer->stop();

    // CPU of the window's poll timer against a bare 25 ms timer, alternating, same wall time each.
    QTimer *pollTimer = nullptr;
    QTimer *refreshTimer = nullptr;
    for (QTimer *timer : window.findChildren<QTimer *>(Qt::FindDirectChildrenOnly)) {
        if (timer->interval() == 25)
            pollTimer = timer;
        else if (timer->interval() == 250)
            refreshTimer = timer;
    }
    if (!pollTimer || !refreshTimer) {
        std::fprintf(stderr, "the window's timers were not found\n");
        return 1;
    }
    refreshTimer->stop();
    pages->setCurrentIndex(8);
    QTimer bare;
    bare.setInterval(25);
    QObject::connect(&bare, &QTimer::timeout, &bare, [] {});
    constexpr int PhaseMs = 5000;
    double bareCpu = 0;
    double pollCpu = 0;
    for (int round = 0; round < 3; ++round) {
        pollTimer->stop();
        bare.start();
        bareCpu += cpuOver(PhaseMs);
        bare.stop();
        pollTimer->start();
        pollCpu += cpuOver(PhaseMs);
    }
    const double wall = 3.0 * PhaseMs;
    std::printf("process CPU over %.0f s each (five devices connected, polled every 15 ticks):\n", wall / 1000);
    std::printf("  bare 25 ms timer        %7.1f ms  (%5.2f%% of one core)\n", bareCpu, 100.0 * bareCpu / wall);
    std::printf("  window's poll timer     %7.1f ms  (%5.2f%% of one core)  ratio %.2f\n", pollCpu,
                100.0 * pollCpu / wall, pollCpu / bareCpu);

    std::fflush(stdout);
    for (auto &device : devices) {
        device->kill();
        device->waitForFinished(2000);
    }
    return 0;
}
