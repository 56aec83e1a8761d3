#pragma once

// The real main window on the offscreen platform, its data in a folder of its own, and simulated
// devices on loopback addresses of their own announcing to it. The window runs its own ticks; a
// clock seam moves the host time on so a line of a minute passes at once.
#include "app/mainwindow.h"
#include "windowwidgets.h"
#include "clients/clientbase.h"
#include "library/presetbase.h"
#include "library/basecode.h"
#include "library/programbase.h"
#include "simulateddevice.h"

#include "loopback.h"
#include "testservices.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace WindowRigParts {

inline constexpr int DeviceUp = 30000; // ms a device may take to answer a ping, connect and come up

// Host time that a test moves on: `offset` moves both the time of day and the monotonic clock
// (time passing), `wallOffset` only the time of day (a clock step, a daylight-saving change).
class TestClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime().addSecs(offset + wallOffset); }
    qint64 monotonicMs() const override { return steady.monotonicMs() + offset * 1000; }
    qint64 offset = 0;
    qint64 wallOffset = 0;

private:
    SystemClock steady;
};

inline Preset presetOf(const QString &name, int version, int minutes, const QString &frequency, const QString &notes)
{
    Preset preset;
    preset.name = name;
    preset.version = version;
    preset.worktime = minutes < 0 ? QTime() : Fields::timeFromMinutes(minutes);
    preset.variable = frequency;
    preset.notes = notes;
    return preset;
}

inline Program programOf(const QString &name, const QString &notes, const QList<std::pair<QString, int>> &lines)
{
    Program program;
    program.name = name;
    program.version = 1;
    program.notes = notes;
    for (const auto &[preset, minutes] : lines) {
        ProgramLine line;
        line.name = preset;
        line.version = preset == QLatin1StringView("Lymph") ? 2 : 1;
        line.time = minutes < 0 ? QTime() : Fields::timeFromMinutes(minutes);
        program.lines.append(line);
    }
    return program;
}

