// SPDX-License-Identifier: GPL-3.0-or-later
// The window on the real media device, the real output volume and real
// timers, heard through the default sink's monitor.
#include "platform/handler_edge.h"
#include "platform/precise_timer_engine.h"
#include "program/sound_services.h"
#include "playback/level_mapping.h"
#include "testkit/file_bytes.h"
#include "testkit/heard_tone.h"
#include "testkit/monitor_recorder.h"
#include "testkit/recording_desktop.h"
#include "testkit/recording_messages.h"
#include "testkit/recording_sleep_inhibitor.h"
#include "testkit/wav_writer.h"
#include "tests/support/child_process.h"
#include "tests/support/pactl.h"
#include "tests/support/private_sound_server.h"
#include "tests/support/qt_printers.h"
#include "tests/support/real_window.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/wait.h"
#include "ui/gauge.h"
#include "ui/main_window.h"
#include "ui/spin_field.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;

// RealWindow is a base, so its volume exists by the time userLevel reads it, ahead of anything a
// test sets. That first reading is what is put back at the end.
struct RealRun : testing::Test, RealWindow {
    std::optional<ChannelLevels> userLevel = volume.read();
    MonitorRecorder recorder;

    // A failed assertion here makes googletest skip the test body, so no test changes the volume
    // without a level to put back.
    void SetUp() override { ASSERT_TRUE(userLevel) << "no sound server reachable"; }
    void TearDown() override
    {
        // TearDown runs even when SetUp has failed, and then there is no level to restore.
        if (userLevel)
            volume.set(*userLevel);
    }

    // The level a moment after now, once the control's worker has set what
    // the window asked.
    void readSoon(std::vector<ChannelLevels> &into)
    {
        // The window is the timer's context, so the reading is dropped if the window goes first.
        // The lambda keeps a reference to the caller's vector, which has to outlive the 200 ms. A
        // failed read is stored as {1, 1}, which no test here expects, so it fails the comparison.
        QTimer::singleShot(200ms, &window, [&] { into.push_back(volume.read().value_or(ChannelLevels{1, 1})); });
    }

    // The name is used as given, so a test can pass quotes, spaces or a colon and get back the
    // full path of a 440 Hz tone.
    QString tone(const QString &name, double seconds)
    {
        const QString path = startDir.file(name);
        writeToneWav(path, seconds, 440);
        return path;
    }
};

TEST_F(RealRun, AListenedFileReachesItsEndAndTheGaugeClimbsOnTheWay)
{
    run.play(tone("short.wav", 0.6));
    int highest = 0;
    // The gauge is back at 0 once the sound is over, so its peak has to be gathered on each check
    // while the wait goes on.
    ASSERT_TRUE(waitUntil([&] {
        highest = std::max(highest, ui().playGauge->progress());
        return !run.playbackPoll().isRunning();
    }, 10s));
    EXPECT_GT(highest, 0);
    EXPECT_EQ(ui().playGauge->progress(), 0);
    EXPECT_TRUE(run.watchedFile().isEmpty());
    EXPECT_FALSE(sound.media.isOpen());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(RealRun, ThePlayingSoundIsOnTheOutputAtItsLevelAndStopSilencesItAtOnce)
{
    // play gets a path and no level, so the loudness expected below is the one set on the output
    // here.
    volume.set({levelToChannel(6), levelToChannel(6)});
    recorder.start();
    run.play(tone("long.wav", 5));
    // The file opens on the media's own thread: the second and a half of
    // sound counts from when it plays.
    ASSERT_TRUE(waitUntil([&] { return sound.media.position() > 0; }, 10s));
    QTest::qWait(1500);
    ui().stopButton->click();
    // Taken on the recorder's own clock, so that it can be compared with the ends of the
    // stretches.
    const auto stoppedAt = recorder.elapsed();
    // Recording goes on after the stop. Only about 2.2 s of the 5 s file would have gone by, so a
    // sound that had not stopped would still be heard and push the stretch's end past the limit.
    QTest::qWait(700);
    recorder.stop();

    const auto heard = MonitorRecorder::stretches(recorder.levels(), monitorSilence);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heardNear(heard[0].left, heardAtLevel(6))) << heard[0].left << " vs " << heardAtLevel(6);
    EXPECT_TRUE(heardNear(heard[0].right, heardAtLevel(6)));
    EXPECT_LE(heard[0].end, stoppedAt + 200ms) << "the sound stops at once";
    EXPECT_GE(heard[0].end - heard[0].begin, 1000ms);
}

