// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <chrono>
#include <cstdint>

struct pa_simple;

// A sine on both channels played by this process itself, straight through
// libpulse. What is written is queued on the server whole (up to 2 s) and
// starts at once, so no pause of the caller's thread can starve it and cut
// a tone in two. Throws std::runtime_error when it cannot play.
class TonePlayer {
public:
    TonePlayer();
    ~TonePlayer();
    TonePlayer(const TonePlayer &) = delete;
    TonePlayer &operator=(const TonePlayer &) = delete;

    void play(std::chrono::milliseconds duration);
    void drain();

    static constexpr double peak = 0.5;
    // The RMS of this tone once the sink has scaled it for level.
    static double rmsAt(quint16 level);

private:
    pa_simple *m_stream = nullptr;
    std::int64_t m_frame = 0;
};
