// SPDX-License-Identifier: GPL-3.0-or-later
// Read-only set-ups as an ordinary user meets them; run through
// tests/as_ordinary_user.sh, since root ignores file modes.
#include "app/settings_file.h"
#include "app/sound_choice.h"
#include "testkit/file_bytes.h"
#include "tests/support/form_fixture.h"
#include "ui/spin_field.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// encodeName turns the path into the bytes the system call needs. A failed assertion returns only
// from this helper; the calling test carries on.
void setMode(const QString &path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

// Gives every line the same text. A number works both as a file name and as a pause, so it can
// mark which save a file came from.
SettingsLines allLines(const QString &text)
{
    SettingsLines lines;
    lines.fill(text);
    return lines;
}

void skipAsRoot()
{
    // The skip returns only from this function, but since it is called during SetUp, GoogleTest
    // then leaves out the test's body.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores file modes: run through tests/as_ordinary_user.sh";
}

struct ReadOnlySettings : testing::Test {
    void SetUp() override { skipAsRoot(); }
};

// Both files the program keeps in a start directory are saved alike.
TEST_F(ReadOnlySettings, AFileTheUserMayNotWriteIsRefusedAndOneInAClosedDirectoryIsWrittenInPlace)
{
    // Pairs each file's way of saving with the exact bytes expected for a generation, so that one
    // loop can put both through the same cases.
    const struct {
        QString name;
        std::function<void(const QString &directory, int generation)> save;
        std::function<QByteArray(int generation)> content;
    } keptFiles[] = {
        {settingsFileName, [](const QString &directory, int generation) {
             writeSettingsFile(directory, allLines(QString::number(generation)));
         },
         [](int generation) { return encodeSettings(allLines(QString::number(generation))); }},
        {soundChoiceFileName, [](const QString &directory, int generation) {
             writeSoundChoice(directory, {QString::number(generation), false});
         },
         [](int generation) { return "output=" + QByteArray::number(generation) + "\nducking=off\n"; }},
    };
    // In the first case the directory would allow the file to be replaced by a new one, yet the
    // save must respect the file's own mode. In the third no new file can be made beside it, but
    // the old one is writable, so generation 2 must arrive.
    const struct {
        const char *what;
        bool fileThere;
        mode_t fileMode;
        mode_t directoryMode;
        QString error;
        std::optional<int> after; // the generation read back; nothing: no file to read
    } cases[] = {
        {"a read-only file", true, 0444, 0755, "File access denied", 1},
        {"a read-only file in a read-only directory", true, 0444, 0555, "File access denied", 1},
        {"a writable file in a read-only directory", true, 0644, 0555, "", 2},
        {"no file in a read-only directory", false, 0, 0555, "File access denied", std::nullopt},
    };
    for (const auto &kept : keptFiles) {
        for (const auto &c : cases) {
            SCOPED_TRACE(kept.name.toStdString() + ": " + c.what);
            QTemporaryDir dir;
            const QString file = dir.filePath(kept.name);
            // Generation 1 is written while the modes still allow it; only then are they narrowed.
            if (c.fileThere) {
                kept.save(dir.path(), 1);
                setMode(file, c.fileMode);
            }
            // Listed before the save, so a leftover from either a refused or a successful save
            // would show as an extra entry.
            const QStringList before = directoryEntries(dir.path());
            setMode(dir.path(), c.directoryMode);

            QString error;
            try {
                kept.save(dir.path(), 2);
            } catch (const PlatformError &e) {
                error = e.text();
            }
            EXPECT_EQ(error, c.error);
            EXPECT_EQ(readFile(file), c.after ? std::optional(kept.content(*c.after)) : std::nullopt);
            EXPECT_EQ(directoryEntries(dir.path()), before) << "no temporary file is left";
            // The temporary directory removes its contents at the end of this pass, which needs
            // write permission on it.
            setMode(dir.path(), 0755);
        }
    }
}

struct ReadOnlyStart : FormFixture {
    void SetUp() override { skipAsRoot(); }
    // Runs even when an assertion has ended the test early, so the directory can be emptied again.
    void TearDown() override { ::chmod(QFile::encodeName(startDir.path()).constData(), 0755); }
};

TEST_F(ReadOnlyStart, AReadOnlySettingsFileKeepsTheWindowOpenAndIsLeftAlone)
{
    writeSettingsFile(startDir.path(), allLines("3"));
    const auto old = readFile(startDir.file("ZT.cfg"));
    // Only the file is closed to writing here; the directory stays writable, unlike in the next
    // test.
    setMode(startDir.file("ZT.cfg"), 0444);
    showAndActivate();
    ui().slotFileFields[0]->setText("changed");

    // The failed save must refuse the close, so the user's change stays in the open window.
    EXPECT_FALSE(form->close());
    EXPECT_EQ(messages.shown, QStringList{"File access denied."});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(readFile(startDir.file("ZT.cfg")), old);
}

TEST_F(ReadOnlyStart, AReadOnlyStartDirectoryStillLoadsTheSetUpAndKeepsItOnClose)
{
    writeSettingsFile(startDir.path(), allLines("5"));
    const auto userSetUp = readFile(startDir.file("ZT.cfg"));
    // This bars new entries, but the settings file keeps its own mode and can still be read and
    // written in place.
    setMode(startDir.path(), 0555);
    showAndActivate();
    EXPECT_EQ(messages.shown, QStringList{"File access denied."}) << "the marker cannot be made";
    // Index 2 is slot 3, whose name and pause both come from lines holding "5", so neither can be
    // mistaken for a designed default.
    EXPECT_EQ(ui().slotFileFields[2]->text(), "5");
    EXPECT_EQ(ui().slotPauseFields[2]->value(), 5);

    EXPECT_TRUE(form->close()) << "the close succeeds";
    EXPECT_EQ(readFile(startDir.file("ZT.cfg")), userSetUp) << "the user's set-up, not the designed defaults";
    // Neither a marker nor a temporary file may have been added by opening and closing.
    EXPECT_EQ(directoryEntries(startDir.path()), QStringList{"ZT.cfg"});
}

} // namespace
