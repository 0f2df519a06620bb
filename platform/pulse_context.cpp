// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pulse_context.h"

#include <pulse/context.h>
#include <pulse/operation.h>
#include <pulse/rtclock.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>

namespace {

// Callbacks run on libpulse's own thread with the loop locked; they only
// wake the caller waiting in Call::waitUntil, which looks for itself.
void wakeCaller(pa_threaded_mainloop *loop) { pa_threaded_mainloop_signal(loop, 0); }

void onOperationState(pa_operation *, void *loop) { wakeCaller(static_cast<pa_threaded_mainloop *>(loop)); }

// Lives on waitUntil's stack; the loop's thread sets passed while holding the lock.
struct Expiry {
    pa_threaded_mainloop *loop;
    bool passed = false;
};

void onExpiry(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *data)
{
    auto *expiry = static_cast<Expiry *>(data);
    expiry->passed = true;
    wakeCaller(expiry->loop);
}

} // namespace

// If the loop cannot be made or started, m_loop stays null, and connect() then returns false at
// once.
PulseContext::PulseContext()
{
    m_loop = pa_threaded_mainloop_new();
    if (m_loop && pa_threaded_mainloop_start(m_loop) < 0) {
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }
}

PulseContext::~PulseContext()
{
    if (!m_loop)
        return;
    {
        // The loop's thread still runs, so disconnecting needs the lock; it is released before the
        // stop, which joins that thread and would deadlock otherwise.
        Lock lock(*this);
        disconnect();
    }
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

bool PulseContext::ready() const
{
    return m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

// Call with the loop locked, since the wait gives up that lock while it sleeps.
bool PulseContext::connect(Call &call)
{
    if (!m_loop)
        return false;
    // A connection that is ready or still on its way is waited for.
    if ((!m_context || !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context))) && !beginConnecting())
        return false;
    // A failed or terminated context ends the wait too, so a refused connection need not use up
    // the limit.
    const bool settled = call.waitUntil([this] {
        const pa_context_state_t state = pa_context_get_state(m_context);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    if (!settled || !ready()) {
        disconnect();
        return false;
    }
    return true;
}

// Starts connecting without waiting; a later connect() finds the context on its way and waits only
// for the rest.
void PulseContext::connectAhead()
{
    if (m_loop && (!m_context || !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context))))
        beginConnecting();
}

bool PulseContext::beginConnecting()
{
    // A context that failed or lost its server is of no further use.
    disconnect();
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Velmora");
    if (!m_context)
        return false;
    ++m_generation;
    // Cleared so that a failure before this context becomes ready is not reported through m_lost.
    m_wasReady = false;
    pa_context_set_state_callback(m_context, onState, this);
    if (m_events)
        pa_context_set_subscribe_callback(m_context, onEvent, this);
    // No autospawn: starting a server is the desktop's business, and would
    // cost this call more than its time limit.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        disconnect();
        return false;
    }
    return true;
}

void PulseContext::disconnect()
{
    if (!m_context)
        return;
    // Callbacks go first: disconnecting changes the state, and onState would take a deliberate
    // close for a lost server.
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
}

// Takes over the caller's reference to the operation; true only if it completed, not if it was
// cancelled or timed out.
bool PulseContext::finish(Call &call, pa_operation *operation)
{
    if (!operation)
        return false;
    pa_operation_set_state_callback(operation, onOperationState, m_loop);
    const bool finished = call.waitUntil([operation] {
        return pa_operation_get_state(operation) != PA_OPERATION_RUNNING;
    });
    const bool done = finished && pa_operation_get_state(operation) == PA_OPERATION_DONE;
    if (!finished)
        pa_operation_cancel(operation);
    pa_operation_unref(operation);
    // A server that let the limit pass is dropped whole, so the next connect() starts with a new
    // context.
    if (!finished)
        disconnect();
    return done;
}

// Runs on the loop's thread with the lock held; m_lost is called at most once per context.
void PulseContext::onState(pa_context *context, void *data)
{
    auto *pulse = static_cast<PulseContext *>(data);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY)
        pulse->m_wasReady = true;
    else if (!PA_CONTEXT_IS_GOOD(state) && pulse->m_wasReady) {
        pulse->m_wasReady = false;
        if (pulse->m_lost)
            pulse->m_lost();
    }
    wakeCaller(pulse->m_loop);
}

void PulseContext::onEvent(pa_context *, pa_subscription_event_type_t event, uint32_t index, void *data)
{
    static_cast<PulseContext *>(data)->m_events(event, index);
}

PulseContext::Lock::Lock(PulseContext &pulse) : m_loop(pulse.loop()) { pa_threaded_mainloop_lock(m_loop); }

PulseContext::Lock::~Lock() { pa_threaded_mainloop_unlock(m_loop); }

// The deadline is fixed here and shared by all waits of one Call: with a limit of 500 ms, a
// connect taking 300 leaves 200 for finish().
PulseContext::Call::Call(PulseContext &pulse, std::chrono::milliseconds limit)
    : m_pulse(pulse)
    , m_due(pa_rtclock_now() + pa_usec_t(std::chrono::microseconds(limit).count()))
{
}

bool PulseContext::Call::waitUntil(const std::function<bool()> &done)
{
    if (done())
        return true;
    if (pa_rtclock_now() >= m_due || !m_pulse.context())
        return false;
    // The timer is what wakes the wait when the server never answers.
    Expiry expiry{m_pulse.loop()};
    pa_time_event *timer = pa_context_rttime_new(m_pulse.context(), m_due, onExpiry, &expiry);
    if (!timer)
        return false;
    // Any signal on the loop wakes this wait, so both conditions are checked again each time.
    while (!done() && !expiry.passed)
        pa_threaded_mainloop_wait(m_pulse.loop());
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_pulse.loop());
    // Freed before expiry leaves scope, as the timer holds its address.
    api->time_free(timer);
    // Asked once more, so a result arriving together with the expiry still counts.
    return done();
}
