#pragma once

// Finding the widgets of a real window by object name; a name the window lacks stops the test.
#include <QString>
#include <QWidget>

template <typename T = QWidget>
T *widgetOf(const QWidget *window, const char *name)
{
    T *w = window->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}
