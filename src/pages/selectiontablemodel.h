#pragma once

#include "library/presetbase.h"
#include "library/programbase.h"

#include <QAbstractTableModel>
#include <QTableView>
#include <QList>
#include <QString>
#include <QStringList>

// The rows of a selection table: the records of one base that match the search, in base order.
// The folded names are kept between keystrokes, so a new search text costs one substring test
// per record and a repaint of the rows in view, not a new item per cell.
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
    // The search text changed; the base's filter is already set to it.
    void refilter();
    // The record shown at a table row; -1 for a row beyond the list.
    int recordAt(int row) const;

protected:
    explicit SelectionTableModel(QStringList headers);

    virtual int recordCount() const = 0;
    virtual QString nameAt(int record) const = 0;
    virtual QString filterText() const = 0;
    virtual bool filterActive() const = 0;
    virtual QVariant cell(int record, int column, int role) const = 0;

private:
    void listMatches();

    QStringList headers;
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
    QString nameAt(int record) const override { return shown->records().at(record).name; }
    QString filterText() const override { return shown ? shown->filter() : QString(); }
    bool filterActive() const override { return shown && shown->filterActive(); }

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

// A selection page's table over its model: the row the page remembers as selected, kept on its
// record through refills and searches. A remembered row beyond a shorter list stays remembered;
// nothing is shown selected then.
class SelectionTable
{
public:
    SelectionTable(QTableView *view, SelectionTableModel &model);

    int row() const { return selected; }
    void setRow(int row) { selected = row; }
    // The record at the remembered row; -1 for a row beyond the list.
    int record() const { return model.recordAt(selected); }

    // After the base itself changed.
    void refill();
    // After the base's filter changed: the selection stays on its record while that record is listed.
    void refilter();
    // After the base changed: the selection goes to the row that lists this record.
    void refillOnto(int record);
    // Puts the remembered row on the row that lists this record, when one does.
    void selectRecord(int record);
    // Swaps the selected record with its neighbour in the base, even one the search hides; the
    // selection follows the moved record, and so does a record index the page tracks (null: none).
    // False when there is no such neighbour.
    template <typename Base>
    bool moveSelected(Base &base, int step, int *tracked)
    {
        const int moved = record();
        const int neighbour = moved + step;
        if (moved < 0 || neighbour < 0 || neighbour >= base.count())
            return false;
        base.swapRecords(moved, neighbour);
        if (tracked && *tracked == moved)
            *tracked = neighbour;
        else if (tracked && *tracked == neighbour)
            *tracked = moved;
        refillOnto(neighbour);
        return true;
    }

private:
    void reselect();
    void onSelectionChanged();

    QTableView *view;
    SelectionTableModel &model;
    int selected = 0;
    bool refilling = false;
};
