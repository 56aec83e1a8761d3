#pragma once

#include "library/resolveline.h"

struct Program;
class WorkList;

// Replaces a work list with a program: the header names the program and the base it came from,
// and every line is resolved to the preset it names. A line whose preset is missing or ambiguous
// stays, marked "Not found" or "Duplicate" with an empty frequency, and blocks a start. The
// list's total and baseError are left to the next fill of the work table.
void programToWork(WorkList &work, const Program &program, int headerBase, const PresetBases &bases);
