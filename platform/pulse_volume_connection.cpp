#include "platform/pulse_volume_connection.h"

#include "platform/pulse_volume_mapping.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/operation.h>
#include <pulse/rtclock.h>
#include <pulse/thread-mainloop.h>

#include <string>

namespace {

// The default sink by the server's own name for it, so the call follows
// whichever sink the user has made the default.
constexpr char defaultSinkName[] = "@DEFAULT_SINK@";

class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop *loop) : m_loop(loop) { pa_threaded_mainloop_lock(m_loop); }
    ~LoopLock() { pa_threaded_mainloop_unlock(m_loop); }
    LoopLock(const LoopLock &) = delete;
    LoopLock &operator=(const LoopLock &) = delete;

private:
    pa_threaded_mainloop *m_loop;
};

// Callbacks run on libpulse's own thread with the loop locked; they only
// copy what they are given and wake the caller waiting in Call::waitUntil.
void wakeCaller(pa_threaded_mainloop *loop) { pa_threaded_mainloop_signal(loop, 0); }

void onContextState(pa_context *, void *loop) { wakeCaller(static_cast<pa_threaded_mainloop *>(loop)); }

void onOperationState(pa_operation *, void *loop) { wakeCaller(static_cast<pa_threaded_mainloop *>(loop)); }

struct Outcome {
    pa_threaded_mainloop *loop;
    bool succeeded = false;
};

void onSuccess(pa_context *, int success, void *data)
{
    auto *outcome = static_cast<Outcome *>(data);
    outcome->succeeded = success != 0;
    wakeCaller(outcome->loop);
}

} // namespace

struct PulseVolumeConnection::Sink {
    std::string name;
    pa_channel_map map;
    pa_cvolume volume;
    bool muted;
};

// One call's time limit, shared by everything the call waits for, so that
// connecting and then asking the sink cannot add up to more than the limit.
// Runs with the loop locked.
class PulseVolumeConnection::Call {
public:
    Call(pa_threaded_mainloop *loop, std::chrono::milliseconds limit)
        : m_loop(loop)
        , m_due(pa_rtclock_now() + pa_usec_t(std::chrono::microseconds(limit).count()))
    {
    }

    // Waits for done() to hold or the limit to pass; tells whether it holds.
    template <typename Done>
    bool waitUntil(pa_context *context, Done done)
    {
        if (done())
            return true;
        if (pa_rtclock_now() >= m_due)
            return false;
        // The timer is what wakes the wait when the server never answers.
        Expiry expiry{m_loop};
        pa_time_event *timer = pa_context_rttime_new(context, m_due, onExpiry, &expiry);
        if (!timer)
            return false;
        while (!done() && !expiry.passed)
            pa_threaded_mainloop_wait(m_loop);
        pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_loop);
        api->time_free(timer);
        return done();
    }

private:
    struct Expiry {
        pa_threaded_mainloop *loop;
        bool passed = false;
    };

    static void onExpiry(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *data)
    {
        auto *expiry = static_cast<Expiry *>(data);
        expiry->passed = true;
        wakeCaller(expiry->loop);
    }

    pa_threaded_mainloop *m_loop;
    pa_usec_t m_due;
};

PulseVolumeConnection::PulseVolumeConnection(std::chrono::milliseconds callLimit)
    : m_callLimit(callLimit)
{
    // Without its loop thread the output is simply never reachable; the
    // program runs on as it does with no sound server.
    m_loop = pa_threaded_mainloop_new();
    if (m_loop && pa_threaded_mainloop_start(m_loop) < 0) {
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }
}

