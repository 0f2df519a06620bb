// SPDX-License-Identifier: GPL-3.0-or-later
// The record's lines as scripts read them: fixed words, one line each, file
// names and errors quoted so that they read back as they were.
#include "playback/run_log.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <ostream>

// Builds each line of the run's record and compares it with the exact text and severity expected.
// File names and errors are quoted like JSON strings, so the helpers below cut a field out of a
// line and parse it back to prove that nothing was lost. The time stamp is added by a separate
// call, which is why the other tests see lines without one. This printer lets a failed comparison
// show a QString as text; it stands in the global namespace, where QString lives, because
// GoogleTest looks it up through the argument's type.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using runLog::PlayEnd;

// A quoted field read back as a JSON string, as a script would read it.
QString readBack(const QString &field)
{
    // The brackets make the field a one-element array, as a JSON document in Qt has an array or an
    // object at its top. If parsing fails, the check reports it and the result is an empty string.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(('[' + field + ']').toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << field.toStdString();
    return document.array().at(0).toString();
}

// What follows "name=" at the end of a line.
QString lastField(const QString &line, const QString &name)
{
    // The 2 stands for the space before the name and the equals sign after it: " file=" is 4 + 2
    // characters. The rest of the line is returned, so the field must be the last one, and its
    // value must not contain the same marker.
    return line.mid(line.lastIndexOf(' ' + name + '=') + name.size() + 2);
}

// A bell that failed to sound is a warning, every other line information.
TEST(RunLog, EachEventHasItsFixedWordsAndFieldsAndItsLevel)
{
    struct Case {
        const char *name;
        QString line;
        QString expected;
        // Information unless a case says otherwise, so the warnings stand out in the table.
        QtMsgType level = QtInfoMsg;
    };
    const QString bell = QStringLiteral("/home/shop/bell.wav");
    // A listen belongs to no slot and says none for slot and level. Stalled, error, missing and a
    // lost output are warnings, whereas stopped, replaced and closed are ordinary ends. The file
    // comes last in its lines, after the fixed words.
    const Case cases[] = {
        {"open", runLog::open("/home/shop/.local/share/velmora"), "open dir=\"/home/shop/.local/share/velmora\""},
        {"start", runLog::start(2), "start delay_hours=2"},
        {"stop", runLog::stop(), "stop"},
        {"a run's play", runLog::play(runLog::SlotPlay{1, 5}, bell), "play slot=1 level=5 file=\"/home/shop/bell.wav\""},
        {"a listen", runLog::play(std::nullopt, bell), "play slot=none level=none file=\"/home/shop/bell.wav\""},
        {"to its end", runLog::ended(1, bell, PlayEnd::End), "ended slot=1 how=end file=\"/home/shop/bell.wav\""},
        {"stalled", runLog::ended(1, bell, PlayEnd::Stalled), "ended slot=1 how=stalled file=\"/home/shop/bell.wav\"",
         QtWarningMsg},
        {"the media system's error", runLog::ended(1, bell, PlayEnd::Error, "Could not \"open\"\nresource."),
         "ended slot=1 how=error error=\"Could not \\\"open\\\"\\nresource.\" file=\"/home/shop/bell.wav\"", QtWarningMsg},
        {"missing", runLog::ended(1, bell, PlayEnd::Missing), "ended slot=1 how=missing file=\"/home/shop/bell.wav\"",
         QtWarningMsg},
        {"a listen's missing file", runLog::ended(std::nullopt, bell, PlayEnd::Missing),
         "ended slot=none how=missing file=\"/home/shop/bell.wav\"", QtWarningMsg},
        {"a file named like a failure", runLog::ended(1, "/srv/ how=stalled", PlayEnd::End),
         "ended slot=1 how=end file=\"/srv/ how=stalled\""},
        {"stopped", runLog::ended(1, bell, PlayEnd::Stopped), "ended slot=1 how=stopped file=\"/home/shop/bell.wav\""},
        {"replaced", runLog::ended(std::nullopt, bell, PlayEnd::Replaced),
         "ended slot=none how=replaced file=\"/home/shop/bell.wav\""},
        {"closed", runLog::ended(1, bell, PlayEnd::Closed), "ended slot=1 how=closed file=\"/home/shop/bell.wav\""},
        {"a slot's level", runLog::volume(1, 8), "volume slot=1 level=8"},
        {"silence in the pause", runLog::giveBackMute(), "giveback to=mute"},
        {"the user's own level", runLog::giveBackOwn({40000, 30000, true}), "giveback to=own left=40000 right=30000 muted=yes"},
        {"the user's level past full", runLog::giveBackOwn({98304, 98304, false}),
         "giveback to=own left=98304 right=98304 muted=no"},
        {"the output gone", runLog::outputGone("usb-speakers"), "output gone name=\"usb-speakers\" using=default",
         QtWarningMsg},
        {"the output back", runLog::outputBack("usb-speakers"), "output back name=\"usb-speakers\""},
        {"close", runLog::close(), "close"},
        {"an unread settings file kept", runLog::kept("ZT.cfg.unread"), "kept name=\"ZT.cfg.unread\""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.line, c.expected) << c.name;
        // The level is worked out from the text of the line alone. The file named "/srv/
        // how=stalled" checks that words inside a quoted name are not taken for the line's own: it
        // ended normally and stays information.
        EXPECT_EQ(runLog::level(c.line), c.level) << c.name;
    }
}

