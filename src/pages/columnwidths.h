#pragma once

#include <QList>

// Column widths of the page tables, from the width the table (or its group) has now. Divisions
// truncate toward zero; a result of zero or less is passed to the table as it is.
namespace ColumnWidths {

QList<int> clientSelection(int width);  // Name, Address, Notes
QList<int> clientHistory(int width);    // Date, Notes
QList<int> programSelection(int width); // Name, Version, Description, Time
QList<int> programLines(int width);     // Selection, Name, Version, Notes, Time, Frequency
QList<int> presetSelection(int width);  // Name, Version, Description, Frequency, Time
QList<int> work(int width);             // Selection, Name, Notes, Frequency, Time, Progress, Sensor
// The device page measures the "Device list" group, not the tables themselves.
QList<int> machines(int groupWidth);    // Name, Type, Serial No., IP, Status, Auto, Last contact
QList<int> deviceLog(int groupWidth);   // Date, Log

} // namespace ColumnWidths