inline QStringList rowTexts(const QTableWidget *table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

inline QStringList framesOf(const SimulatedDevice *device)
{
    QStringList frames;
    for (const SimulatedDevice::ReceivedFrame &frame : device->receivedFrames())
        frames << SimulatedDevice::describe(frame);
    return frames;
}

inline int selectedRowOf(const QTableWidget *table)
{
    const QList<QTableWidgetSelectionRange> ranges = table->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

} // namespace WindowRigParts

using namespace WindowRigParts;

class WindowRig
{
public:
    void initRig();
    void cleanupRig();

    template <typename T = QWidget>
    T *get(const char *name) const
    {
        return widgetOf<T>(window, name);
    }
    QTableWidget *machineTable() const { return get<QTableWidget>("tableWidget_machinesSelection"); }
    QString machineCell(int row, int column) const
    {
        const QTableWidgetItem *item = machineTable()->item(row, column);
        return item ? item->text() : QString();
    }
    void showPage(int page)
    {
        get<QTabWidget>("MainPage")->setCurrentIndex(page);
    }
    void click(const char *name)
    {
        auto *button = get<QPushButton>(name);
        QVERIFY2(button->isVisible() && button->isEnabled(), name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void writeLibrary();
    // The General program at that row of programs.dat to the selected machine, as the Program
    // page sends it.
    void programToWork(int row)
    {
        ProgramBase programs;
        programs.setPath(data + "programs.dat");
        QVERIFY(programs.readBase());
        window->programToWork(programs.records().at(row), BaseCode::General);
    }
    // The system ping of loopback unless told otherwise.
    void openWindow(bool realPings = true);
    SimulatedDevice *addDevice(quint32 serial, int announceIntervalMs = 3600 * 1000,
                               const std::function<void(SimulatedDevice::Config &)> &adjust = {});
    // The device of the first machine row is connected and up.
    bool waitReady(SimulatedDevice *device, int row = 0);

    std::unique_ptr<QTemporaryDir> home;
    QString data;
    TestClock clock;
    // Answers the window's questions (Cancel unless a test queues an answer).
    std::shared_ptr<TestServices> services = std::make_shared<TestServices>();
    MainWindow *window = nullptr;
    std::vector<std::unique_ptr<SimulatedDevice>> devices;
    QStringList pinged;
};

inline void WindowRig::initRig()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    qputenv("XDG_DATA_HOME", home->path().toLocal8Bit());
    Settings paths;
    paths.initPaths(QStringLiteral("settings.dat"));
    data = paths.dataDir();
    clock.offset = 0;
    clock.wallOffset = 0;
    services = std::make_shared<TestServices>();
    pinged.clear();
}

inline void WindowRig::cleanupRig()
{
    delete window; // its sessions let go of the devices first
    window = nullptr;
    devices.clear();
    // No test may ping the designed link-local default or anything else off loopback.
    for (const QString &address : std::as_const(pinged))
        QVERIFY2(QHostAddress(address).isLoopback(), qPrintable(address));
}

// General presets and programs, and one client whose history records the runs.
inline void WindowRig::writeLibrary()
{
    PresetBase presets;
    presets.setPath(data + "presets.dat");
    presets.append(presetOf("Lymph", 2, 15, "125.5", "lymph notes"));
    presets.append(presetOf("Liver", 1, 20, "728", "liver notes"));
    presets.append(presetOf("Alpha", 1, 1, "1000", "alpha"));
    presets.append(presetOf("Beta", 1, 1, "2000", "beta"));
    presets.append(presetOf("Hour", 1, 60, "3000", "an hour"));
    QVERIFY(presets.saveBase());

    ProgramBase programs;
    programs.setPath(data + "programs.dat");
    programs.append(programOf("Trio", "trio notes", {{"Lymph", -1}, {"Liver", -1}, {"Ghost", 5}}));
    programs.append(programOf("Duo", "duo notes", {{"Alpha", -1}, {"Beta", -1}}));
    programs.append(programOf("Long", "a day", QList<std::pair<QString, int>>(19, {"Hour", -1})));
    QVERIFY(programs.saveBase());

    ClientBase clients;
    clients.setDataDir(data);
    clients.insertNew();
    clients.setName("Anna");
    QVERIFY(clients.saveBase());
}

inline void WindowRig::openWindow(bool realPings)
{
    MainWindow::Seams seams;
    seams.clock = &clock;
    seams.discoveryPort = 0; // the system's choice, told to the devices
    seams.discoveryAddress = QHostAddress::LocalHost;
    seams.services = services;
    window = new MainWindow(seams);
    window->appSettings().setProgramsGenuine(true);
    if (!realPings) {
        // Where a test names an address off loopback, no ping leaves the machine: each is
        // recorded, and only loopback answers.
        for (int slot = 0; slot < DeviceSlots::Count; ++slot) {
            Vorel &session = window->slotsOfDevices().session(slot);
            session.setPingRunner([this, &session](const QString &address) {
                pinged << address;
                session.recordPingResult(QHostAddress(address).isLoopback());
            });
        }
    }
    window->resize(1200, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

inline SimulatedDevice *WindowRig::addDevice(quint32 serial, int announceIntervalMs,
                                             const std::function<void(SimulatedDevice::Config &)> &adjust)
{
    SimulatedDevice::Config config;
    config.address = QHostAddress(Loopback::freeAddress());
    config.serialNumber = serial;
    config.announceTo = QHostAddress::LocalHost;
    config.announcePort = window->discoveryPort();
    config.announceIntervalMs = announceIntervalMs;
    config.warmUpMs = 200;
    if (adjust)
        adjust(config);
    auto device = std::make_unique<SimulatedDevice>(config);
    if (!device->start()) {
        qWarning() << config.address << device->errorString();
        return nullptr;
    }
    devices.push_back(std::move(device));
    return devices.back().get();
}

inline bool WindowRig::waitReady(SimulatedDevice *device, int row)
{
    // The table says "Ready" a few ticks before the session brings the device up from stand-by,
    // and the session knows it is up once the device has said so.
    return QTest::qWaitFor([&] {
        const Vorel *session = window->slotsOfDevices().sessionOf(row);
        return device->hasClient() && machineCell(row, 4) == QLatin1StringView("Ready")
            && device->phase() == SimulatedDevice::Phase::Ready && session && session->isUp();
    }, DeviceUp);
}
