// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// What the output monitor hears of a sine tone as tests and benchmarks play
// them (half of full scale unless said otherwise, as writeToneWav writes).

// Quieter than this on both channels is taken for silence: far below the
// quietest level a tone is played at, far above what a still output gives.
constexpr double monitorSilence = 1e-3;

// The loudness (RMS) of a sine of this peak amplitude once the sink has
// scaled it for this channel level.
double heardRms(quint16 channelLevel, double amplitude = 0.5);
// The same at one of the window's levels (0..8).
double heardAtLevel(int level, double amplitude = 0.5);
// Within a tenth of what was expected: the sink, the monitor's windows and
// a loaded machine blur a level by a few percent, one level step is far more.
bool heardNear(double heard, double expected);
