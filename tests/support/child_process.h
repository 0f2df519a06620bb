// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// A program the test starts and owns: whatever is still running when the
// object goes is ended and reaped, so no test leaves a process behind.
class ChildProcess {
public:
    struct Options {
        std::vector<std::string> arguments{}; // the program first, looked up in PATH
        std::string workingDirectory{};     // empty: the test's own
        std::vector<std::string> environment{}; // NAME=VALUE, over the test's own
        std::string outputFile{};           // stdout and stderr; empty: /dev/null
        int passedFd = -1;                  // handed to the child as fd 3
    };

    explicit ChildProcess(const Options &options); // throws std::runtime_error
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    pid_t pid() const { return m_pid; }
    // The exit code once it has ended (128 + the signal when killed by one).
    std::optional<int> exitCode();
    std::optional<int> waitForExit(std::chrono::milliseconds limit);
    // SIGTERM, then SIGKILL when that is not heeded in a while.
    void end();

private:
    pid_t m_pid = -1;
    std::optional<int> m_exitCode;
};

// Runs a command to its end; its exit code, or nullopt when it overran.
std::optional<int> runCommand(const ChildProcess::Options &options,
                              std::chrono::milliseconds limit = std::chrono::seconds(60));

// A shell command line run to its end: its exit code (-1 when it overran
// the limit and was ended) and everything it printed on either output.
struct CommandResult {
    int status;
    std::string output;
};
CommandResult run(const std::string &commandLine, std::chrono::milliseconds limit = std::chrono::minutes(5));
