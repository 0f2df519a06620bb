// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// A file or folder made under a name given as raw bytes, such as one
// unpacked from an archive made on Windows. Qt cannot remove a name that is
// not UTF-8, so it goes when this does (a folder once it is empty again).
class RawName {
public:
    enum Kind { File, Folder };

    explicit RawName(QByteArray path, Kind kind = File) : m_path(std::move(path)), m_kind(kind)
    {
        bool made = false;
        if (kind == Folder) {
            made = ::mkdir(m_path.constData(), 0700) == 0;
        } else if (FILE *file = std::fopen(m_path.constData(), "w")) {
            made = std::fclose(file) == 0;
        }
        if (!made)
            throw std::runtime_error("cannot make " + m_path.toStdString());
    }
    ~RawName()
    {
        if (m_kind == Folder)
            ::rmdir(m_path.constData());
        else
            ::unlink(m_path.constData());
    }
    RawName(const RawName &) = delete;
    RawName &operator=(const RawName &) = delete;

    const QByteArray &path() const { return m_path; }

private:
    QByteArray m_path;
    Kind m_kind;
};
