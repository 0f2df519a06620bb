// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/pulse_output_volume.h"

#include <chrono>
#include <optional>

// A hand on the machine's output level for tests and benchmarks, beside
// whatever the window drives: the real output volume, each call waited for
// (with the caller's events processed meanwhile) until its answer has come,
// within a bound far above the volume's own limit, so that a call that is
// not bounded shows. A set returns once the level is on the output.
class OutputLevelHand {
public:
    explicit OutputLevelHand(std::chrono::milliseconds callLimit = std::chrono::milliseconds(1000));

    // Nothing when no server answered, or no answer came within the bound.
    std::optional<ChannelLevels> read();
    void set(ChannelLevels levels);
    // Each returns once the server has been asked what the call asks.
    void setOutput(const QString &name);
    void lowerOthers();
    void raiseOthers();
    // Begins connecting, as the program does once its window is painted.
    void connectAhead() { m_volume.connectAhead(); }

private:
    PulseOutputVolume m_volume;
};
