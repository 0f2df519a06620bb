// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/wav_encoding.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

// Builds a complete WAV file in memory: a 44-byte header, then the samples as little-endian 16-bit
// integers, each repeated once per channel. The sizes in the header are computed up front from the
// sample count, so they must match what the loop at the end appends.
constexpr int bytesPerSample = 2;

template <typename T>
void appendLittleEndian(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

} // namespace

QByteArray wavBytes(const std::vector<float> &samples, int channels)
{
    const quint32 blockAlign = quint32(channels) * bytesPerSample;
    const quint32 dataSize = quint32(samples.size()) * blockAlign;

    QByteArray out;
    out.reserve(int(44 + dataSize));
    out.append("RIFF", 4);
    // The RIFF size leaves out the 8 bytes up to and including itself, hence 36 and not 44.
    appendLittleEndian<quint32>(out, 36 + dataSize);
    out.append("WAVEfmt ", 8);
    appendLittleEndian<quint32>(out, 16);
    appendLittleEndian<quint16>(out, 1); // integer PCM
    appendLittleEndian<quint16>(out, quint16(channels));
    appendLittleEndian<quint32>(out, wavSampleRate);
    appendLittleEndian<quint32>(out, wavSampleRate * blockAlign);
    appendLittleEndian<quint16>(out, quint16(blockAlign));
    appendLittleEndian<quint16>(out, 8 * bytesPerSample);
    out.append("data", 4);
    appendLittleEndian<quint32>(out, dataSize);
    for (float sample : samples) {
        // Clamping first keeps the product within qint16: 0.5 becomes 16384, and -3 becomes
        // -32767.
        const auto value = qint16(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767));
        for (int c = 0; c < channels; ++c)
            appendLittleEndian<qint16>(out, value);
    }
    return out;
}
