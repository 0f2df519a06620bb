// SPDX-License-Identifier: GPL-3.0-or-later
// How long the program's window goes deaf, as a window manager tells: the
// longest a _NET_WM_PING waits for its answer, while the program idles,
// runs its ring, plays files, and while the sound server hangs under it; how
// soon "Стоп" shows while the server hangs; and how a close asked for then
// (SIGTERM, as at a log-out) ends. The program itself is started, driven by
// clicks through XTEST and watched from outside, in a start directory of its
// own, on a sound server of the benchmark's own that it stops (SIGSTOP) and
// resumes.
//
//   bench_responsiveness [--quick] VELMORA_PROGRAM BARE_WINDOW_PROGRAM
//
// Needs an X display with no window manager (DISPLAY). --quick shortens
// every span and leaves out the one-minute pause: a smoke run. The bare
// window, pinged as long as the idle program, shows what the machine's own
// load costs any window.
#include "app/settings_file.h"
#include "bench/launched_program.h"
#include "bench/ping_probe.h"
#include "bench/start_dir.h"
#include "bench/stoppable_sound_server.h"
#include "bench/table.h"
#include "bench/window_from_outside.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Point = WindowFromOutside::Point;

// Places in the window's designed layout.
constexpr Point startButton{261 + 43, 97 + 10};
constexpr Point stopButton{352 + 43, 97 + 10};
constexpr Point slotName(int slot)
{
    return {261 + 135, 123 + 23 * slot + 11};
}
// The left end of the play gauge, which takes the bar's red once a play has
// got past its first percent and falls back when the play is over.
constexpr Point playGaugeStart{4 + 9 + 2, 266 + 9 + 2};
// What "Стоп" brings back in the status panel, where a run shows "program
// running" on the panel's own ground: the start-delay caption on its navy
// ground and the start-delay field on its blue one (points where no glyph
// falls).
constexpr Point startDelayCaption{260 + 84 + 1, 63 + 3 + 1};
constexpr Point startDelayField{260 + 222 + 3, 63 + 5 + 3};

constexpr double deafGoalMs = 50;
constexpr double deafServerHungGoalMs = 100;
constexpr double stopShownGoalMs = 100;
constexpr double closeGoalMs = 2000;

constexpr int slotCount = 6;

struct Spans {
    // Each slot's tone: long enough that a play is still under way when the
    // server is stopped the moment the gauge shows it.
    double toneSeconds;
    // Left alone, from the activation on.
    std::chrono::milliseconds idle;
    std::array<int, slotCount> runPauses;
    int runPlays;
    int slotsListened;
    // Before a run whose sound server will hang: time for the warm-up begun
    // at the first paint, so that the run meets the program as a user would
    // a moment after starting it.
    std::chrono::milliseconds settle;
    // The server is stopped this long before "Стоп" is pressed or the
    // close is asked for.
    std::chrono::milliseconds hungBefore;
    // How long the program is given, the server still stopped, to show
    // "Стоп" or to end; then the server is resumed.
    std::chrono::milliseconds hungLimit;
    // Still stopped, after "Стоп" has shown.
    std::chrono::milliseconds hungAfterStop;
    // Watched after the server has resumed, for the log.
    std::chrono::milliseconds afterResume;
};

// Plays after a pause of 0, of 1 minute and of 0 again.
const Spans fullSpans{.toneSeconds = 1.0,
                      .idle = 10s,
                      .runPauses = {0, 1, 0, 1, 0, 1},
                      .runPlays = 3,
                      .slotsListened = slotCount,
                      .settle = 1s,
                      .hungBefore = 1s,
                      .hungLimit = 5s,
                      .hungAfterStop = 1s,
                      .afterResume = 1s};
const Spans quickSpans{.toneSeconds = 0.5,
                       .idle = 200ms,
                       .runPauses = {0, 0, 0, 0, 0, 0},
                       .runPlays = 1,
                       .slotsListened = 1,
                       .settle = 0ms,
                       .hungBefore = 200ms,
                       .hungLimit = 500ms,
                       .hungAfterStop = 100ms,
                       .afterResume = 200ms};

