// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/instance_marker.h"
#include "app/settings_file.h"
#include "app/settings_codec.h"
#include "app/setup_lines.h"
#include "testkit/file_bytes.h"
#include "tests/support/form_fixture.h"
#include "tests/support/scratch_mount.h"
#include "ui/file_browser.h"
#include "ui/spin_field.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// The window is started, closed and ended by the session here, with checks on what each leaves
// behind: the marker flag.zt, the settings file ZT.cfg, running timers, sleep holds and message
// boxes. The fixture's tests go through showAndActivate(), which makes the marker and loads the
// settings from the current directory, so files and the working directory must be set up before
// it. Failing disks are scratch mounts made read-only or filled after or before that point. The
// InstanceMarker tests need no window and use MarkerLock and the marker functions directly.
const QByteArray oldSettings = "2\r\n";

struct WindowLifecycle : FormFixture {
    // A run in its delay while the user listens to a file.
    void startRunAndPlay()
    {
        for (int i = 0; i < RingSetup::slotCount; ++i) {
            ui().slotFileFields[i]->setText(startDir.file(QStringLiteral("slot%1.wav").arg(i + 1)));
            // Opening for writing creates an empty file, and the temporary QFile closes it at the
            // end of the statement. The files lie in startDir even when the window runs in a
            // scratch mount, so a full or read-only mount does not get in their way.
            QFile(ui().slotFileFields[i]->text()).open(QIODevice::WriteOnly);
        }
        // The delay is counted in hours, so a delay of 1 keeps the run waiting for the whole test.
        ui().startDelayField->setValue(1);
        ui().startButton->click();
        QTest::mouseDClick(ui().slotFileFields[0], Qt::LeftButton);
        // A failed ASSERT returns from this helper alone; the calling test carries on.
        ASSERT_TRUE(run().playbackPoll().isRunning());
    }

    // The window started in a scratch mount that holds a settings file.
    void activateIn(const ScratchMount &scratch)
    {
        writeFile(scratch.filePath("ZT.cfg"), oldSettings);
        // The window takes its start directory from the current one when first shown, so this must
        // come before showAndActivate().
        QDir::setCurrent(scratch.path());
        showAndActivate();
    }

    bool anyTimerRunning()
    {
        return run().pauseCountdown().isRunning() || run().delayCountdown().isRunning()
               || run().playbackPoll().isRunning();
    }
};

TEST_F(WindowLifecycle, FirstShowFixesTheStartDirectoryAndCreatesTheMarkerOnce)
{
    showAndActivate();
    ASSERT_TRUE(QFileInfo::exists(startDir.file("flag.zt")));
    EXPECT_EQ(QFileInfo(startDir.file("flag.zt")).size(), 0);

    // With the marker removed by hand, a second activation would give itself away by making it
    // again.
    QFile::remove(startDir.file("flag.zt"));
    form->hide();
    form->show();
    // Showing a window queues events; without handling them here, a repeated activation could come
    // too late for the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFileInfo::exists(startDir.file("flag.zt"))) << "activation runs only once";
    EXPECT_EQ(messages.shown, QStringList{"Файл zt.cfg не найден"}) << "the load ran once, after the marker";
}

TEST_F(WindowLifecycle, ClosingRemovesTheMarkerEvenAfterBrowsingElsewhere)
{
    showAndActivate();
    ScratchWorkingDir elsewhere;
    ui().fileBrowser->enterFolder(elsewhere.path());
    // currentPath() comes back with symbolic links resolved, so the expected path is made
    // canonical too. The check also shows that browsing moves the process's working directory,
    // which the close steps must not rely on.
    EXPECT_EQ(QDir::currentPath(), QDir(elsewhere.path()).canonicalPath());
    startRunAndPlay();

    EXPECT_TRUE(form->close());
    EXPECT_FALSE(QFileInfo::exists(startDir.file("flag.zt")));
    EXPECT_TRUE(QFileInfo::exists(startDir.file("ZT.cfg"))) << "saved in the start directory, not the browsed one";
    EXPECT_FALSE(anyTimerRunning());
    // One hold from the start of the run and one release from closing; a second pass of the close
    // steps must not add another.
    EXPECT_EQ(sleep.calls, (QStringList{"hold", "release"}));

    // The saved file is removed so that a second save by endSession() would be seen as the file
    // coming back.
    QFile::remove(startDir.file("ZT.cfg"));
    form->endSession();
    EXPECT_FALSE(QFileInfo::exists(startDir.file("ZT.cfg"))) << "the close steps ran once";
}

