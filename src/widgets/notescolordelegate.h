#pragma once

#include <QStyledItemDelegate>

// The history table's delegate: draws like the styled delegate, so the colours and texts the
// table sets on its cells show unchanged.
class notesColorDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
