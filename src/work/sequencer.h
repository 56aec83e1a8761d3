#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTime>

#include <optional>

class Clock;
class Vorel;
class WorkList;

// One step of a run: a frequency held for a time.
struct SequencerLine {
    QString label;
    QString lfText; // converted when the line starts
    QTime duration;
    int progress = 0; // percent of the line elapsed
};

// How a run ended, and where it had got to.
struct RunEnd {
    enum Outcome { Completed, Stopped, ConnectionLost, DeviceStopped };
    Outcome outcome = Completed;
    int line = 1; // 1-based: the line on air, or the first when none had started
    int lineCount = 0;
    int elapsedSeconds = 0; // since the device came on air
    int totalSeconds = 0;

    // What the client's history says of it: "Completed 45:00", "Stopped by the operator at line
    // 3 of 8 after 12:40", "Interrupted: ..." with the reason.
    QString noteText() const;
};

// Transmits a work list through one device session: asks for the whole run's time, waits until
// the device is on air, then steps through the frequencies by a monotonic clock and stops the
// device after the last line. A run also ends when the operator stops it, when the link to the
// device goes down, or when the device stops transmitting by itself; each end is reported once.
// Stepped by the 25 ms tick right after its session.
class Sequencer : public QObject
{
public:
    enum State : int {
        S_IDLE = 0,
        S_START_TRANSMIT = 1,
        S_WAIT_RF_READY = 2,
        S_RF_READY = 3, // reserved
        S_SEND_LF = 4,
        S_WAIT_FOR_DONE = 5, // reserved
        S_CHECK_NEXT = 6, // reserved
        S_STOP_TRANSMIT = 7,
    };
    static QString stateName(int state);

    static constexpr int StopTicks = 20;
    // A device that reports no OSC for this long during a line has stopped by itself.
    static constexpr int OffAirMs = 1000;
    // Warm-up times differ; after this long without coming on air the operator is told, once.
    static constexpr int NotOnAirNoticeMs = 120000;

    explicit Sequencer(const Clock &clock, QObject *parent = nullptr);

    void setDevice(Vorel *session) { device = session; }
    Vorel *session() const { return device; }

    void loadLines(const WorkList &list);
    void start();
    void stop();
    void reset();
    void setState(int state);
    void tick();

    int progressOf(int line) const;
    int currentRow() const;

    // The end of the last run, once.
    std::optional<RunEnd> takeRunEnd() { return std::exchange(m_runEnd, std::nullopt); }
    // How the last run ended, kept until the next start; nothing before a first run.
    std::optional<RunEnd::Outcome> lastOutcome() const { return m_lastOutcome; }
    // The device has not come on air for NotOnAirNoticeMs since the start, once per run.
    bool takeNotOnAirNotice() { return std::exchange(m_notOnAirNotice, false); }
    // Of the run going on: seconds on air so far, and the whole list's seconds.
    int elapsedSeconds() const;
    int totalSeconds() const;
    // Ends a running run as interrupted without waiting for a tick (the link went down, the
    // device was let go of); the device is asked to stop.
    void interrupt(RunEnd::Outcome outcome);

    int state() const { return m_state; }
    int countdown() const { return m_countdown; }
    bool running() const { return m_running; }
    int lineIndex() const { return m_lineIndex; }
    int lineCount() const { return m_lineCount; }
    QTime totalTime() const { return m_totalTime; }
    const QList<SequencerLine> &lines() const { return m_lines; }
    float lf() const { return m_lf; }

private:
    void enter(int state);
    bool startNextLine();
    void endRun(RunEnd::Outcome outcome);

    const Clock &clock;
    int m_state = S_IDLE;
    int m_countdown = 0;
    int m_nextState = S_IDLE;
    Vorel *device = nullptr;
    QList<SequencerLine> m_lines;
    bool m_running = false;
    int m_lineIndex = 0;
    int m_lineCount = 0;
    QTime m_totalTime = QTime(0, 0);
    QTime m_lineDuration;
    qint64 m_lineStartMs = 0;
    float m_lf = 0;
    qint64 m_waitStartMs = 0;
    qint64 m_runStartMs = -1; // -1: not on air yet
    qint64 m_offAirSinceMs = -1; // -1: the device reports OSC
    bool m_notOnAirTold = false;
    bool m_notOnAirNotice = false;
    std::optional<RunEnd> m_runEnd;
    std::optional<RunEnd::Outcome> m_lastOutcome;
};