TEST_F(WindowLifecycle, TheEndOfTheSessionRunsTheCloseStepsWithoutABox)
{
    showAndActivate();
    startRunAndPlay();
    // Messages from starting up and from the run are dropped, so the empty list at the end speaks
    // for endSession() alone.
    messages = RecordingMessages();

    form->endSession();
    EXPECT_FALSE(QFileInfo::exists(startDir.file("flag.zt")));
    EXPECT_TRUE(QFileInfo::exists(startDir.file("ZT.cfg")));
    EXPECT_FALSE(anyTimerRunning());
    EXPECT_EQ(sleep.calls, (QStringList{"hold", "release"}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(WindowLifecycle, AnEndOfTheSessionWhoseSaveFailsStillEndsAndKeepsTheOldFile)
{
    ScratchMount scratch;
    if (!scratch.mounted())
        GTEST_SKIP() << "mounting is not allowed here";
    activateIn(scratch);
    // The mount turns read-only after activation, so the load and the marker still had a writable
    // directory and the save is the step that fails.
    ASSERT_TRUE(scratch.makeReadOnly());
    messages = RecordingMessages();

    form->endSession();
    EXPECT_TRUE(messages.shown.isEmpty()) << "no box holds the program back";
    EXPECT_FALSE(anyTimerRunning());
    EXPECT_EQ(readFile(scratch.filePath("ZT.cfg")), oldSettings);
}

// Room made again while the box of the refused close is up: the next close
// runs the steps in full and closes.
TEST_F(WindowLifecycle, ACloseAFullDiskRefusedIsFollowedByOneThatClosesOnceThereIsRoom)
{
    ScratchMount scratch;
    if (!scratch.mounted())
        GTEST_SKIP() << "mounting is not allowed here";
    activateIn(scratch);
    QFile filler(scratch.filePath("filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    // Each block is flushed, as a buffered write alone would not notice the full disk. The window
    // has already been activated, so its marker was made while there was room.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    startRunAndPlay();
    messages = RecordingMessages();
    // Runs while the box is up, when the save has already failed. The room it frees therefore does
    // not rescue the first close, which still returns false, but is there for the second.
    messages.whileShown = [&](const QString &) { ASSERT_TRUE(filler.remove()); };

    EXPECT_FALSE(form->close());
    EXPECT_EQ(messages.shown, QStringList{"Disk full."});
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(anyTimerRunning());
    EXPECT_EQ(readFile(scratch.filePath("ZT.cfg")), oldSettings) << "the old file is whole";

    // The refused close removed the marker; one made again shows whether
    // the next close runs its steps.
    createMarker(scratch.path());
    EXPECT_TRUE(form->close()) << "the first close with room again";
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(QFileInfo::exists(scratch.filePath("flag.zt"))) << "its steps ran";
    // The file is compared with the set-up now in the window, encoded the same way, so a partial
    // save or the old settings would fail.
    EXPECT_EQ(readFile(scratch.filePath("ZT.cfg")), encodeSettings(setupLines(setup())));
    // Still the single entry from the refused close: the second one showed no box.
    EXPECT_EQ(messages.shown, QStringList{"Disk full."});
}

// The user's set-up, so a test can tell it was loaded.
void writeSetUp(const QString &directory)
{
    SettingsLines lines;
    // One value for every line works because 7 is valid text for a file name and lies within the
    // limits of the delay (24), the pauses (60) and the levels (8), so no field alters it.
    lines.fill(QStringLiteral("7"));
    writeSettingsFile(directory, lines);
}

TEST_F(WindowLifecycle, AMarkerThatCannotBeCreatedShowsTheErrorBoxAndTheSettingsStillLoad)
{
    ScratchMount readOnly;
    if (!readOnly.mounted())
        GTEST_SKIP() << "mounting is not allowed here";
    // Must be written before the mount turns read-only; the window then finds settings it can read
    // beside a marker it cannot make.
    writeSetUp(readOnly.path());
    ASSERT_TRUE(readOnly.makeReadOnly());
    QDir::setCurrent(readOnly.path());
    showAndActivate();
    // errors holds the bare error text, while shown holds the box's text, which ends in a full
    // stop.
    EXPECT_EQ(messages.errors, QStringList{"File access denied"});
    EXPECT_EQ(messages.shown, QStringList{"File access denied."});
    // Index 5 is the last slot, so the load is shown to have reached the end of the file after the
    // marker failed.
    EXPECT_EQ(ui().slotFileFields[5]->text(), "7");
    EXPECT_EQ(ui().slotLevelFields[5]->value(), 7);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(WindowLifecycle, AMarkerPathTakenByAFolderIsReportedToo)
{
    // A folder of that name makes creating the marker fail with another error than a read-only
    // directory does, and the settings must load all the same.
    QDir().mkdir(startDir.file("flag.zt"));
    writeSetUp(startDir.path());
    showAndActivate();
    EXPECT_EQ(messages.errors, QStringList{"Invalid filename"});
    EXPECT_EQ(ui().startDelayField->value(), 7);
}

// Compared in full, including the \r between the two lines.
const QString alreadyRunning =
    QStringLiteral("программа уже запущена\rесли это не так - удалите в директории программы файл \"flag.zt\"");

TEST(InstanceMarker, ASecondStartInTheSameDirectoryIsRefusedWhileTheFirstRuns)
{
    ScratchWorkingDir dir;
    RecordingMessages messages;
    // Held by pointer so that the test can destroy it midway, as happens to the lock of a copy
    // that dies.
    auto first = std::make_unique<MarkerLock>();
    EXPECT_TRUE(mayStartIn(dir.path(), *first, messages));
    EXPECT_TRUE(messages.shown.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(markerPath(dir.path()))) << "made at once, not only at activation";
    EXPECT_EQ(QFileInfo(markerPath(dir.path())).size(), 0);

    const QDateTime stamp = QFileInfo(markerPath(dir.path())).lastModified();
    // Both locks live in one process, so the hold has to exclude another MarkerLock object and not
    // just another process; POSIX fcntl record locks would not do that.
    MarkerLock second;
    EXPECT_FALSE(mayStartIn(dir.path(), second, messages));
    EXPECT_EQ(messages.messages, QStringList{alreadyRunning});
    EXPECT_EQ(QFileInfo(markerPath(dir.path())).lastModified(), stamp) << "the running copy's marker is left alone";

    ScratchWorkingDir other;
    MarkerLock elsewhere;
    // The hold applies per directory: the first copy is still running, yet a start elsewhere goes
    // ahead.
    EXPECT_TRUE(mayStartIn(other.path(), elsewhere, messages));

    // The first copy dies without its close steps: its marker stays, and
    // with nobody holding it the next start goes on and holds it in turn.
    first.reset();
    ASSERT_TRUE(QFileInfo::exists(markerPath(dir.path())));
    MarkerLock next;
    EXPECT_TRUE(mayStartIn(dir.path(), next, messages));
    MarkerLock after;
    EXPECT_FALSE(mayStartIn(dir.path(), after, messages));
    // Two refusals, from second and after; the starts that were allowed added no message.
    EXPECT_EQ(messages.messages, (QStringList{alreadyRunning, alreadyRunning}));
}

TEST(InstanceMarker, AStartDirectoryWhereNoMarkerCanBeMadeStillStarts)
{
    ScratchWorkingDir dir;
    QDir().mkdir(markerPath(dir.path()));
    MarkerLock lock;
    // take() returns true although no marker file can exist here: it refuses only when another
    // lock holds the marker.
    EXPECT_TRUE(lock.take(dir.path())) << "a folder in the marker's place: activation reports it";

    ScratchMount readOnly;
    if (!readOnly.mounted())
        GTEST_SKIP() << "mounting is not allowed here";
    ScratchMount staleReadOnly;
    // The marker has to be made while the mount is still writable. Nobody holds it, as if left by
    // a copy that died.
    createMarker(staleReadOnly.path());
    ASSERT_TRUE(readOnly.makeReadOnly());
    ASSERT_TRUE(staleReadOnly.makeReadOnly());
    MarkerLock empty;
    EXPECT_TRUE(empty.take(readOnly.path()));
    EXPECT_FALSE(QFileInfo::exists(markerPath(readOnly.path())));
    MarkerLock stale;
    EXPECT_TRUE(stale.take(staleReadOnly.path())) << "a marker left in a directory turned read-only";
    MarkerLock second;
    EXPECT_FALSE(second.take(staleReadOnly.path())) << "and held there";
}

TEST(InstanceMarker, DeletingAMissingMarkerIsNoError)
{
    ScratchWorkingDir dir;
    // Passes if nothing is thrown for a marker that was never made; the second deletion then
    // removes a real one.
    deleteMarker(dir.path());
    createMarker(dir.path());
    deleteMarker(dir.path());
    EXPECT_FALSE(QFileInfo::exists(markerPath(dir.path())));
}

} // namespace
