// SPDX-License-Identifier: GPL-3.0-or-later
// Processor time and wake-ups while the program sits idle with no run, while
// it waits out a pause and while it plays, counted from outside over every
// thread of the process. Idling and waiting are set against a bare Qt window
// idling as long; playing against GStreamer's own player playing the same file.
//
//   bench_cpu SECONDS VELMORA_PROGRAM SESSION_PROGRAM BARE_WINDOW_PROGRAM
#include "bench/launched_program.h"
#include "bench/proc_stats.h"
#include "bench/start_dir.h"
#include "bench/table.h"
#include "testkit/wav_writer.h"

#include <QStandardPaths>
#include <QUrl>

#include <cstdio>
#include <exception>
#include <string>

namespace {

using namespace std::chrono_literals;

struct PerSecond {
    double cpuMs;
    double wakeups;
};

// Lets the program settle into the state, then counts over `span`.
PerSecond measure(const QString &directory, const QStringList &command, bool hasWindow,
                  std::chrono::milliseconds settle, std::chrono::milliseconds span)
{
    LaunchedProgram program(directory, command);
    if (hasWindow)
        program.waitForWindow(20s);
    program.wait(settle);
    const ThreadSnapshot before = threadCounters(program.pid());
    program.wait(span);
    const Usage usage = usageBetween(before, threadCounters(program.pid()));
    if (hasWindow && program.windowsMapped() != 1)
        throw std::runtime_error(command[0].toStdString() + " showed a box");
    if (usage.threadsEnded > 0)
        std::fprintf(stderr, "bench_cpu: %s: %d thread(s) ended while measured; their share is missing\n",
                     qPrintable(command[0]), usage.threadsEnded);
    const double seconds = std::chrono::duration<double>(span).count();
    return {usage.cpuMs / seconds, double(usage.wakeups) / seconds};
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_cpu SECONDS VELMORA_PROGRAM SESSION_PROGRAM BARE_WINDOW_PROGRAM\n");
        return 2;
    }
    try {
        const auto span = std::chrono::milliseconds(long(std::stod(argv[1]) * 1000));
        const QString velmora = QString::fromLocal8Bit(argv[2]);
        const QString session = QString::fromLocal8Bit(argv[3]);
        const QString bare = QString::fromLocal8Bit(argv[4]);
        // Pauses of ten minutes: the whole measurement falls inside the first.
        const startDir dir(10, 0.5);
        const QString longFile = dir.file("long.wav");
        writeToneWav(longFile, std::chrono::duration<double>(span).count() + 10, 440);

        const PerSecond idle = measure(dir.path(), {bare}, true, 1s, span);
        // The program itself, left alone once shown: it readies its media
        // and sound server connection in the first moments, then only waits.
        // A directory of its own, as the marker it leaves would refuse a
        // second start in this one.
        const startDir idleDir(10, 0.5);
        const PerSecond unused = measure(idleDir.path(), {velmora}, true, 3s, span);
        // The start delay's one tick comes a second after the start: past
        // it, the pause countdown ticks.
        const PerSecond waiting = measure(dir.path(), {session, "--start"}, true, 1500ms, span);
        const PerSecond playing = measure(dir.path(), {session, "--play", longFile}, true, 1s, span);
        const double spanSeconds = std::chrono::duration<double>(span).count();
        const std::string seconds = " (over " + fixed(spanSeconds, spanSeconds < 10 ? 1 : 0) + " s)";
        printRow("Idle, no run, window shown: processor time, ms per s" + seconds, unused.cpuMs, idle.cpuMs, 3);
        printRow("Idle, no run, window shown: wake-ups per s" + seconds, unused.wakeups, idle.wakeups, 2);
        printRow("Waiting a pause: processor time, ms per s" + seconds, waiting.cpuMs, idle.cpuMs, 3);
        printRow("Waiting a pause: wake-ups per s" + seconds, waiting.wakeups, idle.wakeups, 2);

        const QString player = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
        if (player.isEmpty()) {
            std::fprintf(stderr, "bench_cpu: gst-launch-1.0 not found: playing has no baseline\n");
            printRow("Playing: processor time, ms per s" + seconds, fixed(playing.cpuMs, 3));
            printRow("Playing: wake-ups per s" + seconds, fixed(playing.wakeups, 2));
            return 0;
        }
        const QString uri = QUrl::fromLocalFile(longFile).toString(QUrl::FullyEncoded);
        const PerSecond plain = measure(dir.path(), {player, "-q", "playbin", "uri=" + uri, "flags=audio"},
                                        false, 1s, span);
        printRow("Playing: processor time, ms per s" + seconds, playing.cpuMs, plain.cpuMs, 3);
        printRow("Playing: wake-ups per s" + seconds, playing.wakeups, plain.wakeups, 2);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_cpu: %s\n", error.what());
        return 1;
    }
    return 0;
}