std::string counted(int count, const std::string &thing)
{
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

double msSince(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// Each look is a round trip to the X server, which the program needs too:
// one at most every few milliseconds, the last answer standing between.
std::function<bool()> atMostEvery(std::chrono::milliseconds interval, std::function<bool()> look)
{
    return [interval, look = std::move(look), last = Clock::time_point(), answer = false]() mutable {
        if (Clock::now() - last >= interval) {
            last = Clock::now();
            answer = look();
        }
        return answer;
    };
}

bool is(const WindowFromOutside::Colour &c, int red, int green, int blue)
{
    return c.red == red && c.green == green && c.blue == blue;
}

bool playing(WindowFromOutside &view)
{
    return is(view.colour(playGaugeStart), 255, 0, 0);
}

bool stopShown(WindowFromOutside &view)
{
    return is(view.colour(startDelayCaption), 0, 0, 128) && is(view.colour(startDelayField), 0, 0, 255);
}

// The window once its activation is over: it has read its set-up and left
// its marker, both in one handler.
uint32_t readyWindow(LaunchedProgram &launched, const startDir &dir)
{
    launched.waitForWindow(30s);
    const Clock::time_point limit = Clock::now() + 30s;
    while (!QFile::exists(dir.file(QStringLiteral("flag.zt")))) {
        if (Clock::now() > limit)
            throw std::runtime_error("the window never read its set-up");
        launched.wait(10ms);
    }
    return launched.window();
}

void expectOneWindow(const LaunchedProgram &launched, const char *scenario)
{
    if (launched.windowsMapped() != 1)
        throw std::runtime_error(std::string(scenario) + ": the program showed a box");
}

// Waits, pinging, until a play shows on the gauge (after at most `before`
// beyond a few seconds) and then until it is over.
void waitForAPlay(PingProbe &probe, WindowFromOutside &view, LaunchedProgram &launched, const char *what,
                  std::chrono::milliseconds before = 0ms)
{
    auto looks = [&](bool wanted) {
        return atMostEvery(5ms, [&, wanted] {
            launched.wait(0ms); // takes the program's window reports, and throws if it ended
            return playing(view) == wanted;
        });
    };
    if (!probe.runUntil(looks(true), before + 10s))
        throw std::runtime_error(std::string(what) + " never began");
    if (!probe.runUntil(looks(false), 10s))
        throw std::runtime_error(std::string(what) + " never ended");
}

// A window that does nothing but be there, started and pinged as the idle
// program is: how deaf the machine's load makes any window.
double bareWindowIdle(const QString &program, const Spans &spans)
{
    const QTemporaryDir dir;
    LaunchedProgram launched(dir.path(), {program});
    launched.waitForWindow(30s);
    PingProbe probe(launched.window());
    // About as long as the program takes from its window mapped to its
    // activation, where its idle span begins: past the first paint.
    probe.runFor(300ms);
    probe.beginSpan();
    probe.runFor(spans.idle);
    std::fprintf(stderr, "bench_responsiveness: bare window idle: %.1f ms; stalls%s\n", probe.longestUnansweredMs(),
                 probe.stalls().c_str());
    return probe.longestUnansweredMs();
}

struct NormalUse {
    double idleMs;
    double runMs;
    double listeningMs;
};

// One program: left alone, then a run of plays, then "Стоп" and the slots'
// files played one after another by double-click.
NormalUse normalUse(const QString &program, const Spans &spans)
{
    const startDir dir(spans.runPauses, spans.toneSeconds);
    LaunchedProgram launched(dir.path(), {program});
    const uint32_t window = readyWindow(launched, dir);
    WindowFromOutside view(window);
    PingProbe probe(window);
    const auto drain = [&] {
        launched.wait(0ms);
        return false;
    };
    NormalUse deaf{};

    probe.beginSpan();
    probe.runUntil(drain, spans.idle);
    deaf.idleMs = probe.longestUnansweredMs();
    std::fprintf(stderr, "bench_responsiveness: idle: %.1f ms; stalls (+at:ms)%s\n", deaf.idleMs, probe.stalls().c_str());

    probe.beginSpan();
    view.click(startButton);
    // Each play is slot 1's, and the slots move up by one after each.
    for (int play = 0; play < spans.runPlays; ++play)
        waitForAPlay(probe, view, launched, ("the run's play " + std::to_string(play + 1)).c_str(),
                     spans.runPauses[play % slotCount] * 60s);
    view.click(stopButton);
    probe.runUntil(drain, 500ms);
    deaf.runMs = probe.longestUnansweredMs();
    std::fprintf(stderr, "bench_responsiveness: a run of %s: %.1f ms; stalls%s\n",
                 counted(spans.runPlays, "play").c_str(), deaf.runMs, probe.stalls().c_str());

    probe.beginSpan();
    for (int slot = 0; slot < spans.slotsListened; ++slot) {
        view.doubleClick(slotName(slot));
        waitForAPlay(probe, view, launched, ("the play of slot " + std::to_string(slot + 1)).c_str());
    }
    probe.runUntil(drain, 300ms);
    deaf.listeningMs = probe.longestUnansweredMs();
    std::fprintf(stderr, "bench_responsiveness: playing %s: %.1f ms; stalls%s\n",
                 counted(spans.slotsListened, "slot file").c_str(), deaf.listeningMs, probe.stalls().c_str());
    expectOneWindow(launched, "normal use");
    return deaf;
}

// The program in a start directory of its own, a run started and its first
// play under way.
struct PlayingRun {
    startDir dir;
    LaunchedProgram launched;
    uint32_t window;
    WindowFromOutside view;
    PingProbe probe;

    PlayingRun(const QString &program, const Spans &spans)
        : dir(0, spans.toneSeconds), launched(dir.path(), {program}), window(readyWindow(launched, dir)),
          view(window), probe(window)
    {
        probe.runFor(spans.settle);
    }

    void startAndWaitForPlay()
    {
        view.click(startButton);
        if (!probe.runUntil(atMostEvery(5ms, [&] { return playing(view); }), 10s))
            throw std::runtime_error("the run's first play never began");
    }
};

struct StopWhileHung {
    double deafMs;
    bool deafWhenResumed;
    double stopShownMs;
    bool shownWhileHung;
};

StopWhileHung stopWhileHung(const QString &program, StoppableSoundServer &server, const Spans &spans)
{
    PlayingRun run(program, spans);
    const auto shown = atMostEvery(2ms, [&] { return stopShown(run.view); });
    run.startAndWaitForPlay();
    if (stopShown(run.view))
        throw std::runtime_error("the running run still shows the start-delay field");

    StopWhileHung result{};
    Clock::time_point clicked;
    {
        run.probe.beginSpan();
        const ServerHang hang(server);
        run.probe.runFor(spans.hungBefore);
        run.view.click(stopButton);
        clicked = Clock::now();
        result.shownWhileHung = run.probe.runUntil(shown, spans.hungLimit);
        if (result.shownWhileHung) {
            result.stopShownMs = msSince(clicked);
            run.probe.runFor(spans.hungAfterStop);
        }
        result.deafMs = run.probe.longestUnansweredMs();
        // A stall still going on when the server is resumed: the figure is
        // only how long the benchmark let it last.
        result.deafWhenResumed = run.probe.waitingMs() > deafServerHungGoalMs;
    }
    std::fprintf(stderr, "bench_responsiveness: server stopped, stalls%s\n", run.probe.stalls().c_str());
    if (!result.shownWhileHung) {
        if (!run.probe.runUntil(shown, 30s))
            throw std::runtime_error("\"Стоп\" never showed, even after the sound server was resumed");
        result.stopShownMs = msSince(clicked);
    }
    run.probe.beginSpan();
    run.probe.runFor(spans.afterResume);
    std::fprintf(stderr,
                 "bench_responsiveness: server stopped: deaf %.1f ms%s; \"Стоп\" shown %.1f ms after its click%s; "
                 "deaf %.1f ms in the %lld ms after the server resumed; %d windows mapped\n",
                 result.deafMs, result.deafWhenResumed ? " (still deaf when resumed)" : "", result.stopShownMs,
                 result.shownWhileHung ? "" : " (after the server resumed)", run.probe.longestUnansweredMs(),
                 static_cast<long long>(spans.afterResume.count()), run.launched.windowsMapped());
    return result;
}

struct CloseWhileHung {
    double goneMs;
    bool goneWhileHung;
    bool saved;
    bool markerRemoved;
};

struct FileStamp {
    ino_t inode = 0;
    timespec modified{};

    bool operator==(const FileStamp &other) const
    {
        return inode == other.inode && modified.tv_sec == other.modified.tv_sec
               && modified.tv_nsec == other.modified.tv_nsec;
    }
};

FileStamp stamp(const QString &file)
{
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0)
        return {};
    return {info.st_ino, info.st_mtim};
}

CloseWhileHung closeWhileHung(const QString &program, StoppableSoundServer &server, const Spans &spans)
{
    PlayingRun run(program, spans);
    const QString settings = run.dir.file(QStringLiteral("ZT.cfg"));
    const FileStamp before = stamp(settings);
    run.startAndWaitForPlay();

    CloseWhileHung result{};
    const auto ended = [&] { return run.launched.ended(); };
    Clock::time_point asked;
    {
        const ServerHang hang(server);
        run.probe.runFor(spans.hungBefore);
        ::kill(run.launched.pid(), SIGTERM);
        asked = Clock::now();
        result.goneWhileHung = run.probe.runUntil(ended, spans.hungLimit);
        result.goneMs = msSince(asked);
    }
    if (!result.goneWhileHung) {
        run.probe.runUntil(ended, 30s);
        std::fprintf(stderr, "bench_responsiveness: the close ended %.1f ms after SIGTERM%s\n", msSince(asked),
                     run.launched.ended() ? ", once the server had resumed" : ": not at all");
    }
    // The save replaces the file in one step: a new file where the old was.
    result.saved = !(stamp(settings) == before) && readSettingsFile(run.dir.path()).has_value();
    result.markerRemoved = !QFile::exists(run.dir.file(QStringLiteral("flag.zt")));
    return result;
}

const char *yesNo(bool value)
{
    return value ? "yes" : "no";
}

} // namespace

