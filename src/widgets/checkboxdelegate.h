#pragma once

#include <QStyledItemDelegate>

// Draws a true/false cell as a check box centred in the cell, through the application style.
// The cell background and selection are left undrawn.
class CheckBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The cell rectangle with its left edge moved so the indicator sits on the cell's centre.
    static QRect checkBoxRect(const QStyleOptionViewItem &option);
};
