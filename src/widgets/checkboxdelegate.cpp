#include "widgets/checkboxdelegate.h"

#include <QApplication>
#include <QCheckBox>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// The application style itself: a view under a style sheet would have its style-sheet style paint
// the sheet's background over the cell along with the box.
QStyle *styleOf()
{
    return QApplication::style();
}

} // namespace

QRect CheckBoxDelegate::checkBoxRect(const QStyleOptionViewItem &option)
{
    const int indicator = styleOf()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, option.widget);
    QRect rect = option.rect;
    rect.setLeft(option.rect.x() + option.rect.width() / 2 - indicator / 2);
    return rect;
}

void CheckBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool on = index.data(Qt::DisplayRole).toBool();
    QStyleOptionButton box;
    box.rect = checkBoxRect(option);
    box.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
    styleOf()->drawControl(QStyle::CE_CheckBox, &box, painter, option.widget);
}

QWidget *CheckBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    return new QCheckBox(parent);
}

void CheckBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QCheckBox *>(editor))
        box->setChecked(index.data(Qt::DisplayRole).toBool());
}

void CheckBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QCheckBox *>(editor))
        model->setData(index, box->checkState() == Qt::Checked ? 1 : 0, Qt::EditRole);
}

void CheckBoxDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    editor->setGeometry(checkBoxRect(option));
}
