#pragma once

#include "platform/output_volume.h"

#include <chrono>
#include <optional>
#include <string>

struct pa_context;
struct pa_operation;
struct pa_threaded_mainloop;

// The synchronous half of PulseOutputVolume, called only on its worker
// thread: the default output sink of the machine's PulseAudio-compatible
// sound server. Each call gives up after callLimit, however the server
// behaves; a call finding no connection makes one attempt to connect, so a
// server that comes up later is used from the next call on.
//
// The sink's mute flag is read and set with its levels, so a muted sink
// given back what was read from it is muted at its own levels again.
class PulseVolumeConnection {
public:
    explicit PulseVolumeConnection(std::chrono::milliseconds callLimit = std::chrono::milliseconds(1000));
    ~PulseVolumeConnection();
    PulseVolumeConnection(const PulseVolumeConnection &) = delete;
    PulseVolumeConnection &operator=(const PulseVolumeConnection &) = delete;

    // Nothing when no server answered in time.
    std::optional<ChannelLevels> read();
    void set(ChannelLevels levels);
    // The sink later calls address, by name; the default sink when empty.
    void setOutput(std::string name) { m_sinkName = std::move(name); }
    void lowerOthers();
    void raiseOthers();

    // Begins connecting without waiting, so that the first call finds the
    // connection made, or on its way and waits for it within its limit.
    void connectAhead();

private:
    class Call;
    struct Sink;

    bool connect(Call &call);
    bool beginConnecting();
    void disconnect();
    std::optional<Sink> addressedSink(Call &call);
    bool finish(Call &call, pa_operation *operation);

    std::chrono::milliseconds m_callLimit;
    std::string m_sinkName;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
};
