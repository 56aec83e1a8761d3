#include "devices/deviceslots.h"

#include "devices/broadcastudp.h"
#include "devices/devicetexts.h"
#include "devices/machinelist.h"
#include "devices/vorel.h"
#include "store/clock.h"
#include "store/logging.h"
#include "work/sequencer.h"

namespace {
constexpr quint16 DevicePort = 8888;
}

DeviceSlots::DeviceSlots(MachineList &machines, std::span<Vorel, Count> sessions,
                         std::span<Sequencer, Count> sequencers, BroadcastUDP &discovery, const Clock &clock)
    : machines(machines)
    , sessions(sessions)
    , sequencers(sequencers)
    , discovery(discovery)
    , clock(clock)
{
}

int DeviceSlots::slotOf(int index) const
{
    if (index < 0 || index >= qMin(machines.count(), Count))
        return -1;
    const int slot = machines.records().at(index).slot;
    return slot >= 0 && slot < Count ? slot : -1;
}

Vorel *DeviceSlots::sessionOf(int index) const
{
    const int slot = slotOf(index);
    return slot < 0 ? nullptr : &sessions[slot];
}

Sequencer *DeviceSlots::sequencerOf(int index) const
{
    const int slot = slotOf(index);
    return slot < 0 ? nullptr : &sequencers[slot];
}

void DeviceSlots::pointLogSinks()
{
    // Records move in memory whenever the list changes; the sessions must follow them.
    std::array<bool, Count> bound{};
    for (int i = 0; i < qMin(machines.count(), Count); ++i) {
        const int slot = slotOf(i);
        if (slot >= 0) {
            sessions[slot].setLogSink(&machines.records()[i].logs);
            bound[slot] = true;
        }
    }
    for (int slot = 0; slot < Count; ++slot) {
        if (!bound[slot])
            sessions[slot].setLogSink(nullptr);
    }
}

void DeviceSlots::bindSlots()
{
    for (int i = 0; i < qMin(machines.count(), Count); ++i) {
        const int slot = slotOf(i);
        if (slot < 0)
            continue;
        const MachineRecord &machine = machines.records().at(i);
        Vorel &session = sessions[slot];
        // The session always connects to the device port; the announced one is only stored.
        session.setTCPIP(machine.ipText(), DevicePort);
        session.setAutoConnect(machine.autoconnect);
        sequencers[slot].setDevice(&session);
        sequencers[slot].reset();
        releasing[slot] = false;
    }
    pointLogSinks();
}

void DeviceSlots::release(const QList<int> &freed)
{
    for (int slot : freed) {
        if (slot < 0 || slot >= Count)
            continue;
        qCDebug(lcDevices) << "release slot" << slot;
        sessions[slot].setAutoConnect(false);
        sessions[slot].requestDisconnect();
        sequencers[slot].setState(Sequencer::S_IDLE);
        releasing[slot] = true;
    }
    pointLogSinks();
}

void DeviceSlots::settle()
{
    release(machines.settleSlots());
}

void DeviceSlots::addMachine()
{
    const int freed = machines.addMachine();
    release({freed});
    // The new machine may take the slot just released; binding makes it its own again.
}

void DeviceSlots::removeAll()
{
    release(machines.removeAll());
    bindSlots();
}

void DeviceSlots::removeUnresponsive()
{
    release(machines.removeUnresponsive(clock.now()));
    settle();
    bindSlots();
}

void DeviceSlots::removeSelected(int row)
{
    release(machines.removeSelected(row));
    settle();
    bindSlots();
}

bool DeviceSlots::moveUp(int row)
{
    const bool moved = machines.moveUp(row);
    if (moved) {
        settle();
        pointLogSinks();
    }
    return moved;
}

bool DeviceSlots::moveDown(int row)
{
    const bool moved = machines.moveDown(row);
    if (moved) {
        settle();
        pointLogSinks();
    }
    return moved;
}

bool DeviceSlots::mergeAnnouncements()
{
    bool merged = false;
    // Bounded, so a flood of datagrams cannot hold the GUI thread; the rest wait for the next tick.
    for (int n = 0; n < MaxAnnouncementsPerTick; ++n) {
        const BroadcastUDP::Read read = discovery.readAnnouncement();
        if (read == BroadcastUDP::Read::Nothing)
            break;
        if (read != BroadcastUDP::Read::Valid)
            continue;
        const Announcement announcement = discovery.announcement();
        int found = -1;
        for (int i = 0; i < machines.count(); ++i) {
            if (machines.records().at(i).serialNumber == announcement.serialNumber)
                found = i;
        }
        if (found >= 0) {
            machines.setCurrent(found);
            machines.records()[found].refreshFrom(announcement);
        } else {
            addMachine();
            found = 0;
            MachineRecord &machine = machines.records()[0];
            machine.createFrom(announcement);
            machine.autoconnect = true;
            bindSlots();
        }
        machines.records()[found].markSeen(clock.now());
        merged = true;
    }
    return merged;
}

DeviceSlots::PollReport DeviceSlots::poll(int selectedRow)
{
    PollReport report;
    report.tableDirty = mergeAnnouncements();

    std::array<bool, Count> stepped{};
    for (int i = 0; i < qMin(machines.count(), Count); ++i) {
        const int slot = slotOf(i);
        if (slot < 0)
            continue;
        sessions[slot].readIfReady();
        sessions[slot].tick();
        sequencers[slot].tick();
        stepped[slot] = true;
    }
    // Released sessions are stepped until they have let go of their device.
    for (int slot = 0; slot < Count; ++slot) {
        if (!releasing[slot] || stepped[slot])
            continue;
        Vorel &session = sessions[slot];
        session.readIfReady();
        session.tick();
        if (session.state() == Vorel::M_IDLE && !session.isConnected())
            releasing[slot] = false;
    }

    report.anyMachine = machines.count() > 0;
    if (!report.anyMachine)
        return report;

    report.selected = machines.selectedIndex(selectedRow);
    machines.setCurrent(report.selected);
    report.slot = slotOf(report.selected);
    if (report.slot < 0)
        return report;
    Vorel &session = sessions[report.slot];
    if (session.takeStatus()) {
        report.statusFresh = true;
        report.remainingText = remainingText(session.snapshot().remainingSeconds);
        report.tableDirty = true;
    }
    if (session.takeConfigFresh())
        machines.records()[report.selected].serialNumber = QString::number(session.serialNumber());
    session.clearLivetimeFresh();
    return report;
}

QString DeviceSlots::tableStatus(int index) const
{
    if (index < 0 || index >= machines.count())
        return {};
    const QString status = machines.records().at(index).status(clock.now());
    const Vorel *session = sessionOf(index);
    if (!session)
        return status;
    const QString state = stateText(*session);
    if (session->online())
        return state;
    if (state == QLatin1StringView("Disconnected") && session->pingOk() && status != QLatin1StringView("Occupied")
        && status != QLatin1StringView("Starting"))
        return QStringLiteral("Ping OK");
    return status;
}
