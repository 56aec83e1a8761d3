#include "work/programtowork.h"

#include "library/program.h"
#include "work/worklist.h"

void programToWork(WorkList &work, const Program &program, int headerBase, const PresetBases &bases)
{
    work.setHeaderBase(headerBase);
    work.setHeaderName(program.name);
    work.setHeaderVersion(program.version);
    work.setHeaderNotes(program.notes);

    const QList<ProgramLine> &lines = program.lines.records();
    work.resize(int(lines.size()));
    QList<WorkLine> &out = work.records();
    for (int i = 0; i < lines.size(); ++i) {
        const ProgramLine &line = lines.at(i);
        const ResolvedLine resolved = resolveLine(bases, line.name, line.version);
        WorkLine &step = out[i];
        step.type = line.type;
        step.name = line.name;
        step.version = line.version;
        step.base = resolved.base;
        step.notes = resolved.preset.notes;
        step.value = resolved.preset.variable;
        // The line's own time wins; an unset one follows the preset, whose time may be unset too
        // and then counts 0 minutes.
        step.worktime = line.time.isValid() ? line.time : resolved.preset.worktime;
        step.org = QTime(); // unset
    }
    work.first();
}
