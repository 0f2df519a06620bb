// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/timer.h"

#include <cstdint>
#include <vector>

// Time that passes only when a test says so. Ticks fall due on the same grid
// as the real engine's (start + n × interval) and are delivered in time order;
// ticks due at the same moment come in the order their sources were started.
class VirtualClock : public TimerEngine {
public:
    ~VirtualClock() override;

    std::unique_ptr<TickSource> createSource(std::function<void()> onTick) override;

    // Moves time forward by ms, delivering every tick that falls due.
    void advance(std::int64_t ms);
    std::int64_t now() const { return m_now; }

private:
    friend class VirtualTickSource;
    struct Entry;
    std::vector<Entry *> m_entries;
    std::int64_t m_now = 0;
    std::uint64_t m_startSequence = 0;
};
