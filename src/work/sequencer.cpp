#include "work/sequencer.h"

#include "devices/devicetexts.h"
#include "devices/vorel.h"
#include "store/clock.h"
#include "store/logging.h"
#include "work/worklist.h"

#include <QCoreApplication>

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

QString RunEnd::noteText() const
{
    const auto text = [this](const char *sourceText) {
        return QCoreApplication::translate("RunEnd", sourceText)
            .arg(line)
            .arg(lineCount)
            .arg(remainingText(elapsedSeconds));
    };
    switch (outcome) {
    case Completed:
        return QCoreApplication::translate("RunEnd", "Completed %1").arg(remainingText(totalSeconds));
    case Stopped:
        return text("Stopped by the operator at line %1 of %2 after %3");
    case ConnectionLost:
        return text("Interrupted: connection lost at line %1 of %2 after %3");
    case DeviceStopped:
        return text("Interrupted: the device stopped transmitting at line %1 of %2 after %3");
    }
    return {};
}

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
    m_lastOutcome.reset();
    m_lineIndex = 0;
    m_runStartMs = -1;
    m_offAirSinceMs = -1;
    m_notOnAirTold = false;
    m_waitStartMs = clock.monotonicMs();
    if (m_state == S_IDLE)
        setState(S_START_TRANSMIT);
}

void Sequencer::stop()
{
    if (m_running)
        endRun(RunEnd::Stopped);
    m_running = false;
    m_lineIndex = 0;
    if (m_state != S_IDLE)
        setState(S_STOP_TRANSMIT);
}

void Sequencer::interrupt(RunEnd::Outcome outcome)
{
    if (!m_running)
        return;
    endRun(outcome);
    // The line on air keeps the progress it reached.
    m_running = false;
    setState(S_STOP_TRANSMIT);
}

void Sequencer::endRun(RunEnd::Outcome outcome)
{
    RunEnd end;
    end.outcome = outcome;
    end.lineCount = m_lineCount;
    end.line = qBound(1, m_lineIndex, qMax(1, m_lineCount));
    end.totalSeconds = totalSeconds();
    end.elapsedSeconds = outcome == RunEnd::Completed ? end.totalSeconds : elapsedSeconds();
    m_runEnd = end;
    m_lastOutcome = outcome;
}

int Sequencer::elapsedSeconds() const
{
    if (m_runStartMs < 0)
        return 0;
    return int(qBound(qint64(0), (clock.monotonicMs() - m_runStartMs) / 1000, qint64(totalSeconds())));
}

void Sequencer::reset()
{
    m_running = false;
    m_lineIndex = 0;
    m_notOnAirNotice = false;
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
        if (m_running)
            endRun(RunEnd::Completed);
        m_running = false;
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
    m_lineStartMs = clock.monotonicMs();
    m_lineDuration = line.duration;
    m_lf = frequencyOf(line);
    ++m_lineIndex;
    return true;
}

void Sequencer::tick()
{
    // The link went down under the run: the device is out of reach, the stop waits in the
    // session for the next connection.
    if (m_running && device && device->linkLost()
        && (m_state == S_WAIT_RF_READY || m_state == S_SEND_LF))
        interrupt(RunEnd::ConnectionLost);

    if (m_state == S_WAIT_RF_READY && device) {
        if (device->inOnAirLoop()) {
            m_runStartMs = clock.monotonicMs();
            m_offAirSinceMs = -1;
            setState(startNextLine() ? S_SEND_LF : S_STOP_TRANSMIT);
        } else if (!m_notOnAirTold && clock.monotonicMs() - m_waitStartMs >= NotOnAirNoticeMs) {
            m_notOnAirTold = true;
            m_notOnAirNotice = true;
        }
    }

    if (m_state == S_SEND_LF && device && device->online()) {
        // The device's own button, a fault or its power: what it reports decides, not the clock.
        if (device->isRadiating()) {
            m_offAirSinceMs = -1;
        } else if (m_offAirSinceMs < 0) {
            m_offAirSinceMs = clock.monotonicMs();
        } else if (clock.monotonicMs() - m_offAirSinceMs >= OffAirMs) {
            interrupt(RunEnd::DeviceStopped);
        }
    }

    if (m_state == S_SEND_LF) {
        const qint64 elapsed = qMax<qint64>(0, (clock.monotonicMs() - m_lineStartMs) / 1000);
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
