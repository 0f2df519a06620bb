// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/sound_services.h"
#include "testkit/wav_writer.h"
#include "tests/support/child_process.h"
#include "tests/support/private_sound_server.h"
#include "tests/support/wait.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Generous: the machine is shared, and a null sink plays in large blocks.
constexpr auto patience = 10s;

// Set in the copy of this program that the shutdown test starts.
constexpr char childRole[] = "VELMORA_SHUTDOWN_CHILD";

class ThreadedSound : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        writeToneWav(tone, 5.0, 440);
    }

    // Opens the tone and plays it until the player reports its sound.
    void playTone()
    {
        media.open(tone);
        media.play();
        ASSERT_TRUE(started.wait(int(std::chrono::milliseconds(patience).count()))) << "the tone never started";
    }

    QTemporaryDir dir;
    const QString tone = dir.filePath("tone.wav");
    SoundServices sound;
    MediaPlayer &media = sound.media;
    OutputVolume &volume = sound.volume;
    QSignalSpy started{&media, &MediaPlayer::started};
    QSignalSpy failures{&media, &MediaPlayer::failed};
    QSignalSpy levels{&volume, &OutputVolume::levelsRead};
};

TEST_F(ThreadedSound, CallsReturnWhileTheServerIsHeldAndAnswersComeOnceItGoesOn)
{
    playTone();
    int turns = 0;
    QTimer turning;
    turning.callOnTimeout([&] { ++turns; });
    turning.start(10ms);
    {
        HeldSoundServer held;
        media.stop();
        media.close();
        media.open(tone); // cannot be ready before the server answers again
        volume.set(ChannelLevels{30000, 20000, false});
        volume.read();
        EXPECT_TRUE(media.isOpen());
        EXPECT_TRUE(waitUntil([&] { return turns >= 10; }, patience)) << "the event loop stood still";
        EXPECT_EQ(media.length(), MediaPlayer::unknownLength);
        media.play();
    }
    EXPECT_TRUE(waitUntil([&] { return media.length() > 0; }, patience)) << "the open never came back";
    EXPECT_TRUE(waitUntil([&] { return started.count() == 2; }, patience)) << "the play never sounded";
    EXPECT_TRUE(waitUntil([&] { return levels.count() == 1; }, patience)) << "the read never came back";
    EXPECT_EQ(failures.count(), 0);

    volume.read();
    ASSERT_TRUE(waitUntil([&] { return levels.count() == 2; }, patience));
    EXPECT_TRUE(levels.at(1).at(0).value<std::optional<ChannelLevels>>().has_value());
}

// The program's end as the application wires it: the services finished
// within their bound, then the process ends at once with _exit() when a
// worker is stuck, and ordinarily otherwise. A copy of this program plays,
// says so on fd 3, waits there for the word to go on (given once the server
// is held, when it is), and ends as the program would; its status tells how.
class ThreadedSoundShutdown : public ThreadedSound {};

constexpr int channel = 3;
constexpr int exitedStuck = 3;

TEST_F(ThreadedSoundShutdown, ProgramsEnd)
{
    if (!std::getenv(childRole))
        GTEST_SKIP() << "run by EndsPromptlyAndCleanly in a process of its own";
    playTone();
    char word = 'p';
    ASSERT_EQ(::write(channel, &word, 1), 1);
    ASSERT_EQ(::read(channel, &word, 1), 1);
    media.stop();
    volume.set(ChannelLevels{30000, 20000, false});
    media.close();
    const auto start = std::chrono::steady_clock::now();
    const bool finished = sound.finish();
    std::printf("finish() said %s after %lld ms\n", finished ? "finished" : "stuck",
                static_cast<long long>((std::chrono::steady_clock::now() - start) / 1ms));
    std::fflush(stdout);
    if (!finished)
        ::_exit(exitedStuck);
}

TEST_F(ThreadedSoundShutdown, EndsPromptlyAndCleanly)
{
    if (std::getenv(childRole))
        GTEST_SKIP();
    for (const bool hold : {false, true}) {
        SCOPED_TRACE(hold ? "server held" : "server answering");
        int ends[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        const std::string output = dir.filePath(hold ? "held.log" : "answering.log").toStdString();
        ChildProcess child({.arguments = {"/proc/self/exe", "--gtest_filter=ThreadedSoundShutdown.ProgramsEnd"},
                            .environment = {std::string(childRole) + "=1"},
                            .outputFile = output,
                            .passedFd = ends[1]});
        ::close(ends[1]);
        char word = 0;
        const bool playing = ::read(ends[0], &word, 1) == 1;
        std::optional<HeldSoundServer> held;
        if (playing && hold)
            held.emplace();
        if (playing) {
            EXPECT_EQ(::write(ends[0], "!", 1), 1);
        }
        ::close(ends[0]);
        const std::optional<int> status = child.waitForExit(3 * patience);
        held.reset();

        std::stringstream said;
        said << std::ifstream(output).rdbuf();
        ASSERT_TRUE(playing) << said.str();
        ASSERT_TRUE(status.has_value()) << "still running\n" << said.str();
        if (hold) {
            EXPECT_TRUE(*status == 0 || *status == exitedStuck) << "status " << *status << "\n" << said.str();
        } else {
            EXPECT_EQ(*status, 0) << said.str();
        }
        const std::size_t verdict = said.str().find("finish() said");
        if (verdict != std::string::npos)
            std::cout << said.str().substr(verdict, said.str().find('\n', verdict) - verdict) << "\n";
    }
}

} // namespace
