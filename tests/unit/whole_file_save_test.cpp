// SPDX-License-Identifier: GPL-3.0-or-later
// A file replaced as a whole: the new content or, on any failure, the old
// content and nothing else in its directory.
#include "app/whole_file_save.h"
#include "platform/platform_error.h"
#include "testkit/file_bytes.h"
#include "tests/support/scratch_mount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace {

// Each test puts known bytes in a directory, runs saveWholeFile through saveErrorAt, and then
// checks three things: the error text, the content under the target name and, in most tests, the
// exact list of directory entries. System calls reach the save through a SaveCalls object, so a
// test can cut writes short or make one call fail with a chosen errno. The last test uses no
// substitute and fills a small tmpfs instead.
const QByteArray oldContent = "the old content\n";
const QByteArray newContent = "the new content, a little longer than the old\n";


// The save's error text, empty when it succeeded.
QString saveErrorAt(const QString &path, SaveCalls &calls)
{
    try {
        // The content is newContent in every test, so a test that needs another starting content
        // writes oldContent first. An exception other than PlatformError is not caught and fails
        // the test.
        saveWholeFile(QFile::encodeName(path), newContent, calls);
    } catch (const PlatformError &error) {
        return error.text();
    }
    // A null QString equals "" in Qt's comparison, so callers can check success with EXPECT_EQ
    // against "".
    return QString();
}

QString saveErrorAt(const QString &path)
{
    SaveCalls calls;
    return saveErrorAt(path, calls);
}

struct WholeFileSave : testing::Test {
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};

TEST_F(WholeFileSave, MakesTheFileOrReplacesItAndLeavesNothingBeside)
{
    EXPECT_EQ(saveErrorAt(path("kept.cfg")), "");
    EXPECT_EQ(readFile(path("kept.cfg")), newContent);

    writeFile(path("kept.cfg"), oldContent);
    EXPECT_EQ(saveErrorAt(path("kept.cfg")), "");
    EXPECT_EQ(readFile(path("kept.cfg")), newContent);
    // The list must match exactly: a temporary file left by either of the two saves would show up
    // as a second entry.
    EXPECT_EQ(directoryEntries(dir.path()), QStringList{"kept.cfg"});
}

TEST_F(WholeFileSave, KeepsTheFilesPermissionsAndSymbolicLink)
{
    writeFile(path("real.cfg"), oldContent);
    // The mode is set explicitly to differ from the 0644 a new file gets under the common umask
    // 022; otherwise a replacement with default permissions could pass.
    ASSERT_EQ(::chmod(QFile::encodeName(path("real.cfg")), 0640), 0);
    // The link target is relative, so it resolves in the link's own directory. A rename onto
    // kept.cfg itself would replace the link and leave real.cfg with the old bytes.
    ASSERT_TRUE(QFile::link("real.cfg", path("kept.cfg")));

    EXPECT_EQ(saveErrorAt(path("kept.cfg")), "");

    EXPECT_TRUE(QFileInfo(path("kept.cfg")).isSymLink());
    EXPECT_EQ(readFile(path("real.cfg")), newContent);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path("real.cfg")), &st), 0);
    // The mask drops the file type bits of st_mode and keeps the permission bits together with
    // setuid, setgid and sticky.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(directoryEntries(dir.path()), (QStringList{"kept.cfg", "real.cfg"}));
}

enum class Call { Write, Fsync, Rename };

// Fails one system call with `error`; a write lets a few bytes through first,
// as a disk that fills up part way does.
struct FailingCalls : SaveCalls {
    Call failing;
    int error;
    // Set by the first write and never reset, so each save under test needs a fresh object.
    bool wroteSome = false;

    FailingCalls(Call failing, int error) : failing(failing), error(error) {}

    ssize_t write(int fd, const void *data, size_t size) override
    {
        if (failing == Call::Write && wroteSome) {
            errno = error;
            return -1;
        }
        wroteSome = true;
        // The cap of 5 bytes holds whichever call is to fail. With Call::Write, 5 of the 46 new
        // bytes go through and the second write fails; with Fsync or Rename, the save needs at
        // least ten writes before it reaches the failing call.
        return SaveCalls::write(fd, data, std::min<size_t>(size, 5));
    }
    int fsync(int fd) override
    {
        if (failing == Call::Fsync) {
            errno = error;
            return -1;
        }
        return SaveCalls::fsync(fd);
    }
    int rename(const char *from, const char *to) override
    {
        if (failing == Call::Rename) {
            errno = error;
            return -1;
        }
        return SaveCalls::rename(from, to);
    }
};

TEST_F(WholeFileSave, AFailedSaveLeavesTheOldFileWholeAndNoTemporaryFile)
{
    const struct {
        const char *what;
        Call call;
        int error;
        QString text;
    } cases[] = {
        {"the disk fills up", Call::Write, ENOSPC, "Disk full"},
        {"the device fails", Call::Write, EIO, QStringLiteral("I/O error %1").arg(EIO)},
        {"the quota runs out on flushing", Call::Fsync, EDQUOT, "Disk full"},
        {"the rename is refused", Call::Rename, EACCES, "File access denied"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The old content is written anew for each case, so that one case's outcome cannot carry
        // over into the next.
        writeFile(path("kept.cfg"), oldContent);
        FailingCalls calls(c.call, c.error);
        EXPECT_EQ(saveErrorAt(path("kept.cfg"), calls), c.text);
        EXPECT_EQ(readFile(path("kept.cfg")), oldContent);
        EXPECT_EQ(directoryEntries(dir.path()), QStringList{"kept.cfg"});
    }
}

TEST_F(WholeFileSave, ShortAndInterruptedWritesStillSaveEverything)
{
    struct Dribbling : SaveCalls {
        bool interrupted = false;
        ssize_t write(int fd, const void *data, size_t size) override
        {
            if (!interrupted) {
                interrupted = true;
                errno = EINTR;
                return -1;
            }
            // After one EINTR, at most 3 bytes pass per call, so the 46 bytes take at least 16
            // further writes. A save that gave up on EINTR or ignored the returned count would
            // fail here.
            return SaveCalls::write(fd, data, std::min<size_t>(size, 3));
        }
    } calls;
    EXPECT_EQ(saveErrorAt(path("kept.cfg"), calls), "");
    EXPECT_EQ(readFile(path("kept.cfg")), newContent);
}

TEST(WholeFileSaveOnAFullDisk, FailsAsDiskFullAndKeepsTheOldFile)
{
    ScratchMount disk("size=64k");
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    writeFile(disk.filePath("kept.cfg"), oldContent);
    {
        // The inner scope closes the filler but leaves it on the disk, so the space stays taken
        // during the save. 64k holds 16 blocks of 4096 bytes, shared with kept.cfg.
        QFile filler(disk.filePath("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // QFile buffers what it is given, so flush() is what brings the full disk to light; the
        // loop ends at the first block that does not fit.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

    EXPECT_EQ(saveErrorAt(disk.filePath("kept.cfg")), "Disk full");
    EXPECT_EQ(readFile(disk.filePath("kept.cfg")), oldContent);
    EXPECT_EQ(directoryEntries(disk.path()), (QStringList{"filler", "kept.cfg"}));
}

} // namespace
