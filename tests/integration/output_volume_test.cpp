// SPDX-License-Identifier: GPL-3.0-or-later
// The output volume on the real sound server, each call waited for on its
// answer within a bound (OutputLevelHand).
#include "platform/pulse_volume_mapping.h"
#include "testkit/heard_tone.h"
#include "testkit/monitor_recorder.h"
#include "testkit/output_level_hand.h"
#include "testkit/tone_player.h"
#include "tests/support/child_process.h"
#include "tests/support/pactl.h"
#include "tests/support/private_sound_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Passed to the recorder's splitting of a recording into stretches of sound, and so decides where
// one tone is taken to end and the next to begin.
constexpr double silenceThreshold = 1e-4;

MATCHER_P2(HeardAt, left, right, "")
{
    // Allows 3 % of the expected loudness plus a fixed 1e-4, so an expected 0.2 accepts 0.1939 to
    // 0.2061. The fixed part leaves some room when the expected value is zero.
    const auto near = [](double heard, double expected) { return std::abs(heard - expected) <= 0.03 * expected + 1e-4; };
    *result_listener << "left " << arg.left << " (expected " << left << "), right " << arg.right
                     << " (expected " << right << ")";
    return near(arg.left, left) && near(arg.right, right);
}

// The sound server the test command started (scripts/with-sound-server.sh);
// the sink's levels and mute flag are put back as they were after each test.
class OutputVolumeOnServer : public testing::Test {
protected:
    void SetUp() override
    {
        const CommandResult info = run("pactl info");
        ASSERT_EQ(info.status, 0) << "no sound server: run it through scripts/with-sound-server.sh";
        m_before = volume.read();
        ASSERT_TRUE(m_before);
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, and then there may be no
        // levels to put back.
        if (!m_before)
            return;
        volume.set(*m_before);
    }

    OutputLevelHand volume;

private:
    // Empty until SetUp has read the sink. It carries the mute flag along with both levels, so one
    // set restores everything a test may have changed.
    std::optional<ChannelLevels> m_before;
};

TEST_F(OutputVolumeOnServer, LevelsSetAreOnTheSinkAndReadBackExactly)
{
    // Covers both ends of the range, neighbouring values such as 32768 and 32769 that a rounding
    // slip would merge, unequal channels that would show a swap, and levels above 65535.
    const std::vector<ChannelLevels> cases = {
        {0, 0}, {1, 1}, {8191, 8191}, {32767, 32767}, {32768, 32769}, {65535, 65535},
        {65535, 0}, {0, 65535}, {12345, 54321}, {65536, 98303}, {131071, 0},
    };
    for (const ChannelLevels &levels : cases) {
        SCOPED_TRACE(testing::Message() << levels.left << "/" << levels.right);
        volume.set(levels);
        EXPECT_EQ(volume.read(), levels);
        // Asks a second client for the raw volumes, so that errors in set and read that cancel
        // each other out still show.
        EXPECT_THAT(sinkVolumeSeenByPactl(),
                    testing::ElementsAre(pulseVolumeFromLevel(levels.left), pulseVolumeFromLevel(levels.right)));
    }
}

TEST_F(OutputVolumeOnServer, AConnectionBegunAheadServesTheFirstCalls)
{
    const std::optional<ChannelLevels> before = volume.read();
    OutputLevelHand ahead;
    // Asked twice, as a second paint would: still one connection.
    ahead.connectAhead();
    ahead.connectAhead();
    // Comes before anything is set through this object, so the value can only match if the
    // connection begun ahead really delivers the sink's state.
    EXPECT_EQ(ahead.read(), before);
    ahead.set({12345, 54321});
    EXPECT_EQ(ahead.read(), (ChannelLevels{12345, 54321}));
    // Read through the fixture's own object, which shows that the levels reached the server and
    // are not merely remembered by the one that set them.
    EXPECT_EQ(volume.read(), (ChannelLevels{12345, 54321}));
}

