// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ring_setup.h"
#include "platform/precise_timer_engine.h"
#include "playback/run.h"
#include "program/sound_services.h"
#include "ui/main_window.h"

class DesktopOpener;
class Messages;
class SleepInhibitor;

// Velmora on its real services: the media player and the output volume on
// their worker threads, real timers unless others are given, the ring's
// set-up, the run on them, and the window that shows both. The boxes, the
// desktop's "open" and the sleep requests are given too: the program passes
// the real ones, the tests and the benchmarks ones that record each request
// instead of showing or sending it.
class Program {
    // Before the window, which is built on them, and outliving it: the
    // sound workers finish only once the window has made its last call.
    PreciseTimerEngine m_preciseTimers;

public:
    Program(Messages &messages, DesktopOpener &desktop, SleepInhibitor &sleep);
    Program(Messages &messages, DesktopOpener &desktop, SleepInhibitor &sleep, TimerEngine &timers);
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    SoundServices sound;
    RingSetup setup;
    Run run;
    MainWindow window;

    // Shows the window; the sound is readied once it has first been painted.
    void show();
};
