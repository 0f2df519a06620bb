#pragma once

#include "platform/gst_media_device.h"
#include "platform/pulse_output_volume.h"
#include "platform/threaded_media_control.h"
#include "platform/threaded_volume_control.h"

#include <chrono>
#include <memory>

class QWidget;

// The real sound half of the window's services: the media device and the
// output volume, each driven from the window's thread through a control
// that carries its calls out on a thread of its own, and readied there once
// the window has first been painted, so that neither delays its appearing.
// The program, the real-run tests and the benchmarks all stand on this one
// wiring.
//
// media and volume are the synchronous devices behind the controls, for
// tests and benchmarks that drive them directly; a caller uses either a
// device or its control, never both.
//
// The owner of the process calls finish() as it closes, after its last
// call of the controls (giving back the user's level, say): true, and
// everything asked has been done and the process ends as usual; false, and
// a sound server that stopped answering holds a worker in one of its calls.
// That worker is abandoned with the device it holds, and the process ends
// with _exit() straight after its own remaining close steps (see
// WorkerThread), as in:
//
//     app.exec();
//     const bool finished = sound.finish();
//     // ...the remaining close steps...
//     if (!finished) {
//         std::fflush(nullptr);
//         _exit(0);
//     }
//     return 0;
class SoundServices {
    std::shared_ptr<GstMediaDevice> m_media = std::make_shared<GstMediaDevice>();
    std::shared_ptr<PulseOutputVolume> m_volume = std::make_shared<PulseOutputVolume>();
    ThreadedMediaControl m_mediaControl{m_media};
    ThreadedVolumeControl m_volumeControl{m_volume};

public:
    // What finish() waits at most, whatever the sound server does.
    static constexpr std::chrono::milliseconds finishBound{1500};

    SoundServices() = default;
    // Finishes, when finish() was not called: never waits longer than
    // finishBound, since an abandoned worker keeps the device it holds.
    ~SoundServices();
    SoundServices(const SoundServices &) = delete;
    SoundServices &operator=(const SoundServices &) = delete;

    GstMediaDevice &media = *m_media;
    PulseOutputVolume &volume = *m_volume;
    MediaControl &mediaControl = m_mediaControl;
    VolumeControl &volumeControl = m_volumeControl;

    void warmUpAfterFirstPaint(QWidget &window);
    // True when both workers have done all that was asked of them and
    // ended, within finishBound; a later call gives the same answer.
    bool finish();
};
