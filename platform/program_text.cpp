// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program_text.h"

#include "platform/platform_error.h"

#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <optional>

namespace {

constexpr char16_t undefinedCp1251Char = 0x98;

// QString's own units, so iconv's output is the string's storage as is.
constexpr const char *nativeUtf16 =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";

class Iconv {
public:
    Iconv(const char *to, const char *from) : m_cd(iconv_open(to, from))
    {
        // Only a broken installation lacks these converters; no program code
        // fits it better than the system's own number.
        if (m_cd == iconv_t(-1))
            throw PlatformError(QStringLiteral("I/O error %1").arg(errno));
    }
    ~Iconv() { iconv_close(m_cd); }
    Iconv(const Iconv &) = delete;
    Iconv &operator=(const Iconv &) = delete;

    operator iconv_t() const { return m_cd; }

private:
    iconv_t m_cd;
};

// Runs the whole input through iconv. Where it stops at input it cannot
// convert, `stuck` may append a substitute to the output and return how many
// input bytes that stood for; returning 0 gives the conversion up.
template <typename Stuck>
std::optional<QByteArray> convert(const char *to, const char *from, QByteArrayView input,
                                  Stuck stuck)
{
    Iconv cd(to, from);
    QByteArray output;
    char *in = const_cast<char *>(input.data());
    size_t inLeft = size_t(input.size());
    char buffer[1024];
    while (inLeft > 0) {
        char *out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        output.append(buffer, out - buffer);
        if (rc != size_t(-1) || error == E2BIG)
            continue;
        const qsizetype used = stuck(QByteArrayView(in, qsizetype(inLeft)), output);
        if (used == 0)
            return std::nullopt;
        in += used;
        inLeft -= size_t(used);
    }
    return output;
}

QString fromNativeUtf16(const QByteArray &units)
{
    return QString(reinterpret_cast<const QChar *>(units.constData()), units.size() / 2);
}

void appendUnit(QByteArray &units, char16_t unit)
{
    units.append(reinterpret_cast<const char *>(&unit), sizeof unit);
}

std::optional<QString> fromStrictUtf8(QByteArrayView bytes)
{
    const auto units = convert(nativeUtf16, "UTF-8", bytes,
                               [](QByteArrayView, QByteArray &) { return 0; });
    if (!units)
        return std::nullopt;
    return fromNativeUtf16(*units);
}

QString fromCp1251(QByteArrayView bytes)
{
    // A byte the code page leaves undefined keeps its own value as a C1
    // control, as Windows reads it, so the rest of the line survives and
    // the byte is written back as it was.
    const auto units = convert(nativeUtf16, "CP1251", bytes,
                               [](QByteArrayView rest, QByteArray &out) {
                                   appendUnit(out, char16_t(uchar(rest.front())));
                                   return 1;
                               });
    return fromNativeUtf16(*units);
}

std::optional<QByteArray> toCp1251(const QString &text)
{
    const QByteArrayView units(reinterpret_cast<const char *>(text.utf16()),
                               text.size() * qsizetype(sizeof(char16_t)));
    return convert("CP1251", nativeUtf16, units, [](QByteArrayView rest, QByteArray &out) {
        char16_t unit;
        if (rest.size() < qsizetype(sizeof unit))
            return 0;
        std::memcpy(&unit, rest.data(), sizeof unit);
        if (unit != undefinedCp1251Char)
            return 0;
        out.append(char(undefinedCp1251Char));
        return int(sizeof unit);
    });
}

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (uchar(c) > 127)
            return false;
    }
    return true;
}

} // namespace

QString decodeProgramText(QByteArrayView bytes)
{
    if (!isAscii(bytes)) {
        if (auto text = fromStrictUtf8(bytes))
            return *text;
    }
    return fromCp1251(bytes);
}

QByteArray encodeProgramText(const QString &text)
{
    // Some Windows-1251 byte runs are valid UTF-8 too ("Р°" is D0 B0, "а" in
    // UTF-8); such a line would read back as other text, so it goes as UTF-8.
    if (const auto bytes = toCp1251(text); bytes && decodeProgramText(*bytes) == text)
        return *bytes;
    return text.toUtf8();
}
