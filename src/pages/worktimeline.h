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
// this list (the same lines). How a run that did not complete ended is decided when it ends: a
// stop with the link up, an interruption with it down; `previous` (the bar shown so far for this
// machine, if any) carries that decision on, so a link that comes back does not turn an
// interrupted run into a stopped one.
TimelineBar bar(const QString &machine, const WorkList &work, const Sequencer *sequencer, const Vorel *session,
                const TimelineBar *previous = nullptr);

// A bar for every machine whose work list has lines, in list order. `barMachines` gives each
// bar's machine index, on the way in for `previous` and on the way out for the new timeline.
RunTimeline build(const MachineList &machines, const DeviceSlots &machineSlots, int selectedMachine,
                  const RunTimeline &previous, QList<int> &barMachines);

} // namespace WorkTimeline
