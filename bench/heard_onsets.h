// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testkit/monitor_recorder.h"

#include <chrono>
#include <vector>

// Times on a MonitorRecorder's time line, in fractions of a millisecond.
using Ms = std::chrono::duration<double, std::milli>;

// How long after each stamp the first sound after it began on the monitor,
// in milliseconds; throws std::runtime_error when a stamp is followed by no
// sound.
std::vector<double> latencies(const std::vector<Ms> &stamps, const std::vector<MonitorLevel> &levels);
