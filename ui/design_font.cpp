// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/design_font.h"

#include <QStringList>

// Builds a font that asks for the wanted family first and Liberation Sans second, so Qt falls back
// when the desktop lacks the first.
QFont designFont(FontFamily family, int pixelSize, FontStyle style)
{
    QFont font;
    const QString first = family == FontFamily::Arial ? QStringLiteral("Arial") : QStringLiteral("MS Sans Serif");
    font.setFamilies(QStringList{first, QStringLiteral("Liberation Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(style.bold);
    font.setUnderline(style.underline);
    font.setFixedPitch(style.fixedPitch);
    return font;
}
