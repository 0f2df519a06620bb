// SPDX-License-Identifier: GPL-3.0-or-later
// Other programs' streams dip while this process's own plays, heard on the
// monitor of the sound server the test command started: real players
// (paplay) playing a long tone on its default sink.
#include "testkit/heard_tone.h"
#include "testkit/monitor_recorder.h"
#include "testkit/output_level_hand.h"
#include "testkit/tone_player.h"
#include "testkit/wav_writer.h"
#include "tests/support/child_process.h"
#include "tests/support/pactl.h"
#include "tests/support/private_sound_server.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <pulse/volume.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

struct SinkInput {
    std::uint32_t index;
    std::uint32_t sink;
    std::vector<std::uint32_t> volume;
};

// The stream the process plays, as the server lists it.
std::optional<SinkInput> sinkInputOf(pid_t process)
{
    const QJsonArray inputs
        = QJsonDocument::fromJson(QByteArray::fromStdString(pactl("-f json list sink-inputs"))).array();
    for (const QJsonValue &value : inputs) {
        const QJsonObject input = value.toObject();
        if (input["properties"].toObject()["application.process.id"].toString() != QString::number(process))
            continue;
        SinkInput found{std::uint32_t(input["index"].toInteger()), std::uint32_t(input["sink"].toInteger()), {}};
        const QJsonObject volume = input["volume"].toObject();
        for (const QString &channel : {QStringLiteral("front-left"), QStringLiteral("front-right")})
            found.volume.push_back(std::uint32_t(volume[channel].toObject()["value"].toInteger()));
        return found;
    }
    return std::nullopt;
}

// Another program playing a tone file on a sink, as a music player would.
// Each under a name of its own: a server that keeps where and how loud a
// program last played (PipeWire's session manager does) sends every new one
// there as it came, whatever the tests before did with the last.
class BackgroundPlayer {
public:
    BackgroundPlayer(const QString &file, const std::string &sink)
        : m_process({.arguments = {"paplay", "--device=" + sink, "--client-name=" + nameOfItsOwn(),
                                   file.toStdString()}})
    {
        if (!waitUntil([this] { return sinkInputOf(m_process.pid()).has_value(); }, 10s))
            throw std::runtime_error("paplay's stream never came");
    }

    SinkInput input() const
    {
        const std::optional<SinkInput> input = sinkInputOf(m_process.pid());
        if (!input)
            throw std::runtime_error("paplay's stream is gone");
        return *input;
    }

private:
    static std::string nameOfItsOwn()
    {
        static int players = 0;
        return "velmora-test-player-" + std::to_string(getpid()) + "-" + std::to_string(++players);
    }

    ChildProcess m_process;
};

double decibels(double ratio)
{
    return 20 * std::log10(ratio);
}

class Ducking : public testing::Test {
protected:
    void SetUp() override
    {
        writeToneWav(m_tone, 15, 440);
        m_sink = pactl("get-default-sink");
        m_sink.erase(m_sink.find_last_not_of('\n') + 1);
        m_sinkVolume = pactl("get-sink-volume " + m_sink);
        recorder.start();
    }

    void TearDown() override
    {
        volume.raiseOthers();
        EXPECT_EQ(pactl("get-sink-volume " + m_sink), m_sinkVolume) << "the sink's own volume is never touched";
    }

    // On the default sink, whose monitor the recorder hears.
    BackgroundPlayer player() const { return BackgroundPlayer(m_tone, m_sink); }

    // Returns once the monitor has heard sound for a while: an idle sink
    // hands its first stretch over in one late block.
    void awaitSound()
    {
        ASSERT_TRUE(waitUntil(
            [this] {
                const std::vector<MonitorLevel> levels = recorder.levels();
                return !levels.empty() && std::max(levels.back().left, levels.back().right) > monitorSilence;
            },
            5s));
        std::this_thread::sleep_for(300ms);
    }

    // The loudness heard over the next stretch of this long: the median of
    // its windows, on the louder channel.
    double heardOver(std::chrono::milliseconds length)
    {
        const auto from = recorder.elapsed();
        std::this_thread::sleep_for(length);
        return heardBetween(from, from + length);
    }

    double heardBetween(std::chrono::milliseconds from, std::chrono::milliseconds to) const
    {
        // The monitor hands windows over in blocks, some behind the clock.
        waitUntil(
            [&] {
                const std::vector<MonitorLevel> levels = recorder.levels();
                return !levels.empty() && levels.back().heard >= to;
            },
            5s);
        std::vector<double> heard;
        for (const MonitorLevel &level : recorder.levels()) {
            if (level.heard >= from && level.heard + MonitorRecorder::window <= to)
                heard.push_back(std::max(level.left, level.right));
        }
        if (heard.empty())
            return 0;
        std::nth_element(heard.begin(), heard.begin() + std::ptrdiff_t(heard.size() / 2), heard.end());
        return heard[heard.size() / 2];
    }

    // The tone undipped, at the sink's level.
    double full() { return heardRms(quint16(std::min<quint32>(volume.read()->left, 65535))); }

    ScratchWorkingDir scratch;
    MonitorRecorder recorder;
    OutputLevelHand volume;

private:
    QString m_tone = scratch.file("tone.wav");
    std::string m_sink;
    std::string m_sinkVolume;
};

