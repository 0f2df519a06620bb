// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings_file.h"
#include "platform/program_text.h"
#include "testkit/file_bytes.h"
#include "tests/support/scratch_mount.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// In the global namespace so that GoogleTest finds it by argument-dependent lookup for QString.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Prints hex, because CR, LF, NUL and bytes of either code page would be unreadable or invisible
// as text, and those are what these tests differ in.
void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"' << bytes.toHex(' ').toStdString() << '"';
}

namespace {

// Byte strings that may hold NUL.
template <std::size_t N>
QByteArray bytes(const char (&text)[N])
{
    // The length comes from the array, so a NUL inside the text is kept; N - 1 drops the one that
    // ends the literal.
    return QByteArray(text, N - 1);
}

// Fills the first lines and leaves the rest empty, which is also how a short file reads. The copy
// does not check its length, so the list must not be longer than settingsLineCount.
SettingsLines linesOf(const QStringList &first)
{
    SettingsLines lines;
    std::copy(first.begin(), first.end(), lines.begin());
    return lines;
}

const QString placeholder = QStringLiteral("перетащите сюда имя файла");
const QByteArray placeholderCp1251 =
    "\xEF\xE5\xF0\xE5\xF2\xE0\xF9\xE8\xF2\xE5 \xF1\xFE\xE4\xE0 \xE8\xEC\xFF \xF4\xE0\xE9\xEB\xE0";


// The save's error text, empty when it succeeded.
QString saveError(const QString &directory, const SettingsLines &lines)
{
    // Catches PlatformError alone; another exception would pass through and fail the test.
    try {
        writeSettingsFile(directory, lines);
    } catch (const PlatformError &error) {
        return error.text();
    }
    return QString();
}

// The fifth line cannot be written in Windows-1251 while the second can, so a file saved from
// these lines mixes both encodings.
const SettingsLines someSettings = linesOf({"3", placeholder, "10", "80", QStringLiteral("Ωμέγα.mp3")});

TEST(SettingsLineRules, SplitTheFileLikeTheHistoricalReader)
{
    // The loop builds three files from the same words: ten lines, twenty-one lines, and nineteen
    // ended by a bare LF. The string lists hold what the reader should return for them.
    QByteArray tenLines, twentyOneLines, lfLines;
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
        if (i <= 19)
            lfLines += line + "\n";
    }
    // A CR within the first 19 lines decides how the whole file is split. With one, lines end at
    // CR and take at most one following LF, so "a\r\n\nb" reads as "a" and "\nb". Without one,
    // lines end at LF. Byte 26 ends the file either way. The literals are broken after \x1a
    // because a following digit would be read as part of the escape.
    const struct {
        const char *what;
        QByteArray bytes;
        QStringList firstLines;
    } cases[] = {
        {"CR LF ends a line", "5\r\nname\r\n10\r\n", {"5", "name", "10"}},
        {"a lone CR ends a line", "5\rname\r10", {"5", "name", "10"}},
        {"a lone LF is text where a CR ends a line", "a\nb\r\nc", {"a\nb", "c"}},
        {"an LF before CR is text", "a\n\rb", {"a\n", "b"}},
        {"a file with no CR ends its lines at LF", "5\nname\n\n10\n", {"5", "name", "", "10"}},
        {"a CR past the 19th LF is past the lines", lfLines + "x\ry\r\n", first19},
        {"byte 26 ends a file split at LF", "1\n2\x1a" "3\r\n", {"1", "2"}},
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
        // Compares all the lines, so those the case does not list must be empty.
        EXPECT_EQ(decodeSettings(c.bytes), linesOf(c.firstLines));
    }
}

TEST(SettingsLineCodec, NamesGoInWindows1251WhenItHoldsThemAndInUtf8Otherwise)
{
    const struct {
        const char *what;
        QString name;
        // An empty byte array is an expected result too, which is why the absence of one is a
        // separate state.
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
        // The encoder has to refuse Windows-1251 when its bytes would also pass as UTF-8. Such a
        // name would otherwise be decoded as a different one, which the round trip below would
        // show.
        const QByteArray encoded = encodeProgramText(c.name);
        EXPECT_EQ(encoded, c.cp1251 ? *c.cp1251 : c.name.toUtf8());
        EXPECT_EQ(decodeProgramText(encoded), c.name);
    }
}

