// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

// The six short sounds of the demo set-up, synthesised here rather than
// taken from anywhere: each with the pause before it and its volume level.
struct DemoSound {
    QString fileName;
    int pauseMinutes;
    int level;
    std::vector<float> samples; // mono, 44100 Hz, -1..1
};

std::vector<DemoSound> demoSounds();
