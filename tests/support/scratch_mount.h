// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

// A small tmpfs of the test's own, in a mount namespace of the test process,
// so that no mount outlives it and writes fail for real even as root (which
// ignores permission bits). mounted() says whether the machine allowed it.
class ScratchMount {
public:
    explicit ScratchMount(const char *options = "size=64k");
    ~ScratchMount();
    ScratchMount(const ScratchMount &) = delete;
    ScratchMount &operator=(const ScratchMount &) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    bool makeReadOnly();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
