#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTime>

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

// Transmits a work list through one device session: asks for the whole run's time, waits until
// the device is on air, then steps through the frequencies by the host clock and stops the
// device after the last line. Stepped by the 25 ms tick right after its session.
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
    int totalSeconds() const;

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
    QTime m_lineStart;
    float m_lf = 0;
};
