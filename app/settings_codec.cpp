// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings_codec.h"

#include "platform/program_text.h"

namespace {

constexpr char lineEnd = '\r';
constexpr char lineFeed = '\n';
constexpr char endOfFile = 26;

} // namespace

SettingsLines decodeSettings(QByteArrayView bytes)
{
    const qsizetype eof = bytes.indexOf(endOfFile);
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
        pos = end + 1;
        if (pos < bytes.size() && bytes[pos] == lineFeed)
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
