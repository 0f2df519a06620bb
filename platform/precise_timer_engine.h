// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/timer.h"

// Ticks on the monotonic clock: tick n of a run is due at start + n × interval,
// so a late tick does not push the later ones back, and a tick missed while
// the event loop was busy is delivered late rather than lost.
class PreciseTimerEngine : public TimerEngine {
public:
    std::unique_ptr<TickSource> createSource(std::function<void()> onTick) override;
};
