#pragma once

#include "platform/gst_media_device.h"
#include "platform/precise_timer_engine.h"
#include "platform/pulse_output_volume.h"
#include "tests/support/recording_desktop.h"
#include "tests/support/recording_messages.h"
#include "tests/support/scratch_dir.h"
#include "ui/main_window.h"

// The window on the real services of whichever sound server is reachable
// when it is made, in a start directory of its own.
struct RealWindow {
    ScratchWorkingDir startDir;
    RecordingMessages messages;
    GstMediaDevice media;
    PulseOutputVolume volume;
    PreciseTimerEngine timers;
    RecordingDesktop desktop;
    TForm1 form{Services{messages, timers, media, volume, desktop}};
};
