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
    return script("start " + m_folder + " pulseaudio");
}

void PrivateServer::stop()
{
    script("stop " + m_folder);
}

CommandResult PrivateServer::script(const std::string &arguments) const
{
    return run("bash " VELMORA_SOURCE_DIR "/scripts/sound-server.sh " + arguments);
}
