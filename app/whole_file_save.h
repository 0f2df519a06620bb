// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <sys/types.h>

// The system calls a save makes that can fail on a sound file system too, so
// that tests can fail them at will.
class SaveCalls {
public:
    virtual ~SaveCalls() = default;
    virtual ssize_t write(int fd, const void *data, size_t size);
    virtual int fsync(int fd);
    virtual int rename(const char *from, const char *to);
};

// Replaces the file at `path` (or creates it) as a whole: the new content
// goes to a temporary file beside it, reaches the disk, then takes the old
// one's name. On failure the old file stays as it was, the temporary file is
// gone, and PlatformError tells the system's error. A file the user may not
// write is refused, not replaced; a writable one in a directory that takes no
// new file is written over in place. A symbolic link is kept and what it
// points at replaced, with that file's permissions.
void saveWholeFile(const QByteArray &path, QByteArrayView content, SaveCalls &calls);
