// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/pulse_context.h"

#include <pulse/mainloop-api.h>
#include <pulse/volume.h>

#include <map>
#include <optional>

struct pa_sink_input_info;

// Other programs' streams on one sink dipped by 20 dB while this process's
// own plays, each by its own volume, never the sink's. The ramps run on
// libpulse's loop thread in small timed steps, so the caller (the volume's
// worker) only waits for what it asks the server, within its call's limit.
//
// A dipped stream is given back exactly the volume it had, unless its
// volume is no longer the one the dip last set (its user changed it) or it
// has moved to another sink: it is then left as it is.
//
// Called with the connection's loop locked, as PulseContext is.
class PulseDucking {
public:
    explicit PulseDucking(PulseContext &pulse) : m_pulse(pulse) {}
    ~PulseDucking();
    PulseDucking(const PulseDucking &) = delete;
    PulseDucking &operator=(const PulseDucking &) = delete;

    // Dips every other program's stream on the sink, and each one that
    // comes onto it until raise(). Needs a ready connection.
    void lower(PulseContext::Call &call, uint32_t sinkIndex);
    void raise(PulseContext::Call &call);
    // The connection's sink-input events.
    void onEvent(pa_subscription_event_type_t event, uint32_t index);
    // Gives the dipped streams back at once, waiting for the server within
    // the call's limit: the last thing before the connection goes.
    void release(PulseContext::Call &call);

private:
    struct Ramp {
        pa_cvolume from;
        pa_cvolume to;
        pa_usec_t start;
        pa_usec_t length;
    };
    struct Stream {
        uint32_t sink;
        pa_cvolume original; // as its user had it
        pa_cvolume lastSet;
        bool rampingDown = false;
        bool rampingUp = false;
        Ramp ramp{};
    };

    struct Input;

    std::optional<std::map<uint32_t, Input>> listInputs(PulseContext::Call &call);
    static Input inputFrom(const pa_sink_input_info &info);
    void dip(uint32_t index, const Input &input, pa_usec_t length);
    void rampTo(Stream &stream, const pa_cvolume &from, const pa_cvolume &to, pa_usec_t length);
    void step();
    static void onTick(pa_mainloop_api *api, pa_time_event *event, const struct timeval *, void *data);
    static void onInputInfo(pa_context *, const pa_sink_input_info *info, int eol, void *data);

    PulseContext &m_pulse;
    // The connection the server was asked for sink-input events on.
    unsigned m_subscribed = 0;
    bool m_lowering = false;
    uint32_t m_sink = 0;
    std::map<uint32_t, Stream> m_streams;
    pa_time_event *m_tick = nullptr;
};
