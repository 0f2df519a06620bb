// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/virtual_clock.h"

#include <algorithm>
#include <limits>

// Runs the callbacks of tick sources in simulated time. createSource allocates an Entry, its
// VirtualTickSource switches the entry on and off, and destroying the source removes and frees it,
// so sources must go before their clock. advance repeatedly picks the earliest running entry due
// by its target, sets the clock to that moment and calls back.
struct VirtualClock::Entry {
    std::function<void()> onTick;
    std::int64_t due = 0;
    std::int64_t interval = 0;
    std::uint64_t sequence = 0;
    bool running = false;
};

class VirtualTickSource : public TickSource {
public:
    VirtualTickSource(VirtualClock &clock, VirtualClock::Entry *entry) : m_clock(clock), m_entry(entry) {}

    ~VirtualTickSource() override
    {
        auto &entries = m_clock.m_entries;
        entries.erase(std::remove(entries.begin(), entries.end(), m_entry), entries.end());
        delete m_entry;
    }

    void start(int intervalMs) override
    {
        m_entry->interval = intervalMs;
        m_entry->due = m_clock.m_now + intervalMs;
        // Starting again takes a new number, so a restarted source goes behind the others due at
        // the same moment.
        m_entry->sequence = m_clock.m_startSequence++;
        m_entry->running = true;
    }

    void stop() override { m_entry->running = false; }

private:
    VirtualClock &m_clock;
    VirtualClock::Entry *m_entry;
};

VirtualClock::~VirtualClock() = default;

std::unique_ptr<TickSource> VirtualClock::createSource(std::function<void()> onTick)
{
    auto *entry = new Entry{std::move(onTick)};
    m_entries.push_back(entry);
    return std::make_unique<VirtualTickSource>(*this, entry);
}

void VirtualClock::advance(std::int64_t ms)
{
    const std::int64_t target = m_now + ms;
    // Searches anew after each tick, since a callback may start, stop, create or destroy sources.
    for (;;) {
        Entry *next = nullptr;
        for (Entry *e : m_entries) {
            if (!e->running || e->due > target)
                continue;
            if (!next || e->due < next->due || (e->due == next->due && e->sequence < next->sequence))
                next = e;
        }
        if (!next)
            break;
        m_now = next->due;
        // Moved on before the callback, so a stop or restart made there stands. With an interval
        // of 10 started at 0, advance(25) ticks at 10 and 20 and ends at 25 with 30 due next. The
        // interval must be above 0, or the entry would stay due.
        next->due += next->interval;
        next->onTick();
    }
    m_now = target;
}
