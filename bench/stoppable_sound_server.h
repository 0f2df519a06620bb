// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <sys/types.h>

// A PulseAudio daemon of the benchmark's own (scripts/sound-server.sh, in a
// folder of its own), which it may stop dead and resume, as a sound server
// that hangs does: the daemon keeps its connections and answers nothing.
// Whatever this process starts afterwards reaches it through PULSE_SERVER.
// Never another's server: one already reachable is left alone.
class StoppableSoundServer {
public:
    StoppableSoundServer(); // throws when the daemon does not start
    ~StoppableSoundServer(); // resumes it, then stops it
    StoppableSoundServer(const StoppableSoundServer &) = delete;
    StoppableSoundServer &operator=(const StoppableSoundServer &) = delete;

    void hang();   // SIGSTOP
    void resume(); // SIGCONT

private:
    std::string script(const std::string &arguments) const;

    std::string m_folder;
    pid_t m_pid = -1;
    bool m_hung = false;
};

// Resumes a hung server when it goes out of scope, however the scope is left.
class ServerHang {
public:
    explicit ServerHang(StoppableSoundServer &server) : m_server(server) { m_server.hang(); }
    ~ServerHang() { m_server.resume(); }
    ServerHang(const ServerHang &) = delete;
    ServerHang &operator=(const ServerHang &) = delete;

private:
    StoppableSoundServer &m_server;
};
