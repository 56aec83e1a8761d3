#include "pages/worktimeline.h"

#include "devices/deviceslots.h"
#include "devices/machinelist.h"
#include "devices/vorel.h"
#include "library/basecode.h"
#include "work/sequencer.h"
#include "work/worklist.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace {

// The sequencer ran (or runs) this list, not one sent before it.
bool holdsList(const Sequencer &sequencer, const WorkList &work)
{
    const QList<SequencerLine> &lines = sequencer.lines();
    if (lines.size() != work.records().size())
        return false;
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).label != work.records().at(i).label())
            return false;
    return true;
}

} // namespace

TimelineBar WorkTimeline::bar(const QString &machine, const WorkList &work, const Sequencer *sequencer,
                              const Vorel *session, const TimelineBar *previous)
{
    TimelineBar bar;
    bar.machine = machine;
    const QList<WorkLine> &lines = work.records();
    bar.segments.reserve(lines.size());
    for (const WorkLine &line : lines) {
        TimelineSegment segment;
        segment.name = line.label();
        segment.frequency = line.value;
        segment.seconds = line.minutes() * 60;
        if (line.base >= BaseCode::NotFound) {
            segment.state = TimelineSegment::Warning;
            segment.warning = line.base == BaseCode::Duplicate
                ? QCoreApplication::translate("WorkTimeline", "Duplicate")
                : QCoreApplication::translate("WorkTimeline", "Not found");
        }
        bar.segments << segment;
    }
    if (!sequencer || !holdsList(*sequencer, work))
        return bar;

    bar.running = sequencer->running();
    const int current = sequencer->state() == Sequencer::S_SEND_LF && sequencer->lineIndex() > 0
        ? sequencer->lineIndex() - 1
        : -1;
    bool anyProgress = false;
    bool allDone = !bar.segments.isEmpty();
    double elapsed = 0;
    for (int i = 0; i < bar.segments.size(); ++i) {
        TimelineSegment &segment = bar.segments[i];
        segment.progress = qBound(0, sequencer->progressOf(i), 100);
        elapsed += segment.seconds * segment.progress / 100.0;
        anyProgress = anyProgress || segment.progress > 0;
        allDone = allDone && segment.progress >= 100;
        if (segment.state == TimelineSegment::Warning)
            continue;
        if (bar.running && i == current)
            segment.state = TimelineSegment::Current;
        else if (segment.progress >= 100)
            segment.state = TimelineSegment::Done;
    }
    bar.elapsedSeconds = int(elapsed);
    if (!bar.running && anyProgress) {
        const bool sameList = previous && previous->segments.size() == bar.segments.size()
            && std::equal(bar.segments.begin(), bar.segments.end(), previous->segments.begin(),
                          [](const TimelineSegment &a, const TimelineSegment &b) { return a.name == b.name; });
        // The sequencer knows how its run ended; a link that came back since changes nothing.
        if (const std::optional<RunEnd::Outcome> outcome = sequencer->lastOutcome())
            bar.end = *outcome == RunEnd::Completed ? TimelineBar::Completed
                : *outcome == RunEnd::Stopped       ? TimelineBar::Stopped
                                                    : TimelineBar::Interrupted;
        else if (allDone)
            bar.end = TimelineBar::Completed;
        else if (sameList && !previous->running && previous->end != TimelineBar::NotEnded)
            bar.end = previous->end;
        else
            bar.end = session && session->isConnected() ? TimelineBar::Stopped : TimelineBar::Interrupted;
    }
    return bar;
}

RunTimeline WorkTimeline::build(const MachineList &machines, const DeviceSlots &machineSlots, int selectedMachine,
                                const RunTimeline &previous, QList<int> &barMachines)
{
    RunTimeline timeline;
    const QList<int> previousMachines = std::exchange(barMachines, {});
    const QList<MachineRecord> &records = machines.records();
    for (int index = 0; index < records.size(); ++index) {
        const MachineRecord &machine = records.at(index);
        if (machine.work.count() == 0)
            continue;
        if (index == selectedMachine)
            timeline.selectedBar = int(timeline.bars.size());
        const QString name = machine.name.isEmpty() || machine.name == QLatin1StringView("--")
            ? machine.serialNumber
            : machine.name;
        const int before = previousMachines.indexOf(index);
        const TimelineBar *shown = before >= 0 && before < previous.bars.size() ? &previous.bars.at(before) : nullptr;
        timeline.bars << bar(name, machine.work, machineSlots.sequencerOf(index), machineSlots.sessionOf(index), shown);
        barMachines << index;
    }
    return timeline;
}
