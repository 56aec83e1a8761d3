#include "widgets/progressbardelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

QStyleOptionProgressBar ProgressBarDelegate::barOption(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const int value = index.data(Qt::DisplayRole).toInt(); // 0 when not a number
    QStyleOptionProgressBar bar;
    bar.rect = option.rect;
    bar.minimum = 0;
    bar.maximum = 100;
    bar.progress = value;
    bar.text = QString::number(value) + QLatin1Char('%');
    bar.textVisible = true;
    bar.textAlignment = Qt::AlignCenter;
    return bar;
}

void ProgressBarDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QStyleOptionProgressBar bar = barOption(option, index);
    if (bar.progress < 0)
        return;
    // The application style itself, not the style-sheet style of a view under a style sheet.
    QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, painter, option.widget);
}
