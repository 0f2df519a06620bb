// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

class QPainter;

// The program's own pictures, drawn by the build rather than kept as files
// in the sources.
// 486 × 60: the word ("СПРАВОЧНИК") on blue, the subtitle ("2 в 1") over its
// middle.
QImage bannerPicture(const QString &word, const QString &subtitle);
// The icon's one drawing, on a canvas of iconDrawingSize × iconDrawingSize:
// the window's icon, the icon theme's every size and its scalable icon.
constexpr int iconDrawingSize = 32;
void drawIcon(QPainter &painter);
// The drawing at size × size in the 16 colours of the classic desktop palette.
QImage iconPicture(int size);
