// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the bells are heard and whether other sounds dip under them: chosen
// once per start directory and kept in a file of the program's own beside
// the settings file, whose format stays as it is.
struct SoundChoice {
    // A sound server's output by its name; the desktop's default when empty.
    QString output;
    bool ducking = false;
    friend bool operator==(const SoundChoice &, const SoundChoice &) = default;
};

inline constexpr char soundChoiceFileName[] = "velmora-output.cfg";

// The choice kept in `directory`; the defaults when there is none. Lines
// the program does not know are passed over, so that a file a later version
// wrote still gives what this one knows. Throws PlatformError when the file
// is there but cannot be read.
SoundChoice readSoundChoice(const QString &directory);
// Replaces the file as a whole, as the settings file is saved, so that a
// failed save leaves the old one; throws PlatformError with the system's
// error.
void writeSoundChoice(const QString &directory, const SoundChoice &choice);