PulseVolumeConnection::~PulseVolumeConnection()
{
    if (!m_loop)
        return;
    {
        LoopLock lock(m_loop);
        disconnect();
    }
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

std::optional<ChannelLevels> PulseVolumeConnection::read()
{
    if (!m_loop)
        return std::nullopt;
    LoopLock lock(m_loop);
    Call call(m_loop, m_callLimit);
    const std::optional<Sink> sink = addressedSink(call);
    if (!sink)
        return std::nullopt;
    ChannelLevels levels = levelsFromSinkVolume(sink->volume, sink->map);
    levels.muted = sink->muted;
    return levels;
}

void PulseVolumeConnection::set(ChannelLevels levels)
{
    if (!m_loop)
        return;
    LoopLock lock(m_loop);
    Call call(m_loop, m_callLimit);
    const std::optional<Sink> sink = addressedSink(call);
    if (!sink)
        return;
    // Addressed by the name just read, so the volume built for this sink's
    // channel map cannot land on another sink made default in between.
    const pa_cvolume volume = sinkVolumeFromLevels(levels, sink->map);
    const auto setMute = [&](bool muted) {
        Outcome outcome{m_loop};
        return finish(call, pa_context_set_sink_mute_by_name(m_context, sink->name.c_str(), muted, onSuccess, &outcome))
               && outcome.succeeded;
    };
    // Muted before the level changes and unmuted after it, so the output is
    // never heard for a moment at a level it is not meant to be heard at.
    if (levels.muted && !sink->muted && !setMute(true))
        return;
    Outcome volumeSet{m_loop};
    if (!finish(call, pa_context_set_sink_volume_by_name(m_context, sink->name.c_str(), &volume,
                                                         onSuccess, &volumeSet))
        || !volumeSet.succeeded)
        return;
    if (!levels.muted && sink->muted)
        setMute(false);
}

std::optional<PulseVolumeConnection::Sink> PulseVolumeConnection::addressedSink(Call &call)
{
    if (!connect(call))
        return std::nullopt;
    struct Query {
        pa_threaded_mainloop *loop;
        std::optional<Sink> sink;
    } query{m_loop, std::nullopt};
    const auto onInfo = [](pa_context *, const pa_sink_info *info, int eol, void *data) {
        auto *query = static_cast<Query *>(data);
        if (eol == 0 && info)
            query->sink = Sink{info->name ? info->name : "", info->channel_map, info->volume, info->mute != 0};
        wakeCaller(query->loop);
    };
    const char *name = m_sinkName.empty() ? defaultSinkName : m_sinkName.c_str();
    if (!finish(call, pa_context_get_sink_info_by_name(m_context, name, onInfo, &query)))
        return std::nullopt;
    const std::optional<Sink> &sink = query.sink;
    if (!sink || sink->name.empty() || !pa_channel_map_valid(&sink->map)
        || !pa_cvolume_compatible_with_channel_map(&sink->volume, &sink->map))
        return std::nullopt;
    return sink;
}

// Ducking is carried out in a later step.
void PulseVolumeConnection::lowerOthers() {}

void PulseVolumeConnection::raiseOthers() {}

void PulseVolumeConnection::connectAhead()
{
    if (!m_loop)
        return;
    LoopLock lock(m_loop);
    if (!m_context || !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
        beginConnecting();
}

bool PulseVolumeConnection::connect(Call &call)
{
    // A connection that is ready or still on its way is waited for.
    if ((!m_context || !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context))) && !beginConnecting())
        return false;
    const bool settled = call.waitUntil(m_context, [this] {
        const pa_context_state_t state = pa_context_get_state(m_context);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    if (!settled || pa_context_get_state(m_context) != PA_CONTEXT_READY) {
        disconnect();
        return false;
    }
    return true;
}

bool PulseVolumeConnection::beginConnecting()
{
    // A context that failed or lost its server is of no further use.
    disconnect();
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Velmora");
    if (!m_context)
        return false;
    pa_context_set_state_callback(m_context, onContextState, m_loop);
    // No autospawn: starting a server is the desktop's business, and would
    // cost this call more than its time limit.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        disconnect();
        return false;
    }
    return true;
}

void PulseVolumeConnection::disconnect()
{
    if (!m_context)
        return;
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
}

// Waits for the operation within the call's limit. One the server does not
// answer in time is cancelled, so its callback cannot reach the caller's
// data afterwards, and the connection is dropped: the next call starts anew.
bool PulseVolumeConnection::finish(Call &call, pa_operation *operation)
{
    if (!operation)
        return false;
    pa_operation_set_state_callback(operation, onOperationState, m_loop);
    const bool finished = call.waitUntil(m_context, [operation] {
        return pa_operation_get_state(operation) != PA_OPERATION_RUNNING;
    });
    const bool done = finished && pa_operation_get_state(operation) == PA_OPERATION_DONE;
    if (!finished)
        pa_operation_cancel(operation);
    pa_operation_unref(operation);
    if (!finished)
        disconnect();
    return done;
}
