#pragma once

#include "devices/machinerecord.h"
#include "store/recordbase.h"

// The known devices, stored in "machines.dat". The first five machines of the list are bound to
// the five device slots; each of them holds a distinct slot 0 to 4 and keeps it while it stays
// among the first five. A machine further down holds none.
class MachineList : public RecordBase<MachineRecord>
{
public:
    static constexpr int SlotCount = 5;

    MachineList() : RecordBase<MachineRecord>(QStringLiteral("machines"), QStringLiteral("machines")) {}

    // Reads the file and numbers the slots by position.
    bool load();

    // The lowest slot 0 to 4 that no machine holds, or -1.
    int lowestFreeSlot() const;
    // Makes room when the list is full (the last machine goes), then inserts a default record at
    // the top with the lowest free slot. Returns the slot the removed machine held, or -1.
    int addMachine();
    // Gives every machine among the first five a slot and takes the slot away from those further
    // down. Returns the slots that lost their machine.
    QList<int> settleSlots();

    // Each returns the slots whose machines went.
    QList<int> removeAll();
    // A machine `keep` holds on to is never unresponsive, whatever its announcements say.
    QList<int> removeUnresponsive(const QDateTime &now,
                                  const std::function<bool(const MachineRecord &)> &keep = {});
    QList<int> removeSelected(int row);
    bool moveUp(int row);
    bool moveDown(int row);

    // The row of the selected machine clamped to the slots, or -1 without machines.
    int selectedIndex(int row) const;

    // Gives every machine without an identity one; returns whether any got one.
    bool identify();
    // The index of the machine with that identity among the first five, or -1.
    int indexOfId(quint64 id) const;

private:
    quint64 m_lastId = 0;
    QList<int> removeWhere(const std::function<bool(const MachineRecord &)> &goes);
};
