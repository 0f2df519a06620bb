#pragma once

#include "platform/precise_timer_engine.h"
#include "platform/sound_services.h"
#include "tests/support/recording_desktop.h"
#include "tests/support/recording_messages.h"
#include "tests/support/recording_sleep_inhibitor.h"
#include "tests/support/scratch_dir.h"
#include "ui/main_window.h"

// The window on the real services of whichever sound server is reachable
// when it is made, in a start directory of its own.
struct RealWindow {
    ScratchWorkingDir startDir;
    RecordingMessages messages;
    SoundServices sound;
    GstMediaDevice &media = sound.media;
    PulseOutputVolume &volume = sound.volume;
    PreciseTimerEngine timers;
    RecordingDesktop desktop;
    RecordingSleepInhibitor sleep;
    TForm1 form{Services{messages, timers, media, volume, desktop, sleep}};
};