int main(int argc, char *argv[])
{
    const bool quick = argc == 4 && std::strcmp(argv[1], "--quick") == 0;
    if (argc != 3 && !quick) {
        std::fprintf(stderr, "usage: bench_responsiveness [--quick] VELMORA_PROGRAM BARE_WINDOW_PROGRAM\n");
        return 2;
    }
    try {
        const QString program = QString::fromLocal8Bit(argv[argc - 2]);
        const QString bareWindow = QString::fromLocal8Bit(argv[argc - 1]);
        const Spans &spans = quick ? quickSpans : fullSpans;
        // Before the program starts: it reaches this server, and no other.
        StoppableSoundServer server;

        const double bareIdleMs = bareWindowIdle(bareWindow, spans);
        const NormalUse normal = normalUse(program, spans);
        const StopWhileHung stop = stopWhileHung(program, server, spans);
        const CloseWhileHung close = closeWhileHung(program, server, spans);

        const std::string deaf = "Deaf time, longest unanswered _NET_WM_PING: ";
        const std::string idle = "idle, window shown (" + std::to_string(spans.idle.count()) + " ms)";
        printGoalRow(deaf + idle + " (ms)", normal.idleMs, deafGoalMs, 1);
        printGoalRow(deaf + idle + ", a bare Qt 6 window: the machine's share (ms)", bareIdleMs, deafGoalMs, 1);
        printGoalRow(deaf + "a run of " + counted(spans.runPlays, "play") + ", each after a pause of "
                         + (quick ? "0 min" : "0 or 1 min") + " (ms)",
                     normal.runMs, deafGoalMs, 1);
        printGoalRow(deaf + "playing " + counted(spans.slotsListened, "slot file") + " by double-click (ms)",
                     normal.listeningMs, deafGoalMs, 1);
        const std::string hung = "the sound server stopped during a run's play";
        const std::string later = std::to_string(spans.hungBefore.count()) + " ms later";
        printGoalRow(deaf + hung + ", \"Стоп\" pressed " + later + " (ms)", stop.deafMs, deafServerHungGoalMs, 1,
                     stop.deafWhenResumed);
        printGoalRow("\"Стоп\" shown (the start-delay field back) after its click, " + hung + " (ms)",
                     stop.stopShownMs, stopShownGoalMs, 1, !stop.shownWhileHung);
        printGoalRow("Close (SIGTERM) with " + hung + ", asked " + later + ": process gone (ms)", close.goneMs,
                     closeGoalMs, 0, !close.goneWhileHung);
        printRow("Close (SIGTERM) with " + hung + ": set-up saved (ZT.cfg), marker removed (flag.zt)",
                 std::string(yesNo(close.saved)) + ", " + yesNo(close.markerRemoved), "goal: yes, yes");
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_responsiveness: %s\n", error.what());
        return 1;
    }
    return 0;
}
