#include "pages/selectionpage.h"

#include "widgets/pageservices.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace {

// A key that does what a button does, and only while the button could be pressed.
void keyForButton(QWidget *page, const QKeySequence &key, QPushButton *button)
{
    auto *shortcut = new QShortcut(key, page);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isVisible() && button->isEnabled())
            button->click();
    });
}

} // namespace

SelectionPage::SelectionPage(Widgets widgets, SelectionTableModel &model, std::function<void()> searched)
    : widgets(widgets)
    , rows(widgets.view, model)
{
    QObject::connect(widgets.search, &QLineEdit::textChanged, widgets.view,
                     [this, searched = std::move(searched)](const QString &text) {
                         rows.setFilter(text);
                         if (searched)
                             searched();
                     });
    QObject::connect(widgets.clear, &QPushButton::clicked, widgets.search, [this] { clearSearch(); });

    keyForButton(widgets.page, QKeySequence::Delete, widgets.remove);
    keyForButton(widgets.page, QKeySequence(Qt::Key_Return), widgets.open);
    keyForButton(widgets.page, QKeySequence(Qt::Key_Enter), widgets.open);
    keyForButton(widgets.page, QKeySequence(Qt::Key_Escape), widgets.clear);
    auto *find = new QShortcut(QKeySequence::Find, widgets.page);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(find, &QShortcut::activated, widgets.search, [search = widgets.search] {
        search->setFocus(Qt::ShortcutFocusReason);
        search->selectAll();
    });
}

bool SelectionPage::confirmDelete(const QString &title, const QString &question) const
{
    return services
        && services->confirm(widgets.page, title, question, QCoreApplication::translate("SelectionPage", "Delete"));
}

void SelectionPage::clearSearch()
{
    widgets.search->clear();
}
