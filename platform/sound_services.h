#pragma once

#include "platform/gst_media_device.h"
#include "platform/media_warm_up.h"
#include "platform/pulse_output_volume.h"

class QWidget;

// The real sound half of the window's services: the media device and the
// output volume, readied in the background once the window has first been
// painted, so that neither delays its appearing. The program, the real-run
// tests and the benchmarks all stand on this one wiring.
struct SoundServices {
    // Before the device: a warm-up still running ends before the device goes.
    MediaWarmUp warmUp;
    GstMediaDevice media;
    PulseOutputVolume volume;

    void warmUpAfterFirstPaint(QWidget &window);
};
