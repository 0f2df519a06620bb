// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>

// The settings file is a fixed number of text lines; everything past them is
// ignored and every missing one reads as empty text.
inline constexpr int settingsLineCount = 19;
using SettingsLines = std::array<QString, settingsLineCount>;

// Which byte ends the file's lines. The program ends every line with CR LF,
// and its first line is an integer, so a CR comes before any LF in every
// file it wrote (a file cut short within the first line holds neither):
// such a file splits at CR as it always has, and a lone LF in it is text.
// Only a file whose lines hold no CR before the last line's LF (as
// configuration management writes it) splits at LF, so no file the program
// wrote can read differently.
class SettingsLineEnd {
public:
    static constexpr char carriageReturn = '\r';
    static constexpr char lineFeed = '\n';
    static constexpr char endOfFile = 26;

    // Looks at the file's next bytes; tells the line end once they settle it.
    std::optional<char> take(QByteArrayView chunk);
    // A file that ends, or reaches byte 26, with no CR in it splits at LF.
    static constexpr char atEnd = lineFeed;

private:
    int m_lineFeeds = 0;
};

// Splits the file's bytes into its lines at the line end SettingsLineEnd
// finds: at CR, with an LF right after it belonging to that end and a lone
// LF text; or at LF. Byte 26 ends the file.
SettingsLines decodeSettings(QByteArrayView bytes);

// Every line ended by CR LF.
QByteArray encodeSettings(const SettingsLines &lines);
