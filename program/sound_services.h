// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/gst_media_player.h"
#include "platform/pulse_output_volume.h"
#include "platform/pulse_sound_outputs.h"

#include <chrono>

class QWidget;

// The real sound half of the window's services, each on a worker thread of
// its own, readied once the window has first been painted so that neither
// delays its appearing. The program, the real-run tests and the benchmarks
// all stand on this one wiring.
//
// The owner calls finish() as it closes, after its last call (giving back
// the user's level, say). False means a hung sound server holds a worker in
// one of its calls: that worker is abandoned, and the process must end with
// _exit() once its own close steps are done (see WorkerThread).
class SoundServices {
public:
    // What finish() waits at most, whatever the sound server does: the
    // close steps and this must end within the 2 s a session's end allows.
    static constexpr std::chrono::milliseconds finishBound{1000};

    SoundServices() = default;
    // Finishes, when finish() was not called.
    ~SoundServices();
    SoundServices(const SoundServices &) = delete;
    SoundServices &operator=(const SoundServices &) = delete;

    GstMediaPlayer media;
    PulseOutputVolume volume;
    PulseSoundOutputs outputs;

    void warmUpAfterFirstPaint(QWidget &window);
    // True when every worker has done all that was asked of them and
    // ended, within finishBound; a later call gives the same answer.
    bool finish();
};
