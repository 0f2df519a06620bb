// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/fuzz/settings_reader_check.h"

#include "app/settings_codec.h"
#include "app/integer_rule.h"

#include <cstdlib>

namespace {

void require(bool property)
{
    if (!property)
        std::abort();
}

// An integer the rule accepts is written in a form it reads back.
void checkInteger(const QString &text)
{
    if (const std::optional<int> value = parseInteger(text))
        require(parseInteger(QString::number(*value)) == value);
}

} // namespace

void checkSettingsReader(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const SettingsLines lines = decodeSettings(bytes);

    // What was read is written back so that it reads the same again.
    require(decodeSettings(encodeSettings(lines)) == lines);

    for (const QString &line : lines) {
        require(!line.contains(u'\r'));
        checkInteger(line);
    }
    checkInteger(QString::fromLatin1(bytes));
}
