#pragma once

#include <QList>
#include <QString>

// The bottom bar's device line, built from the notification flags each device session raises.
// A session's flags are taken (read and cleared) by the caller and handed over here.
namespace DeviceNotices {

struct Flags {
    bool tryConnect = false;
    bool connecting = false;
    bool connected = false;
    bool disconnected = false;
    bool ready = false;
    bool warming = false;
    bool transmitting = false;
};

struct MachineNotice {
    QString name;  // the machine's nickname
    int slot = -1; // its device slot
    Flags flags;
};

struct Line {
    bool changed = false;        // false: nothing happened, the label keeps its text
    QString text;                // "Vorel <name> <text> " for every machine with news
    QList<int> disconnected;     // indexes into the input whose session reported a disconnection
};

// The text of one session's news: the flags in reporting order, the last one set wins.
// Empty when no flag is set.
QString noticeText(const Flags &flags);

// Machines in machine-list order.
Line buildLine(const QList<MachineNotice> &machines);

} // namespace DeviceNotices
