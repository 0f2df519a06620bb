// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/timer.h"

// Holds one tick source and passes on only changes of interval, since start() would begin its
// phase anew.
Timer::Timer(TimerEngine &engine, std::function<void()> onTick)
    : m_source(engine.createSource(std::move(onTick)))
{
}

void Timer::setInterval(int intervalMs)
{
    if (intervalMs == m_interval)
        return;
    m_interval = intervalMs;
    if (intervalMs == 0)
        m_source->stop();
    else
        m_source->start(intervalMs);
}
