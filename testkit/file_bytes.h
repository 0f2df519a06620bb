// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// A whole file's bytes, or nothing when it cannot be read: a test tells a
// missing file from an empty one.
std::optional<QByteArray> readFile(const QString &path);

// Replaces the file with these bytes; throws std::runtime_error, naming the
// file and the reason, when they are not all written.
void writeFile(const QString &path, const QByteArray &bytes);

// Every name in the directory, hidden ones included, in byte order: a test
// sees a file left behind.
QStringList directoryEntries(const QString &directory);
