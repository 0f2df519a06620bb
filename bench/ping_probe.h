// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

struct xcb_connection_t;

// Asks a top-level window "are you there?" the way a window manager does
// before it calls a window "not responding": a _NET_WM_PING client message,
// which the toolkit answers from the thread that runs the window's event
// loop by sending the message back to the root window. Pings go out every
// few milliseconds from an X connection of the probe's own; the figure is
// the longest a ping waited for its answer.
class PingProbe {
public:
    using Clock = std::chrono::steady_clock;

    // Throws when there is no X display or the window does not take pings.
    explicit PingProbe(uint32_t window);
    ~PingProbe();
    PingProbe(const PingProbe &) = delete;
    PingProbe &operator=(const PingProbe &) = delete;

    // Pings until done() holds (asked at least every 2 ms) or the limit
    // passes; tells whether done() held.
    bool runUntil(const std::function<bool()> &done, std::chrono::milliseconds limit);
    void runFor(std::chrono::milliseconds span);

    // Starts a new span: only the pings sent from now on count.
    void beginSpan();
    // The longest a ping of this span has waited, a ping still unanswered
    // counting up to now.
    double longestUnansweredMs() const;
    // How long the oldest ping still out has waited; 0 when none is out.
    double waitingMs() const;
    // Every wait of this span longer than the probe's own noise, as "+at
    // waited" in milliseconds from the span's start: where the window went
    // deaf, for the log.
    std::string stalls() const;

private:
    void ping();
    void readAnswers();

    xcb_connection_t *m_x = nullptr;
    uint32_t m_window;
    uint32_t m_root = 0;
    uint32_t m_protocols = 0;
    uint32_t m_pingAtom = 0;
    uint32_t m_serial = 0;
    // Pings still out, by the serial number they carry as their timestamp.
    std::map<uint32_t, Clock::time_point> m_unanswered;
    double m_longestAnsweredMs = 0;
    Clock::time_point m_spanStart;
    std::string m_stalls;
    Clock::time_point m_lastStallEnd;
    Clock::time_point m_nextPing;
};
