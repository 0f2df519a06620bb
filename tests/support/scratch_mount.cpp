// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/scratch_mount.h"

#include <QFile>

#include <sched.h>
#include <sys/mount.h>

ScratchMount::ScratchMount(const char *options)
{
    // MS_PRIVATE keeps later mounts from spreading back to the parent namespace.
    static const bool privateNamespace =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    m_mounted = privateNamespace && m_dir.isValid()
                && ::mount("tmpfs", QFile::encodeName(m_dir.path()), "tmpfs", 0, options) == 0;
}

ScratchMount::~ScratchMount()
{
    // Detached, so that a test still standing in the directory cannot keep it.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()), MNT_DETACH);
}

bool ScratchMount::makeReadOnly()
{
    return ::mount(nullptr, QFile::encodeName(m_dir.path()), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}
