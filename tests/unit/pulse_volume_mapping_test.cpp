// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pulse_volume_mapping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// |a/b - c/d| <= 1/2 step of the finer scale, in integers.
bool withinHalfStep(std::int64_t level, std::int64_t volume)
{
    // Both fractions are multiplied by 65535 * PA_VOLUME_NORM, which leaves no division to round.
    // Level 32768 against volume 32768 gives 2147483648 - 2147450880 = 32768, and twice that is
    // 65536, just within the bound. The products pass what a signed 32-bit number holds, hence the
    // 64-bit arguments.
    const std::int64_t error = level * PA_VOLUME_NORM - volume * 65535;
    return 2 * std::abs(error) <= std::int64_t(PA_VOLUME_NORM);
}

TEST(PulseVolumeScale, EveryLevelIsLinearAndComesBackUnchanged)
{
    // The counter is wider than 16 bits because a 16-bit one would wrap at 65535 and never leave
    // the loop.
    for (std::uint32_t level = 0; level <= 65535; ++level) {
        const pa_volume_t volume = pulseVolumeFromLevel(level);
        ASSERT_TRUE(withinHalfStep(level, volume)) << level << " -> " << volume;
        ASSERT_EQ(levelFromPulseVolume(volume), level) << level << " -> " << volume;
    }
    EXPECT_EQ(pulseVolumeFromLevel(0), PA_VOLUME_MUTED);
    EXPECT_EQ(pulseVolumeFromLevel(65535), PA_VOLUME_NORM);
}

TEST(PulseVolumeScale, AnyVolumeAnotherProgramSetReadsAsTheNearestLevel)
{
    // The 65537 volumes from 0 to PA_VOLUME_NORM share 65536 levels, so two of them must read as
    // the same level. That is why nearness is checked here and not a round trip.
    for (pa_volume_t volume = 0; volume <= PA_VOLUME_NORM; ++volume)
        ASSERT_TRUE(withinHalfStep(levelFromPulseVolume(volume), volume)) << volume;
}

