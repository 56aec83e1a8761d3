#pragma once

#include "clients/clientbase.h"
#include "library/presetbase.h"
#include "library/programbase.h"

#include <QAbstractTableModel>
#include <QTableView>
#include <QList>
#include <QString>
#include <QStringList>

// The rows of a selection table: the records of one base whose name matches the search text, in
// base order. The model keeps the search text itself, so the rows follow the search field and
// nothing else (a lookup in the base never changes what a row means). The folded names are kept
// between keystrokes, so a new search text costs one substring test per record and a repaint of
// the rows in view, not a new item per cell.
class SelectionTableModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // After the base itself changed (another base, records added, removed, renamed or moved):
    // folds every name again and lists the matching records.
    void refill();
    // The search text changed.
    void setFilter(const QString &text);
    QString filter() const { return filterText; }
    // The record shown at a table row; -1 for a row beyond the list.
    int recordAt(int row) const;
    // The row that lists a record; -1 when the search hides it or there is no such record.
    int rowOf(int record) const;
    // The records of the base as the last refill saw them, listed or not.
    int baseCount() const { return int(foldedNames.size()); }

protected:
    explicit SelectionTableModel(QStringList headers);

    virtual int recordCount() const = 0;
    virtual QString nameAt(int record) const = 0;
    virtual QVariant cell(int record, int column, int role) const = 0;

private:
    void listMatches();

    QStringList headers;
    QString filterText;
    QList<QString> foldedNames; // by record index
    QList<int> shownRecords;    // by table row
};

// The model over one kind of base; the base is chosen (and changed) by the page.
template <typename Base>
class BaseTableModel : public SelectionTableModel
{
public:
    void setBase(const Base *base) { shown = base; }

protected:
    using SelectionTableModel::SelectionTableModel;
    int recordCount() const override { return shown ? shown->count() : 0; }
    QString nameAt(int record) const override { return shown->records().at(record).filterText(); }

    const Base *shown = nullptr;
};

class PresetTableModel : public BaseTableModel<PresetBase>
{
public:
    PresetTableModel();

protected:
    QVariant cell(int record, int column, int role) const override;
};

class ProgramTableModel : public BaseTableModel<ProgramBase>
{
public:
    ProgramTableModel();

protected:
    QVariant cell(int record, int column, int role) const override;
};

class ClientTableModel : public BaseTableModel<ClientBase>
{
public:
    ClientTableModel();

protected:
    QVariant cell(int record, int column, int role) const override;
};

// A selection page's table over its model. The selection is a record, not a row: it stays on its
// record through refills, searches and moves, and a record the search hides is not selected
// (nothing a button does reaches it) until the search lists it again.
class SelectionTable
{
public:
    SelectionTable(QTableView *view, SelectionTableModel &model);

    // The selected record while the table lists it; -1 when no listed row is selected.
    int record() const { return model.rowOf(selected) >= 0 ? selected : -1; }
    // Its row; -1 for none.
    int row() const { return model.rowOf(selected); }

    // The search text changed: the selection stays on its record.
    void setFilter(const QString &text);
    // After the base changed without records moving (an edit): the same record stays selected.
    void refill();
    // After the base changed: this record becomes the selected one (-1: none).
    void refillOnto(int record);
    // Swaps the selected record with its neighbour in the base, even one the search hides; the
    // selection follows the moved record. False when there is no such neighbour.
    template <typename Base>
    bool moveSelected(Base &base, int step)
    {
        const int moved = record();
        const int neighbour = moved + step;
        if (moved < 0 || neighbour < 0 || neighbour >= base.count())
            return false;
        base.swapRecords(moved, neighbour);
        refillOnto(neighbour);
        return true;
    }

private:
    void reselect();
    void onSelectionChanged();

    QTableView *view;
    SelectionTableModel &model;
    int selected = 0; // a record index
    bool refilling = false;
};
