// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pulse_volume_connection.h"

#include "platform/pulse_volume_mapping.h"

#include <pulse/context.h>
#include <pulse/introspect.h>

#include <string>

namespace {

// The default sink by the server's own name for it, so the call follows
// whichever sink the user has made the default.
constexpr char defaultSinkName[] = "@DEFAULT_SINK@";

struct Outcome {
    bool succeeded = false;
};

void onSuccess(pa_context *, int success, void *data) { static_cast<Outcome *>(data)->succeeded = success != 0; }

} // namespace

struct PulseVolumeConnection::Sink {
    uint32_t index;
    std::string name;
    pa_channel_map map;
    pa_cvolume volume;
    bool muted;
};

PulseVolumeConnection::PulseVolumeConnection(std::chrono::milliseconds callLimit)
    : m_callLimit(callLimit)
{
    m_pulse.setEvents([this](pa_subscription_event_type_t event, uint32_t index) { m_ducking.onEvent(event, index); });
}

PulseVolumeConnection::~PulseVolumeConnection()
{
    if (!m_pulse.running())
        return;
    PulseContext::Lock lock(m_pulse);
    // Other programs are not left dipped by a process that ends mid-bell.
    PulseContext::Call call(m_pulse, m_callLimit);
    m_ducking.release(call);
    // No answer of the server reaches the dip once it is gone.
    m_pulse.disconnect();
}

std::optional<ChannelLevels> PulseVolumeConnection::read()
{
    if (!m_pulse.running())
        return std::nullopt;
    PulseContext::Lock lock(m_pulse);
    PulseContext::Call call(m_pulse, m_callLimit);
    const std::optional<Sink> sink = addressedSink(call);
    if (!sink)
        return std::nullopt;
    ChannelLevels levels = levelsFromSinkVolume(sink->volume, sink->map);
    levels.muted = sink->muted;
    return levels;
}

void PulseVolumeConnection::set(ChannelLevels levels)
{
    if (!m_pulse.running())
        return;
    PulseContext::Lock lock(m_pulse);
    PulseContext::Call call(m_pulse, m_callLimit);
    const std::optional<Sink> sink = addressedSink(call);
    if (!sink)
        return;
    // Addressed by the name just read, so the volume built for this sink's
    // channel map cannot land on another sink made default in between.
    const pa_cvolume volume = sinkVolumeFromLevels(levels, sink->map);
    const auto setMute = [&](bool muted) {
        Outcome outcome;
        return m_pulse.finish(call, pa_context_set_sink_mute_by_name(m_pulse.context(), sink->name.c_str(), muted, onSuccess, &outcome))
               && outcome.succeeded;
    };
    // Muted before the level changes and unmuted after it, so the output is
    // never heard for a moment at a level it is not meant to be heard at.
    if (levels.muted && !sink->muted && !setMute(true))
        return;
    Outcome volumeSet;
    if (!m_pulse.finish(call, pa_context_set_sink_volume_by_name(m_pulse.context(), sink->name.c_str(), &volume,
                                                                 onSuccess, &volumeSet))
        || !volumeSet.succeeded)
        return;
    if (!levels.muted && sink->muted)
        setMute(false);
}

std::optional<PulseVolumeConnection::Sink> PulseVolumeConnection::addressedSink(PulseContext::Call &call)
{
    if (!m_pulse.connect(call))
        return std::nullopt;
    std::optional<Sink> sink;
    const auto onInfo = [](pa_context *, const pa_sink_info *info, int eol, void *data) {
        if (eol == 0 && info)
            *static_cast<std::optional<Sink> *>(data)
                = Sink{info->index, info->name ? info->name : "", info->channel_map, info->volume, info->mute != 0};
    };
    const char *name = m_sinkName.empty() ? defaultSinkName : m_sinkName.c_str();
    if (!m_pulse.finish(call, pa_context_get_sink_info_by_name(m_pulse.context(), name, onInfo, &sink)))
        return std::nullopt;
    if (!sink || sink->name.empty() || !pa_channel_map_valid(&sink->map)
        || !pa_cvolume_compatible_with_channel_map(&sink->volume, &sink->map))
        return std::nullopt;
    return sink;
}

void PulseVolumeConnection::lowerOthers()
{
    if (!m_pulse.running())
        return;
    PulseContext::Lock lock(m_pulse);
    PulseContext::Call call(m_pulse, m_callLimit);
    if (const std::optional<Sink> sink = addressedSink(call))
        m_ducking.lower(call, sink->index);
}

void PulseVolumeConnection::raiseOthers()
{
    if (!m_pulse.running())
        return;
    PulseContext::Lock lock(m_pulse);
    PulseContext::Call call(m_pulse, m_callLimit);
    m_ducking.raise(call);
}

void PulseVolumeConnection::connectAhead()
{
    if (!m_pulse.running())
        return;
    PulseContext::Lock lock(m_pulse);
    m_pulse.connectAhead();
}
