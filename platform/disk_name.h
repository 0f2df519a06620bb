// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// File names on disk are bytes: UTF-8 from today's systems, Windows-1251 in
// files unpacked from archives made on Windows or copied from old media. The
// program names files by text, read from those bytes as it reads its own
// strings, and finds them again here.

// The bytes of the file the path names: as UTF-8 when such an entry exists,
// else, folder by folder, each name as UTF-8 or as Windows-1251, whichever is
// there; the UTF-8 bytes when neither is.
QByteArray diskName(const QString &path);

// The names of the ordinary files (or links to them) in a folder, hidden ones
// included, in no particular order. Empty when the folder cannot be read.
QStringList filesIn(const QString &folder);

// The names of the folders (or links to them) in a folder, hidden ones
// included, without "." and "..", in no particular order.
QStringList foldersIn(const QString &folder);

// Whether the bytes name an ordinary file (or a link to one).
bool isOrdinaryFile(const QByteArray &name);