TEST_F(RealRun, ARunPlaysTheRingInOrderAtEachSlotsLevelWithSilenceBetween)
{
    // A different level in each slot, 3 for the first up to 8 for the sixth, lets loudness alone
    // show which slot was played, and so the order.
    fillRing(0.4, [](int slot) { return slot + 3; });
    ui().muteInPausesBox->setChecked(false);
    volume.set({20000, 20000});

    recorder.start();
    ui().startButton->click();
    int plays = 0;
    bool wasPlaying = false;
    std::vector<ChannelLevels> inPauses;
    // A play is counted when the poll goes from running to stopped. The wait before the first play
    // is no such change, so it adds neither a play nor a reading.
    ASSERT_TRUE(waitUntil([&] {
        const bool playing = run.playbackPoll().isRunning();
        if (wasPlaying && !playing) {
            ++plays;
            readSoon(inPauses);
        }
        wasPlaying = playing;
        return plays == RingSetup::slotCount;
    }, 60s));
    ui().stopButton->click();
    // The last reading is still 200 ms away when the sixth play is counted; 300 ms lets it arrive
    // and lets the monitor take in the end of the sound.
    QTest::qWait(300);
    recorder.stop();

    const auto heard = MonitorRecorder::stretches(recorder.levels(), monitorSilence);
    // This has to stop the test, since the loop below indexes the stretches by play and would run
    // past the end if one were missing.
    ASSERT_EQ(heard.size(), std::size_t(RingSetup::slotCount));
    for (int i = 0; i < RingSetup::slotCount; ++i) {
        EXPECT_TRUE(heardNear(heard[i].left, heardAtLevel(i + 3))) << "play " << i + 1 << ": " << heard[i].left;
        if (i > 0) {
            EXPECT_GE(heard[i].begin - heard[i - 1].end, 500ms) << "silence before play " << i + 1;
        }
    }
    for (const ChannelLevels &level : inPauses)
        EXPECT_EQ(level, (ChannelLevels{20000, 20000})) << "the user's own level in the pauses";
    EXPECT_EQ(ui().slotFileFields[0]->text(), startDir.file("slot1.wav")) << "six rotations bring slot 1 back";
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(RealRun, WithMuteInPausesTheOutputIsSilentBetweenPlays)
{
    // Level 4 is expected on the output as 32767, half of 65535 rounded down. The test does not
    // tick the mute box itself and relies on it being on.
    fillRing(0.3, 4);
    volume.set({20000, 20000});
    ui().startButton->click();
    EXPECT_TRUE(waitUntil([&] { return volume.read() == ChannelLevels{0, 0}; }, 1s)) << "silent from the start";
    ASSERT_TRUE(waitUntil([&] { return run.playbackPoll().isRunning(); }, 10s));
    // The sound lasts about 300 ms, so the level has to rise within that time to be of use to it.
    EXPECT_TRUE(waitUntil([&] { return volume.read() == ChannelLevels{32767, 32767}; }, 300ms));
    ASSERT_TRUE(waitUntil([&] { return !run.playbackPoll().isRunning(); }, 10s));
    EXPECT_TRUE(waitUntil([&] { return volume.read() == ChannelLevels{0, 0}; }, 300ms));
    ui().stopButton->click();
}

TEST_F(RealRun, AMutedOutputPlaysTheSlotsAndIsMutedAtItsOwnLevelInThePauses)
{
    fillRing(0.4, 5);
    ui().muteInPausesBox->setChecked(false);
    // 45875 is 70% of 65535, and the last field is the mute. The pauses have to bring back both.
    const ChannelLevels mutedAt70{45875, 45875, true};
    volume.set(mutedAt70);

    recorder.start();
    ui().startButton->click();
    std::vector<ChannelLevels> whilePlaying, inPauses;
    bool wasPlaying = false;
    // Each change of the poll asks for a reading 200 ms later, about halfway through a 0.4 s play.
    // The wait ends when the readings are in, not when the second play ends, so the run is stopped
    // in the second pause.
    ASSERT_TRUE(waitUntil([&] {
        const bool playing = run.playbackPoll().isRunning();
        if (playing != wasPlaying)
            readSoon(playing ? whilePlaying : inPauses);
        wasPlaying = playing;
        return inPauses.size() == 2 && whilePlaying.size() == 2;
    }, 30s));
    ui().stopButton->click();
    QTest::qWait(300);
    recorder.stop();

    const auto heard = MonitorRecorder::stretches(recorder.levels(), monitorSilence);
    ASSERT_EQ(heard.size(), 2u) << "each slot is heard though the output was muted";
    for (const SoundStretch &stretch : heard)
        EXPECT_TRUE(heardNear(stretch.left, heardAtLevel(5))) << stretch.left;
    // These levels carry no mute, so a play has to lift the mute as well as set level 5.
    for (const ChannelLevels &level : whilePlaying)
        EXPECT_EQ(level, (ChannelLevels{levelToChannel(5), levelToChannel(5)}));
    for (const ChannelLevels &level : inPauses)
        EXPECT_EQ(level, mutedAt70) << "the user's own level and mute in the pauses";
}

TEST_F(RealRun, BadFilesGetAClearMessageAndOddNamesPlay)
{
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        writeFile(startDir.file(name), bytes);
        return startDir.file(name);
    };
    // A directory and a FIFO under sound file names. The FIFO has no writer, so an ordinary
    // blocking open for reading would hang on it.
    QDir().mkdir(startDir.file("folder.wav"));
    ::mkfifo(QFile::encodeName(startDir.file("fifo.wav")).constData(), 0644);
    struct Case {
        QString path;
        bool plays;
    };
    // The cut file keeps 20 bytes, too few for a WAV's format chunk to be complete. In the names
    // that have to play, "#", "?" and "http:" would change the meaning of a path pasted unescaped
    // into a URI.
    const Case cases[] = {
        {startDir.file("missing.wav"), false},
        {write("empty.wav", {}), false},
        {write("text.wav", "just some words\n"), false},
        {write("cut.wav", toneWavBytes(0.5, 440).left(20)), false},
        {startDir.file("folder.wav"), false},
        {startDir.file("fifo.wav"), false},
        {tone("with space #1 ?.wav", 0.2), true},
        {tone("\"quoted\" 'name'.wav", 0.2), true},
        {tone("звонок.wav", 0.2), true},
        {tone("http:", 0.2), true},
    };
    for (const Case &c : cases) {
        // Emptied for each case, so that the count below is of this file's messages alone.
        messages = RecordingMessages();
        runHandler(messages, [&] { run.play(c.path); });
        // A file the media system refuses is reported once its open has failed.
        EXPECT_TRUE(waitUntil([&] { return !run.playbackPoll().isRunning(); }, 10s)) << c.path.toStdString();
        if (c.plays) {
            EXPECT_TRUE(messages.shown.isEmpty()) << c.path.toStdString() << ": " << messages.shown.join('|').toStdString();
        } else {
            // Exactly one: a refused file must not pass in silence, nor be reported a second time
            // when its open fails.
            EXPECT_EQ(messages.shown.size(), 1) << c.path.toStdString();
        }
    }
}

