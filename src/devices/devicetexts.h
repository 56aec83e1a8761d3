#pragma once

#include <QString>

class Vorel;

// What the operator reads about a device: its status words, the one-word state of its session
// and the transmit time it has left.

// "Error:" and the named error bits when the error word is set, else "Status:" and the named
// status bits; "num: " and the unnamed bits in binary when the chosen word has any.
QString statusText(quint32 statusWord, quint32 errorWord);

// From the session's page snapshot: "Disconnected" unless it is online and not connecting.
QString stateText(const Vorel &session);
QString stateText(int snapshotState, quint32 snapshotStatusWord, bool online, bool sessionActive);

// Whole minutes, ":", two-digit seconds.
QString remainingText(int seconds);
// The remaining time while none is known: no machine shown, not online, disconnected.
QString remainingUnknownText();
// A state or status word as the operator reads it: the words stay English in the logic that
// compares them and in the stored logs, and are translated only where they are shown.
QString shownWord(const QString &word);
