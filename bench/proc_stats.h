// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <sys/types.h>

// What the kernel has counted for one thread so far.
struct ThreadCounters {
    double cpuMs = 0;            // time on a processor, to the nanosecond
    long voluntarySwitches = 0;  // times it went to sleep: each one is a later wake-up
    long involuntarySwitches = 0;
};

// Every live thread of a process, by thread id.
using ThreadSnapshot = std::map<pid_t, ThreadCounters>;
ThreadSnapshot threadCounters(pid_t pid);

// What the process used between two snapshots. /proc forgets a thread once
// it has ended, so threads that ended in between are only counted, not
// measured; a thread born in between counts from its birth.
struct Usage {
    double cpuMs = 0;
    long wakeups = 0;
    long involuntarySwitches = 0;
    int threadsEnded = 0;
};
Usage usageBetween(const ThreadSnapshot &before, const ThreadSnapshot &after);

long residentKiB(pid_t pid);
// The most it has held resident so far.
long peakResidentKiB(pid_t pid);
int openDescriptors(pid_t pid);
