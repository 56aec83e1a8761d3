#include "library/programbase.h"

void ProgramBase::setLines(const QList<ProgramLine> &lines)
{
    if (Program *program = currentRecord()) {
        program->lines.clear();
        program->lines.records() = lines;
    }
}

int ProgramBase::find(const QString &name, int version)
{
    return findWhere([&](const Program &program) { return program.version == version && program.name == name; });
}

int ProgramBase::findIndex(const QString &name, int version)
{
    int index = -1;
    const int found = find(name, version);
    if (found == 1)
        index = current();
    else if (found > 1)
        index = -2;
    setCurrent(count());
    return index;
}

void ProgramBase::insertNew(const QString &author)
{
    Program program;
    program.resetToDefaults();
    program.author = author;
    insertAtCurrent(program);
}
