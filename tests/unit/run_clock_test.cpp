// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/run_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Ticks a RunClock by hand, one call for each second, and checks the time left, the gauge and the
// moment a delay or a pause ends. The delay and the pause share one seconds count, so the delay
// must leave it at zero for the pause that follows. The tables list ticks in ascending order,
// because each test drives a single clock from step to step. The play gauge is tested apart, as it
// depends on nothing but the position and length it is given.
struct DelayStep {
    int tick; // seconds since the delay began
    RunClock::TimeLeft left;
    int gauge;
};

TEST(RunClock, TheDelayCountsDownAndEndsAtItsLastSecond)
{
    RunClock run;
    // An hour is 3600 ticks. After 1781 the gauge is at 49.47 %, shown as 49, and after 1782 at
    // 49.5 %, shown as 50.
    const std::vector<DelayStep> steps = {
        {1, {0, 59, 59}, 0},   {1781, {0, 30, 19}, 49}, {1782, {0, 30, 18}, 50},
        {3599, {0, 0, 1}, 100},
    };
    int tick = 0;
    for (const DelayStep &step : steps) {
        RunClock::DelayTick result;
        // Carries on from the previous step; result keeps the answer of the last tick, the one the
        // step describes.
        while (tick < step.tick) {
            result = run.delayTick(1);
            ++tick;
        }
        ASSERT_FALSE(result.over) << "at " << tick;
        EXPECT_EQ(result.left.hours, step.left.hours) << "at " << tick;
        EXPECT_EQ(result.left.minutes, step.left.minutes) << "at " << tick;
        EXPECT_EQ(result.left.seconds, step.left.seconds) << "at " << tick;
        EXPECT_EQ(result.gauge, step.gauge) << "at " << tick;
    }
    EXPECT_TRUE(run.delayTick(1).over);
    EXPECT_EQ(run.secondsCounted, 0) << "the pause counts from zero";
}

TEST(RunClock, DelaysAtTheEdgesOfTheirRange)
{
    RunClock none;
    EXPECT_TRUE(none.delayTick(0).over);

    RunClock day;
    const RunClock::DelayTick first = day.delayTick(24);
    EXPECT_EQ(first.left.hours, 23);
    EXPECT_EQ(first.left.minutes, 59);
    EXPECT_EQ(first.left.seconds, 59);

    // A pasted delay may hold any 32-bit number: no overflow, no early end.
    RunClock huge;
    // This many hours in seconds is far beyond 32 bits, so the sum needs a wider type.
    const RunClock::DelayTick tick = huge.delayTick(2147483647);
    EXPECT_FALSE(tick.over);
    EXPECT_EQ(tick.left.hours, 2147483646);
    EXPECT_EQ(tick.gauge, 0);
}

// What one tick should report, with the gauge as asked for just after it; an empty gauge would
// mean there is none.
struct PauseStep {
    int tick;
    qint64 minutes;
    qint64 seconds;
    std::optional<int> gauge;
    bool playNow;
};

TEST(RunClock, ThePauseCountsDownAndPlaysWhenItReachesZero)
{
    RunClock run;
    // Six minutes are 360 ticks. Rounding brings the gauge to 100 at tick 359 (99.72 %), a second
    // before the play is due, so a full gauge does not mean the pause is over.
    const std::vector<PauseStep> steps = {
        {1, 5, 59, 0, false},   {60, 5, 0, 17, false},   {180, 3, 0, 50, false},
        {358, 0, 2, 99, false}, {359, 0, 1, 100, false}, {360, 0, 0, 100, true},
    };
    int tick = 0;
    for (const PauseStep &step : steps) {
        RunClock::PauseTick result;
        while (tick < step.tick) {
            result = run.pauseTick(6, true);
            ++tick;
        }
        EXPECT_EQ(result.left.minutes, step.minutes) << "at " << tick;
        EXPECT_EQ(result.left.seconds, step.seconds) << "at " << tick;
        EXPECT_EQ(run.pauseGauge(6), step.gauge) << "at " << tick;
        EXPECT_EQ(result.playNow, step.playNow) << "at " << tick;
    }
    run.restartCount();
    EXPECT_EQ(run.pauseGauge(6), 0);
    EXPECT_EQ(run.pauseGauge(0), std::nullopt) << "a zero pause has no gauge";
}

TEST(RunClock, APauseWithoutANumberRunsOnIntoNegativeFigures)
{
    RunClock run;
    RunClock::PauseTick tick;
    for (int i = 0; i < 3; ++i)
        tick = run.pauseTick(0, false);
    EXPECT_FALSE(tick.playNow);
    EXPECT_EQ(tick.left.minutes, 0);
    EXPECT_EQ(tick.left.seconds, -3);
    // 63 ticks against a pause of 0 leave -63 seconds, split towards zero into -1 minute and -3
    // seconds, both parts carrying the sign.
    for (int i = 0; i < 60; ++i)
        tick = run.pauseTick(0, false);
    EXPECT_EQ(tick.left.minutes, -1);
    EXPECT_EQ(tick.left.seconds, -3);
    EXPECT_TRUE(run.pauseTick(0, true).playNow) << "once it holds a number again";
}

TEST(RunClock, APauseShortenedBelowTheCountEndsAtTheNextTick)
{
    RunClock run;
    for (int i = 0; i < 150; ++i)
        ASSERT_FALSE(run.pauseTick(6, true).playNow);
    // 150 seconds are already counted when the pause shrinks to 120, so the end must be found by
    // reaching or passing it, not by an exact match.
    EXPECT_TRUE(run.pauseTick(2, true).playNow);
}

TEST(RunClock, ThePlayGaugeIsThePercentPlayedRoundedAndKeptWithinItsScale)
{
    struct Case {
        const char *what;
        qint64 position;
        qint64 length;
        std::optional<int> gauge;
    };
    // 5 of 1000 is 0.5 % and gives 0, while 15 of 1000 is 1.5 % and gives 2. A length of zero or
    // less yields no gauge, as there is nothing to divide by.
    const Case cases[] = {
        {"half way", 500, 1000, 50},
        {"a half rounds to even, down", 5, 1000, 0},
        {"a half rounds to even, up", 15, 1000, 2},
        {"at the end", 1000, 1000, 100},
        {"past the end", 1500, 1000, 100},
        {"before the start", -5, 1000, 0},
        {"no length", 0, 0, std::nullopt},
        {"length not known yet", 0, -1, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RunClock::playGauge(c.position, c.length), c.gauge) << c.what;
}

} // namespace
