// The poll duty of the 25 ms tick with five connected devices: CPU time per 1,000 ticks, first
// with the devices ready, then with all five transmitting. The devices are simulated by five
// vorel-devsim processes on free loopback addresses announcing to this process, so their work is
// not counted here; the machines are found, pinged and connected by the poll duty itself. The
// figures are the whole process's: the timer and event loop are measured alone for comparison.
//
//   bench_poll [ticks]      (default 1000, paced at 25 ms as the window's timer is)
#include "cputime.h"
#include "devices/broadcastudp.h"
#include "loopback.h"
#include "devices/deviceslots.h"
#include "devices/devicetexts.h"
#include "devices/machinelist.h"
#include "devices/vorel.h"
#include "store/clock.h"
#include "work/sequencer.h"
#include "work/worklist.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include "cputime.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <array>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int TickMs = 25;

struct Bench {
    SystemClock clock;
    MachineList machines;
    std::array<Vorel, DeviceSlots::Count> sessions;
    std::array<Sequencer, DeviceSlots::Count> sequencers{Sequencer(clock), Sequencer(clock), Sequencer(clock),
                                                         Sequencer(clock), Sequencer(clock)};
    BroadcastUDP discovery;
    DeviceSlots duty{machines, sessions, sequencers, discovery, clock};
    int ticks = 0;
    bool idle = false; // the timer alone, for comparison

    // Ticks at 25 ms until `done` holds or `maxTicks` have run; returns whether it held.
    bool tickUntil(const std::function<bool()> &done, int maxTicks)
    {
        QEventLoop loop;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        bool held = false;
        int left = maxTicks;
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            if (!idle)
                duty.poll(0);
            ++ticks;
            if (done()) {
                held = true;
                loop.quit();
            } else if (--left <= 0) {
                loop.quit();
            }
        });
        timer.start(TickMs);
        loop.exec();
        return held;
    }

    bool allOnline(bool transmitting) const
    {
        if (machines.count() < DeviceSlots::Count)
            return false;
        for (int i = 0; i < DeviceSlots::Count; ++i) {
            const Vorel *session = duty.sessionOf(i);
            if (!session || !session->online())
                return false;
            if (transmitting != session->isOnAir())
                return false;
        }
        return true;
    }

    void measure(const char *what, int count)
    {
        QElapsedTimer wall;
        const double cpuBefore = CpuTime::processMs();
        const std::clock_t clockBefore = std::clock();
        wall.start();
        tickUntil([] { return false; }, count);
        const double wallMs = wall.nsecsElapsed() / 1e6;
        const double cpuMs = CpuTime::processMs() - cpuBefore;
        const double clockMs = double(std::clock() - clockBefore) * 1000.0 / CLOCKS_PER_SEC;
        const double per1000 = cpuMs * 1000.0 / count;
        // At 40 ticks a second, 1,000 ticks take 25 s of one core's time.
        const double share = per1000 / (1000.0 * TickMs) * 100.0;
        std::printf("%-28s %5d ticks in %7.0f ms wall: CPU %7.1f ms (clock() %7.1f ms), "
                    "%6.1f ms per 1,000 ticks = %.2f%% of one core at 40 ticks/s (target < 1%%)\n",
                    what, count, wallMs, cpuMs, clockMs, per1000, share);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 1000;

    Bench bench;
    if (!bench.discovery.listen(0, QHostAddress::LocalHost)) {
        std::fprintf(stderr, "cannot listen for announcements\n");
        return 1;
    }
    std::vector<std::unique_ptr<QProcess>> devices;
    for (int i = 0; i < DeviceSlots::Count; ++i) {
        auto device = std::make_unique<QProcess>();
        device->setStandardOutputFile(QProcess::nullDevice());
        device->setProgram(QStringLiteral(VOREL_DEVSIM_BINARY));
        device->setArguments({QStringLiteral("--address"), Loopback::freeAddress(),
                              QStringLiteral("--serial"), QString::number(30001 + i),
                              QStringLiteral("--announce-to"),
                              QStringLiteral("127.0.0.1:%1").arg(bench.discovery.localPort()),
                              QStringLiteral("--warm-up"), QStringLiteral("500")});
        device->start();
        if (!device->waitForStarted(5000)) {
            std::fprintf(stderr, "cannot start %s\n", VOREL_DEVSIM_BINARY);
            return 1;
        }
        devices.push_back(std::move(device));
    }
    auto stopDevices = [&] {
        for (auto &device : devices) {
            device->terminate();
            if (!device->waitForFinished(3000))
                device->kill();
        }
    };

    int status = 0;
    // Found, pinged (the system ping of loopback) and connected by the poll duty: about 7 s.
    if (!bench.tickUntil([&] { return bench.allOnline(false); }, 40 * 30)) {
        std::fprintf(stderr, "the five devices did not come online (%d machines)\n", bench.machines.count());
        status = 1;
    } else {
        std::printf("five devices online after %d ticks\n", bench.ticks);
        bench.idle = true;
        bench.measure("25 ms timer alone:", count);
        bench.idle = false;
        bench.measure("ready:", count);

        for (int i = 0; i < DeviceSlots::Count; ++i) {
            WorkList work;
            for (int line = 0; line < 20; ++line) {
                WorkLine step;
                step.name = QStringLiteral("line %1").arg(line);
                step.worktime = QTime(0, 10);
                step.value = QString::number(1000 + 100 * i + line);
                work.append(step);
            }
            bench.duty.sequencerOf(i)->loadLines(work);
            bench.duty.sequencerOf(i)->start();
        }
        if (!bench.tickUntil([&] { return bench.allOnline(true); }, 40 * 10)) {
            std::fprintf(stderr, "the five devices did not go on air\n");
            status = 1;
        } else {
            bench.measure("transmitting:", count);
            for (int i = 0; i < DeviceSlots::Count; ++i)
                bench.duty.sequencerOf(i)->stop();
            bench.tickUntil([] { return false; }, 40);
        }
    }
    for (int i = 0; i < DeviceSlots::Count; ++i) {
        if (Vorel *session = bench.duty.sessionOf(i))
            session->requestDisconnect();
    }
    bench.tickUntil([] { return false; }, 20);
    stopDevices();
    return status;
}
