#pragma once

#include "library/presetbase.h"
#include "library/programbase.h"

#include <QAbstractTableModel>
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

class PresetTableModel : public SelectionTableModel
{
public:
    PresetTableModel();
    void setBase(const PresetBase *base) { shown = base; }

protected:
    int recordCount() const override { return shown ? shown->count() : 0; }
    QString nameAt(int record) const override { return shown->records().at(record).name; }
    QString filterText() const override { return shown ? shown->filter() : QString(); }
    bool filterActive() const override { return shown && shown->filterActive(); }
    QVariant cell(int record, int column, int role) const override;

private:
    const PresetBase *shown = nullptr;
};

class ProgramTableModel : public SelectionTableModel
{
public:
    ProgramTableModel();
    void setBase(const ProgramBase *base) { shown = base; }

protected:
    int recordCount() const override { return shown ? shown->count() : 0; }
    QString nameAt(int record) const override { return shown->records().at(record).name; }
    QString filterText() const override { return shown ? shown->filter() : QString(); }
    bool filterActive() const override { return shown && shown->filterActive(); }
    QVariant cell(int record, int column, int role) const override;

private:
    const ProgramBase *shown = nullptr;
};
