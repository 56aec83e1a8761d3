#include "pages/selectiontablemodel.h"

#include "store/fields.h"
#include "store/matchfilter.h"

#include <QCoreApplication>
#include <QItemSelectionModel>

#include <algorithm>

SelectionTableModel::SelectionTableModel(QStringList headers)
    : headers(std::move(headers))
{
}

int SelectionTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(shownRecords.size());
}

int SelectionTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(headers.size());
}

QVariant SelectionTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers.size())
        return headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant SelectionTableModel::data(const QModelIndex &index, int role) const
{
    const int record = recordAt(index.row());
    if (record < 0 || record >= recordCount() || index.column() < 0 || index.column() >= headers.size())
        return {};
    return cell(record, index.column(), role);
}

void SelectionTableModel::refill()
{
    beginResetModel();
    const int count = recordCount();
    foldedNames.resize(count);
    for (int i = 0; i < count; ++i)
        foldedNames[i] = foldForFilter(nameAt(i));
    listMatches();
    endResetModel();
}

void SelectionTableModel::setFilter(const QString &text)
{
    filterText = text;
    if (foldedNames.size() != recordCount()) {
        refill();
        return;
    }
    beginResetModel();
    listMatches();
    endResetModel();
}

int SelectionTableModel::recordAt(int row) const
{
    return row >= 0 && row < shownRecords.size() ? shownRecords.at(row) : -1;
}

int SelectionTableModel::rowOf(int record) const
{
    if (record < 0)
        return -1;
    // Rows are in record order.
    const auto at = std::lower_bound(shownRecords.cbegin(), shownRecords.cend(), record);
    return at != shownRecords.cend() && *at == record ? int(at - shownRecords.cbegin()) : -1;
}

void SelectionTableModel::listMatches()
{
    shownRecords.clear();
    const int count = int(foldedNames.size());
    if (filterText.isEmpty()) {
        shownRecords.resize(count);
        for (int i = 0; i < count; ++i)
            shownRecords[i] = i;
        return;
    }
    const QString folded = foldForFilter(filterText);
    for (int i = 0; i < count; ++i) {
        if (foldedNames.at(i).contains(folded, Qt::CaseInsensitive))
            shownRecords.append(i);
    }
}

PresetTableModel::PresetTableModel()
    : BaseTableModel({QCoreApplication::translate("PresetTableModel", "Name"),
                      QCoreApplication::translate("PresetTableModel", "Version"),
                      QCoreApplication::translate("PresetTableModel", "Description"),
                      QCoreApplication::translate("PresetTableModel", "Frequency"),
                      QCoreApplication::translate("PresetTableModel", "Time\nmin")})
{
}

QVariant PresetTableModel::cell(int record, int column, int role) const
{
    const Preset &preset = shown->records().at(record);
    if (role == Qt::DisplayRole) {
        switch (column) {
        case 0: return preset.name;
        case 1: return QString::number(preset.version);
        case 2: return preset.notes;
        case 3: return preset.variable;
        case 4: return Fields::shownMinutes(preset.worktime);
        default: return {};
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (column) {
        case 0:
        case 1: return QCoreApplication::translate("PresetTableModel", "Double click to add to program");
        case 2: return preset.notes;
        default: return QCoreApplication::translate("PresetTableModel", "Double click to edit");
        }
    }
    return {};
}

ProgramTableModel::ProgramTableModel()
    : BaseTableModel({QCoreApplication::translate("ProgramTableModel", "Name"),
                      QCoreApplication::translate("ProgramTableModel", "Version"),
                      QCoreApplication::translate("ProgramTableModel", "Description"),
                      QCoreApplication::translate("ProgramTableModel", "Time\nmin")})
{
}

QVariant ProgramTableModel::cell(int record, int column, int role) const
{
    const Program &program = shown->records().at(record);
    if (role == Qt::DisplayRole) {
        switch (column) {
        case 0: return program.name;
        case 1: return QString::number(program.version);
        case 2: return program.notes;
        case 3: return Fields::shownMinutes(program.time);
        default: return {};
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (column) {
        case 0:
        case 1: return QCoreApplication::translate("ProgramTableModel", "Double click to edit");
        case 2: return program.notes;
        default: return {};
        }
    }
    return {};
}

ClientTableModel::ClientTableModel()
    : BaseTableModel({QCoreApplication::translate("ClientTableModel", "Name"),
                      QCoreApplication::translate("ClientTableModel", "Address"),
                      QCoreApplication::translate("ClientTableModel", "Notes")})
{
}

QVariant ClientTableModel::cell(int record, int column, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const ClientRecord &client = shown->records().at(record);
    switch (column) {
    case 0:
        return role == Qt::DisplayRole ? client.name : QCoreApplication::translate("ClientTableModel", "Double click to edit");
    case 1: return client.notes1;
    case 2: return client.notes2;
    default: return {};
    }
}

SelectionTable::SelectionTable(QTableView *view, SelectionTableModel &model)
    : view(view)
    , model(model)
{
    view->setModel(&model);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                     [this] { onSelectionChanged(); });
}

void SelectionTable::setFilter(const QString &text)
{
    refilling = true;
    model.setFilter(text);
    reselect();
    refilling = false;
}

void SelectionTable::refill()
{
    refillOnto(selected);
}

void SelectionTable::refillOnto(int record)
{
    refilling = true;
    model.refill();
    selected = std::min(record, model.baseCount() - 1); // -1 for an empty base
    reselect();
    refilling = false;
}

void SelectionTable::reselect()
{
    const int shownRow = model.rowOf(selected);
    if (shownRow >= 0)
        view->selectRow(shownRow);
    else
        view->clearSelection();
}

void SelectionTable::onSelectionChanged()
{
    if (refilling)
        return;
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    selected = rows.isEmpty() ? -1 : model.recordAt(rows.first().row());
}
