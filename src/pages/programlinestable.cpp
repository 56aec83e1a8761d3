#include "pages/programlinestable.h"

#include "library/basecode.h"
#include "store/fields.h"
#include "store/logging.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>

ProgramLinesTable::ProgramLinesTable(QTableWidget &table, QLabel &totalLabel, std::function<PresetBases()> presetBases)
    : table(table)
    , totalLabel(totalLabel)
    , presetBases(std::move(presetBases))
{
    QObject::connect(&table, &QTableWidget::itemChanged, &table, [this](QTableWidgetItem *item) { onItemChanged(item); });
    QObject::connect(&table, &QTableWidget::itemSelectionChanged, &table, [this] { onSelectionChanged(); });
}

void ProgramLinesTable::clear()
{
    lineBuffer.clear();
    total = 0;
    const QSignalBlocker blocker(&table);
    table.setRowCount(0);
}

void ProgramLinesTable::fill()
{
    filling = true;
    const QSignalBlocker blocker(&table);
    table.setRowCount(0);
    table.setRowCount(int(lineBuffer.size()));
    int sum = 0;
    const PresetBases bases = presetBases();
    for (int row = 0; row < lineBuffer.size(); ++row) {
        const ProgramLine &line = lineBuffer.at(row);
        QString cells[6] = {QString(), line.name, QString::number(line.version)};
        const bool preset = line.type == LineType::Preset;
        if (preset) {
            qCDebug(lcLibrary) << "program" << line.name;
            const ResolvedLine resolved = resolveLine(bases, line.name, line.version);
            sum += effectiveTime(line, resolved);
            // The placeholder's word is what a work list stores; only the table shows it translated.
            cells[3] = resolved.base == BaseCode::NotFound
                ? QCoreApplication::translate("ProgramLinesTable", "Not found")
                : resolved.base == BaseCode::Duplicate ? QCoreApplication::translate("ProgramLinesTable", "Duplicate")
                                                       : resolved.preset.notes;
            if (resolved.found()) {
                cells[0] = BaseCode::word(resolved.base);
                const QString own = Fields::shownMinutes(resolved.preset.worktime);
                cells[4] = line.time.isValid() ? Fields::minutesText(line.time) + QStringLiteral(" (") + own + QLatin1Char(')') : own;
                cells[5] = resolved.preset.variable;
            }
        }
        for (int column = 0; column < 6; ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (column == 4 && preset) {
                // Only a preset line's time is edited in the table.
                flags |= Qt::ItemIsEditable;
                item->setToolTip(QCoreApplication::translate("ProgramLinesTable", "Double click to change time"));
            }
            item->setFlags(flags);
            table.setItem(row, column, item);
        }
    }
    total = sum;
    totalLabel.setText(QString::number(sum));
    if (selectedLine < table.rowCount())
        table.selectRow(selectedLine);
    filling = false;
}

void ProgramLinesTable::onSelectionChanged()
{
    if (filling)
        return;
    const QList<QTableWidgetSelectionRange> ranges = table.selectedRanges();
    selectedLine = ranges.isEmpty() ? -1 : ranges.first().topRow(); // none: Delete Line deletes nothing
    qCDebug(lcLibrary) << "program_row" << selectedLine;
}

void ProgramLinesTable::onItemChanged(QTableWidgetItem *item)
{
    if (filling || !item)
        return;
    const int row = item->row();
    if (row < 0 || row >= lineBuffer.size() || item->column() != 4)
        return;
    ProgramLine &line = lineBuffer[row];
    const ResolvedLine resolved = resolveLine(presetBases(), line.name, line.version);
    if (!resolved.found()) {
        const QSignalBlocker blocker(&table);
        item->setText(QString());
        return;
    }
    bool ok = false;
    const int minutes = item->text().trimmed().toInt(&ok, 10);
    if (ok) {
        // The preset's own time again: the line follows the preset from now on.
        line.time = minutes == Fields::countedMinutes(resolved.preset.worktime) ? QTime() : Fields::timeFromMinutes(minutes);
    }
    selectedLine = row;
    fill();
}

void ProgramLinesTable::deleteLine()
{
    if (lineBuffer.isEmpty() || selectedLine < 0 || selectedLine >= lineBuffer.size())
        return;
    qCDebug(lcLibrary) << "delete program";
    lineBuffer.removeAt(selectedLine);
    fill();
}

void ProgramLinesTable::moveLine(int step)
{
    const int other = selectedLine + step;
    if (selectedLine < 0 || selectedLine >= lineBuffer.size() || other < 0 || other >= lineBuffer.size())
        return;
    lineBuffer.swapItemsAt(selectedLine, other);
    selectedLine = other;
    fill();
}
