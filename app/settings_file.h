// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/settings_codec.h"
#include "app/whole_file_save.h"
#include "platform/platform_error.h"

#include <QString>

#include <optional>

// Where each value sits among the file's lines: the start delay first, then
// name, pause and volume for each of the six slots.
inline constexpr int startDelayLine = 0;
enum class SlotLine { Name, Pause, Volume };
constexpr int settingsLine(int slot, SlotLine field) { return 1 + slot * 3 + int(field); }
constexpr bool isIntegerLine(int line) { return line == startDelayLine || (line - 1) % 3 != 0; }

// The name a new settings file gets; an existing one is found in any case.
inline constexpr char settingsFileName[] = "ZT.cfg";

// The regular file in `directory` named "zt.cfg" in any letter case, or
// nothing. Should several match, "ZT.cfg" wins, then the lowest in byte order,
// so that reading and saving always pick the same one.
std::optional<QString> findSettingsFile(const QString &directory);

// The lines of the settings file in `directory`, or nothing when there is
// none. Throws PlatformError when the file is there but cannot be read.
// Reads no further than the lines reach, whatever the file's size; of a line
// longer than any field holds, only the start is kept.
std::optional<SettingsLines> readSettingsFile(const QString &directory);

// Replaces the settings file in `directory` (or creates "ZT.cfg") as a whole,
// as saveWholeFile does.
void writeSettingsFile(const QString &directory, const SettingsLines &lines);
void writeSettingsFile(const QString &directory, const SettingsLines &lines, SaveCalls &calls);

// Copies the settings file in `directory` whole to its own name followed by
// ".unread", replacing an older copy, as saveWholeFile does: a file that
// did not load is kept before a save writes over it, and an administrator
// finds the last one placed. Returns the copy's name, or nothing when there
// is no settings file; throws PlatformError when the copy cannot be made.
std::optional<QString> keepUnreadSettingsFile(const QString &directory);

// The error for a line that should hold an integer but does not.
PlatformError conversionError(const QString &text);

// The line's integer by the program's integer rule, or conversionError.
int settingsInteger(const QString &line);
