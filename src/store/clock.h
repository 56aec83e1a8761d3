#pragma once

#include <QDateTime>

#include <chrono>

// Where anything timed reads the time, so a test can move time on without waiting.
class Clock
{
public:
    virtual ~Clock() = default;
    // The time of day, for what is shown and stamped.
    virtual QDateTime now() const = 0;
    // Milliseconds that only ever go forward, for measuring how long something lasts: a clock
    // step or a daylight-saving change must not shorten or stretch a line. A clock a test moves
    // by hand may measure by its time of day.
    virtual qint64 monotonicMs() const { return now().toMSecsSinceEpoch(); }
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 monotonicMs() const override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};
