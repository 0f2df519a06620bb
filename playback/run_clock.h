// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <optional>

// A run's counts and arithmetic: the start-delay and pause countdowns in
// one-second ticks, and the play gauge. The Run reads the slots, asks here,
// and reports what comes back.
class RunClock {
public:
    // From a successful start until the run is stopped.
    bool running = false;
    // Seconds counted by the countdown now running; both countdowns share it.
    int secondsCounted = 0;

    // A countdown starts counting from zero.
    void restartCount() { secondsCounted = 0; }

    struct TimeLeft {
        qint64 hours = 0;
        qint64 minutes = 0;
        qint64 seconds = 0;
    };

    struct DelayTick {
        // The delay is over: the count starts again for the pause.
        bool over = false;
        TimeLeft left;
        int gauge = 0;
    };
    // One second of a start delay of `hours` (64-bit: a pasted delay may
    // hold any 32-bit number).
    DelayTick delayTick(qint64 hours);

    struct PauseTick {
        // Minutes and seconds left; negative once the count runs past a
        // pause shortened meanwhile, or one that holds no number.
        TimeLeft left;
        bool playNow = false;
    };
    // One second of a pause of `minutes`. A pause field holding no number
    // cannot end the pause.
    PauseTick pauseTick(qint64 minutes, bool holdsNumber);
    // The pause gauge for the count as it stands; none for a zero pause.
    std::optional<int> pauseGauge(qint64 minutes) const;

    // Percent of a file played at `position` of `length`; none while the
    // length is not known.
    static std::optional<int> playGauge(qint64 position, qint64 length);
};
