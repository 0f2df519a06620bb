#include "bench/stoppable_sound_server.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

StoppableSoundServer::StoppableSoundServer()
{
    char folder[] = "/tmp/velmora-hang-XXXXXX";
    if (!::mkdtemp(folder))
        throw std::runtime_error("no folder for a sound server");
    m_folder = folder;
    const std::string socket = "unix:" + m_folder + "/native";
    // Asked for the server of this very folder, the script finds none
    // answering yet and starts it, whatever other server is reachable.
    const std::string started = script("PULSE_SERVER=" + socket + " bash '" VELMORA_SOURCE_DIR
                                       "/scripts/sound-server.sh' start");
    std::ifstream pidFile(m_folder + "/pulseaudio.pid");
    if (started.find("PULSE_SERVER=" + socket) == std::string::npos || !(pidFile >> m_pid) || m_pid <= 0) {
        script("bash '" VELMORA_SOURCE_DIR "/scripts/sound-server.sh' stop");
        std::filesystem::remove_all(m_folder);
        throw std::runtime_error("the benchmark's own sound server did not start");
    }
    ::setenv("PULSE_SERVER", socket.c_str(), 1);
}

StoppableSoundServer::~StoppableSoundServer()
{
    resume();
    script("bash '" VELMORA_SOURCE_DIR "/scripts/sound-server.sh' stop");
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::string StoppableSoundServer::script(const std::string &command) const
{
    const std::string line = "VELMORA_SOUND_DIR='" + m_folder + "' " + command;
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
    if (!m_hung)
        return;
    ::kill(m_pid, SIGCONT);
    m_hung = false;
}
