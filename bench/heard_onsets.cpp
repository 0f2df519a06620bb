// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/heard_onsets.h"

#include "testkit/heard_tone.h"

#include <algorithm>
#include <stdexcept>

namespace {

const MonitorLevel &windowAt(const std::vector<MonitorLevel> &levels, std::chrono::milliseconds at)
{
    return *std::find_if(levels.begin(), levels.end(), [&](const MonitorLevel &l) { return l.at == at; });
}

// Times are taken from the wall clock of each window, not from the count of
// samples: a loaded PipeWire drops monitor samples, which would pull every
// later sound earlier on the sample count.
Ms heardEnd(const SoundStretch &stretch, const std::vector<MonitorLevel> &levels)
{
    return Ms(windowAt(levels, stretch.end - MonitorRecorder::window).heard) + Ms(MonitorRecorder::window);
}

// When the sound began inside the first window that holds it: a steady tone
// that fills a fraction f of a window is √f times as loud there as in full
// windows. Refines the monitor's 20 ms windows to about a millisecond.
Ms onset(const SoundStretch &stretch, const std::vector<MonitorLevel> &levels)
{
    const MonitorLevel &first = windowAt(levels, stretch.begin);
    const double full = std::max(stretch.left, stretch.right);
    const double part = std::max(first.left, first.right);
    const double filled = std::clamp(part * part / (full * full), 0.0, 1.0);
    return Ms(first.heard) + Ms(MonitorRecorder::window) * (1 - filled);
}

} // namespace

std::vector<double> latencies(const std::vector<Ms> &stamps, const std::vector<MonitorLevel> &levels)
{
    const auto heard = MonitorRecorder::stretches(levels, monitorSilence);
    std::vector<double> found;
    auto next = heard.begin();
    for (const Ms &stamp : stamps) {
        next = std::find_if(next, heard.end(), [&](const SoundStretch &s) { return heardEnd(s, levels) > stamp; });
        if (next == heard.end())
            throw std::runtime_error("a play was never heard on the monitor");
        found.push_back((onset(*next, levels) - stamp).count());
        ++next;
    }
    return found;
}
