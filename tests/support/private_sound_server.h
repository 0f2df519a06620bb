// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/child_process.h"
#include "tests/support/environment_scope.h"

#include <string>
#include <vector>

#include <sys/types.h>

// Points libpulse at another server for the rest of a test.
class ServerAddress : EnvironmentScope {
public:
    explicit ServerAddress(const std::string &address) : EnvironmentScope("PULSE_SERVER", address) {}
};

// A private sound server started and stopped by the test, in its own folder,
// through the same script the test command uses.
class PrivateServer {
public:
    PrivateServer();
    ~PrivateServer();

    std::string address() const { return "unix:" + m_folder + "/native"; }
    // Returns the script's output; its status is 0 once the server answers.
    // kind: pulseaudio or pipewire, as the script takes it.
    CommandResult start(const std::string &kind = "pulseaudio");
    void stop();
    // What its daemons wrote in their logs, to tell why a test failed.
    std::string logs() const;

private:
    CommandResult script(const std::string &arguments) const;

    std::string m_folder;
};

// Holds the sound server that the test command started for this test
// (scripts/with-sound-server.sh, found through VELMORA_SOUND_DIR) still, as
// a hung server is: each of its daemons is stopped with SIGSTOP, and goes on
// again on resume() or when this goes, whatever happened meanwhile.
class HeldSoundServer {
public:
    HeldSoundServer(); // throws std::runtime_error when no such server runs
    ~HeldSoundServer() { resume(); }
    HeldSoundServer(const HeldSoundServer &) = delete;
    HeldSoundServer &operator=(const HeldSoundServer &) = delete;

    void resume();

private:
    std::vector<pid_t> m_daemons;
};
