// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>

// Waits until the condition holds or the time is up, saying which. With a Qt
// application running, its events are processed meanwhile, so that timers
// and the window go on. Generous limits only: this waits for progress and
// never judges speed.
bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit);
