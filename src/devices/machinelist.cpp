#include "devices/machinelist.h"

bool MachineList::load()
{
    const bool opened = readBase();
    for (int i = 0; i < count(); ++i)
        records()[i].slot = i < SlotCount ? i : -1;
    identify();
    return opened;
}

bool MachineList::identify()
{
    bool any = false;
    for (MachineRecord &machine : records()) {
        if (machine.id == 0) {
            machine.id = ++m_lastId;
            any = true;
        }
    }
    return any;
}

int MachineList::indexOfId(quint64 id) const
{
    if (id == 0)
        return -1;
    for (int i = 0; i < qMin(count(), SlotCount); ++i) {
        if (records().at(i).id == id)
            return i;
    }
    return -1;
}

int MachineList::lowestFreeSlot() const
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        const bool taken = std::any_of(records().begin(), records().end(),
                                       [slot](const MachineRecord &m) { return m.slot == slot; });
        if (!taken)
            return slot;
    }
    return -1;
}

int MachineList::addMachine()
{
    int freed = -1;
    if (count() >= SlotCount) {
        freed = records().last().slot;
        records().removeLast();
    }
    setCurrent(0);
    insertAtCurrent(MachineRecord());
    identify();
    // Gives the new machine the lowest free slot, and takes the slot of a machine pushed past the
    // fifth (a list read from a longer file) so the new one can have it.
    for (int slot : settleSlots())
        freed = freed < 0 ? slot : freed;
    return freed;
}

QList<int> MachineList::settleSlots()
{
    QList<int> freed;
    QList<MachineRecord> &machines = records();
    for (int i = SlotCount; i < machines.size(); ++i) {
        if (machines[i].slot >= 0) {
            freed << machines[i].slot;
            machines[i].slot = -1;
        }
    }
    for (int i = 0; i < qMin(SlotCount, int(machines.size())); ++i) {
        const int slot = machines[i].slot;
        const bool duplicate = std::any_of(machines.begin(), machines.begin() + i,
                                           [slot](const MachineRecord &m) { return m.slot == slot; });
        if (slot < 0 || slot >= SlotCount || duplicate)
            machines[i].slot = -1;
    }
    for (int i = 0; i < qMin(SlotCount, int(machines.size())); ++i) {
        if (machines[i].slot < 0)
            machines[i].slot = lowestFreeSlot();
    }
    return freed;
}

QList<int> MachineList::removeWhere(const std::function<bool(const MachineRecord &)> &goes)
{
    QList<int> freed;
    QList<MachineRecord> &machines = records();
    for (int i = int(machines.size()) - 1; i >= 0; --i) {
        if (!goes(machines.at(i)))
            continue;
        if (machines.at(i).slot >= 0)
            freed << machines.at(i).slot;
        machines.removeAt(i);
    }
    setCurrent(0);
    return freed;
}

QList<int> MachineList::removeAll()
{
    return removeWhere([](const MachineRecord &) { return true; });
}

QList<int> MachineList::removeUnresponsive(const QDateTime &now, const std::function<bool(const MachineRecord &)> &keep)
{
    return removeWhere([&now, &keep](const MachineRecord &m) {
        return m.status(now) == QLatin1StringView("Unresponsive") && !(keep && keep(m));
    });
}

QList<int> MachineList::removeSelected(int row)
{
    if (row < 0 || row >= count())
        return {};
    const int slot = records().at(row).slot;
    records().removeAt(row);
    setCurrent(qMin(row, count() - 1));
    return slot >= 0 ? QList<int>{slot} : QList<int>{};
}

bool MachineList::moveUp(int row)
{
    if (row <= 0 || row >= count())
        return false;
    swapRecords(row, row - 1);
    return true;
}

bool MachineList::moveDown(int row)
{
    if (row < 0 || row + 1 >= count())
        return false;
    swapRecords(row, row + 1);
    return true;
}

int MachineList::selectedIndex(int row) const
{
    if (count() == 0)
        return -1;
    return qBound(0, row, qMin(count(), SlotCount) - 1);
}
