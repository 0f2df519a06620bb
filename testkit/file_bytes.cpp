// SPDX-License-Identifier: GPL-3.0-or-later
#include "testkit/file_bytes.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

// Reads and writes whole files and lists directories, with failure to open a file for reading
// returned as nullopt and failed writes thrown.
std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // write() may only fill QFile's buffer, so flush() is checked too, or a full disk could go
    // unnoticed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
}

QStringList directoryEntries(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
