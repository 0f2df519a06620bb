// SPDX-License-Identifier: GPL-3.0-or-later
// From the tick that ends a pause to the first sound on the output, as the
// default sink's monitor hears it, over several plays of a run; against a
// media player of the same kind told to play directly, with no window or
// timer between.
//
//   bench_latency PLAYS SERVER
//
// SERVER names the sound server in the rows (PulseAudio, PipeWire).
#include "bench/heard_onsets.h"
#include "bench/start_dir.h"
#include "bench/table.h"
#include "platform/display_connection.h"
#include "platform/gst_media_player.h"
#include "platform/precise_timer_engine.h"
#include "testkit/heard_tone.h"
#include "testkit/monitor_recorder.h"
#include "testkit/real_services_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using namespace std::chrono_literals;
// The real timers, noting the moment each tick began when that tick opened
// the watched media player: the tick that ended a pause and started a play.
class OpeningTicks : public TimerEngine {
public:
    explicit OpeningTicks(const MonitorRecorder &recorder) : m_recorder(recorder) {}

    // The window is built on these timers before its player can be named.
    void watch(const MediaPlayer &media) { m_media = &media; }

    std::unique_ptr<TickSource> createSource(std::function<void()> onTick) override
    {
        return m_precise.createSource([this, onTick = std::move(onTick)] {
            const Ms at = m_recorder.elapsed();
            const bool wasOpen = m_media && m_media->isOpen();
            onTick();
            if (m_media && !wasOpen && m_media->isOpen())
                ticks.push_back(at);
        });
    }

    std::vector<Ms> ticks; // on the monitor's time line

private:
    PreciseTimerEngine m_precise;
    const MediaPlayer *m_media = nullptr;
    const MonitorRecorder &m_recorder;
};

void runEventsUntil(const std::function<bool()> &done, std::chrono::milliseconds limit, const char *what)
{
    QElapsedTimer clock;
    clock.start();
    // Wakes the wait below now and then, to look again; sleeping in between
    // keeps a processor free for the sound server and the other work.
    QTimer look;
    look.start(5);
    while (!done()) {
        if (clock.elapsed() > limit.count())
            throw std::runtime_error(std::string("timed out waiting for ") + what);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void runEventsFor(std::chrono::milliseconds span)
{
    QElapsedTimer clock;
    clock.start();
    runEventsUntil([&] { return clock.elapsed() >= span.count(); }, span + 1s, "time to pass");
}

} // namespace

int main(int argc, char *argv[])
{
    repaintWithoutRoundTrips();
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_latency PLAYS SERVER\n");
        return 2;
    }
    try {
        const int plays = std::max(2, std::stoi(argv[1]));
        // Pauses of 0 minutes: each lasts the one tick that ends it.
        const startDir dir(0, 0.3);
        QDir::setCurrent(dir.path());
        MonitorRecorder recorder;
        OpeningTicks timers(recorder);
        RealServicesWindow real(timers);
        timers.watch(real.sound.media);
        RecordingMessages &messages = real.messages;
        // The direct plays' own player, beside the window's.
        GstMediaPlayer media;
        int directEnds = 0;
        QObject::connect(&media, &MediaPlayer::ended, [&] { ++directEnds; });
        OutputLevelHand &volume = real.volume;
        bool activated = false;
        QObject::connect(&real.window, &MainWindow::activated, [&] { activated = true; });
        const std::optional<ChannelLevels> userLevel = volume.read();
        if (!userLevel)
            throw std::runtime_error("no sound server reachable");
        real.program.show();
        runEventsUntil([&] { return activated; }, 10s, "the window's activation");

        recorder.start();
        real.ui().startButton->click();
        runEventsUntil([&] { return int(timers.ticks.size()) == plays && !real.run.playbackPoll().isRunning(); },
                       plays * 10s, "the plays of the run");
        real.ui().stopButton->click();
        if (!messages.shown.isEmpty())
            throw std::runtime_error("the window showed a box: " + messages.shown.join('|').toStdString());

        const QString file = dir.file("slot1.wav");
        // Through the run's own output volume: the mute its last play's end
        // asked for may still be on its way, and must not come after this.
        real.sound.volume.set({65535, 65535});
        std::vector<Ms> direct;
        for (int play = 0; play < plays; ++play) {
            runEventsFor(1s); // a pause as long as the run's
            direct.push_back(recorder.elapsed());
            media.open(file);
            media.play();
            runEventsUntil([&] { return directEnds == play + 1; }, 10s, "a direct play's end");
            media.stop();
            media.close();
        }
        runEventsFor(300ms);
        recorder.stop();
        volume.set(*userLevel);

        const auto levels = recorder.levels();
        const std::vector<double> run = latencies(timers.ticks, levels);
        const std::vector<double> plain = latencies(direct, levels);
        const std::vector<double> runLater(run.begin() + 1, run.end());
        const std::vector<double> plainLater(plain.begin() + 1, plain.end());
        const std::string later = " (plays 2–" + std::to_string(plays) + ")";
        for (std::size_t i = 0; i < run.size(); ++i)
            std::fprintf(stderr, "bench_latency: play %zu: run %.1f ms, direct %.1f ms\n", i + 1, run[i], plain[i]);
        // The process's first play is shown alone: whatever the warm-up begun
        // at the window's first paint has not readied by then, it pays for.
        // The direct plays come after the run's, so none of them is a first.
        const std::string figure = std::string("Pause end → first sound on ") + argv[2];
        printRow(figure + ", first play of the process (ms)", fixed(run.front(), 1));
        printRow(figure + ", median" + later + " (ms)", median(runLater), median(plainLater), 1);
        printRow(figure + ", slowest" + later + " (ms)", maximum(runLater), maximum(plainLater), 1);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_latency: %s\n", error.what());
        return 1;
    }
    return 0;
}
