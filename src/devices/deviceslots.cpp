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

Vorel &DeviceSlots::session(int slot) const
{
    return sessions[slot];
}

Sequencer &DeviceSlots::sequencer(int slot) const
{
    return sequencers[slot];
}

Vorel *DeviceSlots::sessionOf(int index) const
{
    const int slot = slotOf(index);
    return slot < 0 || releasing[slot] ? nullptr : &sessions[slot];
}

Sequencer *DeviceSlots::sequencerOf(int index) const
{
    const int slot = slotOf(index);
    return slot < 0 || releasing[slot] ? nullptr : &sequencers[slot];
}

int DeviceSlots::indexHolding(int slot) const
{
    for (int i = 0; i < qMin(machines.count(), Count); ++i) {
        if (slotOf(i) == slot)
            return i;
    }
    return -1;
}

void DeviceSlots::pointLogSinks()
{
    // Records move in memory whenever the list changes; the sessions must follow them. A session
    // still letting go of its previous device writes to nobody's log.
    std::array<bool, Count> pointed{};
    for (int i = 0; i < qMin(machines.count(), Count); ++i) {
        const int slot = slotOf(i);
        if (slot >= 0 && !releasing[slot]) {
            sessions[slot].setLogSink(&machines.records()[i].logs);
            pointed[slot] = true;
        }
    }
    for (int slot = 0; slot < Count; ++slot) {
        if (!pointed[slot])
            sessions[slot].setLogSink(nullptr);
    }
}

void DeviceSlots::bindSlot(int index, int slot)
{
    const MachineRecord &machine = machines.records().at(index);
    Vorel &session = sessions[slot];
    // The session always connects to the device port; the announced one is only stored. It
    // connects where the operator said (the announced address unless told otherwise), and a
    // session that holds its device keeps the address it reached it at: a rebind caused by
    // another machine must not pull it off its device mid-run.
    if (!(session.online() || session.sessionActive() || session.isConnected()))
        session.setTCPIP(MachineRecord::addressText(machine.connectAddress()), DevicePort);
    // A machine keeping its slot keeps its session's auto-connect: the operator's Disconnect
    // turned it off, and another device arriving must not turn it back on.
    if (bound[slot])
        return;
    session.setAutoConnect(machine.autoconnect);
    // Only a slot that changes hands starts its sequencer afresh: a run on a machine that keeps
    // its slot goes on when other machines come and go. And what the session heard from the
    // previous device is no news about this one.
    sequencers[slot].setDevice(&session);
    sequencers[slot].reset();
    session.takeConfigFresh();
    session.clearLivetimeFresh();
    session.takeNotifyTryConnect();
    session.takeNotifyConnecting();
    session.takeNotifyConnected();
    session.takeNotifyReady();
    session.takeNotifyWarming();
    session.takeNotifyTransmitting();
    session.takeNotifyDisconnected();
    bound[slot] = true;
}

void DeviceSlots::bindSlots()
{
    for (int i = 0; i < qMin(machines.count(), Count); ++i) {
        const int slot = slotOf(i);
        // A slot still letting go of its previous device is bound once it has.
        if (slot >= 0 && !releasing[slot])
            bindSlot(i, slot);
    }
    pointLogSinks();
}

void DeviceSlots::release(const QList<int> &freed)
{
    for (int slot : freed) {
        if (slot < 0 || slot >= Count)
            continue;
        qCDebug(lcDevices) << "release slot" << slot;
        Vorel &session = sessions[slot];
        // The operator removed the machine (after being asked, if it was transmitting); its
        // session's disconnect stops the device.
        sequencers[slot].interrupt(RunEnd::Stopped);
        sequencers[slot].setState(Sequencer::S_IDLE);
        session.setAutoConnect(false);
        bound[slot] = false;
        // A session without a device has nothing to let go of and can serve the next machine at once.
        if (session.isConnected() || session.sessionActive() || session.online()) {
            session.requestDisconnect();
            releasing[slot] = true;
        }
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
    // The new machine takes the slot just released; the caller fills the record in and binds.
}

void DeviceSlots::removeAll()
{
    release(machines.removeAll());
    bindSlots();
}

void DeviceSlots::removeUnresponsive()
{
    // A machine whose session holds its device is there, whether or not its announcements reach
    // this computer (a device on a direct address).
    release(machines.removeUnresponsive(clock.now(), [this](const MachineRecord &machine) {
        return machine.slot >= 0 && machine.slot < Count && !releasing[machine.slot]
            && (sessions[machine.slot].online() || sessions[machine.slot].isConnected());
    }));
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
        // A machine that enters the first five takes the slot of the one that leaves them.
        settle();
        bindSlots();
    }
    return moved;
}

