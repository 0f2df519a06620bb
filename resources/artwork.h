#pragma once

#include <QImage>

// The program's own pictures, drawn by the build rather than kept as files
// in the sources.
QImage bannerPicture(); // 486 × 60: "СПРАВОЧНИК" on blue, "2 в 1" over its middle
QImage iconPicture();   // 32 × 32, 16 colours
