// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo/demo_sounds.h"

#include "resources/wav_encoding.h"

#include <cmath>
#include <numbers>

namespace {

// Computes the demo's sounds as lists of samples at wavSampleRate. render adds decaying notes into
// one buffer, so notes may overlap, and sweep glides a single sine from one pitch to another.
// demoSounds pairs each result with its file name, pause and level.
struct Note {
    double startSeconds;
    double frequencyHz;
    double seconds;
    double decayPerSecond; // how fast the note dies away
};

// Mixes decaying notes with a few soft overtones, so they ring like bells
// rather than buzz like test tones; a short attack avoids clicks.
std::vector<float> render(const std::vector<Note> &notes, double totalSeconds)
{
    std::vector<float> out(std::size_t(totalSeconds * wavSampleRate), 0.0f);
    const double overtones[][2] = {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.15}, {4.2, 0.08}};
    for (const Note &note : notes) {
        const auto first = std::size_t(note.startSeconds * wavSampleRate);
        const auto count = std::size_t(note.seconds * wavSampleRate);
        // A note that would run past totalSeconds is cut at the buffer's end.
        for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
            const double t = double(i) / wavSampleRate;
            // Climbs from 0 to full in 5 ms; at 2.5 ms it is 0.5.
            const double attack = std::min(1.0, t / 0.005);
            const double envelope = attack * std::exp(-note.decayPerSecond * t);
            double value = 0;
            for (const auto &[multiple, weight] : overtones)
                value += weight * std::sin(2 * std::numbers::pi * note.frequencyHz * multiple * t);
            // The weights add up to 1.58, so one note stays within 0.3 * 1.58 = 0.474 and two at
            // once still fit in -1..1.
            out[first + i] += float(0.3 * envelope * value);
        }
    }
    return out;
}

std::vector<float> sweep(double fromHz, double toHz, double seconds)
{
    std::vector<float> out(std::size_t(seconds * wavSampleRate));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double progress = double(i) / double(out.size());
        // The phase is summed from the frequency of the moment. Multiplying that frequency by the
        // time instead would overshoot: a one-second sweep from 300 to 1200 Hz would end sounding
        // at 2100 Hz.
        phase += 2 * std::numbers::pi * (fromHz + (toHz - fromHz) * progress) / wavSampleRate;
        // Rises over the first 5% and falls over the last 10%, so that neither end clicks.
        const double fade = std::min({1.0, progress / 0.05, (1 - progress) / 0.1});
        out[i] = float(0.4 * fade * std::sin(phase));
    }
    return out;
}

} // namespace

std::vector<DemoSound> demoSounds()
{
    return {
        {QStringLiteral("chime.wav"), 0, 5, render({{0, 1318.5, 1.6, 3.0}}, 1.6)},
        {QStringLiteral("double beep.wav"), 1, 4, render({{0, 1000, 0.15, 8}, {0.25, 1000, 0.15, 8}}, 0.45)},
        {QStringLiteral("melody.wav"), 0, 6,
         render({{0, 523.3, 0.4, 4}, {0.3, 659.3, 0.4, 4}, {0.6, 784.0, 0.4, 4}, {0.9, 1046.5, 0.8, 3}}, 1.7)},
        {QStringLiteral("gong.wav"), 1, 7, render({{0, 196.0, 2.5, 1.5}, {0, 293.7, 2.5, 2.5}}, 2.5)},
        {QStringLiteral("ding-dong.wav"), 0, 3, render({{0, 659.3, 0.9, 2.5}, {0.6, 523.3, 1.2, 2.0}}, 1.8)},
        {QStringLiteral("rising sweep.wav"), 1, 8, sweep(300, 1200, 1.0)},
    };
}