TEST_F(Ducking, AnotherProgramsStreamDipsAndComesBackToExactlyItsLevel)
{
    const BackgroundPlayer music = player();
    const std::vector<std::uint32_t> itsOwn = music.input().volume;
    awaitSound();
    const double before = heardOver(500ms);
    ASSERT_GT(before, monitorSilence);

    const auto lowered = recorder.elapsed();
    volume.lowerOthers();
    std::this_thread::sleep_for(600ms);
    const double during = heardOver(500ms);
    EXPECT_LE(decibels(during / before), -15);

    const auto raised = recorder.elapsed();
    volume.raiseOthers();
    std::this_thread::sleep_for(1500ms);
    const double after = heardOver(500ms);
    EXPECT_NEAR(decibels(after / before), 0, 1);
    EXPECT_EQ(music.input().volume, itsOwn);

    // How long each ramp took to come within a decibel of where it went.
    const auto settled = [&](std::chrono::milliseconds from, double target) {
        for (const MonitorLevel &level : recorder.levels()) {
            if (level.heard >= from && std::abs(decibels(std::max(level.left, level.right) / target)) <= 1)
                return std::chrono::duration_cast<std::chrono::milliseconds>(level.heard - from).count();
        }
        return std::chrono::milliseconds::rep(-1);
    };
    RecordProperty("dip_db", std::to_string(decibels(during / before)));
    RecordProperty("restore_error_db", std::to_string(decibels(after / before)));
    RecordProperty("down_ms", std::to_string(settled(lowered, during)));
    RecordProperty("up_ms", std::to_string(settled(raised, before)));
}

TEST_F(Ducking, AStreamThatStartsDuringTheDipDipsToo)
{
    const double undipped = full();
    volume.lowerOthers();
    const BackgroundPlayer late = player();
    std::this_thread::sleep_for(600ms);
    EXPECT_LE(decibels(heardOver(500ms) / undipped), -15);
    volume.raiseOthers();
    std::this_thread::sleep_for(1500ms);
    EXPECT_NEAR(decibels(heardOver(500ms) / undipped), 0, 1);
}

TEST_F(Ducking, AStreamWhoseUserSetsItsLevelDuringTheDipKeepsThatLevel)
{
    const double undipped = full();
    const BackgroundPlayer music = player();
    volume.lowerOthers();
    std::this_thread::sleep_for(600ms);
    constexpr std::uint32_t usersChoice = 40000;
    pactl("set-sink-input-volume " + std::to_string(music.input().index) + " " + std::to_string(usersChoice));
    std::this_thread::sleep_for(200ms);
    volume.raiseOthers();
    std::this_thread::sleep_for(1500ms);
    for (const std::uint32_t channel : music.input().volume)
        EXPECT_NEAR(double(channel), double(usersChoice), usersChoice * 0.01);
    EXPECT_NEAR(decibels(heardOver(500ms) / (undipped * pa_sw_volume_to_linear(usersChoice))), 0, 1);
}

TEST_F(Ducking, AStreamMovedToAnotherOutputDuringTheDipIsLeftThere)
{
    const std::string other = pactl("load-module module-null-sink sink_name=velmora_other");
    const BackgroundPlayer music = player();
    const std::uint32_t itsSink = music.input().sink;
    volume.lowerOthers();
    std::this_thread::sleep_for(600ms);
    // PipeWire moves a stream only to a sink it has finished setting up.
    const auto moved = [&] {
        pactl("move-sink-input " + std::to_string(music.input().index) + " velmora_other");
        return music.input().sink != itsSink;
    };
    ASSERT_TRUE(waitUntil(moved, 5s));
    std::this_thread::sleep_for(200ms);
    const std::vector<std::uint32_t> asLeft = music.input().volume;
    volume.raiseOthers();
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(music.input().volume, asLeft);
    pactl("unload-module " + other);
}

TEST_F(Ducking, OnlyTheStreamsOfTheOutputAddressedDip)
{
    const std::string other = pactl("load-module module-null-sink sink_name=velmora_other");
    const BackgroundPlayer music = player();
    awaitSound();
    const double before = heardOver(400ms);
    volume.setOutput("velmora_other");
    volume.lowerOthers();
    std::this_thread::sleep_for(400ms);
    EXPECT_NEAR(decibels(heardOver(400ms) / before), 0, 1);
    volume.setOutput({});
    pactl("unload-module " + other);
}

// A server held still, as a hung one is, holds a call up only to its limit,
// and the dip it kept is given back by the next call once it answers again.
TEST_F(Ducking, ACallOnAHungServerGivesUpInTimeAndTheNextGivesTheDipBack)
{
    const BackgroundPlayer music = player();
    const std::vector<std::uint32_t> itsOwn = music.input().volume;
    OutputLevelHand limited(300ms);
    limited.lowerOthers();
    std::this_thread::sleep_for(500ms);
    {
        HeldSoundServer held;
        const auto start = std::chrono::steady_clock::now();
        limited.raiseOthers();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    }
    limited.raiseOthers();
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(music.input().volume, itsOwn);
}

// A process that ends during a bell leaves no other program dipped.
TEST_F(Ducking, TheDippedStreamsAreGivenBackWhenTheVolumeGoes)
{
    const BackgroundPlayer music = player();
    const std::vector<std::uint32_t> itsOwn = music.input().volume;
    {
        OutputLevelHand going;
        going.lowerOthers();
        std::this_thread::sleep_for(500ms);
        EXPECT_NE(music.input().volume, itsOwn);
    }
    EXPECT_EQ(music.input().volume, itsOwn);
}

TEST_F(Ducking, TheProcessOwnStreamIsNotDipped)
{
    TonePlayer own;
    // The tone is written as it is played, beside the test's own thread.
    std::thread playing([&own] {
        own.play(3000ms);
        own.drain();
    });
    awaitSound();
    const double before = heardOver(400ms);
    volume.lowerOthers();
    std::this_thread::sleep_for(400ms);
    const double during = heardOver(400ms);
    playing.join();
    ASSERT_GT(before, monitorSilence);
    EXPECT_NEAR(decibels(during / before), 0, 1);
}

} // namespace
