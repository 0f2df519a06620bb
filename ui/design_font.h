// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

// Fonts are asked for by pixel size, as the window was designed. Families the
// Linux desktop lacks fall back to a metric-compatible one (Liberation Sans
// stands in for Arial and for the old bitmap sans serif).
enum class FontFamily { Arial, SansSerif };

struct FontStyle {
    bool bold = false;
    bool underline = false;
    bool fixedPitch = false;
};

QFont designFont(FontFamily family, int pixelSize, FontStyle style = {});
