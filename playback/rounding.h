// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// numerator ÷ denominator rounded to the nearest integer, halves to even
// (49.5 → 50, 50.5 → 50), computed exactly. denominator must be positive.
qint64 roundHalfEven(qint64 numerator, qint64 denominator);
