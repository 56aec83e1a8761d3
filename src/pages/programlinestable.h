#pragma once

#include "library/programline.h"
#include "library/resolveline.h"

#include <QList>

#include <functional>

class QLabel;
class QTableWidget;
class QTableWidgetItem;

// The program editor's working copy of the lines (`lineBuffer`), shown in the lines table with
// each line resolved to its preset, and the edits made there: a line's time, delete and move.
// The program itself changes only when the editor commits.
class ProgramLinesTable
{
public:
    ProgramLinesTable(QTableWidget &table, QLabel &totalLabel, std::function<PresetBases()> presetBases);

    const QList<ProgramLine> &lines() const { return lineBuffer; }
    void setLines(const QList<ProgramLine> &lines) { lineBuffer = lines; }
    void prepend(const ProgramLine &line) { lineBuffer.prepend(line); }
    // Empties the buffer and the table.
    void clear();
    // The total of the last fill, in minutes.
    int cachedTotal() const { return total; }

    // Shows every line, resolved, and the total of their effective times.
    void fill();
    // The selected line's index; -1 for none.
    int selected() const { return selectedLine >= 0 && selectedLine < lineBuffer.size() ? selectedLine : -1; }
    void deleteLine();
    void moveLine(int step);

private:
    void onItemChanged(QTableWidgetItem *item);
    void onSelectionChanged();

    QTableWidget &table;
    QLabel &totalLabel;
    std::function<PresetBases()> presetBases;
    QList<ProgramLine> lineBuffer;
    int selectedLine = 0;
    bool filling = false;
    int total = 0;
};
