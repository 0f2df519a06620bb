// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/output_volume.h"

#include <pulse/channelmap.h>
#include <pulse/volume.h>

// How the program's channel levels sit on a sink's volume. Up to full level
// the scale is linear onto 0..PA_VOLUME_NORM, so full level is the sink's
// 100 %. Above it, where only a volume read from a boosted sink leads, each
// level is one step of the sink's volume, up to PA_VOLUME_MAX: that volume
// is given back exactly, which the finer scale below 100 % could not do.
// Every level comes back unchanged from the volume it was turned into (what
// is read after a set is what was set).
pa_volume_t pulseVolumeFromLevel(quint32 level);
quint32 levelFromPulseVolume(pa_volume_t volume);

// Left and right go to the front-left and front-right channels, the other
// channels of the left and right sides follow them so the balance holds;
// mono, centre and the rest get the mean of the two.
pa_cvolume sinkVolumeFromLevels(ChannelLevels levels, const pa_channel_map &map);
// Front-left and front-right read back as left and right; where a sink has
// no such channel (mono, for one) that side reads the mean of all channels.
ChannelLevels levelsFromSinkVolume(const pa_cvolume &volume, const pa_channel_map &map);
