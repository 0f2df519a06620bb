// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings_codec.h"

#include "platform/program_text.h"

// Converts between the settings file's bytes and its fixed array of lines. Decoding settles the
// line end over all the bytes first, then drops everything from byte 26 on and splits the rest.
// The LF count lives in the object, so a file can be fed to take in chunks, in order.
std::optional<char> SettingsLineEnd::take(QByteArrayView chunk)
{
    for (const char c : chunk) {
        if (c == carriageReturn)
            return carriageReturn;
        if (c == endOfFile || (c == lineFeed && ++m_lineFeeds == settingsLineCount))
            return lineFeed;
    }
    return std::nullopt;
}

SettingsLines decodeSettings(QByteArrayView bytes)
{
    const char lineEnd = SettingsLineEnd().take(bytes).value_or(SettingsLineEnd::atEnd);
    const qsizetype eof = bytes.indexOf(SettingsLineEnd::endOfFile);
    if (eof >= 0)
        bytes = bytes.first(eof);

    SettingsLines lines;
    qsizetype pos = 0;
    for (QString &line : lines) {
        if (pos >= bytes.size())
            break;
        qsizetype end = bytes.indexOf(lineEnd, pos);
        if (end < 0)
            end = bytes.size();
        line = decodeProgramText(bytes.sliced(pos, end - pos));
        // With CR as line end, "5\r\nbell" has end at 1 and pos at 2, then 3 once the LF is
        // skipped.
        pos = end + 1;
        if (lineEnd == SettingsLineEnd::carriageReturn && pos < bytes.size()
            && bytes[pos] == SettingsLineEnd::lineFeed)
            ++pos;
    }
    return lines;
}

QByteArray encodeSettings(const SettingsLines &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += encodeProgramText(line) + "\r\n";
    return bytes;
}
