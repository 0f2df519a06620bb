// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The sound server as another of its clients sees and changes it, through
// pactl. Throws std::runtime_error when pactl fails; returns what it printed.
std::string pactl(const std::string &arguments);
// The sink's raw volume, front-left and front-right.
std::vector<std::uint32_t> sinkVolumeSeenByPactl(const std::string &sink = "@DEFAULT_SINK@");
