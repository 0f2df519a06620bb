// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

// The one integer rule shared by the spin fields and the settings file:
// optional leading spaces, then either an optional sign and decimal digits
// within the 32-bit signed range, or (unsigned) "$", "x", "X", "0x" or "0X"
// and hexadecimal digits fitting 32 bits, read as a signed pattern.
// Nothing may follow the digits.
std::optional<int> parseInteger(const QString &text);
