#include "app/settings_codec.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"' << bytes.toHex(' ').toStdString() << '"';
}

namespace {

// Byte strings that may hold NUL.
template <std::size_t N>
QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

SettingsLines linesOf(const QStringList &first)
{
    SettingsLines lines;
    std::copy(first.begin(), first.end(), lines.begin());
    return lines;
}

const QString placeholder = QStringLiteral("перетащите сюда имя файла");
const QByteArray placeholderCp1251 =
    "\xEF\xE5\xF0\xE5\xF2\xE0\xF9\xE8\xF2\xE5 \xF1\xFE\xE4\xE0 \xE8\xEC\xFF \xF4\xE0\xE9\xEB\xE0";

TEST(SettingsLineRules, SplitTheFileLikeTheHistoricalReader)
{
    QByteArray tenLines, twentyOneLines;
    QStringList first10, first19;
    for (int i = 1; i <= 21; ++i) {
        const QByteArray line = "line" + QByteArray::number(i);
        if (i <= 10) {
            tenLines += line + "\r\n";
            first10 << line;
        }
        if (i <= 19)
            first19 << line;
        twentyOneLines += line + "\r\n";
    }
    const struct {
        const char *what;
        QByteArray bytes;
        QStringList firstLines;
    } cases[] = {
        {"CR LF ends a line", "5\r\nname\r\n10\r\n", {"5", "name", "10"}},
        {"a lone CR ends a line", "5\rname\r10", {"5", "name", "10"}},
        {"a lone LF is text", "a\nb\r\nc", {"a\nb", "c"}},
        {"an LF before CR is text", "a\n\rb", {"a\n", "b"}},
        {"an LF-only file is one long first line", "5\nname\n10\n", {"5\nname\n10\n"}},
        {"only one LF belongs to a line end", "a\r\n\nb\r\n", {"a", "\nb"}},
        {"CR CR holds an empty line", "a\r\rb", {"a", "", "b"}},
        {"the last line needs no end", "a\r\nb", {"a", "b"}},
        {"NUL is text", bytes("a\0b\r\nc"), {QString(QByteArray(bytes("a\0b"))), "c"}},
        {"byte 26 ends the file mid-line", "1\r\n2\x1a" "3\r\n4\r\n", {"1", "2"}},
        {"an LF after byte 26 is past the end", "1\r\x1a\n2", {"1"}},
        {"a short file leaves the rest empty", tenLines, first10},
        {"lines past the 19th are ignored", twentyOneLines, first19},
        {"an empty file", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decodeSettings(c.bytes), linesOf(c.firstLines));
    }
}

TEST(SettingsLineCodec, NamesGoInWindows1251WhenItHoldsThemAndInUtf8Otherwise)
{
    const struct {
        const char *what;
        QString name;
        std::optional<QByteArray> cp1251; // nothing: UTF-8
    } cases[] = {
        {"the placeholder", placeholder, placeholderCp1251},
        {"empty", "", QByteArray()},
        {"ASCII", "/home/user/bell.wav", QByteArray("/home/user/bell.wav")},
        {"Cyrillic", QStringLiteral("/home/Музыка/Ёлка.wav"),
         QByteArray("/home/\xCC\xF3\xE7\xFB\xEA\xE0/\xA8\xEB\xEA\xE0.wav")},
        {"the character for the undefined byte", QStringLiteral("П\u0098е"), QByteArray("\xCF\x98\xE5")},
        {"Greek", QStringLiteral("Ωμέγα.mp3"), std::nullopt},
        {"Chinese", QStringLiteral("音乐.wav"), std::nullopt},
        {"emoji", QStringLiteral("🎵.wav"), std::nullopt},
        {"Cyrillic with emoji", QStringLiteral("Песня 🎵.wav"), std::nullopt},
        {"Windows-1251 bytes that are UTF-8 too", QStringLiteral("Р°"), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray encoded = encodeSettingsLine(c.name);
        EXPECT_EQ(encoded, c.cp1251 ? *c.cp1251 : c.name.toUtf8());
        EXPECT_EQ(decodeSettingsLine(encoded), c.name);
    }
}

TEST(SettingsLineCodec, OnlyValidUtf8WithHighBytesReadsAsUtf8)
{
    const struct {
        const char *what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"Windows-1251 text", "\xCF\xE5\xF1\xED\xFF", QStringLiteral("Песня")},
        {"the undefined byte keeps the rest of the line", "\xCF\x98\xE5 1", QStringLiteral("П\u0098е 1")},
        {"UTF-8", "\xD0\xB0", QStringLiteral("а")},
        {"a cut-off UTF-8 sequence", "ab\xD0", QStringLiteral("abР")},
        {"an overlong form", "\xC0\xAF", QStringLiteral("АЇ")},
        {"an encoded surrogate", "\xED\xA0\x80", QStringLiteral("н\u00A0Ђ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decodeSettingsLine(c.bytes), c.text);
    }
}

TEST(SettingsLineCodec, EveryHighWindows1251ByteIsOneCharacterAndWritesBackAsItself)
{
    for (int byte = 128; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const QByteArray line(1, char(byte));
        const QString text = decodeSettingsLine(line);
        EXPECT_EQ(text.size(), 1);
        EXPECT_EQ(encodeSettingsLine(text), line);
    }
}

TEST(SettingsLineCodec, EachLineChoosesItsOwnCodePageAndEndsWithCrLf)
{
    const SettingsLines lines = linesOf({"-1", QStringLiteral("Ёлка"), "0", "7", QStringLiteral("🎵")});
    QByteArray expected = "-1\r\n\xA8\xEB\xEA\xE0\r\n0\r\n7\r\n\xF0\x9F\x8E\xB5\r\n";
    for (int i = 5; i < settingsLineCount; ++i)
        expected += "\r\n";
    EXPECT_EQ(encodeSettings(lines), expected);
    EXPECT_EQ(decodeSettings(expected), lines);
}

} // namespace
