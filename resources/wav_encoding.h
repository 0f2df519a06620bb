// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <vector>

// 16-bit PCM WAV at 44100 Hz. Samples run from -1 to 1 (clipped beyond);
// every channel carries the same signal.
inline constexpr int wavSampleRate = 44100;
QByteArray wavBytes(const std::vector<float> &samples, int channels = 1);
