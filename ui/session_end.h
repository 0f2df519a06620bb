// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/end_requests.h"

class QGuiApplication;
class MainWindow;

// However the desktop ends the program, the window's close steps run: a
// signal or the session manager ends the event loop (and any box's) at once,
// and the close steps run on the way out of it; when the X server goes first
// and Qt ends the process itself, they run as it exits. The session
// manager's save before a log-out (or for a plain "save session") saves the
// set-up and ends nothing, as that log-out may yet be cancelled. One at a
// time.
class SessionEnd {
public:
    SessionEnd(QGuiApplication &application, MainWindow &window);
    ~SessionEnd();
    SessionEnd(const SessionEnd &) = delete;
    SessionEnd &operator=(const SessionEnd &) = delete;

private:
    EndRequests m_requests;
};
