// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Writes a 16-bit PCM WAV file at 44100 Hz holding a sine tone, so that tests
// make the sound files they play instead of shipping them. amplitude is a
// fraction of full scale (0..1); every channel carries the same tone.
// Throws std::runtime_error when the file cannot be written.
void writeToneWav(const QString &path, double seconds, double frequencyHz,
                  double amplitude = 0.5, int channels = 2);

// The bytes of such a file, for tests that cut or damage one.
QByteArray toneWavBytes(double seconds, double frequencyHz,
                        double amplitude = 0.5, int channels = 2);