TEST(RunLog, FileNamesAreQuotedOnOneLineAndReadBackAsTheyWere)
{
    struct Case {
        const char *name;
        QString file;
        QString quoted;
    };
    // The quoted side is mostly raw strings, where a backslash is a character of the expected
    // text. Quotes, backslashes, control characters and the separators U+2028 and U+2029 are
    // escaped. Cyrillic and a complete surrogate pair stay as they are, so names remain readable
    // in the record.
    const Case cases[] = {
        {"spaces and punctuation", "/srv/a b/#1 (?).wav", R"("/srv/a b/#1 (?).wav")"},
        {"quotes", R"(/srv/"morning" bell.wav)", R"("/srv/\"morning\" bell.wav")"},
        {"a backslash", R"(/srv/a\"b.wav)", R"("/srv/a\\\"b.wav")"},
        {"line breaks and a tab", "/srv/one\ntwo\r\n\tthree.wav", R"("/srv/one\ntwo\r\n\tthree.wav")"},
        {"other control characters", QStringLiteral("/srv/\x01\x7f\u0085.wav"), R"("/srv/\u0001\u007f\u0085.wav")"},
        {"line and paragraph separators", QStringLiteral("/srv/a\u2028b\u2029.wav"), R"("/srv/a\u2028b\u2029.wav")"},
        {"Cyrillic, as written", QStringLiteral("/srv/звонок.wav"), QStringLiteral("\"/srv/звонок.wav\"")},
        {"beyond the basic plane", QStringLiteral("/srv/\U0001F514.wav"), QStringLiteral("\"/srv/\U0001F514.wav\"")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both kinds of line that carry a file name are tried, and both end with it, as
        // lastField() requires.
        for (const QString &line : {runLog::play(runLog::SlotPlay{1, 4}, c.file), runLog::ended(1, c.file, PlayEnd::End)}) {
            EXPECT_FALSE(line.contains(u'\n') || line.contains(u'\r')) << "one line";
            const QString field = lastField(line, "file");
            EXPECT_EQ(field, c.quoted);
            EXPECT_EQ(readBack(field), c.file);
        }
    }

    // A lone half of a surrogate pair (a name decoded from broken bytes) is
    // escaped rather than written as a byte sequence no reader accepts.
    const QString broken = QStringLiteral("/srv/a") + QChar(0xd800) + QStringLiteral("b.wav");
    EXPECT_EQ(lastField(runLog::play(std::nullopt, broken), "file"), R"("/srv/a\ud800b.wav")");

    // The text holds a quote, a line break and a backslash at once.
    const QString error = "no \"decoder\"\nfor\\this";
    // The error stands before the file, so the line is first cut at " file=" to make the error its
    // last field.
    EXPECT_EQ(readBack(lastField(runLog::ended(1, "x", PlayEnd::Error, error).section(" file=", 0, 0), "error")), error);
}

TEST(RunLog, LinesBeginWithTheLocalTimeToTheSecond)
{
    // The 999 milliseconds show that the fraction is dropped and not rounded up to 08. Hour,
    // minute and second are padded to two digits.
    const QDateTime at(QDate(2026, 12, 16), QTime(9, 5, 7, 999));
    EXPECT_EQ(runLog::stamped(at, runLog::stop()), "2026-12-16 09:05:07 stop");
    EXPECT_EQ(runLog::stamped(at.addSecs(12 * 3600), runLog::stop()), "2026-12-16 21:05:07 stop") << "24-hour";
}

TEST(RunLog, TheRecordIsOnAtInfoAndItsCategoryIsNamedForRulesToFind)
{
    // Logging rules pick a category by this name, so changing it would make existing rules miss
    // the record. The two checks after it hold as long as no rule from the environment or a
    // configuration file switches the category.
    EXPECT_STREQ(runLogCategory().categoryName(), "velmora.run");
    EXPECT_TRUE(runLogCategory().isInfoEnabled());
    EXPECT_FALSE(runLogCategory().isDebugEnabled());
}

} // namespace