TEST(SettingsLineCodec, OnlyValidUtf8WithHighBytesReadsAsUtf8)
{
    // Bytes that are not strictly valid UTF-8 fall back to Windows-1251. Truncated, overlong and
    // surrogate sequences must all fail that check; a lenient decoder would put replacement
    // characters in their place.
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
        EXPECT_EQ(decodeProgramText(c.bytes), c.text);
    }
}

TEST(SettingsLineCodec, EveryHighWindows1251ByteIsOneCharacterAndWritesBackAsItself)
{
    // A single byte from 128 up is not valid UTF-8 by itself, so each goes through Windows-1251.
    // One character out and the same byte back means that no byte of a name is lost.
    for (int byte = 128; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const QByteArray line(1, char(byte));
        const QString text = decodeProgramText(line);
        EXPECT_EQ(text.size(), 1);
        EXPECT_EQ(encodeProgramText(text), line);
    }
}

TEST(SettingsLineCodec, EachLineChoosesItsOwnCodePageAndEndsWithCrLf)
{
    const SettingsLines lines = linesOf({"-1", QStringLiteral("Ёлка"), "0", "7", QStringLiteral("🎵")});
    // The second line is in Windows-1251 and the fifth in UTF-8 within one file; nothing in the
    // file marks which is which.
    QByteArray expected = "-1\r\n\xA8\xEB\xEA\xE0\r\n0\r\n7\r\n\xF0\x9F\x8E\xB5\r\n";
    // Five lines are given; the others are written as bare line ends, so the file has its full
    // number of lines even when most are empty.
    for (int i = 5; i < settingsLineCount; ++i)
        expected += "\r\n";
    EXPECT_EQ(encodeSettings(lines), expected);
    EXPECT_EQ(decodeSettings(expected), lines);
}

TEST(SettingsIntegers, ParseByTheIntegerRuleOrNameTheOffendingText)
{
    // A leading space is accepted and $ marks hexadecimal, so $40 is 4 * 16 = 64. A trailing space
    // is an error, as the cases below show.
    EXPECT_EQ(settingsInteger(" 5"), 5);
    EXPECT_EQ(settingsInteger("$40"), 64);
    EXPECT_EQ(settingsInteger("-3"), -3);
    // The error quotes the text as it stood. The last case looks like a QString::arg marker and
    // must come through unreplaced.
    const struct {
        QString line;
        QString error;
    } bad[] = {
        {"", "'' is not a valid integer value"},
        {"12 ", "'12 ' is not a valid integer value"},
        {QStringLiteral("пять"), QStringLiteral("'пять' is not a valid integer value")},
        {"%1", "'%1' is not a valid integer value"},
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.line.toStdString());
        try {
            settingsInteger(c.line);
            // Reached when the call above did not throw.
            ADD_FAILURE() << "no error";
        } catch (const PlatformError &error) {
            EXPECT_EQ(error.text(), c.error);
        }
    }
}

TEST(SettingsLayout, SlotsFollowTheStartDelayInThrees)
{
    EXPECT_EQ(settingsLine(0, SlotLine::Name), 1);
    EXPECT_EQ(settingsLine(5, SlotLine::Volume), settingsLineCount - 1);
    int integers = 0;
    for (int line = 0; line < settingsLineCount; ++line)
        integers += isIntegerLine(line);
    // The delay, and two numbers for each of six slots: 1 + 6 * 2 = 13.
    EXPECT_EQ(integers, 13);
    EXPECT_FALSE(isIntegerLine(settingsLine(2, SlotLine::Name)));
    EXPECT_TRUE(isIntegerLine(settingsLine(2, SlotLine::Pause)));
}

// Gives each test an empty directory of its own, removed when the test is over.
struct SettingsFile : testing::Test {
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};

