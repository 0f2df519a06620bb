#pragma once

#include <QImage>

// The program's own pictures, drawn at run time rather than shipped as files.
QImage bannerPicture(); // 486 × 60: "СПРАВОЧНИК" on blue, "2 в 1" over its middle
QImage iconPicture();   // 32 × 32, 16 colours
