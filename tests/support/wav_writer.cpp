/*
 * Builds a 16-bit PCM WAV file in memory, a 44-byte header and then the sine samples, and
 * writeToneWav puts those bytes on disk. Every number is appended little-endian, as RIFF requires,
 * whatever the host's byte order.
 */
#include "tests/support/wav_writer.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

constexpr int sampleRate = 44100;
constexpr int bytesPerSample = 2;

void appendLe32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendLe16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

} // namespace

QByteArray toneWavBytes(double seconds, double frequencyHz, double amplitude, int channels)
{
    if (seconds < 0 || channels < 1 || amplitude < 0 || amplitude > 1)
        throw std::invalid_argument("toneWavBytes: bad tone parameters");

    // Rounds to whole frames first, so both size fields agree with the samples written: one second
    // in mono is 44100 frames, 88200 data bytes and a RIFF size of 88236.
    const quint32 frames = quint32(std::lround(seconds * sampleRate));
    const quint32 blockAlign = quint32(channels) * bytesPerSample;
    const quint32 dataSize = frames * blockAlign;

    QByteArray out;
    out.reserve(int(44 + dataSize));
    out.append("RIFF", 4);
    appendLe32(out, 36 + dataSize);
    out.append("WAVEfmt ", 8);
    appendLe32(out, 16);
    appendLe16(out, 1); // integer PCM
    appendLe16(out, quint16(channels));
    appendLe32(out, sampleRate);
    appendLe32(out, sampleRate * blockAlign);
    appendLe16(out, quint16(blockAlign));
    appendLe16(out, 8 * bytesPerSample);
    out.append("data", 4);
    appendLe32(out, dataSize);

    const double step = 2 * std::numbers::pi * frequencyHz / sampleRate;
    for (quint32 i = 0; i < frames; ++i) {
        // Scaling by 32767 keeps an amplitude of 1 within qint16 in both directions; each channel
        // gets the same sample.
        const auto sample = qint16(std::lround(amplitude * 32767 * std::sin(step * i)));
        for (int c = 0; c < channels; ++c)
            appendLe16(out, quint16(sample));
    }
    return out;
}

void writeToneWav(const QString &path, double seconds, double frequencyHz, double amplitude, int channels)
{
    QFile file(path);
    // flush pushes out what QFile still buffers, so that a full disk shows up here and not unseen
    // when the file closes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(toneWavBytes(seconds, frequencyHz, amplitude, channels)) < 0
        || !file.flush())
        throw std::runtime_error("writeToneWav: cannot write " + path.toStdString() + ": "
                                 + file.errorString().toStdString());
}
