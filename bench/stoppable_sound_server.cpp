// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/stoppable_sound_server.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

// Runs a PulseAudio daemon in a temporary folder through a script, and freezes or thaws it with
// signals. The constructor starts it, reads its pid and sets PULSE_SERVER, so it must come before
// whatever is to use that server. The destructor thaws the daemon before stopping it, then deletes
// the folder.
StoppableSoundServer::StoppableSoundServer()
{
    char folder[] = "/tmp/velmora-hang-XXXXXX";
    if (!::mkdtemp(folder))
        throw std::runtime_error("no folder for a sound server");
    m_folder = folder;
    const std::string socket = "unix:" + m_folder + "/native";
    const std::string started = script("start '" + m_folder + "' pulseaudio");
    std::ifstream pidFile(m_folder + "/pulseaudio.pid");
    // The output must name this folder's own socket, and the pid must be positive: kill() takes 0
    // or less as a group of processes.
    if (started.find("PULSE_SERVER=" + socket) == std::string::npos || !(pidFile >> m_pid) || m_pid <= 0) {
        // The destructor does not run after a throwing constructor, so the clean-up is done here.
        script("stop '" + m_folder + "'");
        std::filesystem::remove_all(m_folder);
        throw std::runtime_error("the benchmark's own sound server did not start");
    }
    ::setenv("PULSE_SERVER", socket.c_str(), 1);
}

StoppableSoundServer::~StoppableSoundServer()
{
    resume();
    script("stop '" + m_folder + "'");
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::string StoppableSoundServer::script(const std::string &arguments) const
{
    const std::string line = "bash '" VELMORA_SOURCE_DIR "/scripts/sound-server.sh' " + arguments;
    FILE *output = ::popen(line.c_str(), "r");
    if (!output)
        return {};
    std::string text;
    char buffer[256];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, output))
        text.append(buffer, got);
    ::pclose(output);
    return text;
}

void StoppableSoundServer::hang()
{
    ::kill(m_pid, SIGSTOP);
    m_hung = true;
}

void StoppableSoundServer::resume()
{
    // Makes a second call harmless, as when ServerHang has already resumed the daemon before the
    // destructor does.
    if (!m_hung)
        return;
    ::kill(m_pid, SIGCONT);
    m_hung = false;
}