TEST_F(SettingsFile, ReadsAWindows1251File)
{
    // Ten lines here and three for each of the last three slots make 19. The numbers are written
    // in odd but accepted forms, and one name is empty.
    QByteArray content = "2\r\n/home/\xCC\xF3\xE7\xFB\xEA\xE0/\xE3\xE8\xEC\xED.wav\r\n15\r\n80\r\n"
                         + placeholderCp1251 + "\r\n0\r\n$40\r\n"
                         "\r\n 5\r\n-3\r\n";
    for (int slot = 3; slot < 6; ++slot)
        content += placeholderCp1251 + "\r\n1\r\n100\r\n";
    writeFile(path("ZT.cfg"), content);

    // The reader returns the lines as text: "$40" and " 5" come back unchanged, since turning them
    // into numbers is left to settingsInteger.
    QStringList expected = {"2", QStringLiteral("/home/Музыка/гимн.wav"), "15", "80",
                            placeholder, "0", "$40", "", " 5", "-3"};
    for (int slot = 3; slot < 6; ++slot)
        expected << placeholder << "1" << "100";
    const auto lines = readSettingsFile(dir.path());
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, linesOf(expected));
}

// Files as configuration management writes them: LF or CR LF, names in
// UTF-8 or Windows-1251; and what the program itself writes reads as it
// meant it, a Windows-1251 name that would pass for UTF-8 included.
TEST_F(SettingsFile, ReadsAPlacedFileLineByLine)
{
    const QByteArray cp1251Name = "/home/\xCC\xF3\xE7\xFB\xEA\xE0/\xE3\xE8\xEC\xED.wav";
    const QString name = QStringLiteral("/home/Музыка/гимн.wav");
    const QString lookalike = QStringLiteral("Р°.wav"); // D0 B0 in Windows-1251, "а" in UTF-8
    // A line that is no number, such as "5x", is no error at this stage and is handed on like the
    // rest.
    const struct {
        const char *what;
        QByteArray bytes;
        QStringList firstLines;
    } cases[] = {
        {"LF, a UTF-8 name", "2\n" + name.toUtf8() + "\n15\n5\n", {"2", name, "15", "5"}},
        {"LF, a Windows-1251 name", "2\n" + cp1251Name + "\n15\n5\n", {"2", name, "15", "5"}},
        {"CR LF, a UTF-8 name", "2\r\n" + name.toUtf8() + "\r\n15\r\n", {"2", name, "15"}},
        {"LF, a placeholder and no end on the last line", "0\n" + placeholderCp1251 + "\n6\n4",
         {"0", placeholder, "6", "4"}},
        {"LF, a bad number", "5\na.wav\n1\n2\nb.wav\n5x\n", {"5", "a.wav", "1", "2", "b.wav", "5x"}},
        {"LF, a short file", "1\na.wav\n", {"1", "a.wav"}},
        {"mixed: a CR makes the LFs text", "5\r\na.wav\n3\r\n", {"5", "a.wav\n3"}},
        {"as the program writes a lookalike", encodeSettings(linesOf({"1", lookalike})), {"1", lookalike}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the file of the one before.
        writeFile(path("ZT.cfg"), c.bytes);
        EXPECT_EQ(readSettingsFile(dir.path()), linesOf(c.firstLines));
    }
}

TEST_F(SettingsFile, AnUnreadFileIsKeptWholeBesideItTheNewestReplacingTheOlder)
{
    // With no settings file there is nothing to keep: no name is returned and no file appears.
    EXPECT_EQ(keepUnreadSettingsFile(dir.path()), std::nullopt);
    EXPECT_EQ(directoryEntries(dir.path()), QStringList());

    // Longer than the 128 KiB the reader keeps of a line, so a copy made from the decoded lines
    // would come out short. The kept file has to match byte for byte.
    const QByteArray first = "5\nfirst.wav\n5x\n" + QByteArray(300 * 1024, 'x');
    writeFile(path("zt.cfg"), first);
    EXPECT_EQ(keepUnreadSettingsFile(dir.path()), "zt.cfg.unread");
    EXPECT_EQ(readFile(path("zt.cfg.unread")), first);

    writeFile(path("zt.cfg"), "second");
    // The second copy takes the same name, so no more than one unread file gathers in the
    // directory.
    EXPECT_EQ(keepUnreadSettingsFile(dir.path()), "zt.cfg.unread");
    EXPECT_EQ(readFile(path("zt.cfg.unread")), "second");
    // The original stays in place; it is copied, not moved.
    EXPECT_EQ(readFile(path("zt.cfg")), "second");
    EXPECT_EQ(directoryEntries(dir.path()), (QStringList{"zt.cfg", "zt.cfg.unread"}));
}

TEST_F(SettingsFile, OfAnOverlongLineOnlyTheStartIsKeptAndTheNextLinesFollow)
{
    // More than twice the 128 KiB that is kept of a line. The remainder has to be skipped up to
    // the line's end, or it would spill into the following lines and shift the pause and the
    // volume.
    const QByteArray overlong(300 * 1024, 'x');
    writeFile(path("ZT.cfg"), "1\r\n" + overlong + "\r\n6\r\n4\r\n");
    const auto lines = readSettingsFile(dir.path());
    ASSERT_TRUE(lines);
    EXPECT_EQ((*lines)[1].size(), 128 * 1024);
    EXPECT_EQ((*lines)[1], QString(128 * 1024, u'x'));
    EXPECT_EQ((*lines)[2], "6");
    EXPECT_EQ((*lines)[3], "4");
}

TEST_F(SettingsFile, WritesWhatReadsBack)
{
    writeSettingsFile(dir.path(), someSettings);
    EXPECT_EQ(readFile(path("ZT.cfg")), encodeSettings(someSettings));
    // The lines hold names in both encodings, so the round trip covers the choice made for each
    // line.
    EXPECT_EQ(readSettingsFile(dir.path()), someSettings);
}

TEST_F(SettingsFile, IsFoundInAnyLetterCaseAndSavedOverWhereFound)
{
    // The found name is the one to read and to save over; none means that a save creates ZT.cfg.
    // In byte order capitals come first, so zT.CFG precedes zt.cfg. The name zt_cfg is there to
    // show that the dot has to match as a dot.
    const struct {
        const char *what;
        QStringList files;
        QStringList directories;
        std::optional<QString> found;
    } cases[] = {
        {"lower case", {"zt.cfg"}, {}, "zt.cfg"},
        {"mixed case", {"Zt.Cfg"}, {}, "Zt.Cfg"},
        {"the usual name wins", {"zt.cfg", "ZT.CFG", "ZT.cfg"}, {}, "ZT.cfg"},
        {"otherwise the lowest in byte order", {"zt.cfg", "zT.CFG"}, {}, "zT.CFG"},
        {"near names do not count", {"zt.cfg.bak", "xzt.cfg", "zt.cf", "zt_cfg"}, {}, std::nullopt},
        {"a directory is no settings file", {"ZT.CFG"}, {"ZT.cfg"}, "ZT.CFG"},
        {"none", {}, {}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh directory per case, as files from an earlier one would be found too.
        QTemporaryDir start;
        for (const QString &name : c.files)
            writeFile(start.filePath(name), "old");
        for (const QString &name : c.directories)
            ASSERT_TRUE(QDir(start.path()).mkdir(name));
        const QStringList before = directoryEntries(start.path());

        EXPECT_EQ(findSettingsFile(start.path()),
                  c.found ? std::optional(start.filePath(*c.found)) : std::nullopt);

        writeSettingsFile(start.path(), someSettings);
        const QString saved = c.found.value_or("ZT.cfg");
        EXPECT_EQ(readFile(start.filePath(saved)), encodeSettings(someSettings));
        // Saving over a file under its found spelling adds no entry. A second file in another
        // letter case, or a leftover temporary one, would show here.
        QStringList after = before;
        if (!c.found)
            after << saved;
        after.sort();
        EXPECT_EQ(directoryEntries(start.path()), after);
    }
}

TEST_F(SettingsFile, AMissingFileReadsAsNothing)
{
    EXPECT_EQ(readSettingsFile(dir.path()), std::nullopt);
    // For reading, a missing directory is the same as a missing file; saving there is an error, as
    // the next test shows.
    EXPECT_EQ(readSettingsFile(path("no such directory")), std::nullopt);
}

TEST_F(SettingsFile, SystemErrorsSpeakTheProgramsTexts)
{
    writeFile(path("plain file"), "x");
    // Makes ZT.cfg itself a directory, in the place where the save wants to put its file.
    ASSERT_TRUE(QDir(dir.path()).mkpath("holder/ZT.cfg"));
    const struct {
        const char *what;
        QString directory;
        QString text;
    } cases[] = {
        {"a missing directory", path("no such directory"), "File not found"},
        {"a file for a directory", path("plain file"), "Invalid filename"},
        {"a directory where the file goes", path("holder"), "Invalid filename"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(saveError(c.directory, someSettings), c.text);
    }
    // The failed save neither replaced the directory nor left a partly written file beside it.
    EXPECT_EQ(directoryEntries(path("holder")), QStringList{"ZT.cfg"});
    try {
        // The path exists but is no directory, so this throws instead of returning nothing as for
        // a missing one.
        readSettingsFile(path("plain file"));
        ADD_FAILURE() << "a file for a directory read without error";
    } catch (const PlatformError &error) {
        EXPECT_EQ(error.text(), "Invalid filename");
    }
}

// Whatever follows them, and however long the one line of a file without
// line ends, reading the settings costs little memory. Each read runs in a
// fresh process of its own, whose peak memory tells what the read took.
TEST(SettingsFileSize, AHugeFileCostsNoMoreMemoryThanItsLinesNeed)
{
    // In this style GoogleTest runs the test program anew for each EXPECT_EXIT. A forked copy
    // could start with a peak already raised by earlier tests, which would hide the growth.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QByteArray nineteen;
    for (int line = 1; line <= settingsLineCount; ++line)
        nineteen += QByteArray::number(line) + "\r\n";
    // Each start gives the reader a different reason to stop early: enough lines, the end byte, or
    // the limit on one line. In the last case the zero bytes are text, so the first line is 128 *
    // 1024 NUL characters.
    const struct {
        const char *what;
        QByteArray start;
        QString firstLine;
    } cases[] = {
        {"19 lines, then more", nineteen, "1"},
        {"19 lines ended by LF, then more", QByteArray(nineteen).replace('\r', ""), "1"},
        {"byte 26, then more", "5\r\n\x1a", "5"},
        {"one line without an end", "", QString(128 * 1024, QChar(0))},
    };
    constexpr qint64 hugeSize = qint64(1) << 29; // 512 MiB, sparse: zero bytes, no line end
    // 64 MiB, an eighth of the file's 512 MiB: wide enough for ordinary allocation, far too little
    // for a reader that loads the whole file.
    constexpr long allowedGrowthKiB = 64 * 1024;
    // The peak does not fall when memory is released, so even a buffer freed before the read
    // returns is counted. Linux gives ru_maxrss in KiB.
    const auto peakKiB = [] {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        {
            // The inner block closes the file before it is read.
            QFile file(dir.filePath("ZT.cfg"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.start);
            ASSERT_TRUE(file.resize(hugeSize));
        }
        // The child exits with 0 when the lines were read, the first one is right and the growth
        // stayed under the limit. It prints the growth to stderr for use when the case fails.
        EXPECT_EXIT(
            {
                const long before = peakKiB();
                const auto lines = readSettingsFile(dir.path());
                const long grown = peakKiB() - before;
                std::fprintf(stderr, "peak memory grew by %ld KiB\n", grown);
                std::_Exit(lines && (*lines)[0] == c.firstLine && grown < allowedGrowthKiB ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
}

TEST(SettingsFileReadOnly, SaveIsDeniedAndTheOldFileStillReads)
{
    const SettingsLines oldLines = linesOf({"1", "old.wav"});
    // A small mount that can be turned read-only is tried first, because it denies writing to root
    // as well.
    ScratchMount disk("size=64k");
    QTemporaryDir plain;
    QString directory;
    if (disk.mounted()) {
        writeSettingsFile(disk.path(), oldLines);
        ASSERT_TRUE(disk.makeReadOnly());
        directory = disk.path();
    } else if (::geteuid() != 0) {
        writeSettingsFile(plain.path(), oldLines);
        ASSERT_EQ(::chmod(QFile::encodeName(plain.filePath("ZT.cfg")), 0444), 0);
        // The file's bits stop it from being overwritten; the directory's stop a new file from
        // being created or renamed into its place.
        ASSERT_EQ(::chmod(QFile::encodeName(plain.path()), 0555), 0);
        directory = plain.path();
    } else {
        // Run as root without a mount nothing here would deny the save, so the test is skipped
        // rather than failed.
        GTEST_SKIP() << "neither a read-only mount nor permission bits work here";
    }

    EXPECT_EQ(saveError(directory, someSettings), "File access denied");
    // The denied save left the old contents whole, and reading needs no right to write.
    EXPECT_EQ(readSettingsFile(directory), oldLines);
    EXPECT_EQ(directoryEntries(directory), QStringList{"ZT.cfg"});
    ::chmod(QFile::encodeName(plain.path()), 0755);
}

} // namespace