// A second output, chosen for the bells: it hears them at the run's levels,
// the desktop's default is never touched, and while the chosen one is gone
// the default stands in at each bell's own level.
TEST_F(RealRun, BellsGoToTheChosenOutputAndTheDefaultStandsInOnlyWhileItIsGone)
{
    const std::string chosen = "velmora_chosen";
    const auto loadChosen = [&] {
        // pactl prints the number of the loaded module, which is needed to unload it again. The
        // rate and channels are fixed so that the sink does not follow the server's defaults.
        return pactl("load-module module-null-sink sink_name=" + chosen
                     + " rate=44100 channels=2 sink_properties=device.description=Chosen");
    };
    std::string module = loadChosen();
    sound.outputs.follow();
    // The list of outputs may not have arrived yet, so it is checked before the name is looked up;
    // without it, waiting for the output to be gone would succeed too early.
    const auto listed = [&](bool there) {
        return waitUntil([&] { return run.outputs() && run.outputKnown(QString::fromStdString(chosen)) == there; }, 10s);
    };
    ASSERT_TRUE(listed(true));
    fillRing(0.4, 4);
    ui().muteInPausesBox->setChecked(true);
    setup.chooseOutput(QString::fromStdString(chosen));
    // Close to level 4's 32767 but not equal to it, so a bell's level written to the default by
    // mistake would show.
    const ChannelLevels defaultLevel{30000, 30000};
    volume.set(defaultLevel);

    int plays = 0;
    bool wasPlaying = false;
    // The count and the last state live outside the lambda, so the targets are totals for the
    // whole run: 2, then 4, then 5. A play that began and ended between two calls would be missed,
    // so what is done between them has to fit in a pause.
    const auto playsReach = [&](int count) {
        return waitUntil([&] {
            const bool playing = run.playbackPoll().isRunning();
            plays += wasPlaying && !playing;
            wasPlaying = playing;
            return plays >= count;
        }, 30s);
    };
    const auto heardOn = [](MonitorRecorder &monitor) {
        monitor.stop();
        return MonitorRecorder::stretches(monitor.levels(), monitorSilence);
    };

    // Both monitors listen from before the start, so the default's recording also shows that the
    // first two bells did not reach it.
    MonitorRecorder onChosen, onDefault;
    onChosen.start(chosen + ".monitor");
    onDefault.start();
    ui().startButton->click();
    ASSERT_TRUE(playsReach(2));
    // The chosen output, silenced for the pause, is unplugged.
    QTest::qWait(200);
    // Taken before the unload, because a sink's monitor goes away with it.
    const auto chosenHeard = heardOn(onChosen);
    pactl("unload-module " + module);
    // The next bell must not come before the loss is known, or it would still be meant for the
    // chosen output.
    ASSERT_TRUE(listed(false));
    ASSERT_TRUE(playsReach(4));
    const auto defaultHeard = heardOn(onDefault);
    // Plugged in again: the bells come back to it.
    module = loadChosen();
    // Loading again gives a new module number, kept for the last unload. The sink has the same
    // name, and that is what the choice is matched by.
    ASSERT_TRUE(listed(true));
    MonitorRecorder onChosenAgain;
    onChosenAgain.start(chosen + ".monitor");
    ASSERT_TRUE(playsReach(5));
    ui().stopButton->click();
    const auto chosenHeardAgain = heardOn(onChosenAgain);
    pactl("unload-module " + module);

    ASSERT_EQ(chosenHeard.size(), 2u);
    for (const SoundStretch &bell : chosenHeard)
        EXPECT_TRUE(heardNear(bell.left, heardAtLevel(4))) << "at the run's level: " << bell.left;
    ASSERT_EQ(defaultHeard.size(), 2u) << "the default stands in for the two bells while it is gone, and no more";
    // At the bell's level on its own stream, over the default's own level.
    const double expected = heardAtLevel(4) * MonitorRecorder::gain(defaultLevel.left);
    for (const SoundStretch &bell : defaultHeard)
        EXPECT_TRUE(heardNear(bell.left, expected)) << bell.left << " vs " << expected;
    EXPECT_EQ(chosenHeardAgain.size(), 1u);
    EXPECT_EQ(volume.read(), defaultLevel) << "the default's own level, never touched";
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
}

