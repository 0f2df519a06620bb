// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/private_sound_server.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

PrivateServer::PrivateServer()
{
    char folder[] = "/tmp/velmora-volume-XXXXXX";
    if (!mkdtemp(folder))
        throw std::runtime_error("mkdtemp failed");
    m_folder = folder;
}

PrivateServer::~PrivateServer()
{
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

CommandResult PrivateServer::start(const std::string &kind)
{
    return script("start " + m_folder + " " + kind);
}

void PrivateServer::stop()
{
    script("stop " + m_folder);
}

std::string PrivateServer::logs() const
{
    std::string text;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(m_folder, error)) {
        if (entry.path().extension() != ".log")
            continue;
        std::stringstream contents;
        contents << std::ifstream(entry.path()).rdbuf();
        text += "--- " + entry.path().filename().string() + "\n" + contents.str();
    }
    return text;
}

CommandResult PrivateServer::script(const std::string &arguments) const
{
    // The daemons of a PipeWire stack would otherwise join the stack of the
    // test command's server, which that variable points PipeWire's clients at.
    return run("env -u PIPEWIRE_RUNTIME_DIR bash " VELMORA_SOURCE_DIR "/scripts/sound-server.sh " + arguments);
}

namespace {

// The daemons the server scripts started in the folder: each left its pid
// in NAME.pid there, and runs with the folder as its XDG_RUNTIME_DIR, which
// tells it from whatever process has taken a pid gone meanwhile.
std::vector<pid_t> daemonsStartedIn(const std::filesystem::path &folder)
{
    std::vector<pid_t> daemons;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".pid")
            continue;
        pid_t pid = 0;
        if (!(std::ifstream(entry.path()) >> pid) || pid <= 0)
            continue;
        std::ifstream environment("/proc/" + std::to_string(pid) + "/environ");
        std::stringstream contents;
        contents << environment.rdbuf();
        const std::string mark = "XDG_RUNTIME_DIR=" + folder.string();
        std::string variable;
        while (std::getline(contents, variable, '\0')) {
            if (variable == mark) {
                daemons.push_back(pid);
                break;
            }
        }
    }
    return daemons;
}

} // namespace

HeldSoundServer::HeldSoundServer()
{
    const char *folder = std::getenv("VELMORA_SOUND_DIR");
    if (folder)
        m_daemons = daemonsStartedIn(folder);
    if (m_daemons.empty())
        throw std::runtime_error("no sound server of this test's own is running");
    for (const pid_t pid : m_daemons)
        ::kill(pid, SIGSTOP);
}

void HeldSoundServer::resume()
{
    for (const pid_t pid : m_daemons)
        ::kill(pid, SIGCONT);
}
