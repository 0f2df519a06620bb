// Start-up to the window shown, and peak memory: the program itself against
// a bare Qt window, each started afresh in a fresh start directory, taking
// turns so that a burst of load elsewhere hits both alike; and, given a
// floor window, the program against what any window like it must pay.
//
//   bench_startup RUNS VELMORA_PROGRAM BARE_WINDOW_PROGRAM [FLOOR_WINDOW_PROGRAM]
#include "bench/launched_program.h"
#include "bench/start_dir.h"
#include "bench/table.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

using namespace std::chrono_literals;

struct Sample {
    double startupMs;
    double peakAtWindowMiB;
    double peakMiB;
};

Sample launch(const QString &program)
{
    const startDir dir(10, 0.5);
    LaunchedProgram launched(dir.path(), {program});
    const double startupMs = launched.waitForWindow(20s);
    const double peakAtWindowMiB = double(launched.peakAtWindowKiB()) / 1024;
    // The window is activated just after it is shown: it reads its settings
    // then, and a missing or bad file would show a box, a second window.
    launched.wait(700ms);
    if (launched.windowsMapped() != 1)
        throw std::runtime_error(program.toStdString() + " mapped " + std::to_string(launched.windowsMapped())
                                 + " windows (a message box?)");
    return {startupMs, peakAtWindowMiB, double(launched.terminate()) / 1024};
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: bench_startup RUNS VELMORA_PROGRAM BARE_WINDOW_PROGRAM [FLOOR_WINDOW_PROGRAM]\n");
        return 2;
    }
    try {
        const int runs = std::stoi(argv[1]);
        const QString velmora = QString::fromLocal8Bit(argv[2]);
        const QString bare = QString::fromLocal8Bit(argv[3]);
        const QString floor = argc == 5 ? QString::fromLocal8Bit(argv[4]) : QString();
        // Once each unmeasured, so that neither pays alone for loading the
        // shared libraries from disk.
        launch(velmora);
        launch(bare);
        if (!floor.isEmpty())
            launch(floor);
        std::vector<double> startV, startB, startF, shownV, shownB, memV, memB;
        for (int run = 0; run < runs; ++run) {
            const Sample v = launch(velmora);
            const Sample b = launch(bare);
            if (!floor.isEmpty())
                startF.push_back(launch(floor).startupMs);
            startV.push_back(v.startupMs);
            startB.push_back(b.startupMs);
            shownV.push_back(v.peakAtWindowMiB);
            shownB.push_back(b.peakAtWindowMiB);
            memV.push_back(v.peakMiB);
            memB.push_back(b.peakMiB);
        }
        const std::string of = " of " + std::to_string(runs);
        printRow("Start-up, exec to window mapped, median" + of + " (ms)", median(startV), median(startB), 1);
        printRow("Start-up, slowest" + of + " (ms)", maximum(startV), maximum(startB), 1);
        if (!startF.empty()) {
            printRow("Start-up against the floor (the same libraries, the fonts, a line of text), median" + of
                         + " (ms)",
                     median(startV), median(startF), 1);
        }
        printRow("Peak memory as the window is mapped, median" + of + " (MiB)", median(shownV), median(shownB), 1);
        printRow("Peak memory, max RSS, median" + of + " (MiB)", median(memV), median(memB), 1);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_startup: %s\n", error.what());
        return 1;
    }
    return 0;
}
