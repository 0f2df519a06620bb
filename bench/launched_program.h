// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <optional>
#include <sys/types.h>

struct xcb_connection_t;

// A program started in a directory of its own on the X display and watched
// from outside, as a user would meet it: when its first top-level window is
// mapped, how many windows it maps (a message box is one more), and its
// peak memory once it has ended. Nothing in the program is changed for it.
class LaunchedProgram {
public:
    // command[0] is the program's path. Throws when there is no X display.
    LaunchedProgram(const QString &directory, const QStringList &command);
    ~LaunchedProgram();
    LaunchedProgram(const LaunchedProgram &) = delete;
    LaunchedProgram &operator=(const LaunchedProgram &) = delete;

    pid_t pid() const { return m_pid; }

    // Milliseconds from just before the exec to the first top-level window
    // being mapped. Throws when the program ends first or is not that quick.
    double waitForWindow(std::chrono::milliseconds limit);
    // Its peak resident memory as the first window was reported mapped, in
    // KiB: what showing the window took, before anything it does next.
    long peakAtWindowKiB() const { return m_peakAtWindowKiB; }
    // Lets the program run on, still noting its windows; throws if it ends.
    void wait(std::chrono::milliseconds duration);
    int windowsMapped() const { return m_windows; }
    // The first top-level window mapped; 0 before there is one.
    uint32_t window() const { return m_firstWindow; }
    // Whether the program has ended, by itself or asked to.
    bool ended() const;

    // Ends the program and returns its peak resident memory in KiB. One that
    // is not gone within 30 s of SIGTERM is killed.
    long terminate();

private:
    void pump(std::chrono::steady_clock::time_point until, bool untilWindow);
    void checkRunning() const;

    xcb_connection_t *m_x = nullptr;
    pid_t m_pid = -1;
    std::chrono::steady_clock::time_point m_started;
    std::optional<double> m_firstWindowMs;
    uint32_t m_firstWindow = 0;
    long m_peakAtWindowKiB = 0;
    int m_windows = 0;
};
