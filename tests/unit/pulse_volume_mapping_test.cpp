#include "platform/pulse_volume_mapping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// |a/b - c/d| <= 1/2 step of the finer scale, in integers.
bool withinHalfStep(std::int64_t level, std::int64_t volume)
{
    const std::int64_t error = level * PA_VOLUME_NORM - volume * 65535;
    return 2 * std::abs(error) <= std::int64_t(PA_VOLUME_NORM);
}

TEST(PulseVolumeScale, EveryLevelIsLinearAndComesBackUnchanged)
{
    for (std::uint32_t level = 0; level <= 65535; ++level) {
        const pa_volume_t volume = pulseVolumeFromLevel(quint16(level));
        ASSERT_TRUE(withinHalfStep(level, volume)) << level << " -> " << volume;
        ASSERT_EQ(levelFromPulseVolume(volume), level) << level << " -> " << volume;
    }
    EXPECT_EQ(pulseVolumeFromLevel(0), PA_VOLUME_MUTED);
    EXPECT_EQ(pulseVolumeFromLevel(65535), PA_VOLUME_NORM);
}

TEST(PulseVolumeScale, AnyVolumeAnotherProgramSetReadsAsTheNearestLevel)
{
    for (pa_volume_t volume = 0; volume <= PA_VOLUME_NORM; ++volume)
        ASSERT_TRUE(withinHalfStep(levelFromPulseVolume(volume), volume)) << volume;
    for (pa_volume_t boosted : {PA_VOLUME_NORM + 1, PA_VOLUME_NORM * 3 / 2, PA_VOLUME_MAX})
        EXPECT_EQ(levelFromPulseVolume(boosted), 65535) << boosted;
}

struct MapCase {
    const char *name;
    std::vector<pa_channel_position_t> positions;
    std::vector<quint16> expectedChannels; // levels each channel is set to
    ChannelLevels expectedRead;
};

pa_channel_map channelMap(const std::vector<pa_channel_position_t> &positions)
{
    pa_channel_map map;
    pa_channel_map_init(&map);
    map.channels = std::uint8_t(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        map.map[i] = positions[i];
    return map;
}

TEST(PulseSinkChannels, LevelsLandByPositionAndReadBack)
{
    constexpr quint16 left = 65535, right = 16384, mean = 40960;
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
        ASSERT_EQ(volume.channels, c.expectedChannels.size());
        ASSERT_TRUE(pa_cvolume_valid(&volume));
        for (std::size_t i = 0; i < c.expectedChannels.size(); ++i)
            EXPECT_EQ(volume.values[i], pulseVolumeFromLevel(c.expectedChannels[i])) << "channel " << i;
        EXPECT_EQ(levelsFromSinkVolume(volume, map), c.expectedRead);
    }
}

TEST(PulseSinkChannels, TheMeanRoundsHalfUpAndCannotOverflow)
{
    pa_channel_map mono;
    pa_channel_map_init_mono(&mono);
    EXPECT_EQ(levelsFromSinkVolume(sinkVolumeFromLevels({0, 1}, mono), mono), (ChannelLevels{1, 1}));
    EXPECT_EQ(levelsFromSinkVolume(sinkVolumeFromLevels({65535, 65534}, mono), mono),
              (ChannelLevels{65535, 65535}));
}

} // namespace
