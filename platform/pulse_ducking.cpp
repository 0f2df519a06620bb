// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pulse_ducking.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>
#include <pulse/rtclock.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr double dipDecibels = -20;
constexpr pa_usec_t downLength = 300 * PA_USEC_PER_MSEC;
constexpr pa_usec_t upLength = 1000 * PA_USEC_PER_MSEC;
// Small enough that no step is heard as a jump.
constexpr pa_usec_t stepLength = 25 * PA_USEC_PER_MSEC;
// A volume the server read back within this of what was set is the one
// set: PipeWire keeps volumes in its own form and gives them back rounded.
constexpr pa_volume_t sameVolume = PA_VOLUME_NORM / 500;

bool near(const pa_cvolume &a, const pa_cvolume &b)
{
    if (a.channels != b.channels)
        return false;
    for (unsigned c = 0; c < a.channels; ++c) {
        if (std::abs(int64_t(a.values[c]) - int64_t(b.values[c])) > sameVolume)
            return false;
    }
    return true;
}

// Straight on the server's volume scale, which is close to how loud it
// sounds, so each step changes the loudness about as much as the next.
pa_cvolume between(const pa_cvolume &from, const pa_cvolume &to, double fraction)
{
    pa_cvolume volume = to;
    for (unsigned c = 0; c < to.channels && c < from.channels; ++c)
        volume.values[c] = pa_volume_t(double(from.values[c]) + (double(to.values[c]) - double(from.values[c])) * fraction);
    return volume;
}

} // namespace

struct PulseDucking::Input {
    uint32_t sink;
    pa_cvolume volume;
    bool ours;
    bool writable;
};

PulseDucking::~PulseDucking()
{
    if (!m_tick)
        return;
    PulseContext::Lock lock(m_pulse);
    pa_threaded_mainloop_get_api(m_pulse.loop())->time_free(m_tick);
}

void PulseDucking::lower(PulseContext::Call &call, uint32_t sinkIndex)
{
    if (m_subscribed != m_pulse.generation()) {
        if (!m_pulse.finish(call, pa_context_subscribe(m_pulse.context(), PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr,
                                                       nullptr)))
            return;
        m_subscribed = m_pulse.generation();
    }
    m_lowering = true;
    m_sink = sinkIndex;
    if (const auto inputs = listInputs(call)) {
        for (const auto &[index, input] : *inputs)
            dip(index, input, downLength);
    }
}

void PulseDucking::raise(PulseContext::Call &call)
{
    m_lowering = false;
    if (m_streams.empty() || !m_pulse.connect(call))
        return;
    const auto inputs = listInputs(call);
    if (!inputs)
        return;
    for (auto it = m_streams.begin(); it != m_streams.end();) {
        Stream &stream = it->second;
        const auto input = inputs->find(it->first);
        // Mid-ramp the server may not have caught up with the last step yet.
        const bool changedByItsUser = !stream.rampingDown && !stream.rampingUp && input != inputs->end()
                                      && !near(input->second.volume, stream.lastSet);
        if (input == inputs->end() || input->second.sink != stream.sink || changedByItsUser) {
            it = m_streams.erase(it);
            continue;
        }
        rampTo(stream, stream.lastSet, stream.original, upLength);
        stream.rampingUp = true;
        ++it;
    }
}

void PulseDucking::release(PulseContext::Call &call)
{
    raise(call);
    for (auto &[index, stream] : m_streams)
        stream.ramp.length = 0;
    step();
    if (m_pulse.ready())
        m_pulse.finish(call, pa_context_drain(m_pulse.context(), nullptr, nullptr));
}

