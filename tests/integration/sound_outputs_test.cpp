// SPDX-License-Identifier: GPL-3.0-or-later
// The outputs of the real sound server, listed and followed as they come and
// go, and the output volume addressed by an output's name: two null sinks
// beside the server's own default one.
#include "platform/pulse_sound_outputs.h"
#include "platform/pulse_volume_mapping.h"
#include "testkit/output_level_hand.h"
#include "tests/support/child_process.h"
#include "tests/support/pactl.h"
#include "tests/support/private_sound_server.h"
#include "tests/support/qt_printers.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <optional>
#include <string>

using namespace std::chrono_literals;

// Readable lists in failure messages.
void PrintTo(const SoundOutput &output, std::ostream *os)
{
    PrintTo(output.name, os);
    *os << ": ";
    PrintTo(output.description, os);
}

namespace {

const SoundOutput serversOwn{"velmora_null", "Velmora-null"};
const SoundOutput hallA{"velmora_a", "Зал-A"};
const SoundOutput hallB{"velmora_b", "Зал-B"};

// A null sink loaded for the test, unloaded again when it goes.
class NullSink {
public:
    explicit NullSink(const SoundOutput &output) : m_output(output) { load(); }
    ~NullSink() { unload(); }

    void load()
    {
        m_module = pactl("load-module module-null-sink sink_name=" + m_output.name.toStdString()
                         + " sink_properties=device.description=" + m_output.description.toStdString());
    }
    void unload()
    {
        if (!m_module.empty())
            run("pactl unload-module " + m_module);
        m_module.clear();
    }

private:
    SoundOutput m_output;
    std::string m_module;
};

class TwoOutputs : public testing::Test {
protected:
    NullSink a{hallA};
    NullSink b{hallB};
};

TEST_F(TwoOutputs, TheVolumeAddressedByNameIsThatOutputsAlone)
{
    OutputLevelHand volume;
    const std::vector<std::uint32_t> full{PA_VOLUME_NORM, PA_VOLUME_NORM};
    pactl("set-sink-volume velmora_null 100%");
    volume.setOutput(hallB.name);
    EXPECT_EQ(volume.read(), (ChannelLevels{65535, 65535}));
    volume.set({20000, 30000});
    EXPECT_EQ(volume.read(), (ChannelLevels{20000, 30000}));
    EXPECT_THAT(sinkVolumeSeenByPactl("velmora_b"),
                testing::ElementsAre(pulseVolumeFromLevel(20000), pulseVolumeFromLevel(30000)));
    EXPECT_EQ(sinkVolumeSeenByPactl("velmora_a"), full);
    EXPECT_EQ(sinkVolumeSeenByPactl("velmora_null"), full);

    // Empty is the default sink again.
    volume.setOutput({});
    volume.set({1000, 2000});
    EXPECT_THAT(sinkVolumeSeenByPactl("velmora_null"),
                testing::ElementsAre(pulseVolumeFromLevel(1000), pulseVolumeFromLevel(2000)));
    EXPECT_THAT(sinkVolumeSeenByPactl("velmora_b"),
                testing::ElementsAre(pulseVolumeFromLevel(20000), pulseVolumeFromLevel(30000)));
    volume.set({65535, 65535});
}

TEST_F(TwoOutputs, AnOutputThatIsNotThereIsReadAsNothingAndNotSet)
{
    OutputLevelHand volume;
    for (const char *sink : {"velmora_null", "velmora_a", "velmora_b"})
        pactl(std::string("set-sink-volume ") + sink + " 100%");
    const std::vector<std::uint32_t> full{PA_VOLUME_NORM, PA_VOLUME_NORM};
    volume.setOutput("velmora_gone");
    EXPECT_EQ(volume.read(), std::nullopt);
    volume.set({1000, 2000});
    for (const char *sink : {"velmora_null", "velmora_a", "velmora_b"})
        EXPECT_EQ(sinkVolumeSeenByPactl(sink), full) << sink;

    // One that goes away while addressed, and comes back.
    volume.setOutput(hallA.name);
    a.unload();
    EXPECT_EQ(volume.read(), std::nullopt);
    a.load();
    volume.set({3000, 4000});
    EXPECT_EQ(volume.read(), (ChannelLevels{3000, 4000}));
}

// The last list told, once it is as expected.
bool toldAtLast(QSignalSpy &told, const std::optional<SoundOutputList> &expected)
{
    return waitUntil(
        [&] {
            return !told.isEmpty()
                   && told.last().at(0).value<std::optional<SoundOutputList>>() == expected;
        },
        10s);
}

TEST_F(TwoOutputs, FollowingListsTheOutputsAsTheyComeAndGo)
{
    PulseSoundOutputs outputs;
    QSignalSpy told(&outputs, &SoundOutputs::listed);
    outputs.follow();
    EXPECT_TRUE(toldAtLast(told, SoundOutputList{serversOwn, hallA, hallB}));
    b.unload();
    EXPECT_TRUE(toldAtLast(told, SoundOutputList{serversOwn, hallA}));
    b.load();
    EXPECT_TRUE(toldAtLast(told, SoundOutputList{serversOwn, hallA, hallB}));
    // A change that leaves the list as it was is not told.
    const qsizetype tellings = told.size();
    pactl("set-sink-volume velmora_a 50%");
    QTest::qWait(300);
    EXPECT_EQ(told.size(), tellings);
}

TEST_F(TwoOutputs, TheOutputsAreListedAtOnceForTheCommandLine)
{
    EXPECT_EQ(listSoundOutputs(1s), (SoundOutputList{serversOwn, hallA, hallB}));
}

// Far above the limit asked for: this catches a call that waits for the
// server however long it takes, not a slow machine.
constexpr auto muchLongerThanTheLimit = 5s;

TEST(SoundOutputsWithoutServer, TheListingGivesUpInTime)
{
    const auto timedListing = [] {
        const auto start = std::chrono::steady_clock::now();
        const std::optional<SoundOutputList> outputs = listSoundOutputs(300ms);
        EXPECT_LT(std::chrono::steady_clock::now() - start, muchLongerThanTheLimit);
        return outputs;
    };
    {
        ServerAddress pointed("unix:/nonexistent/velmora/native");
        EXPECT_EQ(timedListing(), std::nullopt);
    }
    HeldSoundServer held;
    EXPECT_EQ(timedListing(), std::nullopt);
}

TEST(SoundOutputsWithoutServer, FollowingTellsOfAServerThatComesAndGoes)
{
    PrivateServer server;
    ServerAddress pointed(server.address());
    PulseSoundOutputs outputs(300ms, 200ms);
    QSignalSpy told(&outputs, &SoundOutputs::listed);
    outputs.follow();
    EXPECT_TRUE(toldAtLast(told, std::nullopt));
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(server.start().status, 0);
        EXPECT_TRUE(toldAtLast(told, SoundOutputList{serversOwn}));
        server.stop();
        EXPECT_TRUE(toldAtLast(told, std::nullopt));
    }
}

} // namespace
