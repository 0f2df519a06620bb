// SPDX-License-Identifier: GPL-3.0-or-later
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

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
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
    }

    // Plays the tone to its end, or its failure, where the destination says,
    // listening to every output meanwhile: the loudness each output heard it
    // at, nothing where it was not heard. A loaded server may break a play's sound up;
    // its longest stretch tells its loudness.
    std::map<std::string, std::optional<double>> playAndListen(const PlayDestination &destination)
    {
        std::map<std::string, std::optional<double>> heard;
        for (const QString &output : {QString(), outputA, outputB})
            ears[monitorOf(output)].start(monitorOf(output));
        ended.clear();
        player.open(tone, destination);
        player.play();
        EXPECT_TRUE(waitUntil([&] { return ended.count() > 0 || failures.count() > 0; }, patience));
        // The play's end is in the sink's buffer still.
        std::this_thread::sleep_for(300ms);
        for (auto &[monitor, ear] : ears) {
            ear.stop();
            const std::vector<SoundStretch> stretches = MonitorRecorder::stretches(ear.levels(), monitorSilence);
            const auto longest = std::max_element(stretches.begin(), stretches.end(), [](const auto &a, const auto &b) {
                return a.end - a.begin < b.end - b.begin;
            });
            heard[monitor] = longest == stretches.end() ? std::nullopt
                                                        : std::optional(std::max(longest->left, longest->right));
        }
        return heard;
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
    const PlayDestination plays[] = {
        {outputB, PlayDestination::fullLevel},
        {outputB, 32768},
        {outputB, PlayDestination::fullLevel},
        {QString(), 32768},
        {outputB, 16384},
        {QString(), PlayDestination::fullLevel},
    };
    for (const PlayDestination &destination : plays) {
        const std::string target = monitorOf(destination.output);
        SCOPED_TRACE("to " + target + " at " + std::to_string(destination.streamLevel));
        const std::map<std::string, std::optional<double>> heard = playAndListen(destination);
        ASSERT_TRUE(failures.isEmpty()) << failures.at(0).at(1).toString().toStdString();
        for (const auto &[monitor, loudness] : heard) {
            if (monitor != target) {
                EXPECT_FALSE(loudness) << "heard on " << monitor;
                continue;
            }
            ASSERT_TRUE(loudness) << "not heard";
            // The monitor's windows and the server's resampling blur a level
            // by a fraction of a decibel; a level step of the ring is 3 dB
            // and more.
            const double expected = heardRms(quint16(destination.streamLevel));
            EXPECT_NEAR(decibels(*loudness, expected), 0.0, 1.0) << "heard " << *loudness << ", expected " << expected;
        }
    }
}

TEST_F(PlayerDestination, AnOutputThatIsNotThereFailsNamingItAndIsHeardNowhere)
{
    QSignalSpy started{&player, &MediaPlayer::started};
    for (const auto &[monitor, loudness] : playAndListen({QStringLiteral("velmora_nowhere"), PlayDestination::fullLevel}))
        EXPECT_FALSE(loudness) << "heard on " << monitor;
    ASSERT_EQ(failures.count(), 1);
    // Told by the server at once, not by the open's time running out.
    EXPECT_EQ(failures.at(0).at(1).toString(), QStringLiteral("The sound output \"velmora_nowhere\" is not there."));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_FALSE(player.isOpen());

    // The player goes on to an output that is there.
    failures.clear();
    const std::map<std::string, std::optional<double>> heard = playAndListen({outputA, PlayDestination::fullLevel});
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_FALSE(heard.at(monitorOf(QString())));
    EXPECT_FALSE(heard.at(monitorOf(outputB)));
    EXPECT_TRUE(heard.at(monitorOf(outputA)));
}

} // namespace
