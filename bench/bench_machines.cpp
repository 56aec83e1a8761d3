// Saving "machines.dat" as the window does whenever the Work page is left: five machines, each
// with a full log of 500 lines and a work list of 20 lines. Prints the best of N saves (target:
// 10 ms or less), the median, and the same for loading the file.
#include "devices/loglist.h"
#include "devices/machinelist.h"
#include "store/clock.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

class SteppingClock final : public Clock
{
public:
    mutable QDateTime time = QDateTime(QDate(2024, 3, 1), QTime(8, 0));
    QDateTime now() const override { return time = time.addMSecs(1375); }
};

struct Timing {
    double best;
    double median;
};

Timing timeRuns(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

} // namespace

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    const QStringList logTexts = {
        QStringLiteral("Status: Ready"), QStringLiteral("rf: 180 mod: 90"), QStringLiteral("Preset lf:12774"),
        QStringLiteral("Request transmit, preset time:1203"), QStringLiteral("Status: Ready POW HV OSC Transmit"),
        QStringLiteral("Stop transmit"), QStringLiteral("Lost connection disconnected"), QStringLiteral("Connected"),
    };
    SteppingClock clock;
    MachineList machines;
    machines.setPath(dir.filePath(QStringLiteral("machines.dat")));
    for (int m = 0; m < MachineList::SlotCount; ++m) {
        MachineRecord machine;
        machine.name = QStringLiteral("Room %1").arg(m + 1);
        machine.serialNumber = QString::number(20001 + m);
        machine.type = 7;
        machine.ip = machine.sip = 0xC0A80132 + quint32(m);
        machine.autoconnect = true;
        machine.lastConnected = QDateTime(QDate(2024, 3, 1), QTime(9, m));
        machine.work.setHeaderName(QStringLiteral("Program %1").arg(m));
        machine.work.setHeaderVersion(3);
        for (int i = 0; i < 20; ++i) {
            WorkLine line;
            line.name = QStringLiteral("Preset number %1 of the program").arg(i);
            line.version = i % 4;
            line.notes = QStringLiteral("Notes for line %1").arg(i);
            line.worktime = QTime(0, 3 + i % 7);
            line.value = QString::number(1000 + 37 * i) + QStringLiteral(".5");
            line.base = i % 3;
            machine.work.append(line);
        }
        for (int i = 0; i < LogList::MaxLines; ++i)
            appendLog(machine.logs, logTexts.at((i + m) % logTexts.size()), clock);
        machines.append(machine);
    }

    constexpr int Runs = 50;
    bool saved = true;
    const Timing save = timeRuns(Runs, [&] { saved &= machines.saveBase(); });
    if (!saved) {
        std::fprintf(stderr, "a save failed\n");
        return 1;
    }
    const qint64 size = QFileInfo(machines.path()).size();
    MachineList loaded;
    loaded.setPath(machines.path());
    const Timing load = timeRuns(Runs, [&] { loaded.load(); });
    if (loaded.count() != machines.count() || loaded.records().at(4).logs.count() != LogList::MaxLines) {
        std::fprintf(stderr, "the file did not load back\n");
        return 1;
    }
    std::printf("machines.dat: 5 machines, 500 log lines and 20 work lines each, %lld bytes\n",
                static_cast<long long>(size));
    std::printf("save: best %.2f ms, median %.2f ms of %d (target: 10 ms or less)\n", save.best, save.median, Runs);
    std::printf("load: best %.2f ms, median %.2f ms of %d\n", load.best, load.median, Runs);
    return 0;
}
