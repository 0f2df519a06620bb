#pragma once

#include "platform/precise_timer_engine.h"
#include "platform/sound_services.h"
#include "testkit/recording_desktop.h"
#include "testkit/recording_messages.h"
#include "testkit/recording_sleep_inhibitor.h"
#include "ui/main_window.h"

// The window on the real sound services of whichever sound server is
// reachable when it is made, wired as the program wires them, on real timers
// unless it is given others. Its boxes, "open" requests and sleep requests
// are recorded rather than shown or sent, so that nothing waits for a person
// and every one can be checked afterwards.
class RealServicesWindow {
    // Before the window, which may be built on them.
    PreciseTimerEngine m_preciseTimers;

public:
    RealServicesWindow() : RealServicesWindow(m_preciseTimers) {}
    explicit RealServicesWindow(TimerEngine &timers) : form(Services{messages, timers, media, volume, desktop, sleep}) {}
    RealServicesWindow(const RealServicesWindow &) = delete;
    RealServicesWindow &operator=(const RealServicesWindow &) = delete;

    RecordingMessages messages;
    SoundServices sound;
    GstMediaDevice &media = sound.media;
    PulseOutputVolume &volume = sound.volume;
    RecordingDesktop desktop;
    RecordingSleepInhibitor sleep;
    TForm1 form;
};
