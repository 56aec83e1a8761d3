#pragma once

#include "work/runtimeline.h"

class DeviceSlots;
class MachineList;
class Sequencer;
class Vorel;
class WorkList;

// Builds the Work page's run timeline from the machines' work lists and their sequencers: cheap
// enough for every refresh, so the widget can compare and skip the repaint.
namespace WorkTimeline {

// One bar: the list's lines, with the progress of the sequencer's run when the sequencer holds
// this list (the same lines); `session` tells a stop from a lost link.
TimelineBar bar(const QString &machine, const WorkList &work, const Sequencer *sequencer, const Vorel *session);

// A bar for every machine whose work list has lines, in list order; `barMachines` receives each
// bar's machine index.
RunTimeline build(const MachineList &machines, const DeviceSlots &machineSlots, int selectedMachine,
                  QList<int> &barMachines);

} // namespace WorkTimeline
