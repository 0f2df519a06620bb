// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/ping_probe.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <string>

using namespace std::chrono_literals;

namespace {

// Often enough that a stall is seen to within a few milliseconds, rarely
// enough that the answers cost the window nothing it would notice.
constexpr auto pingInterval = 5ms;
// How often runUntil asks whether it is done.
constexpr auto lookInterval = 2ms;
// Waits worth naming in the log.
constexpr double stallMs = 20;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

uint32_t atom(xcb_connection_t *x, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply{
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free};
    if (!reply)
        throw std::runtime_error(std::string("the X server has no atom ") + name);
    return reply->atom;
}

double msSince(PingProbe::Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(PingProbe::Clock::now() - from).count();
}

} // namespace

PingProbe::PingProbe(uint32_t window) : m_window(window)
{
    m_x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_x)) {
        xcb_disconnect(m_x);
        throw std::runtime_error("no X display to ping windows on (is DISPLAY set?)");
    }
    ::fcntl(xcb_get_file_descriptor(m_x), F_SETFD, FD_CLOEXEC);
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root;
    m_protocols = atom(m_x, "WM_PROTOCOLS");
    m_pingAtom = atom(m_x, "_NET_WM_PING");

    // A window takes pings only if it says so among its protocols.
    const Reply<xcb_get_property_reply_t> protocols{
        xcb_get_property_reply(m_x, xcb_get_property(m_x, 0, window, m_protocols, XCB_ATOM_ATOM, 0, 32), nullptr),
        &std::free};
    const auto *atoms = protocols ? static_cast<const uint32_t *>(xcb_get_property_value(protocols.get())) : nullptr;
    const int count = protocols ? xcb_get_property_value_length(protocols.get()) / 4 : 0;
    if (!atoms || std::find(atoms, atoms + count, m_pingAtom) == atoms + count) {
        xcb_disconnect(m_x);
        throw std::runtime_error("the window does not list _NET_WM_PING in WM_PROTOCOLS");
    }

    // The answer is sent to the root window for a window manager, which
    // selects the root's substructure redirection; only one client may, and
    // whoever does must then map every window itself. The answer's mask
    // also names a notify mask (structure or substructure, by the toolkit's
    // version), which any number of clients may select: the probe selects
    // both.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    std::free(xcb_request_check(m_x, xcb_change_window_attributes_checked(m_x, m_root, XCB_CW_EVENT_MASK, &mask)));
    m_nextPing = m_spanStart = Clock::now();
}

PingProbe::~PingProbe()
{
    xcb_disconnect(m_x);
}

void PingProbe::ping()
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = m_window;
    message.type = m_protocols;
    message.data.data32[0] = m_pingAtom;
    // Where a window manager puts the server time: the toolkit sends it back
    // untouched, so a serial number tells each answer's ping.
    message.data.data32[1] = ++m_serial;
    message.data.data32[2] = m_window;
    // No mask: the message goes to the client that made the window.
    xcb_send_event(m_x, 0, m_window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(m_x);
    m_unanswered.emplace(m_serial, Clock::now());
}

void PingProbe::readAnswers()
{
    while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_x), &std::free}) {
        // A window that has gone makes the pings still going out errors;
        // whatever else the root reports is not an answer either.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            continue;
        const auto *answer = reinterpret_cast<const xcb_client_message_event_t *>(event.get());
        if (answer->window != m_root || answer->type != m_protocols || answer->data.data32[0] != m_pingAtom
            || answer->data.data32[2] != m_window)
            continue;
        const auto sent = m_unanswered.find(answer->data.data32[1]);
        if (sent == m_unanswered.end())
            continue;
        const double waited = msSince(sent->second);
        m_longestAnsweredMs = std::max(m_longestAnsweredMs, waited);
        // The pings sent during one stall are answered together: the first
        // of them names the stall.
        if (waited > stallMs && sent->second >= m_lastStallEnd) {
            m_lastStallEnd = Clock::now();
            const double at = std::chrono::duration<double, std::milli>(sent->second - m_spanStart).count();
            char text[64];
            std::snprintf(text, sizeof text, " +%.0f:%.0f", at, waited);
            m_stalls += text;
        }
        m_unanswered.erase(sent);
    }
    if (xcb_connection_has_error(m_x))
        throw std::runtime_error("lost the X display");
}

bool PingProbe::runUntil(const std::function<bool()> &done, std::chrono::milliseconds limit)
{
    const Clock::time_point until = Clock::now() + limit;
    for (;;) {
        readAnswers();
        if (done())
            return true;
        Clock::time_point now = Clock::now();
        if (now >= until)
            return false;
        if (now >= m_nextPing) {
            ping();
            m_nextPing = now + pingInterval;
        }
        const auto wake = std::min({m_nextPing, until, now + lookInterval});
        const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(wake - Clock::now()).count();
        pollfd fd{xcb_get_file_descriptor(m_x), POLLIN, 0};
        ::poll(&fd, 1, int(std::max<long long>(waitMs, 0)));
    }
}

void PingProbe::runFor(std::chrono::milliseconds span)
{
    runUntil([] { return false; }, span);
}

void PingProbe::beginSpan()
{
    readAnswers();
    // Their answers, when they come, are passed over as unknown.
    m_unanswered.clear();
    m_longestAnsweredMs = 0;
    m_spanStart = Clock::now();
    m_stalls.clear();
}

std::string PingProbe::stalls() const
{
    return m_stalls.empty() ? " none" : m_stalls;
}

double PingProbe::longestUnansweredMs() const
{
    return std::max(m_longestAnsweredMs, waitingMs());
}

double PingProbe::waitingMs() const
{
    // Serial numbers grow with time: the first ping still out is the oldest.
    return m_unanswered.empty() ? 0 : msSince(m_unanswered.begin()->second);
}
