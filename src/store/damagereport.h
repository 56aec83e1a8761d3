#pragma once

#include <QList>
#include <QString>

// The files found damaged and kept aside, gathered for the window, which tells the user once.
// The window owns one and hands it to every file it loads.
class DamageReport
{
public:
    struct Entry {
        QString file;   // the path that was read
        QString keptAs; // where the damaged bytes now are
    };

    void add(const QString &file, const QString &keptAs) { entries.append({file, keptAs}); }
    void append(const DamageReport &other) { entries.append(other.entries); }
    bool isEmpty() const { return entries.isEmpty(); }
    // What the user is told about the entries gathered since the last call; empty when none.
    QString takeMessage();

private:
    QList<Entry> entries;
};
