// One poll tick and one refresh tick of the main window with five connected simulated devices
// on free loopback addresses, announcing to a port of the window's own. The ticks are called by hand between event-loop turns, so only the
// tick itself is timed. Run on the offscreen platform:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_ticks
#include "app/mainwindow.h"
#include "loopback.h"
#include "simulateddevice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Figures {
    double meanUs = 0;
    double maxUs = 0;
};

template <typename Tick>
Figures time(int count, Tick tick)
{
    std::vector<double> us;
    us.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        QCoreApplication::processEvents(); // socket data reaches the sessions between ticks
        QElapsedTimer timer;
        timer.start();
        tick();
        us.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    Figures f;
    for (double v : us)
        f.meanUs += v;
    f.meanUs /= double(us.size());
    f.maxUs = *std::max_element(us.begin(), us.end());
    return f;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VorelStudio"));
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("vorel.*.debug=false"));

    // A port no device around announces to, so a simulator someone runs stays out of the figures.
    quint16 announcementPort = 0;
    {
        QUdpSocket probe;
        probe.bind(QHostAddress::LocalHost, 0);
        announcementPort = probe.localPort();
    }
    std::vector<std::unique_ptr<SimulatedDevice>> devices;
    for (int i = 0; i < 5; ++i) {
        SimulatedDevice::Config config;
        config.address = QHostAddress(Loopback::freeAddress());
        config.announcePort = announcementPort;
        config.serialNumber = 30001 + quint32(i);
        config.announceIntervalMs = 200;
        devices.push_back(std::make_unique<SimulatedDevice>(config));
        if (!devices.back()->start()) {
            std::fprintf(stderr, "simulated device %d: %s\n", i, qPrintable(devices.back()->errorString()));
            return 1;
        }
    }

    MainWindow window(nullptr, announcementPort);
    window.show();
    QElapsedTimer waiting;
    waiting.start();
    auto allOnline = [&] {
        if (window.machineList().count() < 5)
            return false;
        for (int slot = 0; slot < 5; ++slot) {
            if (!window.slotsOfDevices().session(slot).online())
                return false;
        }
        return true;
    };
    while (!allOnline() && waiting.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 25);
    if (!allOnline()) {
        std::fprintf(stderr, "the five devices did not come online: %d machines\n", int(window.machineList().count()));
        for (int slot = 0; slot < 5; ++slot)
            std::fprintf(stderr, "  slot %d state %d online %d\n", slot, window.slotsOfDevices().session(slot).state(), window.slotsOfDevices().session(slot).online());
        return 1;
    }

    const Figures poll = time(2000, [&] { window.onPollTick(); });
    auto *pages = window.findChild<QTabWidget *>(QStringLiteral("MainPage"));
    std::printf("five connected machines, %d ms to come online\n", int(waiting.elapsed()));
    std::printf("  poll tick                 mean %7.1f us  max %8.1f us  (budget 25000 us)\n", poll.meanUs, poll.maxUs);
    for (int page : {0, 6, 7}) {
        pages->setCurrentIndex(page);
        const Figures refresh = time(200, [&] { window.onRefreshTick(); });
        std::printf("  refresh tick on page %d    mean %7.1f us  max %8.1f us  (budget 250000 us)\n", page, refresh.meanUs, refresh.maxUs);
    }
    return 0;
}
