#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

// What pages need from the desktop around them: file dialogs, questions, the restart and the address the
// network requests go to. The window owns one and hands it to the pages, so a test answers a
// dialog or notices a restart without a real one.
class PageServices
{
public:
    virtual ~PageServices() = default;

    // The chosen path, or an empty text when the dialog was cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) = 0;

    // Asks before something that cannot be undone. True only when the operator chose
    // `acceptText`; Cancel is the default button, so Enter or Esc changes nothing.
    virtual bool confirm(QWidget *parent, const QString &title, const QString &question, const QString &acceptText) = 0;

    // Lets the operator pick one of `items` (the first is preselected); the index picked, or -1
    // when cancelled.
    virtual int choose(QWidget *parent, const QString &title, const QString &label, const QStringList &items) = 0;

    // Starts a fresh instance of the application and ends this one the normal way.
    virtual void restartApplication() = 0;

    // Where "Update Presets" fetches the genuine presets from.
    virtual QUrl presetsUrl() const = 0;
};
