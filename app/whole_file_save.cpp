// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/whole_file_save.h"

#include "platform/io_error.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file being written until it takes the target's name; whatever
// ends its life early removes it.
class TemporaryFile {
public:
    // Whether it could be made tells created(); why not, error().
    TemporaryFile(const QByteArray &directory, const QByteArray &name)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_path = directory + '.' + name + '.'
                     + QByteArray::number(QRandomGenerator::global()->generate(), 36);
            m_fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd >= 0) {
                m_created = true;
                return;
            }
            m_error = errno;
            if (m_error != EEXIST)
                return;
        }
    }

    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_created && !m_renamed)
            ::unlink(m_path.constData());
    }

    bool created() const { return m_created; }
    int error() const { return m_error; }

    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    int fd() const { return m_fd; }

    void close()
    {
        // Some file systems report a failed write back only here.
        const int rc = ::close(m_fd);
        m_fd = -1;
        if (rc != 0)
            throw ioError(errno);
    }

    void renameTo(const QByteArray &target, SaveCalls &calls)
    {
        if (calls.rename(m_path.constData(), target.constData()) != 0)
            throw ioError(errno);
        m_renamed = true;
    }

private:
    QByteArray m_path;
    int m_fd = -1;
    int m_error = 0;
    bool m_created = false;
    bool m_renamed = false;
};

void writeAll(SaveCalls &calls, int fd, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t written = calls.write(fd, bytes.data(), size_t(bytes.size()));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw ioError(errno);
        }
        // A regular file that takes nothing has no room left.
        if (written == 0)
            throw ioError(ENOSPC);
        bytes = bytes.sliced(written);
    }
}

// Opened for writing and closed untouched: a file the user may not
// write is "File access denied", though its directory would let a new file
// take its name.
void checkWritable(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        throw ioError(errno);
    ::close(fd);
}

// Where no temporary file can be made beside it; a crash part-way leaves a
// short file, which the next load reports.
void writeInPlace(const QByteArray &path, QByteArrayView content, SaveCalls &calls)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        throw ioError(errno);
    try {
        writeAll(calls, fd, content);
        if (calls.fsync(fd) != 0)
            throw ioError(errno);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0)
        throw ioError(errno);
}

// Saving through a symbolic link keeps the link and replaces what it
// points at.
QByteArray resolvedPath(const QByteArray &path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.constData(), resolved))
        return QByteArray(resolved);
    return path;
}

// Makes the new name itself last a crash; the content is safe already, so a
// directory that cannot be synced is no reason to report the save failed.
void syncDirectory(const QByteArray &directory)
{
    const int fd = ::open(directory.isEmpty() ? "." : directory.constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

ssize_t SaveCalls::write(int fd, const void *data, size_t size)
{
    return ::write(fd, data, size);
}

int SaveCalls::fsync(int fd)
{
    return ::fsync(fd);
}

int SaveCalls::rename(const char *from, const char *to)
{
    return ::rename(from, to);
}

void saveWholeFile(const QByteArray &path, QByteArrayView content, SaveCalls &calls)
{
    struct stat old;
    const bool existing = ::stat(path.constData(), &old) == 0 && S_ISREG(old.st_mode);
    const QByteArray target = existing ? resolvedPath(path) : path;
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray directory = target.left(slash + 1);

    if (existing)
        checkWritable(target);
    TemporaryFile temporary(directory, target.mid(slash + 1));
    if (!temporary.created()) {
        const bool directoryRefuses = temporary.error() == EACCES || temporary.error() == EPERM;
        if (!existing || !directoryRefuses)
            throw ioError(temporary.error());
        writeInPlace(target, content, calls);
        return;
    }
    if (existing)
        ::fchmod(temporary.fd(), old.st_mode & 07777);
    writeAll(calls, temporary.fd(), content);
    if (calls.fsync(temporary.fd()) != 0)
        throw ioError(errno);
    temporary.close();
    temporary.renameTo(target, calls);
    syncDirectory(directory);
}
