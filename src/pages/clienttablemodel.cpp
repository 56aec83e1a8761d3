#include "pages/clienttablemodel.h"

#include "clients/clientbase.h"
#include "store/matchfilter.h"

ClientTableModel::ClientTableModel(const ClientBase &clients, QObject *parent)
    : QAbstractTableModel(parent)
    , clients(clients)
{
}

void ClientTableModel::reload()
{
    beginResetModel();
    const QList<ClientRecord> &records = clients.records();
    m_folded.resize(records.size());
    m_rows.clear();
    m_rows.reserve(records.size());
    const bool filtering = clients.filterActive();
    const QString filter = filtering ? foldForFilter(clients.filter()) : QString();
    for (int i = 0; i < records.size(); ++i) {
        if (filtering) {
            Folded &cached = m_folded[i];
            const QString &name = records.at(i).filterText();
            if (!cached.valid || cached.name != name) {
                cached = {name, foldForFilter(name), true};
            }
            // The same test as the base's filter, on the name folded once.
            if (!cached.folded.contains(filter, Qt::CaseInsensitive))
                continue;
        }
        m_rows.append(i);
    }
    endResetModel();
}

int ClientTableModel::recordIndex(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : -1;
}

int ClientTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ClientTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant ClientTableModel::data(const QModelIndex &index, int role) const
{
    const int record = recordIndex(index.row());
    if (record < 0 || record >= clients.count() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const ClientRecord &client = clients.records().at(record);
    switch (index.column()) {
    case 0:
        return role == Qt::DisplayRole ? client.name : QStringLiteral("Double click to edit");
    case 1:
        return client.notes1;
    case 2:
        return client.notes2;
    default:
        return {};
    }
}

QVariant ClientTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case 0:
        return QStringLiteral("Name");
    case 1:
        return QStringLiteral("Address");
    case 2:
        return QStringLiteral("Notes");
    default:
        return {};
    }
}
