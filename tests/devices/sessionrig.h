#pragma once

#include "devices/loglist.h"
#include "devices/vorel.h"
#include "loopback.h"
#include "simulateddevice.h"
#include "store/clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <functional>
#include <memory>

class FakeClock final : public Clock
{
public:
    QDateTime time = QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
    QDateTime now() const override { return time; }
};

// A session and an in-process simulated device on a free loopback address of its own, ticked by
// hand.
// Before each tick the rig lets the line go quiet: every frame the session wrote has reached
// the device and every reply has reached the session's socket. So a tick sees exactly what a
// real poll tick would see after 25 ms, however fast the test runs.
class SessionRig
{
public:
    explicit SessionRig(quint32 firmware = 357, quint32 serial = 20001)
        : address(Loopback::freeAddress())
    {
        SimulatedDevice::Config config;
        config.address = QHostAddress(address);
        config.firmwareVersion = firmware;
        config.serialNumber = serial;
        config.announce = false;
        config.warmUpMs = -1;
        config.coolDownMs = 0;
        config.secondMs = 0;
        device = std::make_unique<SimulatedDevice>(config);
        started = device->start();
        session.setLogSink(&log);
        session.setClock(&clock);
        session.setTCPIP(address, 8888);
        QObject::connect(device.get(), &SimulatedDevice::frameReceived, device.get(),
                         [this](const SimulatedDevice::ReceivedFrame &frame) {
                             received.append({ticks, SimulatedDevice::describe(frame)});
                         });
    }

    struct Seen {
        int tick;
        QString frame;
    };

    bool quiet() const
    {
        if (!session.isConnected() || !device->hasClient())
            return true;
        return device->framesSeen() >= session.framesSent()
            && session.bytesReceived() >= device->bytesSent();
    }

    bool settle(int milliseconds = 3000)
    {
        QCoreApplication::processEvents();
        const QDeadlineTimer deadline(milliseconds);
        while (!quiet()) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(1);
        }
        QCoreApplication::processEvents();
        return true;
    }

    // What the main window's poll tick does for one machine.
    void tick(bool strict = true)
    {
        if (!settle() && strict)
            QTest::qFail("the line did not go quiet", __FILE__, __LINE__);
        session.readIfReady();
        session.tick();
        if (afterTick)
            afterTick();
        ++ticks;
        if (takeStatusEachTick && session.takeStatus())
            lastStatusTick = ticks;
    }

    // Ticks until `done` holds, at most maxTicks; returns whether it held.
    bool tickUntil(const std::function<bool()> &done, int maxTicks, bool strict = true)
    {
        for (int i = 0; i < maxTicks; ++i) {
            tick(strict);
            if (done())
                return true;
        }
        return false;
    }

    bool tickUntilState(int state, int maxTicks)
    {
        return tickUntil([this, state] { return session.state() == state; }, maxTicks);
    }

    // Pings (really, on loopback), connects and polls until the device reports Ready.
    bool bringOnline()
    {
        session.setAutoConnect(true);
        if (!tickUntilState(Vorel::M_PING_STARTED, 250))
            return false;
        if (!QTest::qWaitFor([this] { return session.pingDone(); }, 10000))
            return false;
        return tickUntil([this] {
            return session.online() && session.state() == Vorel::M_MACHINE_COMMAND_BRING_UP
                && session.statusWord() == SimulatedDevice::Ready;
        }, 400);
    }

    QStringList framesSince(int index) const
    {
        QStringList frames;
        for (qsizetype i = index; i < received.size(); ++i)
            frames << received.at(i).frame;
        return frames;
    }

    QStringList logLines() const
    {
        QStringList lines;
        for (const LogRecord &record : log.records())
            lines.prepend(record.log); // oldest first reads like the story
        return lines;
    }

    const QString address;
    FakeClock clock;
    LogList log;
    std::unique_ptr<SimulatedDevice> device;
    Vorel session;
    bool started = false;
    // The page takes the status of the selected machine only.
    bool takeStatusEachTick = true;
    // What the poll tick steps right after the session, such as the slot's sequencer.
    std::function<void()> afterTick;
    int ticks = 0;
    int lastStatusTick = -1;
    QList<Seen> received;
};
