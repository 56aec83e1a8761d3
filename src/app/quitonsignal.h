#pragma once

#include <QObject>

// Turns SIGTERM, SIGINT and SIGHUP (a logout, a kill from a terminal) into an ordinary quit of the
// event loop, so the shutdown that saves the machine list and the settings still runs.
class QuitOnSignal : public QObject
{
    Q_OBJECT

public:
    explicit QuitOnSignal(QObject *parent = nullptr);
};
