// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// A slot's volume level 0..8 as a channel value: level × 8192 − 1 (level 1 →
// 8191, 4 → 32767, 8 → 65535); 0 or below is silent, above 8 counts as 8.
quint16 levelToChannel(int level);