// A sink the user boosted past 100 % is given back exactly as loud; the
// level scale rises with the volume all the way, so louder stays louder.
TEST(PulseVolumeScale, ABoostedVolumeReadsAboveFullAndComesBackExactly)
{
    // Starting at exactly 100 % also covers the join of the two ranges: 65536 reads as 65535, and
    // the volume below it as 65534.
    for (pa_volume_t volume = PA_VOLUME_NORM; volume <= 4 * PA_VOLUME_NORM; ++volume) {
        const quint32 level = levelFromPulseVolume(volume);
        ASSERT_EQ(pulseVolumeFromLevel(level), volume) << volume;
        ASSERT_EQ(levelFromPulseVolume(pulseVolumeFromLevel(level)), level) << volume;
        ASSERT_GT(level, levelFromPulseVolume(volume - 1)) << volume;
    }
    struct Case {
        const char *name;
        pa_volume_t volume;
        quint32 level;
    };
    // From 100 % up the level is the volume less one: 65537 gives 65536, and 98304 gives 98303.
    const std::vector<Case> cases = {
        {"one step above 100 %", PA_VOLUME_NORM + 1, 65536},
        {"150 %", PA_VOLUME_NORM * 3 / 2, 98303},
        {"the loudest a sink takes", PA_VOLUME_MAX, PA_VOLUME_MAX - 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(levelFromPulseVolume(c.volume), c.level);
        EXPECT_EQ(pulseVolumeFromLevel(c.level), c.volume);
    }
    // Levels past the top of the scale stay at the loudest valid volume.
    for (const quint32 level : {quint32(PA_VOLUME_MAX), quint32(0xFFFFFFFF)})
        EXPECT_EQ(pulseVolumeFromLevel(level), PA_VOLUME_MAX) << level;
}

// One channel layout, with what each channel should receive in the order of its positions, and the
// left and right pair that should be read back.
struct MapCase {
    const char *name;
    std::vector<pa_channel_position_t> positions;
    std::vector<quint32> expectedChannels; // levels each channel is set to
    ChannelLevels expectedRead;
};

// The init call leaves a map with no channels, so the count has to be set along with the
// positions. The list may hold at most PA_CHANNELS_MAX entries, the size of the map's array.
pa_channel_map channelMap(const std::vector<pa_channel_position_t> &positions)
{
    pa_channel_map map;
    pa_channel_map_init(&map);
    map.channels = std::uint8_t(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        map.map[i] = positions[i];
    return map;
}

// The mean is written out by hand and rounded half up: 65535 and 16384 average 40959.5, given as
// 40960.
struct LevelPair {
    quint32 left, right, mean;
};

class PulseSinkChannels : public testing::TestWithParam<LevelPair> {};

TEST_P(PulseSinkChannels, LevelsLandByPositionAndReadBack)
{
    const auto [left, right, mean] = GetParam();
    // Channels on a side take that side's level, while centre, LFE, mono and unplaced channels
    // take the mean. A layout without sides has lost the difference, so it reads back the mean
    // twice.
    const std::vector<MapCase> cases = {
        {"stereo", {PA_CHANNEL_POSITION_FRONT_LEFT, PA_CHANNEL_POSITION_FRONT_RIGHT},
         {left, right}, {left, right}},
        {"stereo, right first", {PA_CHANNEL_POSITION_FRONT_RIGHT, PA_CHANNEL_POSITION_FRONT_LEFT},
         {right, left}, {left, right}},
        {"mono", {PA_CHANNEL_POSITION_MONO}, {mean}, {mean, mean}},
        {"5.1",
         {PA_CHANNEL_POSITION_FRONT_LEFT, PA_CHANNEL_POSITION_FRONT_RIGHT,
          PA_CHANNEL_POSITION_REAR_LEFT, PA_CHANNEL_POSITION_REAR_RIGHT,
          PA_CHANNEL_POSITION_FRONT_CENTER, PA_CHANNEL_POSITION_LFE},
         {left, right, left, right, mean, mean}, {left, right}},
        {"no positions", {PA_CHANNEL_POSITION_AUX0, PA_CHANNEL_POSITION_AUX1},
         {mean, mean}, {mean, mean}},
    };
    for (const MapCase &c : cases) {
        SCOPED_TRACE(c.name);
        const pa_channel_map map = channelMap(c.positions);
        const pa_cvolume volume = sinkVolumeFromLevels({left, right}, map);
        // The count must match before the loop below indexes the channels by the expected list.
        ASSERT_EQ(volume.channels, c.expectedChannels.size());
        ASSERT_TRUE(pa_cvolume_valid(&volume));
        for (std::size_t i = 0; i < c.expectedChannels.size(); ++i)
            EXPECT_EQ(volume.values[i], pulseVolumeFromLevel(c.expectedChannels[i])) << "channel " << i;
        EXPECT_EQ(levelsFromSinkVolume(volume, map), c.expectedRead);
    }
}

// The pairs lie within full scale, astride it with a mean of exactly 65535, and wholly above it.
INSTANTIATE_TEST_SUITE_P(Levels, PulseSinkChannels,
                         testing::Values(LevelPair{65535, 16384, 40960}, LevelPair{98303, 32767, 65535},
                                         LevelPair{131071, 98303, 114687}));

// A mono sink makes the mean visible: 0 and 1 average 0.5 and read as 1. The last pair adds up to
// 4294967291, more than a signed 32-bit sum could hold, and must still give top.
TEST(PulseSinkMean, RoundsHalfUpAndCannotOverflow)
{
    pa_channel_map mono;
    pa_channel_map_init_mono(&mono);
    EXPECT_EQ(levelsFromSinkVolume(sinkVolumeFromLevels({0, 1}, mono), mono), (ChannelLevels{1, 1}));
    EXPECT_EQ(levelsFromSinkVolume(sinkVolumeFromLevels({65535, 65534}, mono), mono),
              (ChannelLevels{65535, 65535}));
    constexpr quint32 top = PA_VOLUME_MAX - 1;
    EXPECT_EQ(levelsFromSinkVolume(sinkVolumeFromLevels({top, top - 1}, mono), mono), (ChannelLevels{top, top}));
}

} // namespace
