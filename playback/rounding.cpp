// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/rounding.h"

// Turns truncating division into floor division, then decides by the remainder whether to round
// up.
qint64 roundHalfEven(qint64 numerator, qint64 denominator)
{
    qint64 quotient = numerator / denominator;
    qint64 remainder = numerator % denominator;
    // For -7 / 2, -3 remainder -1 becomes -4 remainder 1.
    if (remainder < 0) {
        --quotient;
        remainder += denominator;
    }
    const qint64 twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        ++quotient;
    return quotient;
}
