#pragma once

#include "devices/broadcastudp.h"
#include "devices/deviceslots.h"
#include "devices/machinelist.h"
#include "sessionrig.h"
#include "work/sequencer.h"
#include "work/testlines.h"

#include <QSet>

#include <array>
#include <memory>
#include <vector>

// The machine list bound to five sessions and sequencers, with simulated devices on loopback
// announcing to a listener on an OS-chosen port, all stepped by the poll duty called by hand.
// Every address a session holds is checked to be a loopback one before each poll; pings are
// answered by a runner that knows which addresses have a device, unless realPings() asks for
// the system ping.
class SlotsRig
{
public:
    static constexpr int Count = DeviceSlots::Count;

    SlotsRig()
    {
        listening = discovery.listen(0, QHostAddress::LocalHost);
        for (Vorel &session : sessions) {
            session.setClock(&clock);
            session.setPingRunner([this, &session](const QString &address) {
                session.recordPingResult(reachable.contains(address));
            });
        }
    }

    // The system ping of loopback from here on.
    void realPings()
    {
        for (Vorel &session : sessions)
            session.setPingRunner({});
    }

    SimulatedDevice *addDevice(const QString &address, quint32 serial, int announceIntervalMs = 3600 * 1000)
    {
        SimulatedDevice::Config config;
        config.address = QHostAddress(address);
        config.serialNumber = serial;
        config.announceTo = QHostAddress::LocalHost;
        config.announcePort = discovery.localPort();
        config.announceIntervalMs = announceIntervalMs; // by default once at start, then by announceNow()
        config.warmUpMs = -1;
        config.coolDownMs = 0;
        config.secondMs = 0;
        auto device = std::make_unique<SimulatedDevice>(config);
        if (!device->start()) {
            qWarning() << address << device->errorString();
            return nullptr;
        }
        QObject::connect(device.get(), &SimulatedDevice::frameReceived, device.get(),
                         [this, address](const SimulatedDevice::ReceivedFrame &frame) {
                             received.append({address, polls, SimulatedDevice::describe(frame)});
                         });
        reachable << address;
        devices.push_back(std::move(device));
        return devices.back().get();
    }

    SimulatedDevice *deviceAt(const QString &address) const
    {
        for (const auto &device : devices) {
            if (device->config().address.toString() == address)
                return device.get();
        }
        return nullptr;
    }

    // Every frame a session wrote has reached its device and every reply the session's socket.
    bool quiet() const
    {
        for (const Vorel &session : sessions) {
            const SimulatedDevice *device = deviceAt(session.address());
            if (!session.isConnected() || !device || !device->hasClient())
                continue;
            if (device->framesSeen() < session.framesSent() || session.bytesReceived() < device->bytesSent())
                return false;
        }
        return true;
    }

    DeviceSlots::PollReport poll(int selectedRow = 0)
    {
        QCoreApplication::processEvents();
        const QDeadlineTimer deadline(3000);
        while (!quiet() && !deadline.hasExpired())
            QTest::qWait(1);
        QCoreApplication::processEvents();
        for (const Vorel &session : sessions) {
            if (!session.address().isEmpty() && !QHostAddress(session.address()).isLoopback())
                QTest::qFail(qPrintable("a session holds " + session.address()), __FILE__, __LINE__);
        }
        report = duty.poll(selectedRow);
        ++polls;
        return report;
    }

    bool pollUntil(const std::function<bool()> &done, int maxPolls, int selectedRow = 0)
    {
        for (int i = 0; i < maxPolls; ++i) {
            poll(selectedRow);
            if (done())
                return true;
        }
        return false;
    }

    // Waits for system pings where a session is waiting for one.
    bool pollUntilWithPings(const std::function<bool()> &done, int maxPolls, int selectedRow = 0)
    {
        for (int i = 0; i < maxPolls; ++i) {
            for (Vorel &session : sessions) {
                if (session.state() == Vorel::M_PING_STARTED && session.pingRunning())
                    (void)QTest::qWaitFor([&] { return !session.pingRunning(); }, 10000);
            }
            poll(selectedRow);
            if (done())
                return true;
        }
        return false;
    }

    int indexOfSerial(const QString &serial) const
    {
        for (int i = 0; i < machines.count(); ++i) {
            if (machines.records().at(i).serialNumber == serial)
                return i;
        }
        return -1;
    }
    const MachineRecord &machine(int index) const { return machines.records().at(index); }

    bool onlineAndReady(int index) const
    {
        const Vorel *session = duty.sessionOf(index);
        return session && session->online() && session->state() == Vorel::M_MACHINE_COMMAND_BRING_UP
            && session->statusWord() == SimulatedDevice::Ready;
    }

    // Starts a run on the machine's sequencer and brings its device on air.
    bool goOnAir(int index, const QStringList &lines)
    {
        Sequencer *sequencer = duty.sequencerOf(index);
        SimulatedDevice *device = deviceAt(machine(index).ipText());
        if (!sequencer || !device)
            return false;
        sequencer->loadLines(workOf(lines));
        sequencer->start();
        if (!pollUntil([&] { return device->phase() == SimulatedDevice::Phase::Warming; }, 60))
            return false;
        device->finishWarmUp();
        return pollUntil([&] { return sequencer->state() == Sequencer::S_SEND_LF; }, 60);
    }

    QStringList framesOf(const QString &address, int fromPoll = 0) const
    {
        QStringList frames;
        for (const Seen &seen : received) {
            if (seen.address == address && seen.poll >= fromPoll)
                frames << seen.frame;
        }
        return frames;
    }

    // The first five machines hold distinct slots 0 to 4 and the others none; each bound slot's
    // session has its machine's address and log, and its sequencer steers that session.
    QString slotFault() const
    {
        QSet<int> held;
        for (int i = 0; i < machines.count(); ++i) {
            const MachineRecord &m = machine(i);
            if (i >= Count) {
                if (m.slot != -1)
                    return QStringLiteral("machine %1 holds slot %2").arg(i).arg(m.slot);
                continue;
            }
            if (m.slot < 0 || m.slot >= Count || held.contains(m.slot))
                return QStringLiteral("machine %1 holds slot %2").arg(i).arg(m.slot);
            held << m.slot;
            if (duty.isReleasing(m.slot))
                continue;
            const Vorel &session = sessions[m.slot];
            if (session.address() != m.ipText())
                return QStringLiteral("slot %1 has %2, machine %3 is at %4").arg(m.slot).arg(session.address()).arg(i).arg(m.ipText());
            if (session.logSink() != &m.logs)
                return QStringLiteral("slot %1 logs elsewhere").arg(m.slot);
            if (sequencers[m.slot].session() != &session)
                return QStringLiteral("sequencer %1 steers another session").arg(m.slot);
        }
        return {};
    }

    struct Seen {
        QString address;
        int poll;
        QString frame;
    };

    FakeClock clock;
    MachineList machines;
    std::array<Vorel, Count> sessions;
    std::array<Sequencer, Count> sequencers{Sequencer(clock), Sequencer(clock), Sequencer(clock), Sequencer(clock),
                                            Sequencer(clock)};
    BroadcastUDP discovery;
    DeviceSlots duty{machines, sessions, sequencers, discovery, clock};
    bool listening = false;
    std::vector<std::unique_ptr<SimulatedDevice>> devices;
    QSet<QString> reachable;
    QList<Seen> received;
    DeviceSlots::PollReport report;
    int polls = 0;
};
