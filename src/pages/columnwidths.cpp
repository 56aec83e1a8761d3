#include "pages/columnwidths.h"

#include <algorithm>

namespace ColumnWidths {

QList<int> clientSelection(int width)
{
    const int a = width - 40;
    const int address = a <= 749 ? 250 : a <= 1202 ? a / 3 : 400;
    return {250, address, std::max(300, a - 250 - address)};
}

QList<int> clientHistory(int width)
{
    return {100, std::max(300, width - 150)};
}

QList<int> programSelection(int width)
{
    const int name = width <= 1099 ? 300 : (width - 200) / 3;
    return {name, 80, width - 200 - name, 80};
}

QList<int> programLines(int width)
{
    const int name = width <= 879 ? 300 : width <= 1181 ? (width - 280) / 2 : 450;
    return {90, name, 80, width - 370 - name, 80, 90};
}

QList<int> presetSelection(int width)
{
    const int name = std::clamp(width - 300, 300, 600);
    return {name, 80, width - 300 - name, 90, 80};
}

QList<int> work(int width)
{
    const int name = width <= 1039 ? 300 : (width - 440) / 2;
    return {90, name, std::max(300, width - 440 - name), 90, 80, 80, 80};
}

QList<int> machines(int groupWidth)
{
    return {std::max(100, groupWidth - 735), 60, 90, 140, 150, 60, 170};
}

QList<int> deviceLog(int groupWidth)
{
    return {210, groupWidth - 275};
}

} // namespace ColumnWidths
