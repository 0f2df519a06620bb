// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/proc_stats.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

std::filesystem::path procDir(pid_t pid)
{
    return std::filesystem::path("/proc") / std::to_string(pid);
}

// The number after "key:" in a /proc status file, or -1.
long statusField(const std::filesystem::path &status, const std::string &key)
{
    std::ifstream in(status);
    std::string name;
    long value = -1;
    while (in >> name) {
        // The whole first word must match, colon included, so "voluntary_ctxt_switches" does not
        // stop at the "nonvoluntary_ctxt_switches:" line.
        if (name == key + ":") {
            in >> value;
            return value;
        }
        // Drops the rest of the line, so that the next word read is again a key.
        std::getline(in, name);
    }
    return -1;
}

} // namespace

ThreadSnapshot threadCounters(pid_t pid)
{
    ThreadSnapshot snapshot;
    std::error_code error;
    // With the error code, a process that has gone gives an empty range here instead of an
    // exception; the check after the loop then throws.
    for (const auto &task : std::filesystem::directory_iterator(procDir(pid) / "task", error)) {
        // schedstat rather than stat: stat counts in clock ticks (10 ms),
        // too coarse for a process that should barely run at all.
        std::ifstream schedstat(task.path() / "schedstat");
        long long runNs = 0;
        if (!(schedstat >> runNs))
            continue; // the thread ended while we looked
        ThreadCounters counters;
        // Nanoseconds to milliseconds: 2500000 becomes 2.5.
        counters.cpuMs = double(runNs) / 1e6;
        counters.voluntarySwitches = statusField(task.path() / "status", "voluntary_ctxt_switches");
        counters.involuntarySwitches = statusField(task.path() / "status", "nonvoluntary_ctxt_switches");
        snapshot[pid_t(std::stol(task.path().filename().string()))] = counters;
    }
    if (snapshot.empty())
        throw std::runtime_error("no threads to read for process " + std::to_string(pid));
    return snapshot;
}

// Matches threads by id. With {10: 5 ms, 11: 3 ms} before and {10: 7 ms, 12: 1 ms} after, cpuMs is
// 2 + 1 = 3 and threadsEnded is 1, for thread 11.
Usage usageBetween(const ThreadSnapshot &before, const ThreadSnapshot &after)
{
    Usage usage;
    for (const auto &[tid, now] : after) {
        const auto earlier = before.find(tid);
        const ThreadCounters then = earlier == before.end() ? ThreadCounters{} : earlier->second;
        usage.cpuMs += now.cpuMs - then.cpuMs;
        usage.wakeups += now.voluntarySwitches - then.voluntarySwitches;
        usage.involuntarySwitches += now.involuntarySwitches - then.involuntarySwitches;
    }
    for (const auto &entry : before)
        usage.threadsEnded += after.count(entry.first) == 0;
    return usage;
}

// Gives -1 when the status file cannot be opened or has no such line, as for a process that has
// ended but is not yet reaped.
long residentKiB(pid_t pid)
{
    return statusField(procDir(pid) / "status", "VmRSS");
}

long peakResidentKiB(pid_t pid)
{
    return statusField(procDir(pid) / "status", "VmHWM");
}

// Counts the entries of /proc/PID/fd; without an error code, a directory that cannot be opened
// throws.
int openDescriptors(pid_t pid)
{
    int count = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(procDir(pid) / "fd"))
        ++count;
    return count;
}
