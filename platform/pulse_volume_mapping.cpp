// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pulse_volume_mapping.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::uint64_t fullLevel = ChannelLevels::full;

enum class Side { Left, Right, Neither };

Side sideOf(pa_channel_position_t position)
{
    switch (position) {
    case PA_CHANNEL_POSITION_FRONT_LEFT:
    case PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER:
    case PA_CHANNEL_POSITION_SIDE_LEFT:
    case PA_CHANNEL_POSITION_REAR_LEFT:
    case PA_CHANNEL_POSITION_TOP_FRONT_LEFT:
    case PA_CHANNEL_POSITION_TOP_REAR_LEFT:
        return Side::Left;
    case PA_CHANNEL_POSITION_FRONT_RIGHT:
    case PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER:
    case PA_CHANNEL_POSITION_SIDE_RIGHT:
    case PA_CHANNEL_POSITION_REAR_RIGHT:
    case PA_CHANNEL_POSITION_TOP_FRONT_RIGHT:
    case PA_CHANNEL_POSITION_TOP_REAR_RIGHT:
        return Side::Right;
    default:
        return Side::Neither;
    }
}

} // namespace

// Both directions round to nearest. The scales differ by one step in 65535,
// so a level maps either onto itself or one above it, never onto a volume
// that rounds back to a neighbour; no ties occur on the way there.
// Above full level, level + 1 is the volume: continuous at full, where both
// pieces meet on PA_VOLUME_NORM.
pa_volume_t pulseVolumeFromLevel(quint32 level)
{
    if (level > fullLevel)
        return pa_volume_t(std::min<std::uint64_t>(level + std::uint64_t(1), PA_VOLUME_MAX));
    return pa_volume_t((level * std::uint64_t(PA_VOLUME_NORM) + fullLevel / 2) / fullLevel);
}

quint32 levelFromPulseVolume(pa_volume_t volume)
{
    if (volume > PA_VOLUME_NORM)
        return std::min<pa_volume_t>(volume, PA_VOLUME_MAX) - 1;
    return quint32((volume * fullLevel + PA_VOLUME_NORM / 2) / PA_VOLUME_NORM);
}

pa_cvolume sinkVolumeFromLevels(ChannelLevels levels, const pa_channel_map &map)
{
    const auto mean = quint32((std::uint64_t(levels.left) + levels.right + 1) / 2);
    pa_cvolume volume;
    pa_cvolume_init(&volume);
    volume.channels = map.channels;
    for (unsigned i = 0; i < map.channels; ++i) {
        switch (sideOf(map.map[i])) {
        case Side::Left: volume.values[i] = pulseVolumeFromLevel(levels.left); break;
        case Side::Right: volume.values[i] = pulseVolumeFromLevel(levels.right); break;
        case Side::Neither: volume.values[i] = pulseVolumeFromLevel(mean); break;
        }
    }
    return volume;
}

ChannelLevels levelsFromSinkVolume(const pa_cvolume &volume, const pa_channel_map &map)
{
    const auto at = [&](pa_channel_position_t position) {
        return levelFromPulseVolume(pa_channel_map_has_position(&map, position)
                ? pa_cvolume_get_position(&volume, &map, position)
                : pa_cvolume_avg(&volume));
    };
    return {at(PA_CHANNEL_POSITION_FRONT_LEFT), at(PA_CHANNEL_POSITION_FRONT_RIGHT)};
}
