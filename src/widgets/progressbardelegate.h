#pragma once

#include <QStyleOptionProgressBar>
#include <QStyledItemDelegate>

// Draws a percentage cell as a labelled progress bar through the application style. A negative
// value (a line that cannot be transmitted) draws nothing; the cell background is left undrawn.
class ProgressBarDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The bar drawn for a cell; text that is not a number counts as 0.
    static QStyleOptionProgressBar barOption(const QStyleOptionViewItem &option, const QModelIndex &index);
};
