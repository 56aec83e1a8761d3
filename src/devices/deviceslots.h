#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <span>

class BroadcastUDP;
class Clock;
class MachineList;
class Sequencer;
class Vorel;

// Ties the machine list to the five device slots: binds the first five machines to the sessions
// and sequencers, merges device announcements into the list, and runs the per-machine duty of
// the 25 ms poll tick. It tells the window what to show instead of touching widgets.
//
// A slot whose machine leaves the list (removed, or pushed past the fifth) is released: its
// sequencer goes idle, and its session stops the device, disconnects and is stepped until it is
// idle, so no device is left occupied by a session nobody watches. Only then does the slot
// serve the machine that took it.
class DeviceSlots
{
public:
    static constexpr int Count = 5;
    static constexpr int MaxAnnouncementsPerTick = 64;

    DeviceSlots(MachineList &machines, std::span<Vorel, Count> sessions,
                std::span<Sequencer, Count> sequencers, BroadcastUDP &discovery, const Clock &clock);

    // What one poll tick found for the window.
    struct PollReport {
        bool anyMachine = false;
        int selected = -1; // index of the selected machine in the list, -1 when none is
        int slot = -1; // its slot
        bool statusFresh = false; // the remaining-time label is due
        QString remainingText;
        bool tableDirty = false;
    };
    // `selected`: the selected machine's index, -1 when none is.
    PollReport poll(int selected);

    // Announcements waiting in the socket, merged; returns whether any was.
    bool mergeAnnouncements();
    void bindSlots();

    QString tableStatus(int index) const;
    // The machine's device is on air as its session last saw it, a run of ours is going on for
    // it, or a stop for it waits for the link: what the operator must be asked about before
    // the machine goes.
    bool transmitting(int index) const;
    // The session holds its device: connected or online (one still trying to connect does not).
    bool engaged(int index) const;
    // What "Del Unresponsive" takes: silent past its expiry and not held by its session.
    bool unresponsive(int index) const;
    // None for a machine past the fifth, nor while its slot still lets go of another device.
    Vorel *sessionOf(int index) const;
    Sequencer *sequencerOf(int index) const;
    // Defined out of line: span's constexpr operator[] needs the complete types, which clang
    // instantiates on sight.
    Vorel &session(int slot) const;
    Sequencer &sequencer(int slot) const;

    // The list operations that change which machine holds which slot.
    void addMachine();
    void removeAll();
    void removeUnresponsive();
    void removeSelected(int row);
    bool moveUp(int row);
    bool moveDown(int row);

    bool isReleasing(int slot) const { return releasing[slot]; }

private:
    void release(const QList<int> &freed);
    void settle();
    void bindSlot(int index, int slot);
    void pointLogSinks();
    int slotOf(int index) const;
    int indexHolding(int slot) const;

    MachineList &machines;
    std::span<Vorel, Count> sessions;
    std::span<Sequencer, Count> sequencers;
    BroadcastUDP &discovery;
    const Clock &clock;
    std::array<bool, Count> releasing{};
    // The slot serves its machine; false until bound and again once released.
    std::array<bool, Count> bound{};
};
