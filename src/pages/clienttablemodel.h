#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

class ClientBase;

// The client selection table: the clients that match the base's filter, in list order. Row r is
// the record that the base's selectRow(r) reaches. The folded names the filter is tested against
// are kept between fills, so typing a search text does not fold every name again.
class ClientTableModel : public QAbstractTableModel
{
public:
    explicit ClientTableModel(const ClientBase &clients, QObject *parent = nullptr);

    // Takes the records and the filter of the base as they are now.
    void reload();
    // The record index shown at a row, -1 for no row.
    int recordIndex(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Folded {
        QString name;
        QString folded;
        bool valid = false;
    };

    const ClientBase &clients;
    QList<Folded> m_folded; // by record index
    QList<int> m_rows;      // record index of each row
};
