// Where the real player's plays are heard, on the real sound server with two
// outputs of the test's own beside the default one: each play only on the
// output it names, its stream at the level it asks for, whatever the level
// of the play before; an output that is not there is a failure that names
// it.
#include "platform/gst_media_player.h"
#include "testkit/heard_tone.h"
#include "testkit/monitor_recorder.h"
#include "testkit/wav_writer.h"
#include "tests/support/child_process.h"
#include "tests/support/wait.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr auto patience = 10s;
const std::string defaultMonitor = "@DEFAULT_MONITOR@";
const QString outputA = QStringLiteral("velmora_a");
const QString outputB = QStringLiteral("velmora_b");

std::string monitorOf(const QString &output)
{
    return output.isEmpty() ? defaultMonitor : output.toStdString() + ".monitor";
}

double decibels(double heard, double expected)
{
    return 20 * std::log10(heard / expected);
}

class PlayerDestination : public testing::Test {
protected:
    // The two outputs stay for every case of the binary: loading them again
    // would only tell the server what it has.
    static void SetUpTestSuite()
    {
        const std::string sinks = run("pactl list short sinks").output;
        for (const QString &output : {outputA, outputB}) {
            if (sinks.find(output.toStdString()) != std::string::npos)
                continue;
            const CommandResult loaded = run("pactl load-module module-null-sink sink_name=" + output.toStdString()
                                             + " rate=44100 channels=2");
            ASSERT_EQ(loaded.status, 0) << loaded.output;
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        tone = dir.filePath("tone.wav");
        writeToneWav(tone, 0.6, 440);
        for (const QString &output : {QString(), outputA, outputB})
            ears[monitorOf(output)].start(monitorOf(output));
    }

    // Plays the tone to its end where the destination says.
    void playTo(const PlayDestination &destination)
    {
        ended.clear();
        player.open(tone, destination);
        player.play();
        ASSERT_TRUE(waitUntil([&] { return ended.count() > 0 || failures.count() > 0; }, patience));
        ASSERT_TRUE(failures.isEmpty()) << failures.at(0).at(1).toString().toStdString();
        // A silent moment between plays tells them apart on one monitor.
        std::this_thread::sleep_for(200ms);
    }

    // What each monitor heard: the loudness of each play, in order.
    std::map<std::string, std::vector<double>> heard()
    {
        // The last play's end is in the sink's buffer still.
        std::this_thread::sleep_for(300ms);
        std::map<std::string, std::vector<double>> plays;
        for (auto &[monitor, ear] : ears) {
            ear.stop();
            std::vector<double> &loudness = plays[monitor];
            for (const SoundStretch &stretch : MonitorRecorder::stretches(ear.levels(), monitorSilence))
                loudness.push_back(std::max(stretch.left, stretch.right));
        }
        return plays;
    }

    QTemporaryDir dir;
    QString tone;
    std::map<std::string, MonitorRecorder> ears;
    GstMediaPlayer player;
    QSignalSpy ended{&player, &MediaPlayer::ended};
    QSignalSpy failures{&player, &MediaPlayer::failed};
};

// One after another on one player, so that each level follows another: a
// server that remembers a stream's last level would give the earlier one.
TEST_F(PlayerDestination, EachPlayIsHeardOnlyOnItsOutputAtItsOwnLevel)
{
    const std::vector<PlayDestination> plays = {
        {outputB, PlayDestination::fullLevel},
        {outputB, 32768},
        {outputB, PlayDestination::fullLevel},
        {QString(), 32768},
        {outputB, 16384},
        {QString(), PlayDestination::fullLevel},
    };
    std::map<std::string, std::vector<double>> expected = {
        {monitorOf(QString()), {}}, {monitorOf(outputA), {}}, {monitorOf(outputB), {}}};
    for (const PlayDestination &destination : plays) {
        playTo(destination);
        if (HasFailure())
            return;
        expected[monitorOf(destination.output)].push_back(heardRms(quint16(destination.streamLevel)));
    }

    const std::map<std::string, std::vector<double>> heardPlays = heard();
    for (const auto &[monitor, levels] : expected) {
        const std::vector<double> &got = heardPlays.at(monitor);
        ASSERT_EQ(got.size(), levels.size()) << "plays heard on " << monitor;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // The monitor's windows and the server's resampling blur a level
            // by a fraction of a decibel; a level step of the ring is 3 dB
            // and more.
            EXPECT_NEAR(decibels(got[i], levels[i]), 0.0, 1.0)
                << "play " << i + 1 << " on " << monitor << ": heard " << got[i] << ", expected " << levels[i];
        }
    }
}

TEST_F(PlayerDestination, AnOutputThatIsNotThereFailsNamingItAndIsHeardNowhere)
{
    QSignalSpy started{&player, &MediaPlayer::started};
    player.open(tone, {QStringLiteral("velmora_nowhere"), PlayDestination::fullLevel});
    player.play();
    ASSERT_TRUE(waitUntil([&] { return failures.count() > 0; }, patience));
    // Told by the server at once, not by the open's time running out.
    EXPECT_EQ(failures.at(0).at(1).toString(), QStringLiteral("The sound output \"velmora_nowhere\" is not there."));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_FALSE(player.isOpen());

    // The player goes on to an output that is there.
    failures.clear();
    playTo({outputA, PlayDestination::fullLevel});
    const std::map<std::string, std::vector<double>> plays = heard();
    EXPECT_TRUE(plays.at(monitorOf(QString())).empty());
    EXPECT_TRUE(plays.at(monitorOf(outputB)).empty());
    EXPECT_EQ(plays.at(monitorOf(outputA)).size(), 1u);
}

} // namespace
