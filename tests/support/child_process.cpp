// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>

// Starts programs with posix_spawnp, polls them with waitpid and makes sure they are reaped. The
// constructor builds the argument and environment lists and redirects the child's descriptors;
// from then on m_exitCode is the shared state that tells whether the pid is still the child's. A
// command line goes through run(), then runCommand(), whose local ChildProcess ends an overrunning
// child as it goes out of scope.
extern char **environ;

namespace {

std::vector<std::string> mergedEnvironment(const std::vector<std::string> &overrides)
{
    // An entry without '=' counts as a name in full, since substr() then takes everything.
    const auto nameOf = [](const std::string &entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> merged;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        bool replaced = false;
        for (const std::string &o : overrides)
            replaced = replaced || nameOf(o) == nameOf(text);
        if (!replaced)
            merged.push_back(text);
    }
    merged.insert(merged.end(), overrides.begin(), overrides.end());
    return merged;
}

// The result points into the given strings, so they must outlive it unchanged; the closing null is
// how the spawn call finds the end.
std::vector<char *> pointers(std::vector<std::string> &strings)
{
    std::vector<char *> result;
    for (std::string &s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// An exit with 3 gives 3; death by SIGKILL (9) gives 128 + 9 = 137.
int codeOf(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

ChildProcess::ChildProcess(const Options &options)
{
    std::vector<std::string> arguments = options.arguments;
    std::vector<std::string> environment = mergedEnvironment(options.environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string output = options.outputFile.empty() ? "/dev/null" : options.outputFile;
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Must follow the opening of 1, so that both streams share one file and one offset.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (options.passedFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, options.passedFd, 3);
    if (!options.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
    const int error = posix_spawnp(&m_pid, arguments.at(0).c_str(), &actions, nullptr,
                                   pointers(arguments).data(), pointers(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    // Thrown from the constructor, so the destructor does not run and end() never signals a pid of
    // -1.
    if (error != 0)
        throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(error));
}

ChildProcess::~ChildProcess()
{
    end();
}

std::optional<int> ChildProcess::exitCode()
{
    // A child can be reaped only once, so its code is kept for later calls.
    if (!m_exitCode) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
            m_exitCode = codeOf(status);
    }
    return m_exitCode;
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!exitCode() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Asked once more, so an exit during the last sleep still counts, and a zero limit still
    // polls.
    return exitCode();
}

void ChildProcess::end()
{
    // Once reaped, the pid may belong to another process and must not be signalled.
    if (exitCode())
        return;
    ::kill(m_pid, SIGTERM);
    if (waitForExit(std::chrono::seconds(5)))
        return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    // This wait may block, as SIGKILL cannot be caught or ignored.
    if (::waitpid(m_pid, &status, 0) == m_pid)
        m_exitCode = codeOf(status);
}

std::optional<int> runCommand(const ChildProcess::Options &options, std::chrono::milliseconds limit)
{
    // On overrun its destructor stops the child after the result is set, which can add about five
    // seconds to the limit.
    ChildProcess command(options);
    return command.waitForExit(limit);
}

CommandResult run(const std::string &commandLine, std::chrono::milliseconds limit)
{
    // Into a file rather than a pipe: a decoder's output may be far larger
    // than a pipe holds, and nothing would read it until the end. Not in
    // TMPDIR, which a test may have pointed at a tiny folder of its own.
    char output[] = "/tmp/velmora-command-XXXXXX";
    const int fd = ::mkstemp(output);
    if (fd < 0)
        throw std::runtime_error(std::string("no file for a command's output: ") + std::strerror(errno));
    ::close(fd);
    CommandResult result{-1, {}};
    try {
        result.status = runCommand({.arguments = {"sh", "-c", commandLine}, .outputFile = output}, limit).value_or(-1);
    } catch (...) {
        std::remove(output);
        throw;
    }
    // Read even after an overrun, so what was printed until then is kept beside the -1.
    std::ifstream printed(output, std::ios::binary);
    result.output.assign(std::istreambuf_iterator<char>(printed), {});
    std::remove(output);
    return result;
}