// With ducking, another player's music dips under each bell and comes back,
// and the output's own level is never changed. The bells are silent, so
// that the monitor hears the music alone.
TEST_F(RealRun, WithDuckingAnotherPlayersMusicDipsUnderEachBellAndComesBack)
{
    const QString music = startDir.file("music.wav");
    // 30 s of music has to outlast the waits and three bells, or its end would pass for a dip.
    writeToneWav(music, 30, 330);
    for (int i = 0; i < RingSetup::slotCount; ++i) {
        const QString bell = startDir.file(QStringLiteral("bell%1.wav").arg(i + 1));
        writeToneWav(bell, 1.0, 440, 0.0);
        ui().slotFileFields[i]->setText(bell);
        // No pauses and no start delay, to keep the run well within the music.
        ui().slotPauseFields[i]->setValue(0);
        ui().slotLevelFields[i]->setValue(8);
    }
    ui().startDelayField->setValue(0);
    setup.setDucking(true);
    const ChannelLevels outputLevel{40000, 40000};
    volume.set(outputLevel);
    std::string sink = pactl("get-default-sink");
    // pactl ends its answer with a newline, which would become part of the device name. If there
    // is nothing but newlines, npos + 1 is 0 and the whole string is erased.
    sink.erase(sink.find_last_not_of('\n') + 1);
    ChildProcess player({.arguments = {"paplay", "--device=" + sink, music.toStdString()}});
    recorder.start();
    ASSERT_TRUE(waitUntil([&] {
        const std::vector<MonitorLevel> levels = recorder.levels();
        return !levels.empty() && levels.back().left > monitorSilence;
    }, 10s)) << "the music is heard";
    // The level before the run is measured from 600 to 100 ms ahead of the start, so at least that
    // much music has to be recorded first.
    QTest::qWait(700);

    // The loudness of the music over a stretch: the median of its windows.
    const auto heardBetween = [&](std::chrono::milliseconds from, std::chrono::milliseconds to) {
        std::vector<double> heard;
        // Only windows lying wholly inside the stretch count. 500 ms holds at most 25 windows of
        // 20 ms, and the median of 25 is the one at index 12, which a few odd windows at the edges
        // do not move.
        for (const MonitorLevel &level : recorder.levels())
            if (level.heard >= from && level.heard + MonitorRecorder::window <= to)
                heard.push_back(level.left);
        if (heard.empty())
            return 0.0;
        std::nth_element(heard.begin(), heard.begin() + std::ptrdiff_t(heard.size() / 2), heard.end());
        return heard[heard.size() / 2];
    };
    // For amplitudes, hence 20 and not 10: a ratio of 0.1 is -20 dB, and the -15 dB asked for
    // below is about 0.18.
    const auto decibels = [](double ratio) { return 20 * std::log10(ratio); };

    const auto started = recorder.elapsed();
    ui().startButton->click();
    std::vector<std::chrono::milliseconds> bellsBegan;
    std::vector<ChannelLevels> duringBells;
    bool wasPlaying = false;
    // The start of each bell is noted on the recorder's clock, to find the same moment in the
    // levels later. The wait ends only after the third bell is over.
    ASSERT_TRUE(waitUntil([&] {
        const bool playing = run.playbackPoll().isRunning();
        if (playing && !wasPlaying) {
            bellsBegan.push_back(recorder.elapsed());
            readSoon(duringBells);
        }
        wasPlaying = playing;
        return bellsBegan.size() == 3 && !playing;
    }, 30s));
    ui().stopButton->click();
    // Time for the music to come back up before it is measured; the 600 ms after that cover the
    // 500 ms stretch compared below.
    QTest::qWait(1500);
    const auto raised = recorder.elapsed();
    QTest::qWait(600);
    recorder.stop();

    const double before = heardBetween(started - 600ms, started - 100ms);
    ASSERT_GT(before, monitorSilence);
    for (const auto began : {bellsBegan[0], bellsBegan[1]}) {
        // The first 400 ms and the last 100 ms of the 1 s bell are left out, since the music may
        // still be on its way down or already rising.
        const double during = heardBetween(began + 400ms, began + 900ms);
        EXPECT_LE(decibels(during / before), -15) << "under the bell at " << began.count() << " ms";
    }
    EXPECT_NEAR(decibels(heardBetween(raised, raised + 500ms) / before), 0, 1) << "back to its own level";
    for (const ChannelLevels &level : duringBells)
        EXPECT_EQ(level, outputLevel) << "the output's own level, never changed";
    EXPECT_EQ(volume.read(), outputLevel);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
}

} // namespace