TEST_F(OutputVolumeOnServer, ReadsWhatAnotherClientSet)
{
    struct Case {
        const char *arguments;
        ChannelLevels expected;
    };
    // The order matters, because each command changes only volume or mute and the expectation
    // carries the rest over. Muting after "0 65536" keeps 0/65535, and 150% on the muted sink
    // stays muted. 150% is a raw 98304, read as 98303, just as 65536 reads as 65535.
    const std::vector<Case> cases = {
        {"set-sink-volume @DEFAULT_SINK@ 32768 16384", {levelFromPulseVolume(32768), levelFromPulseVolume(16384)}},
        {"set-sink-volume @DEFAULT_SINK@ 0 65536", {0, 65535}},
        {"set-sink-mute @DEFAULT_SINK@ 1", {0, 65535, true}},
        {"set-sink-volume @DEFAULT_SINK@ 150%", {98303, 98303, true}},
        {"set-sink-mute @DEFAULT_SINK@ 0", {98303, 98303}},
        {"set-sink-volume @DEFAULT_SINK@ 65537 131072", {65536, 131071}},
    };
    // The first two cases expect an unmuted sink but do not set the flag themselves.
    pactl("set-sink-mute @DEFAULT_SINK@ 0");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments);
        pactl(c.arguments);
        EXPECT_EQ(volume.read(), c.expected);
    }
}

// The user's own player stays as loud as they had made it after a run.
TEST_F(OutputVolumeOnServer, AnOutputBoostedPastFullIsGivenBackExactly)
{
    pactl("set-sink-mute @DEFAULT_SINK@ 0");
    pactl("set-sink-volume @DEFAULT_SINK@ 150%");
    const std::optional<ChannelLevels> boosted = volume.read();
    // Fatal on mismatch, since the value is dereferenced below to give the boost back.
    ASSERT_EQ(boosted, (ChannelLevels{98303, 98303}));
    volume.set({ChannelLevels::full, ChannelLevels::full});
    EXPECT_THAT(sinkVolumeSeenByPactl(), testing::ElementsAre(PA_VOLUME_NORM, PA_VOLUME_NORM))
        << "full level is 100 %, never a boost";
    volume.set(*boosted);
    // 65536 * 3 / 2 is exactly 98304, so this compares raw volumes, which is stricter than the
    // rounded percentage checked next.
    EXPECT_THAT(sinkVolumeSeenByPactl(), testing::ElementsAre(PA_VOLUME_NORM * 3 / 2, PA_VOLUME_NORM * 3 / 2));
    EXPECT_THAT(run("pactl get-sink-volume @DEFAULT_SINK@").output, testing::HasSubstr("/ 150% /"));
    EXPECT_EQ(volume.read(), boosted);
}

TEST_F(OutputVolumeOnServer, TheMuteFlagIsSetWithTheLevelsWhateverItWas)
{
    const std::vector<ChannelLevels> cases = {
        {45875, 45875, true}, {40000, 20000, false}, {0, 0, false}, {0, 0, true}, {65535, 1, true},
    };
    for (const bool mutedBefore : {false, true}) {
        for (const ChannelLevels &levels : cases) {
            SCOPED_TRACE(testing::Message() << levels.left << "/" << levels.right << (levels.muted ? " muted" : "")
                                            << (mutedBefore ? " on a muted sink" : ""));
            // Forced before each set, because the case before has left its own flag on the sink.
            pactl(std::string("set-sink-mute @DEFAULT_SINK@ ") + (mutedBefore ? "1" : "0"));
            volume.set(levels);
            EXPECT_THAT(run("pactl get-sink-mute @DEFAULT_SINK@").output,
                        testing::HasSubstr(levels.muted ? "Mute: yes" : "Mute: no"));
            // Holds for the muted cases too: 45875/45875 with mute must leave those volumes on the
            // sink, so muting may not be imitated by a volume of zero.
            EXPECT_THAT(sinkVolumeSeenByPactl(),
                        testing::ElementsAre(pulseVolumeFromLevel(levels.left), pulseVolumeFromLevel(levels.right)));
            EXPECT_EQ(volume.read(), levels);
        }
    }
}

