#include "widgets/tablecolumns.h"

#include <QTableWidget>

namespace TableColumns {

void apply(QTableWidget *table, const QList<int> &widths)
{
    const int columns = std::min<int>(table->columnCount(), widths.size());
    for (int column = 0; column < columns; ++column) {
        if (table->columnWidth(column) != widths.at(column))
            table->setColumnWidth(column, widths.at(column));
    }
}

} // namespace TableColumns
