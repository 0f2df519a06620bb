#include "tests/support/private_sound_server.h"

#include <cstdlib>
#include <filesystem>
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
