// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pulse/def.h>

#include <chrono>
#include <functional>

struct pa_context;
struct pa_operation;
struct pa_threaded_mainloop;

// One connection to the machine's PulseAudio-compatible sound server, on a
// libpulse loop thread of its own, for callers that must never wait on the
// server beyond a limit of their own (a Call). A connection that fails or
// loses its server is dropped; the next connect() makes a new one, so a
// server that comes up later is used from then on.
//
// Everything but the constructor and destructor is called with the loop
// locked (a Lock); the hooks run on libpulse's thread with it locked too.
class PulseContext {
public:
    class Call;
    class Lock;
    // What the server tells of the objects subscribed to.
    using Events = std::function<void(pa_subscription_event_type_t event, uint32_t index)>;

    PulseContext();
    ~PulseContext();
    PulseContext(const PulseContext &) = delete;
    PulseContext &operator=(const PulseContext &) = delete;

    // False when libpulse's loop thread could not start: the server is then
    // never reachable, as with no server at all.
    bool running() const { return m_loop != nullptr; }
    pa_threaded_mainloop *loop() const { return m_loop; }
    // The connection as it stands; ready once connect() said so.
    pa_context *context() const { return m_context; }
    bool ready() const;
    // Counts the connections begun, so that what was learnt of the server's
    // objects on one is not taken for the same objects on the next.
    unsigned generation() const { return m_generation; }

    // Set before connecting; each connection made afterwards calls them.
    void setEvents(Events events) { m_events = std::move(events); }
    // Called once a ready connection has lost its server.
    void setLost(std::function<void()> lost) { m_lost = std::move(lost); }

    // Waits, within the call's limit, for a connection that is ready or on
    // its way, beginning one when there is none.
    bool connect(Call &call);
    // Begins connecting without waiting, unless a connection is ready or on
    // its way.
    void connectAhead();
    // Waits for the operation within the call's limit; its end wakes the
    // caller, so its callbacks need only copy what they are given. One the
    // server does not answer in time is cancelled, so its callback cannot
    // reach the caller's data afterwards, and the connection is dropped.
    bool finish(Call &call, pa_operation *operation);
    void disconnect();

private:
    static void onState(pa_context *context, void *data);
    static void onEvent(pa_context *context, pa_subscription_event_type_t event, uint32_t index, void *data);
    bool beginConnecting();

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    unsigned m_generation = 0;
    bool m_wasReady = false;
    Events m_events;
    std::function<void()> m_lost;
};

class PulseContext::Lock {
public:
    explicit Lock(PulseContext &pulse);
    ~Lock();
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;

private:
    pa_threaded_mainloop *m_loop;
};

// One call's time limit, shared by everything the call waits for, so that
// connecting and then asking the server cannot add up to more than the
// limit. Used with the loop locked.
class PulseContext::Call {
public:
    Call(PulseContext &pulse, std::chrono::milliseconds limit);

    // Waits for done() to hold or the limit to pass; tells whether it holds.
    bool waitUntil(const std::function<bool()> &done);

private:
    PulseContext &m_pulse;
    pa_usec_t m_due;
};
