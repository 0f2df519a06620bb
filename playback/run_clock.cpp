#include "playback/run_clock.h"

#include "playback/rounding.h"

#include <algorithm>

namespace {

constexpr qint64 secondsPerHour = 3600;
// More than ten seconds of polls without progress: the file never got going.
constexpr int stalledAfterTicks = 100;

// Whether a pause of `minutes` is over once `ticks` seconds of it have gone.
bool pauseOverAfter(qint64 minutes, bool holdsNumber, qint64 ticks)
{
    return holdsNumber && minutes * 60 - ticks <= 0;
}

} // namespace

RunClock::DelayTick RunClock::delayTick(qint64 hours)
{
    ++TickCount;
    if (TickCount >= hours * secondsPerHour) {
        TickCount = 0;
        return {.over = true, .left = {}, .gauge = 0};
    }
    const qint64 remaining = hours * secondsPerHour - TickCount;
    const qint64 h = remaining / secondsPerHour;
    const qint64 m = remaining / 60 - h * 60;
    const qint64 s = remaining - h * secondsPerHour - m * 60;
    return {.over = false, .left = {h, m, s}, .gauge = int(roundHalfEven(TickCount, hours * 36))};
}

RunClock::PauseTick RunClock::pauseTick(qint64 minutes, bool holdsNumber)
{
    ++TickCount;
    const qint64 remaining = minutes * 60 - TickCount;
    const qint64 m = remaining / 60;
    return {.left = {0, m, remaining - m * 60}, .playNow = pauseOverAfter(minutes, holdsNumber, TickCount)};
}

bool RunClock::nextTickPlays(qint64 minutes, bool holdsNumber) const
{
    return pauseOverAfter(minutes, holdsNumber, qint64(TickCount) + 1);
}

std::optional<int> RunClock::pauseGauge(qint64 minutes) const
{
    if (minutes <= 0)
        return std::nullopt;
    return int(roundHalfEven(qint64(TickCount) * 10, minutes * 6));
}

RunClock::Poll RunClock::poll(qint64 position, qint64 length) const
{
    Poll result;
    if (length > 0)
        result.gauge = int(std::clamp<qint64>(roundHalfEven(position * 100, length), 0, 100));
    result.stalled = position == 0 && PlayTicks > stalledAfterTicks;
    result.ended = position == length;
    return result;
}
