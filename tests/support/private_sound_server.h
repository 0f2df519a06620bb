#pragma once

#include <optional>
#include <string>

// Runs a shell command, giving its exit status and everything it printed.
struct CommandResult {
    int status;
    std::string output;
};
CommandResult run(const std::string &command);

// Points libpulse at another server for the rest of a test.
class ServerAddress {
public:
    explicit ServerAddress(const std::string &address);
    ~ServerAddress();

private:
    std::optional<std::string> m_old;
};

// A private sound server started and stopped by the test, in its own folder,
// through the same script the test command uses.
class PrivateServer {
public:
    PrivateServer();
    ~PrivateServer();

    std::string address() const { return "unix:" + m_folder + "/native"; }
    // Returns the script's output; its status is 0 once the server answers.
    CommandResult start();
    void stop();

private:
    CommandResult script(const std::string &command) const;

    std::string m_folder;
};
