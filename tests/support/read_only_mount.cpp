/*
 * Mounts a read-only tmpfs on a fresh temporary directory and undoes both in reverse, since rmdir
 * fails on a mount point.
 */
#include "tests/support/read_only_mount.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <sys/mount.h>
#include <unistd.h>

ReadOnlyMount::ReadOnlyMount()
{
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/velmora-ro-XXXXXX"));
    // m_path stays empty then, so the destructor removes nothing.
    if (!::mkdtemp(pattern.data()))
        return;
    m_path = QFile::decodeName(pattern);
    m_mounted = ::mount("tmpfs", pattern.constData(), "tmpfs", MS_RDONLY, "size=64k") == 0;
}

ReadOnlyMount::~ReadOnlyMount()
{
    const QByteArray path = QFile::encodeName(m_path);
    if (m_mounted)
        ::umount(path.constData());
    if (!m_path.isEmpty())
        ::rmdir(path.constData());
}