TEST_F(OutputVolumeOnServer, TheOutputCarriesSoundAtTheLevelSet)
{
    const std::vector<ChannelLevels> cases = {
        {65535, 65535}, {32767, 32767}, {49151, 65535}, {65535, 16384},
    };
    MonitorRecorder recorder;
    // Recording starts before the first tone, so that every tone has its beginning in the
    // recording.
    recorder.start();
    TonePlayer tone;
    for (const ChannelLevels &levels : cases) {
        volume.set(levels);
        tone.play(300ms);
        // The level belongs to the whole sink, so this tone has to be played out before the next
        // round changes it; otherwise its tail would be heard at the next level.
        tone.drain();
        std::this_thread::sleep_for(100ms); // silence between the tones
    }
    recorder.stop();

    const auto heard = MonitorRecorder::stretches(recorder.levels(), silenceThreshold);
    // One stretch per tone, in the order played. It is fatal because the loop below indexes both
    // lists with the same number.
    ASSERT_EQ(heard.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << cases[i].left << "/" << cases[i].right);
        EXPECT_THAT(heard[i], HeardAt(TonePlayer::rmsAt(cases[i].left), TonePlayer::rmsAt(cases[i].right)));
        EXPECT_NEAR(double((heard[i].end - heard[i].begin).count()), 300, 60);
    }
}

TEST_F(OutputVolumeOnServer, SettingZeroSilencesAPlayingSoundUntilTheLevelIsBack)
{
    // The channels differ so that a swap on restoring would be heard.
    const ChannelLevels level{50000, 40000};
    volume.set(level);
    MonitorRecorder recorder;
    recorder.start();
    TonePlayer tone;
    tone.play(1200ms);
    // Taken from the recorder's clock, the one the stretches are compared with below.
    const auto begun = recorder.elapsed();
    struct Change {
        std::chrono::milliseconds from, by;
    };
    const auto setAt = [&](std::chrono::milliseconds when, ChannelLevels levels) {
        // Sleeps until a point counted from the start of the tone, so time spent in the first
        // change does not delay the second. With a start at 50 ms and the clock now at 480 ms, the
        // 800 ms change sleeps 370 ms.
        std::this_thread::sleep_for(begun + when - recorder.elapsed());
        // The server applies the change somewhere between this moment and the return of the call,
        // so both are kept as bounds.
        const auto from = recorder.elapsed();
        volume.set(levels);
        return Change{from, recorder.elapsed()};
    };
    const Change silenced = setAt(400ms, {0, 0});
    const Change restored = setAt(800ms, level);
    tone.drain();
    std::this_thread::sleep_for(100ms);
    recorder.stop();

    const auto heard = MonitorRecorder::stretches(recorder.levels(), silenceThreshold);
    // The zero level must cut the one tone into exactly two parts; a single stretch would mean it
    // was never silenced.
    ASSERT_EQ(heard.size(), 2u);
    // The monitor's windows and its delivery blur a change by a few windows.
    constexpr auto blur = 100ms;
    // For a call lasting from 450 to 460 ms, the sound may end anywhere from 350 to 560 ms.
    EXPECT_GE(heard[0].end, silenced.from - blur);
    EXPECT_LE(heard[0].end, silenced.by + blur);
    EXPECT_GE(heard[1].begin, restored.from - blur);
    EXPECT_LE(heard[1].begin, restored.by + blur);
    for (const SoundStretch &stretch : heard)
        EXPECT_THAT(stretch, HeardAt(TonePlayer::rmsAt(level.left), TonePlayer::rmsAt(level.right)));
}