bool DeviceSlots::moveDown(int row)
{
    const bool moved = machines.moveDown(row);
    if (moved) {
        settle();
        bindSlots();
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

DeviceSlots::PollReport DeviceSlots::poll(int selected)
{
    PollReport report;
    machines.identify();
    report.tableDirty = mergeAnnouncements();
    // Sessions log only while they are stepped; pointing them at the records right before costs
    // nothing and holds even if the list's storage moved since (a copy of it taken elsewhere).
    pointLogSinks();

    std::array<bool, Count> stepped{};
    for (int i = 0; i < qMin(machines.count(), Count); ++i) {
        const int slot = slotOf(i);
        if (slot < 0)
            continue;
        sessions[slot].readIfReady();
        sessions[slot].tick();
        if (!releasing[slot])
            sequencers[slot].tick();
        stepped[slot] = true;
    }
    // Released sessions are stepped until they have let go of their device; the slot then serves
    // the machine that holds it now, if any.
    bool handedOver = false;
    for (int slot = 0; slot < Count; ++slot) {
        if (!releasing[slot])
            continue;
        Vorel &session = sessions[slot];
        if (!stepped[slot]) {
            session.readIfReady();
            session.tick();
        }
        if (session.state() == Vorel::M_IDLE && !session.isConnected()) {
            releasing[slot] = false;
            handedOver = true;
            if (const int index = indexHolding(slot); index >= 0)
                bindSlot(index, slot);
        }
    }
    if (handedOver)
        pointLogSinks();

    report.anyMachine = machines.count() > 0;
    if (!report.anyMachine)
        return report;

    report.selected = selected >= 0 && selected < qMin(machines.count(), Count) ? selected : -1;
    const int selectedSlot = report.selected < 0 ? -1 : slotOf(report.selected);
    // Every row of the table shows its own device's state, so every bound session's news is taken,
    // not only the selected machine's. Nothing a session says while letting go of another device
    // is news about the machine that holds its slot now.
    for (int i = 0; i < qMin(machines.count(), Count); ++i) {
        const int slot = slotOf(i);
        if (slot < 0 || releasing[slot] || !sessions[slot].takeStatus())
            continue;
        report.tableDirty = true;
        if (slot == selectedSlot) {
            report.statusFresh = true;
            report.remainingText = remainingText(sessions[slot].snapshot().remainingSeconds);
        }
    }
    if (report.selected < 0)
        return report;
    machines.setCurrent(report.selected);
    report.slot = selectedSlot;
    if (report.slot < 0 || releasing[report.slot])
        return report;
    Vorel &session = sessions[report.slot];
    if (session.takeConfigFresh())
        machines.records()[report.selected].serialNumber = QString::number(session.serialNumber());
    session.clearLivetimeFresh();
    return report;
}

bool DeviceSlots::transmitting(int index) const
{
    const Vorel *session = sessionOf(index);
    const Sequencer *sequencer = sequencerOf(index);
    return (session && (session->isOnAir() || session->stopPending())) || (sequencer && sequencer->running());
}

bool DeviceSlots::engaged(int index) const
{
    const Vorel *session = sessionOf(index);
    return session && (session->online() || session->isConnected());
}

bool DeviceSlots::unresponsive(int index) const
{
    return index >= 0 && index < machines.count() && !engaged(index)
        && machines.records().at(index).status(clock.now()) == QLatin1StringView("Unresponsive");
}

QString DeviceSlots::tableStatus(int index) const
{
    if (index < 0 || index >= machines.count())
        return {};
    const QString status = machines.records().at(index).status(clock.now());
    const int slot = slotOf(index);
    if (slot < 0 || releasing[slot])
        return status;
    const Vorel *session = &sessions[slot];
    const QString state = stateText(*session);
    if (session->online())
        return state;
    if (state == QLatin1StringView("Disconnected") && session->pingOk() && status != QLatin1StringView("Occupied")
        && status != QLatin1StringView("Starting"))
        return QStringLiteral(QT_TRANSLATE_NOOP("DeviceTexts", "Ping OK"));
    return status;
}
