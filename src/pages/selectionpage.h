#pragma once

#include "pages/selectiontablemodel.h"

#include <QString>

#include <functional>

class PageServices;
class QLineEdit;
class QPushButton;
class QWidget;

// What the client, program and preset selection pages share: the search field and Clear over
// the table's rows, the selection as a record, the standard keys, and the question asked before
// a delete.
class SelectionPage
{
public:
    struct Widgets {
        QWidget *page;
        QLineEdit *search;
        QPushButton *clear;
        QTableView *view;
        QPushButton *open;   // Enter
        QPushButton *remove; // Delete
    };

    // `searched` runs after each change of the search text.
    SelectionPage(Widgets widgets, SelectionTableModel &model, std::function<void()> searched = {});

    SelectionTable &table() { return rows; }
    const SelectionTable &table() const { return rows; }

    void setServices(PageServices *pageServices) { services = pageServices; }
    // Asks before a delete; false (nothing is deleted) when the operator cancels or nobody can be asked.
    bool confirmDelete(const QString &title, const QString &question) const;

    // Asks, then deletes the selected record; `beforeRemoval` runs first with its index. The
    // selection goes to the record that takes its place. False when nothing was deleted.
    template <typename Base>
    bool deleteSelected(Base &base, const QString &title, const QString &question,
                        const std::function<void(int record)> &beforeRemoval = {})
    {
        const int record = rows.record();
        if (record < 0 || !confirmDelete(title, question))
            return false;
        if (beforeRemoval)
            beforeRemoval(record);
        base.setCurrent(record);
        base.removeCurrent();
        rows.refillOnto(record);
        return true;
    }

    void clearSearch();

private:
    Widgets widgets;
    SelectionTable rows;
    PageServices *services = nullptr;
};
