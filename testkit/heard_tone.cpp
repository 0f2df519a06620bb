// SPDX-License-Identifier: GPL-3.0-or-later
#include "testkit/heard_tone.h"

#include "playback/level_mapping.h"
#include "testkit/monitor_recorder.h"

#include <cmath>
#include <numbers>

// Predicts a sine's RMS as peak / √2 times the sink's gain, about 0.354 for a peak of 0.5 at gain
// 1, and compares measurements with it.
double heardRms(quint16 channelLevel, double amplitude)
{
    return amplitude / std::numbers::sqrt2 * MonitorRecorder::gain(channelLevel);
}

double heardAtLevel(int level, double amplitude)
{
    return heardRms(levelToChannel(level), amplitude);
}

bool heardNear(double heard, double expected)
{
    return std::abs(heard - expected) <= 0.1 * expected;
}