namespace {

// The sound server dies in the middle of a run and comes back: the window
// goes on, and the next play is heard again at its level.
TEST(RealRunWithoutServer, ARunOutlivesTheSoundServerAndResumesWhenItIsBack)
{
    PrivateServer server;
    // The address has to point at the private server before the window is made, so that its volume
    // and media connect there and not to the user's server.
    ServerAddress pointed(server.address());
    const CommandResult started = server.start();
    ASSERT_EQ(started.status, 0) << started.output;
    RealWindow real;
    auto &volume = real.volume;
    real.fillRing(1.0, 5);
    real.ui().startButton->click();
    ASSERT_TRUE(waitUntil([&] { return real.run.playbackPoll().isRunning(); }, 20s));

    server.stop();
    // Read right after the server is gone, during the first play, so a different name in the first
    // field later means that the slots have moved on.
    const QString beforeLoss = real.ui().slotFileFields[0]->text();
    // Without a server the run goes on or halts with a message; either way
    // the window keeps answering and the slots move on.
    ASSERT_TRUE(waitUntil([&] { return real.ui().slotFileFields[0]->text() != beforeLoss || !real.run.playbackPoll().isRunning(); }, 30s));
    QTest::qWait(3000);

    const CommandResult restarted = server.start();
    ASSERT_EQ(restarted.status, 0) << restarted.output;
    // Made only now, because there was no server to record from before.
    MonitorRecorder recorder;
    recorder.start();
    if (!real.run.pauseCountdown().isRunning() && !real.run.playbackPoll().isRunning())
        real.ui().startButton->click(); // halted while the server was gone: start again
    // Level 5 is 40959, five eighths of 65535 rounded down. The poll alone is not enough, as it
    // could be running for a play begun without a server; the level shows that the new server is
    // being driven.
    ASSERT_TRUE(waitUntil([&] { return real.run.playbackPoll().isRunning() && volume.read() == ChannelLevels{40959, 40959}; }, 30s));
    ASSERT_TRUE(waitUntil([&] { return !real.run.playbackPoll().isRunning(); }, 30s));
    recorder.stop();
    real.ui().stopButton->click();

    const auto heard = MonitorRecorder::stretches(recorder.levels(), monitorSilence);
    ASSERT_FALSE(heard.empty()) << "the play after the server came back is heard";
    // The last stretch is the one judged, since an earlier one may be only part of a sound caught
    // as the server came back.
    EXPECT_TRUE(heardNear(heard.back().left, heardAtLevel(5))) << heard.back().left << " vs " << heardAtLevel(5);
}

} // namespace
