// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/instance_marker.h"

#include "platform/io_error.h"
#include "platform/messages.h"
#include "resources/texts.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

QString markerPath(const QString &directory)
{
    return directory + QStringLiteral("/flag.zt");
}

void createMarker(const QString &directory)
{
    const int fd = ::open(QFile::encodeName(markerPath(directory)).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw ioError(errno);
    ::close(fd);
}

void deleteMarker(const QString &directory)
{
    ::unlink(QFile::encodeName(markerPath(directory)).constData());
}

MarkerLock::~MarkerLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace {

bool sameFile(int fd, const QByteArray &path)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
           && held.st_ino == named.st_ino;
}

} // namespace

bool MarkerLock::take(const QString &directory)
{
    const QByteArray path = QFile::encodeName(markerPath(directory));
    for (;;) {
        // Read-only is enough for a lock, and opens a marker left in a
        // directory that has become read-only since. Close-on-exec: a program
        // this one starts (the help document's viewer) must not keep the
        // lock alive after this copy has ended.
        const int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return true;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool heldElsewhere = errno == EWOULDBLOCK;
            ::close(fd);
            // A file system without locks tells nothing either way.
            return !heldElsewhere;
        }
        // The copy that held it may have deleted its marker as it closed,
        // between the open and the lock: this lock would then be on a file
        // no longer there, and the next copy would make and lock another.
        if (sameFile(fd, path)) {
            m_fd = fd;
            return true;
        }
        ::close(fd);
    }
}

bool mayStartIn(const QString &directory, MarkerLock &lock, Messages &messages)
{
    if (lock.take(directory))
        return true;
    messages.showMessage(texts::alreadyRunning());
    return false;
}
