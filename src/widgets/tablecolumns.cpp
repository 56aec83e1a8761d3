#include "widgets/tablecolumns.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace TableColumns {

void apply(QTableView *table, const QList<int> &widths)
{
    if (!table->model())
        return;
    const int columns = std::min<int>(table->model()->columnCount(), widths.size());
    for (int column = 0; column < columns; ++column) {
        if (table->columnWidth(column) != widths.at(column))
            table->setColumnWidth(column, widths.at(column));
    }
}

} // namespace TableColumns