void PulseDucking::onEvent(pa_subscription_event_type_t event, uint32_t index)
{
    if ((event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SINK_INPUT)
        return;
    const auto stream = m_streams.find(index);
    if ((event & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_REMOVE) {
        if (stream != m_streams.end())
            m_streams.erase(stream);
        return;
    }
    // A stream that came, or came onto the sink, dips; one that left it is
    // let go. The changes the ramps make themselves are not asked about.
    const bool ramping = stream != m_streams.end() && (stream->second.rampingDown || stream->second.rampingUp);
    if ((stream == m_streams.end() && !m_lowering) || ramping || !m_pulse.ready())
        return;
    if (pa_operation *operation = pa_context_get_sink_input_info(m_pulse.context(), index, onInputInfo, this))
        pa_operation_unref(operation);
}

void PulseDucking::onInputInfo(pa_context *, const pa_sink_input_info *info, int eol, void *data)
{
    if (eol != 0 || !info)
        return;
    auto *ducking = static_cast<PulseDucking *>(data);
    const auto stream = ducking->m_streams.find(info->index);
    // One that comes during the bell is not heard loud first.
    if (stream == ducking->m_streams.end())
        ducking->dip(info->index, inputFrom(*info), 0);
    else if (info->sink != PA_INVALID_INDEX && stream->second.sink != info->sink)
        ducking->m_streams.erase(stream);
}

std::optional<std::map<uint32_t, PulseDucking::Input>> PulseDucking::listInputs(PulseContext::Call &call)
{
    if (!m_pulse.ready())
        return std::nullopt;
    std::map<uint32_t, Input> inputs;
    const auto onInfo = [](pa_context *, const pa_sink_input_info *info, int eol, void *data) {
        if (eol == 0 && info)
            static_cast<std::map<uint32_t, Input> *>(data)->emplace(info->index, inputFrom(*info));
    };
    if (!m_pulse.finish(call, pa_context_get_sink_input_info_list(m_pulse.context(), onInfo, &inputs)))
        return std::nullopt;
    return inputs;
}

PulseDucking::Input PulseDucking::inputFrom(const pa_sink_input_info &info)
{
    static const std::string ownProcess = std::to_string(getpid());
    const char *process = pa_proplist_gets(info.proplist, PA_PROP_APPLICATION_PROCESS_ID);
    return Input{info.sink, info.volume, process && ownProcess == process,
                 info.has_volume && info.volume_writable && pa_cvolume_valid(&info.volume)};
}

void PulseDucking::dip(uint32_t index, const Input &input, pa_usec_t length)
{
    // A silent stream has nothing to dip; PipeWire also shows a new stream
    // silent until it has its volume, and tells when it has.
    if (!m_lowering || input.sink != m_sink || input.ours || !input.writable || pa_cvolume_is_muted(&input.volume))
        return;
    auto [it, isNew] = m_streams.try_emplace(index, Stream{input.sink, input.volume, input.volume});
    Stream &stream = it->second;
    if (!isNew) {
        if (stream.rampingDown)
            return;
        // Dipped and then set by its user: what it comes back to is theirs.
        if (!stream.rampingUp && !near(input.volume, stream.lastSet))
            stream.original = input.volume;
        stream.sink = input.sink;
    }
    pa_cvolume dipped;
    pa_sw_cvolume_multiply_scalar(&dipped, &stream.original, pa_sw_volume_from_dB(dipDecibels));
    // A stream coming back from an earlier dip turns where it has got to.
    rampTo(stream, stream.rampingUp ? stream.lastSet : input.volume, dipped, length);
    stream.rampingDown = true;
    stream.rampingUp = false;
}

void PulseDucking::rampTo(Stream &stream, const pa_cvolume &from, const pa_cvolume &to, pa_usec_t length)
{
    stream.ramp = Ramp{from, to, pa_rtclock_now(), length};
    if (!m_tick && m_pulse.context())
        m_tick = pa_context_rttime_new(m_pulse.context(), pa_rtclock_now(), onTick, this);
}

void PulseDucking::onTick(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *data)
{
    static_cast<PulseDucking *>(data)->step();
}

void PulseDucking::step()
{
    const pa_usec_t now = pa_rtclock_now();
    bool more = false;
    for (auto it = m_streams.begin(); it != m_streams.end();) {
        Stream &stream = it->second;
        if (!stream.rampingDown && !stream.rampingUp) {
            ++it;
            continue;
        }
        const Ramp &ramp = stream.ramp;
        const double fraction = now >= ramp.start + ramp.length ? 1.0 : double(now - ramp.start) / double(ramp.length);
        const pa_cvolume volume = fraction >= 1.0 ? ramp.to : between(ramp.from, ramp.to, fraction);
        if (!pa_cvolume_equal(&volume, &stream.lastSet) && m_pulse.ready()) {
            if (pa_operation *operation
                = pa_context_set_sink_input_volume(m_pulse.context(), it->first, &volume, nullptr, nullptr)) {
                pa_operation_unref(operation);
                stream.lastSet = volume;
            }
        }
        if (fraction < 1.0) {
            more = true;
            ++it;
        } else if (stream.rampingUp) {
            it = m_streams.erase(it); // back as it was: nothing more to do with it
        } else {
            stream.rampingDown = false;
            ++it;
        }
    }
    if (!m_tick)
        return;
    if (more && m_pulse.context()) {
        pa_context_rttime_restart(m_pulse.context(), m_tick, now + stepLength);
    } else {
        pa_threaded_mainloop_get_api(m_pulse.loop())->time_free(m_tick);
        m_tick = nullptr;
    }
}
