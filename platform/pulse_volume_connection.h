// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/output_volume.h"
#include "platform/pulse_context.h"
#include "platform/pulse_ducking.h"

#include <chrono>
#include <optional>
#include <string>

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
    // Other programs' streams on the addressed sink dip, and come back; see
    // PulseDucking.
    void lowerOthers();
    void raiseOthers();

    // Begins connecting without waiting, so that the first call finds the
    // connection made, or on its way and waits for it within its limit.
    void connectAhead();

private:
    struct Sink;

    std::optional<Sink> addressedSink(PulseContext::Call &call);

    std::chrono::milliseconds m_callLimit;
    std::string m_sinkName;
    PulseContext m_pulse;
    // After the connection, so it goes first, while the loop still runs.
    PulseDucking m_ducking{m_pulse};
};
