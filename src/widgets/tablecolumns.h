#pragma once

#include <QList>

class QTableView;

namespace TableColumns {

// Gives the table's columns these widths, in column order, touching only those that differ.
void apply(QTableView *table, const QList<int> &widths);

} // namespace TableColumns
