// SPDX-License-Identifier: GPL-3.0-or-later
#include "testkit/wav_writer.h"

#include "resources/wav_encoding.h"
#include "testkit/file_bytes.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

// Computes a sine as one series of float samples, lets wavBytes encode it for the channels asked
// for, and writes the bytes to a file when given a path. Parameters out of range throw before
// anything is written.
QByteArray toneWavBytes(double seconds, double frequencyHz, double amplitude, int channels)
{
    if (seconds < 0 || channels < 1 || amplitude < 0 || amplitude > 1)
        throw std::invalid_argument("toneWavBytes: bad tone parameters");
    // Rounded to the nearest whole sample: 0.5 s at 44100 Hz gives 22050.
    std::vector<float> samples(std::size_t(std::lround(seconds * wavSampleRate)));
    const double step = 2 * std::numbers::pi * frequencyHz / wavSampleRate;
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(amplitude * std::sin(step * double(i)));
    return wavBytes(samples, channels);
}

void writeToneWav(const QString &path, double seconds, double frequencyHz, double amplitude, int channels)
{
    writeFile(path, toneWavBytes(seconds, frequencyHz, amplitude, channels));
}
