// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <string>

struct _IceConn;
struct _IceListenObj;
struct _SmsConn;

// A session manager of the X session management protocol (XSMP) on libSM
// and libICE, as a desktop's is, for one client: it listens on a local
// socket, lets the client register and asks of it what a desktop asks
// (a checkpoint, a log-out, a cancelled log-out, the end). The test drives
// it step by step; the protocol is served only while a call waits. One at a
// time in a process: libSM keeps its manager's callbacks process-wide.
class SessionManager {
public:
    SessionManager(); // throws std::runtime_error
    ~SessionManager();
    SessionManager(const SessionManager &) = delete;
    SessionManager &operator=(const SessionManager &) = delete;

    // "SESSION_MANAGER=...", for the client's environment.
    std::string environmentEntry() const;

    // Waits for a client to register and to finish the save a new client is
    // asked for at once.
    bool waitForClient(std::chrono::milliseconds limit);
    // A save without interaction: a checkpoint (commit data, shutdown false)
    // or the first step of a log-out (shutdown true). True once the client
    // reports it done.
    bool saveYourself(bool shutdown, std::chrono::milliseconds limit);
    // Whether the client's process still serves its connection: it answers
    // a ping of the connection (which its library answers for it).
    bool clientAnswers(std::chrono::milliseconds limit);
    // The log-out the last save began is called off.
    void cancelShutdown();
    // The session ends: the client must go.
    void die();
    // Waits for the client to close its connection (or lose it).
    bool waitForClientGone(std::chrono::milliseconds limit);

private:
    struct Callbacks;

    bool serveUntil(const std::function<bool()> &done, std::chrono::milliseconds limit);
    void accept(_IceListenObj *listener);
    void dropClient();

    _IceListenObj **m_listeners = nullptr;
    int m_listenerCount = 0;
    std::string m_networkIds;
    _IceConn *m_connection = nullptr;
    _SmsConn *m_client = nullptr;
    bool m_registered = false;
    int m_savesDone = 0;
};
