#pragma once

#include <QList>
#include <QString>

// What the run timeline shows, as plain values: one bar per machine holding a work list, each line
// a segment as long as its time. The page builds it on every refresh and the widget repaints only
// when it differs from what it shows.
struct TimelineSegment {
    enum State : int {
        Waiting, // not reached yet (or no run)
        Current, // being transmitted
        Done, // its time has passed
        Warning, // its preset was not found or found twice: the list cannot run
    };
    QString name; // preset name and version
    QString frequency; // as the line holds it, in hertz
    int seconds = 0;
    State state = Waiting;
    int progress = 0; // percent of the line elapsed
    QString warning; // why a Warning segment cannot run: "Not found" or "Duplicate"
    bool operator==(const TimelineSegment &) const = default;
};

struct TimelineBar {
    enum End : int {
        NotEnded, // no run yet, or running
        Completed,
        Stopped, // by the operator
        Interrupted, // the device or its link gave out
    };
    QString machine; // the machine's name
    QList<TimelineSegment> segments;
    bool running = false;
    int elapsedSeconds = 0; // where the run is (or ended), from the bar's start
    End end = NotEnded;

    int totalSeconds() const
    {
        int total = 0;
        for (const TimelineSegment &segment : segments)
            total += segment.seconds;
        return total;
    }
    bool operator==(const TimelineBar &) const = default;
};

struct RunTimeline {
    QList<TimelineBar> bars;
    int selectedBar = -1; // the bar of the machine the page shows
    bool operator==(const RunTimeline &) const = default;
};
