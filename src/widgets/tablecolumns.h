#pragma once

#include <QList>

class QTableWidget;

namespace TableColumns {

// Gives the table's columns these widths, in column order, touching only those that differ.
void apply(QTableWidget *table, const QList<int> &widths);

} // namespace TableColumns
