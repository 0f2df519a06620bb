// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/level_mapping.h"

// Clamps before scaling; without the − 1, level 8 would wrap to 0.
quint16 levelToChannel(int level)
{
    if (level <= 0)
        return 0;
    if (level > 8)
        level = 8;
    return quint16(level * 8192 - 1);
}
