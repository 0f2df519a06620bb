// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/timer.h"
#include "tests/support/virtual_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs Timer on a VirtualClock, whose time moves when a test calls advance(), so tick times are
// exact and nothing waits. The handlers record the time or a letter for the comparison at the end.
struct TimerRules : testing::Test {
    VirtualClock clock;
    std::vector<std::int64_t> ticks;
    // Declared last because it uses the clock and the list, and is therefore destroyed before
    // them.
    Timer timer{clock, [this] { ticks.push_back(clock.now()); }};
};

TEST_F(TimerRules, TicksEveryIntervalUntilStoppedByZero)
{
    timer.setInterval(1000);
    clock.advance(3500);
    timer.setInterval(0);
    clock.advance(5000);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{1000, 2000, 3000}));
    EXPECT_FALSE(timer.isRunning());
}

TEST_F(TimerRules, TheSameIntervalAgainKeepsThePhase)
{
    timer.setInterval(1000);
    clock.advance(700);
    timer.setInterval(1000);
    // The clock reaches 1100, past the tick due at 1000; a restart at 700 would have put it off to
    // 1700.
    clock.advance(400);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{1000}));
}

TEST_F(TimerRules, ADifferentIntervalRestartsFromNow)
{
    timer.setInterval(1000);
    clock.advance(700);
    timer.setInterval(100);
    // Counting anew from 700 gives 800 and 900; the clock stops at 950.
    clock.advance(250);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{800, 900}));
}

TEST_F(TimerRules, AHandlerMayStopItsOwnTimer)
{
    Timer once{clock, [&] { ticks.push_back(clock.now()); once.setInterval(0); }};
    once.setInterval(50);
    clock.advance(1000);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{50}));
}

TEST(VirtualClockOrder, SimultaneousTicksComeInStartOrder)
{
    VirtualClock clock;
    std::vector<char> order;
    Timer a{clock, [&] { order.push_back('a'); }};
    Timer b{clock, [&] { order.push_back('b'); }};
    // b starts first although a was constructed first, so b leads at both 1000 and 2000.
    b.setInterval(1000);
    a.setInterval(1000);
    clock.advance(2000);
    EXPECT_EQ(order, (std::vector<char>{'b', 'a', 'b', 'a'}));
}

} // namespace
