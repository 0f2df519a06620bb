// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the window shown, and memory: the program itself against a Qt
// window that links the same libraries and shows a button, a line edit and
// a label, each started afresh in a fresh start directory, taking turns so
// that a burst of load elsewhere hits both alike. Each then plays one file,
// the program as its run's first play (--run, slot 1 waiting no pause), the
// window through a GStreamer playbin, and its memory is read once it has.
//
//   bench_startup RUNS VELMORA_PROGRAM CONTROLS_WINDOW_PROGRAM
#include "bench/launched_program.h"
#include "bench/proc_stats.h"
#include "bench/start_dir.h"
#include "bench/table.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

using namespace std::chrono_literals;

// From the window's mapping until the memory is read: the run's one-tick
// pause, the 0.5 s file, and the end a loaded sound server reports late.
constexpr auto playedBy = 5s;

struct Sample {
    double startupMs;
    double peakAtWindowMiB;
    double residentAfterPlayMiB;
    double peakMiB;
};

enum class Played { ByRun, ByPlaybin };

Sample launch(const QString &program, Played how)
{
    // Slot 1 plays straight away; the rest wait long past the measurement.
    const startDir dir({0, 10, 10, 10, 10, 10}, 0.5);
    const QStringList command = how == Played::ByRun
        ? QStringList{program, QStringLiteral("--run")}
        : QStringList{program, QStringLiteral("--play"), dir.file(QStringLiteral("slot1.wav"))};
    LaunchedProgram launched(dir.path(), command);
    const double startupMs = launched.waitForWindow(20s);
    const double peakAtWindowMiB = double(launched.peakAtWindowKiB()) / 1024;
    // The program reads its settings as it is activated, just after it is
    // shown: a missing or bad file, or a file that cannot be played, would
    // show a box, a second window.
    launched.wait(playedBy);
    if (launched.windowsMapped() != 1)
        throw std::runtime_error(program.toStdString() + " mapped " + std::to_string(launched.windowsMapped())
                                 + " windows (a message box?)");
    const double residentMiB = double(residentKiB(launched.pid())) / 1024;
    return {startupMs, peakAtWindowMiB, residentMiB, double(launched.terminate()) / 1024};
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_startup RUNS VELMORA_PROGRAM CONTROLS_WINDOW_PROGRAM\n");
        return 2;
    }
    try {
        const int runs = std::stoi(argv[1]);
        const QString velmora = QString::fromLocal8Bit(argv[2]);
        const QString controls = QString::fromLocal8Bit(argv[3]);
        // Once each unmeasured, so that neither pays alone for loading the
        // shared libraries and GStreamer's plugins from disk.
        launch(velmora, Played::ByRun);
        launch(controls, Played::ByPlaybin);
        std::vector<double> startV, startC, shownV, shownC, afterV, afterC, peakV, peakC;
        for (int run = 0; run < runs; ++run) {
            const Sample v = launch(velmora, Played::ByRun);
            const Sample c = launch(controls, Played::ByPlaybin);
            startV.push_back(v.startupMs);
            startC.push_back(c.startupMs);
            shownV.push_back(v.peakAtWindowMiB);
            shownC.push_back(c.peakAtWindowMiB);
            afterV.push_back(v.residentAfterPlayMiB);
            afterC.push_back(c.residentAfterPlayMiB);
            peakV.push_back(v.peakMiB);
            peakC.push_back(c.peakMiB);
            std::fprintf(stderr, "run %d: start-up %.1f / %.1f ms, at the window %.1f / %.1f MiB, "
                                 "after the play %.1f / %.1f MiB resident, %.1f / %.1f MiB peak\n",
                         run + 1, v.startupMs, c.startupMs, v.peakAtWindowMiB, c.peakAtWindowMiB,
                         v.residentAfterPlayMiB, c.residentAfterPlayMiB, v.peakMiB, c.peakMiB);
        }
        const std::string of = " of " + std::to_string(runs);
        printRow("Start-up, exec to window mapped, median" + of + " (ms)", median(startV), median(startC), 1);
        printRow("Start-up, slowest" + of + " (ms)", maximum(startV), maximum(startC), 1);
        printRow("Peak memory as the window is mapped, median" + of + " (MiB)", median(shownV), median(shownC), 1);
        printRow("Memory after a file played, resident, median" + of + " (MiB)", median(afterV), median(afterC), 1);
        printRow("Memory after a file played, peak (max RSS), median" + of + " (MiB)", median(peakV), median(peakC),
                 1);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_startup: %s\n", error.what());
        return 1;
    }
    return 0;
}
