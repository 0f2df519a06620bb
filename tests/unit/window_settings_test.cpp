// SPDX-License-Identifier: GPL-3.0-or-later
#include "testkit/file_bytes.h"
#include "tests/support/form_fixture.h"
#include "tests/support/recorded_lines.h"
#include "tests/support/scratch_mount.h"
#include "ui/spin_field.h"

#include <QFile>
#include <QLineEdit>

namespace {

// Settings make the trip between the window's fields and ZT.cfg in both directions: tests fill
// fields and close, or write a file by hand and activate, then compare fields, bytes, error
// messages and recorded lines. The file holds the start delay and then name, pause and level for
// each of six slots, 19 lines in all. fields() returns the values in that same order, so entry n
// belongs to line n + 1. reopen() needs a close that succeeds, since it loads what that close
// saved.
struct WindowSettings : FormFixture {
    QStringList fields() const
    {
        QStringList values{ui().startDelayField->text()};
        for (int i = 0; i < RingSetup::slotCount; ++i)
            values << ui().slotFileFields[i]->text() << ui().slotPauseFields[i]->text() << ui().slotLevelFields[i]->text();
        return values;
    }

    // Closes this window and opens a fresh one on the same start directory.
    void reopen()
    {
        ASSERT_TRUE(form->close());
        restart();
        messages.shown.clear();
        showAndActivate();
    }
};

TEST_F(WindowSettings, ASavedSetUpComesBackWhole)
{
    showAndActivate();
    ui().startDelayField->setText("30"); // typed, focus not yet lost
    // Besides the placeholder and an empty name, the list has characters Windows-1251 lacks
    // (Greek, an emoji), characters special in URLs (# and ?) and outer spaces that trimming would
    // lose.
    const QStringList names = {"перетащите сюда имя файла", "", "/музыка/звонок 1.wav",
                               "/sounds/καμπάνα 🔔.wav", "/tmp/a #1?.wav", "  spaced  "};
    for (int i = 0; i < RingSetup::slotCount; ++i) {
        ui().slotFileFields[i]->setText(names[i]);
        ui().slotPauseFields[i]->setValue(i * 10);
        ui().slotLevelFields[i]->setValue(i);
    }
    // Texts a spin field would not show by itself, saved as they stand and put in order on
    // loading: "+5" becomes 5, "75" is cut to the limit of 60 and an empty level becomes 0.
    ui().slotPauseFields[1]->setText("+5");
    ui().slotPauseFields[2]->setText("75");
    ui().slotLevelFields[3]->setText("");

    reopen();
    EXPECT_TRUE(messages.shown.isEmpty());
    // The file says 30; the field's upper limit of 24 applies when it is loaded.
    EXPECT_EQ(ui().startDelayField->text(), "24");
    for (int i = 0; i < RingSetup::slotCount; ++i)
        EXPECT_EQ(ui().slotFileFields[i]->text(), names[i]);
    EXPECT_EQ(ui().slotPauseFields[1]->text(), "5");
    EXPECT_EQ(ui().slotPauseFields[2]->text(), "60");
    EXPECT_EQ(ui().slotLevelFields[3]->text(), "0");
    EXPECT_EQ(ui().slotPauseFields[5]->text(), "50");

    // A missing file turns into an empty array, which fails the checks below without ending the
    // test by an exception.
    const QByteArray bytes = readFile(startDir.file("ZT.cfg")).value_or(QByteArray());
    EXPECT_TRUE(bytes.startsWith("30\r\n\xef\xe5\xf0")) << "typed values are saved as typed, the placeholder in Windows-1251";
    EXPECT_TRUE(bytes.endsWith("\r\n5\r\n"));
}

TEST_F(WindowSettings, AWindowsFileLoadsIntoTheFieldsThroughTheirSetters)
{
    // "Звонок" in Windows-1251, as Windows programs write it.
    QByteArray file = "30\r\nC:\\\xc7\xe2\xee\xed\xee\xea.wav\r\n75\r\n12\r\n";
    // Values out of range are brought to the nearest limit, so a pause of -3 becomes 0, as 75
    // becomes 60 and a level of 12 becomes 8 in the first slot. "$2" is read as the number 2.
    for (int i = 1; i < RingSetup::slotCount; ++i)
        file += "x.wav\r\n-3\r\n$2\r\n";
    // A twentieth line, past the last slot's level; it must be ignored without an error.
    file += "extra line\r\n";
    // The odd mix of cases in the name checks that the file is found whatever its letter case.
    writeFile(startDir.file("zt.CFG"), file);
    showAndActivate();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(ui().startDelayField->text(), "24");
    EXPECT_EQ(ui().slotFileFields[0]->text(), "C:\\Звонок.wav");
    EXPECT_EQ(ui().slotPauseFields[0]->text(), "60");
    EXPECT_EQ(ui().slotLevelFields[0]->text(), "8");
    EXPECT_EQ(ui().slotPauseFields[5]->text(), "0");
    EXPECT_EQ(ui().slotLevelFields[5]->text(), "2");
}

TEST_F(WindowSettings, ABadLineStopsTheLoadThereAndEarlierFieldsKeepTheirValues)
{
    struct Case {
        const char *what;
        QByteArray file;
        QString error;
        QStringList expected;
    };
    // Taken before the window is shown, thus before any load: the values that fields keep when
    // their line is not reached.
    const QStringList defaults = fields();
    QStringList tenLines = defaults;
    tenLines[0] = "2";
    // Entries 1, 4 and 7 are names (i % 3 == 1), the others are pauses and levels equal to their
    // own number.
    for (int i = 1; i <= 9; ++i)
        tenLines[i] = i % 3 == 1 ? QStringLiteral("/s%1.wav").arg(i) : QString::number(i);
    tenLines[9] = "8";  // a level of 9 is brought into range
    tenLines[10] = ""; // the name of slot 4 reads as empty text
    const Case cases[] = {
        {"a lone LF in a file with CRs", "3\nfile.wav\r\n5\r\n4\r\n", "'3\nfile.wav' is not a valid integer value", defaults},
        {"ten lines", "2\r\n/s1.wav\r\n2\r\n3\r\n/s4.wav\r\n5\r\n6\r\n/s7.wav\r\n8\r\n9\r\n",
         "'' is not a valid integer value", tenLines},
    };
    for (const Case &c : cases) {
        restart();
        messages = RecordingMessages();
        writeFile(startDir.file("ZT.cfg"), c.file);
        // The marker made by the previous case's window is cleared away, so each case starts in a
        // directory without one.
        QFile::remove(startDir.file("flag.zt"));
        showAndActivate();
        EXPECT_EQ(messages.errors, QStringList{c.error}) << c.what;
        EXPECT_EQ(fields(), c.expected) << c.what;
    }
}

TEST_F(WindowSettings, AFileThatDidNotLoadIsKeptBesideTheSavedOneAndRecorded)
{
    // As configuration management writes it, with a typo on line 6.
    const QByteArray placed = "5\n/a.wav\n1\n2\n/b.wav\n5x\n3\n";
    writeFile(startDir.file("ZT.cfg"), placed);
    RecordedLines recorded;
    showAndActivate();
    EXPECT_EQ(messages.errors, QStringList{"'5x' is not a valid integer value"});
    EXPECT_EQ(ui().slotFileFields[1]->text(), "/b.wav");

    form->saveSession(); // as a log-out asks first
    EXPECT_EQ(readFile(startDir.file("ZT.cfg.unread")), placed);
    EXPECT_EQ(RecordedLines::lines, QStringList{"kept name=\"ZT.cfg.unread\""});
    ASSERT_TRUE(form->close());
    EXPECT_EQ(readFile(startDir.file("ZT.cfg.unread")), placed) << "kept once: the first save made the file the program's";
    const QByteArray saved = readFile(startDir.file("ZT.cfg")).value_or(QByteArray());
    EXPECT_TRUE(saved.startsWith("5\r\n/a.wav\r\n1\r\n2\r\n/b.wav\r\n6\r\n")) << saved.toStdString();
    EXPECT_EQ(RecordedLines::lines, (QStringList{"kept name=\"ZT.cfg.unread\"", "close"}));

    // The saved file loads; nothing is kept over the older copy.
    RecordedLines::lines.clear();
    // reopen() clears only messages.shown, so the earlier error must be cleared here.
    messages.errors.clear();
    // Different bytes from any settings saved here, so that a copy wrongly made over them would be
    // noticed.
    writeFile(startDir.file("ZT.cfg.unread"), "older");
    reopen();
    EXPECT_TRUE(messages.errors.isEmpty());
    ASSERT_TRUE(form->close());
    EXPECT_EQ(readFile(startDir.file("ZT.cfg.unread")), "older");
    // Just one line: the window reopen() closes had been closed above already and records nothing
    // more.
    EXPECT_EQ(RecordedLines::lines, QStringList{"close"});
}

TEST_F(WindowSettings, AFailedSaveKeepsTheOldFileAndTheWindowOpen)
{
    ScratchMount disk;
    if (!disk.mounted())
        GTEST_SKIP() << "mounting is not allowed here";
    const QByteArray old = "1\r\nold.wav\r\n2\r\n3\r\n";
    writeFile(disk.filePath("ZT.cfg"), old);
    QDir::setCurrent(disk.path());
    showAndActivate();
    // Loading and activation are over by now, so saving is what meets the read-only disk.
    ASSERT_TRUE(disk.makeReadOnly());
    ui().slotFileFields[0]->setText("new.wav");

    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    // Only the last error counts, as the load has reported one of its own: the old file stops
    // after four lines, before the second slot's pause.
    EXPECT_EQ(messages.errors.last(), "File access denied");
    EXPECT_EQ(readFile(disk.filePath("ZT.cfg")), old);
    EXPECT_FALSE(form->close()) << "while the cause lasts, the window cannot be closed";
    // The working directory is moved off the mount before disk is destroyed, since a file system
    // in use as a working directory counts as busy when unmounted.
    QDir::setCurrent(startDir.path());
}

} // namespace
