// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

// The program's own pictures, drawn by the build rather than kept as files
// in the sources.
// 486 × 60: the word ("СПРАВОЧНИК") on blue, the subtitle ("2 в 1") over its
// middle.
QImage bannerPicture(const QString &word, const QString &subtitle);
QImage iconPicture();   // 32 × 32, 16 colours
