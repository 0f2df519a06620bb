// SPDX-License-Identifier: GPL-3.0-or-later
// Tick accuracy over real time: the program's timer engine and a plain
// repeating QTimer (Qt::PreciseTimer), both of 1 s, ticking side by side in
// one event loop. Midway the loop is blocked once, as a slow handler would
// block it: the engine delivers the ticks that fell due meanwhile, late,
// and keeps to its grid; the QTimer drops them and starts a new phase.
// Lateness is that of the n-th tick against start + n × 1 s, since the
// program counts ticks to tell the time.
//
//   bench_ticks SECONDS BLOCK_MS
#include "bench/table.h"
#include "platform/precise_timer_engine.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <optional>
#include <cstdio>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;
constexpr int intervalMs = 1000;

struct Ticks {
    Clock::time_point start;
    std::vector<Clock::time_point> at;

    Ms lateness(std::size_t i) const { return at[i] - start - Ms(double(i + 1) * intervalMs); }

    // The largest lateness among ticks delivered between from and to after
    // the start, or nothing when none was.
    std::optional<double> largestLateness(Ms from, Ms to) const
    {
        std::optional<double> largest;
        for (std::size_t i = 0; i < at.size(); ++i)
            if (at[i] - start >= from && at[i] - start < to)
                largest = std::max(largest.value_or(lateness(i).count()), lateness(i).count());
        return largest;
    }
    double drift() const { return at.empty() ? 0 : lateness(at.size() - 1).count(); }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_ticks SECONDS BLOCK_MS\n");
        return 2;
    }
    const int seconds = std::stoi(argv[1]);
    const Ms block(std::stod(argv[2]));
    // Off the grid, so that the block holds back whole ticks, not a boundary.
    const Ms blockStart(seconds * intervalMs / 2 + 250.0);
    const Ms blockEnd = blockStart + block;
    const Ms end(seconds * intervalMs + 300.0);

    Ticks engine, plain;
    PreciseTimerEngine timers;
    const auto source = timers.createSource([&] { engine.at.push_back(Clock::now()); });
    QTimer qtimer;
    qtimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&qtimer, &QTimer::timeout, [&] { plain.at.push_back(Clock::now()); });

    const auto ms = [](Ms span) { return int(span.count()); };
    QTimer::singleShot(ms(blockStart), Qt::PreciseTimer, [&] { std::this_thread::sleep_for(block); });
    QTimer::singleShot(ms(end), Qt::PreciseTimer, &app, &QCoreApplication::quit);
    engine.start = Clock::now();
    source->start(intervalMs);
    plain.start = Clock::now();
    qtimer.start(intervalMs);
    app.exec();

    const std::string span = std::to_string(seconds) + " s, blocked " + fixed(block.count() / 1000, 1) + " s midway";
    // After the block, once the ticks it held back have been delivered.
    const Ms settled = blockEnd + Ms(100);
    const auto latenessRow = [&](const std::string &when, Ms from, Ms to) {
        const auto e = engine.largestLateness(from, to);
        const auto p = plain.largestLateness(from, to);
        const std::string figure = "Ticks (" + span + "): largest lateness " + when + " (ms)";
        if (e && p)
            printRow(figure, *e, *p, 1);
        else
            printRow(figure, e ? fixed(*e, 1) : "no tick", p ? fixed(*p, 1) : "no tick");
    };
    latenessRow("before the block", Ms(0), blockStart);
    latenessRow("after the block", settled, end);
    const auto delivered = [&](const Ticks &t) { return std::to_string(t.at.size()) + " / " + std::to_string(seconds); };
    printRow("Ticks (" + span + "): delivered / due", delivered(engine), delivered(plain));
    printRow("Ticks (" + span + "): drift at the end, last tick − start − n × 1 s (ms)", engine.drift(), plain.drift(), 1);
    return 0;
}