// A server that takes the connection and then never answers.
class SilentServer {
public:
    SilentServer()
    {
        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // chose.
        char folder[] = "/tmp/velmora-silent-XXXXXX";
        if (!mkdtemp(folder))
            throw std::runtime_error("mkdtemp failed");
        m_folder = folder;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s/native", m_folder.c_str());
        m_socket = socket(AF_UNIX, SOCK_STREAM, 0);
        // Nothing ever calls accept: the kernel completes connections into the listen queue, so a
        // client's connect succeeds and its first request stays unanswered.
        if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) < 0
            || listen(m_socket, 8) < 0)
            throw std::runtime_error("cannot listen");
    }
    ~SilentServer()
    {
        close(m_socket);
        // The overload with an error code does not throw for a failed removal, which matters
        // inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::string address() const { return "unix:" + m_folder + "/native"; }

private:
    std::string m_folder;
    int m_socket = -1;
};

// Returns void because the fatal assertions of GoogleTest need that.
void startServer(PrivateServer &server)
{
    const CommandResult result = server.start();
    ASSERT_EQ(result.status, 0) << result.output;
    ASSERT_THAT(result.output, testing::HasSubstr("PULSE_SERVER=" + server.address()));
}

// Uses the steady clock, which adjustments of the system time do not move. The call's own result
// has to leave through a capture.
template <typename Call>
std::chrono::milliseconds timed(Call call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

// Far above the limit asked for: this catches a call that waits for the
// server however long it takes, not a slow machine.
constexpr auto callLimit = 300ms;
constexpr auto muchLongerThanTheLimit = 5s;

TEST(OutputVolumeWithoutServer, CallsGiveUpInTimeAndDoNothing)
{
    SilentServer silent;
    // Two ways to have no server: a path where connecting fails, and a socket that takes the
    // connection but says nothing.
    const std::vector<std::string> addresses = {"unix:/nonexistent/velmora/native", silent.address()};
    // A connection begun ahead that never settles must not hold the first
    // call past its limit either.
    for (const bool connectedAhead : {false, true}) {
        for (const std::string &address : addresses) {
            SCOPED_TRACE(address + (connectedAhead ? ", connected ahead" : ""));
            // Declared before the volume object, so it is in place when that one is made and is
            // destroyed after it.
            ServerAddress pointed(address);
            OutputLevelHand volume(callLimit);
            if (connectedAhead)
                volume.connectAhead();
            // Starts out holding a value, so the empty result checked below must come from read.
            std::optional<ChannelLevels> levels{ChannelLevels{}};
            EXPECT_LT(timed([&] { levels = volume.read(); }), muchLongerThanTheLimit);
            EXPECT_EQ(levels, std::nullopt);
            EXPECT_LT(timed([&] { volume.set({1000, 2000}); }), muchLongerThanTheLimit);
        }
    }
}

TEST(OutputVolumeWithoutServer, AServerThatComesUpOrComesBackIsUsedByTheNextCall)
{
    PrivateServer server;
    ServerAddress pointed(server.address());
    OutputLevelHand volume;
    // Begins connecting while no server is running, so the calls below also show that a failed
    // early attempt does not spoil later ones.
    volume.connectAhead();
    EXPECT_EQ(volume.read(), std::nullopt);

    startServer(server);
    // The first call after the start is a set, which therefore has to connect by itself without a
    // read before it.
    volume.set({20000, 30000});
    EXPECT_EQ(volume.read(), (ChannelLevels{20000, 30000}));

    server.stop();
    EXPECT_EQ(volume.read(), std::nullopt);
    // Made while the server is down. The read after the restart expects 65535/65535, so these
    // levels must be dropped and not kept for the next connection.
    volume.set({1, 2});

    startServer(server);
    EXPECT_EQ(volume.read(), (ChannelLevels{65535, 65535})); // a new daemon starts at 100 %
    volume.set({3000, 4000});
    EXPECT_EQ(volume.read(), (ChannelLevels{3000, 4000}));
}

} // namespace
