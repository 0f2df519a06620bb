// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program/program.h"
#include "testkit/output_level_hand.h"
#include "testkit/recording_desktop.h"
#include "testkit/recording_messages.h"
#include "testkit/recording_sleep_inhibitor.h"
#include "testkit/window_controls.h"

// The program on the real sound services of whichever sound server is
// reachable when it is made, on real timers unless it is given others. Its
// boxes, "open" requests and sleep requests are recorded rather than shown
// or sent, so that nothing waits for a person and every one can be checked
// afterwards.
//
// volume is a hand on the same output of its own, apart from the one the
// window drives, for setting and reading the level around the window.
class RealServicesWindow {
public:
    RealServicesWindow() : program(messages, desktop, sleep) {}
    explicit RealServicesWindow(TimerEngine &timers) : program(messages, desktop, sleep, timers) {}
    RealServicesWindow(const RealServicesWindow &) = delete;
    RealServicesWindow &operator=(const RealServicesWindow &) = delete;

    // Before the program, which is built on them.
    RecordingMessages messages;
    RecordingDesktop desktop;
    RecordingSleepInhibitor sleep;
    Program program;
    SoundServices &sound = program.sound;
    RingSetup &setup = program.setup;
    ::Run &run = program.run;
    MainWindow &window = program.window;
    OutputLevelHand volume;

    // The window's controls, found as a person finds them.
    WindowControls ui() const { return WindowControls(window); }
};
