// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

// One periodic source of ticks. start() (re)starts the phase from now.
class TickSource {
public:
    virtual ~TickSource() = default;
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
};

// Makes tick sources: precise wall-clock ones in the program, a virtual
// clock in tests, so that hours of countdown pass in milliseconds.
class TimerEngine {
public:
    virtual ~TimerEngine() = default;
    virtual std::unique_ptr<TickSource> createSource(std::function<void()> onTick) = 0;
};

// The program's timers follow one interval rule: 0 stops the timer; a
// non-zero interval different from the current one starts or restarts it;
// the interval it already has changes nothing (its phase is kept).
class Timer {
public:
    Timer(TimerEngine &engine, std::function<void()> onTick);

    void setInterval(int intervalMs);
    int interval() const { return m_interval; }
    bool isRunning() const { return m_interval != 0; }

private:
    std::unique_ptr<TickSource> m_source;
    int m_interval = 0;
};
