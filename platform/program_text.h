// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The program's strings are 8-bit Windows-1251, as are the names of files
// made on Windows; today's systems write UTF-8. Both are read, and written
// back the way they came where that is possible.

// Bytes that are valid UTF-8 holding bytes above 127 are UTF-8, any other are
// Windows-1251; 0x98, which Windows-1251 leaves undefined, reads as U+0098.
QString decodeProgramText(QByteArrayView bytes);

// Windows-1251 where that reads back as the same text, UTF-8 otherwise, so
// that text the code page cannot hold is not mangled.
QByteArray encodeProgramText(const QString &text);
