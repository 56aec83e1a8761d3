#include "work/sequencer.h"

#include "devices/vorel.h"
#include "store/clock.h"
#include "store/logging.h"
#include "work/worklist.h"

#include <cmath>
#include <limits>

namespace {

constexpr int SecondsPerDay = 86400;

int secondsOf(QTime time)
{
    return time.isValid() ? time.msecsSinceStartOfDay() / 1000 : 0;
}

// The frequency the device is asked for: truncated toward zero, and never outside what the
// session can hold (a text like "1e30" or "nan" is no frequency at all).
int hertzOf(float lf)
{
    if (!std::isfinite(lf) || lf <= float(std::numeric_limits<int>::min()) || lf >= float(std::numeric_limits<int>::max()))
        return 0;
    return int(lf);
}

float frequencyOf(const SequencerLine &line)
{
    bool ok = false;
    const float lf = line.lfText.toFloat(&ok);
    return ok ? lf : 0;
}

} // namespace

Sequencer::Sequencer(const Clock &clock, QObject *parent)
    : QObject(parent)
    , clock(clock)
{
}

QString Sequencer::stateName(int state)
{
    static const char *const names[] = {"S_IDLE", "S_START_TRANSMIT", "S_WAIT_RF_READY", "S_RF_READY",
                                        "S_SEND_LF", "S_WAIT_FOR_DONE", "S_CHECK_NEXT", "S_STOP_TRANSMIT"};
    return state >= 0 && state < int(std::size(names)) ? QString::fromLatin1(names[state]) : QString::number(state);
}

void Sequencer::loadLines(const WorkList &list)
{
    const QList<WorkLine> &work = list.records();
    m_lines = QList<SequencerLine>(work.size());
    m_lineCount = int(work.size());
    m_lineIndex = 0;
    int total = 0;
    for (int i = 0; i < m_lineCount; ++i) {
        const WorkLine &line = work.at(i);
        const int minutes = line.minutes(); // an unset time counts 0
        SequencerLine &step = m_lines[i];
        step.label = line.label();
        step.lfText = line.value;
        step.duration = QTime(minutes / 60, minutes % 60, 0);
        step.progress = 0;
        total += minutes * 60;
    }
    // A run of a day or more does not fit a time of day; the device is told the full seconds.
    m_totalTime = QTime::fromMSecsSinceStartOfDay((total % SecondsPerDay) * 1000);
}

void Sequencer::start()
{
    m_running = true;
    m_lineIndex = 0;
    if (m_state == S_IDLE)
        setState(S_START_TRANSMIT);
}

void Sequencer::stop()
{
    m_running = false;
    m_lineIndex = 0;
    if (m_state != S_IDLE)
        setState(S_STOP_TRANSMIT);
}

void Sequencer::reset()
{
    m_running = false;
    m_lineIndex = 0;
}

void Sequencer::setState(int state)
{
    qCDebug(lcWork).noquote() << "Setstate :" << stateName(m_state) << "->" << stateName(state);
    m_countdown = 0;
    m_state = state;
    enter(state);
}

int Sequencer::totalSeconds() const
{
    int total = 0;
    for (const SequencerLine &line : m_lines)
        total += secondsOf(line.duration);
    return total;
}

void Sequencer::enter(int state)
{
    switch (state) {
    case S_IDLE:
        m_running = false;
        m_lineIndex = 0;
        break;
    case S_START_TRANSMIT:
        if (device) {
            device->setPresetTime(totalSeconds());
            // The session sends the frequency it holds as soon as the device is on air, a tick
            // before this sequencer sees it: let that be the first line's, not the last run's.
            if (!m_lines.isEmpty())
                device->setRequestedLf(hertzOf(frequencyOf(m_lines.first())));
            device->requestStart();
        }
        setState(S_WAIT_RF_READY);
        break;
    case S_SEND_LF:
        if (device)
            device->setRequestedLf(hertzOf(m_lf));
        break;
    case S_STOP_TRANSMIT:
        if (device)
            device->requestStop();
        m_nextState = S_IDLE;
        m_countdown = StopTicks;
        break;
    default:
        break;
    }
}

bool Sequencer::startNextLine()
{
    if (m_lineIndex >= m_lineCount)
        return false;
    const SequencerLine &line = m_lines.at(m_lineIndex);
    m_lineStart = clock.now().time();
    m_lineDuration = line.duration;
    m_lf = frequencyOf(line);
    ++m_lineIndex;
    return true;
}

void Sequencer::tick()
{
    if (m_state == S_WAIT_RF_READY && device && device->isOnAir())
        setState(startNextLine() ? S_SEND_LF : S_STOP_TRANSMIT);

    if (m_state == S_SEND_LF) {
        // Whole seconds since the line started, counting on across midnight.
        const int elapsed = ((m_lineStart.secsTo(clock.now().time()) % SecondsPerDay) + SecondsPerDay) % SecondsPerDay;
        const int durationSeconds = secondsOf(m_lineDuration);
        // A start, a reset or new lines during a line leave no current line: the line on air is
        // still timed to its end, but there is no progress to show for it.
        SequencerLine *line = m_lineIndex > 0 && m_lineIndex <= m_lines.size() ? &m_lines[m_lineIndex - 1] : nullptr;
        if (elapsed < durationSeconds) {
            if (line)
                line->progress = int(double(elapsed) / double(durationSeconds) * 100.0);
        } else {
            if (line)
                line->progress = 100;
            setState(startNextLine() ? S_SEND_LF : S_STOP_TRANSMIT);
        }
    }

    if (m_countdown == 1) {
        m_countdown = 0;
        setState(m_nextState);
    }
    if (m_countdown > 1)
        --m_countdown;
}

int Sequencer::progressOf(int line) const
{
    return line >= 0 && line < m_lineCount ? m_lines.at(line).progress : -1;
}

int Sequencer::currentRow() const
{
    return m_lineIndex == 0 || m_lineCount == 0 ? 0 : m_lineIndex - 1;
}
