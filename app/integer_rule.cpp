// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/integer_rule.h"

#include <cstdint>

namespace {

// Reads text as a 32-bit signed integer. The prefix after any leading spaces picks the hexadecimal
// or the decimal reader, and both check the range after every digit, so the 64-bit running value
// cannot overflow however long the text is. Empty text, a stray character or too large a number
// gives nothing.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

std::optional<int> parseHex(const QString &text, qsizetype pos)
{
    if (pos >= text.size())
        return std::nullopt;
    std::uint64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = hexDigit(text[pos]);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + std::uint64_t(digit);
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    // The top bit becomes the sign: "$FFFFFFFF" gives -1 and "$7FFFFFFF" gives 2147483647.
    return int(std::int32_t(std::uint32_t(value)));
}

std::optional<int> parseDecimal(const QString &text, qsizetype pos)
{
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    if (pos >= text.size())
        return std::nullopt;
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const char16_t u = text[pos].unicode();
        if (u < '0' || u > '9')
            return std::nullopt;
        value = value * 10 + (u - '0');
        if (value > limit)
            return std::nullopt;
    }
    return int(negative ? -value : value);
}

} // namespace

std::optional<int> parseInteger(const QString &text)
{
    qsizetype pos = 0;
    while (pos < text.size() && text[pos] == u' ')
        ++pos;
    const QStringView rest = QStringView(text).mid(pos);
    // "0x1F" skips two characters and gives 31; parseDecimal would stop at its "x" and give
    // nothing.
    if (rest.startsWith(u"0x") || rest.startsWith(u"0X"))
        return parseHex(text, pos + 2);
    if (rest.startsWith(u'$') || rest.startsWith(u'x') || rest.startsWith(u'X'))
        return parseHex(text, pos + 1);
    return parseDecimal(text, pos);
}
