#include "tests/support/private_sound_server.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

CommandResult run(const std::string &command)
{
    CommandResult result{-1, {}};
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, n);
    result.status = pclose(pipe);
    return result;
}

ServerAddress::ServerAddress(const std::string &address)
{
    if (const char *old = std::getenv("PULSE_SERVER"))
        m_old = old;
    setenv("PULSE_SERVER", address.c_str(), 1);
}

ServerAddress::~ServerAddress()
{
    if (m_old)
        setenv("PULSE_SERVER", m_old->c_str(), 1);
    else
        unsetenv("PULSE_SERVER");
}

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

CommandResult PrivateServer::start()
{
    // Pointed at its own socket, not yet there, the script always starts one.
    return script("start");
}

void PrivateServer::stop()
{
    script("stop");
}

CommandResult PrivateServer::script(const std::string &command) const
{
    return run("VELMORA_SOUND_DIR=" + m_folder + " PULSE_SERVER=" + address() + " "
               + VELMORA_SOURCE_DIR "/scripts/sound-server.sh " + command);
}
