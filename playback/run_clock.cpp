// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/run_clock.h"

#include "playback/rounding.h"

#include <algorithm>

namespace {

// Turns one shared count of seconds into time left and gauge percentages for the start delay and
// then the pause; lengths are passed in at each call, so one changed mid-count applies from the
// next.
constexpr qint64 secondsPerHour = 3600;

// Whether a pause of `minutes` is over once `ticks` seconds of it have gone.
bool pauseOverAfter(qint64 minutes, bool holdsNumber, qint64 ticks)
{
    return holdsNumber && minutes * 60 - ticks <= 0;
}

} // namespace

RunClock::DelayTick RunClock::delayTick(qint64 hours)
{
    ++secondsCounted;
    // A delay of zero hours ends at its first tick; past this return hours is at least 1, so the
    // gauge never divides by zero.
    if (secondsCounted >= hours * secondsPerHour) {
        secondsCounted = 0;
        return {.over = true, .left = {}, .gauge = 0};
    }
    const qint64 remaining = hours * secondsPerHour - secondsCounted;
    const qint64 h = remaining / secondsPerHour;
    const qint64 m = remaining / 60 - h * 60;
    const qint64 s = remaining - h * secondsPerHour - m * 60;
    return {.over = false, .left = {h, m, s}, .gauge = int(roundHalfEven(secondsCounted, hours * 36))};
}

// Unlike delayTick, leaves the count standing when the pause ends; the caller must restart it.
RunClock::PauseTick RunClock::pauseTick(qint64 minutes, bool holdsNumber)
{
    ++secondsCounted;
    const qint64 remaining = minutes * 60 - secondsCounted;
    const qint64 m = remaining / 60;
    // Division truncates toward zero, so 61 seconds past the end gives -1 and -1.
    return {.left = {0, m, remaining - m * 60}, .playNow = pauseOverAfter(minutes, holdsNumber, secondsCounted)};
}

std::optional<int> RunClock::pauseGauge(qint64 minutes) const
{
    if (minutes <= 0)
        return std::nullopt;
    // Percent with the fraction reduced: 30 seconds of 2 minutes is 300 / 12 = 25. Not clamped: a
    // pause shortened below the count gives over 100.
    return int(roundHalfEven(qint64(secondsCounted) * 10, minutes * 6));
}

std::optional<int> RunClock::playGauge(qint64 position, qint64 length)
{
    if (length <= 0)
        return std::nullopt;
    return int(std::clamp<qint64>(roundHalfEven(position * 100, length), 0, 100));
}
