// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>

// The settings file is a fixed number of text lines; everything past them is
// ignored and every missing one reads as empty text.
inline constexpr int settingsLineCount = 19;
using SettingsLines = std::array<QString, settingsLineCount>;

// Splits the file's bytes into its lines: a line ends at CR, with an LF right
// after it belonging to that end; a lone LF is text; byte 26 ends the file.
SettingsLines decodeSettings(QByteArrayView bytes);

// Every line ended by CR LF.
QByteArray encodeSettings(const SettingsLines &lines);
