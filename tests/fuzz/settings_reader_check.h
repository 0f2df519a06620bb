// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// Feeds arbitrary bytes to the settings reader and the integer rule and
// aborts when a property that must hold for every input fails: the fuzzer
// and the regression test share it.
void checkSettingsReader(const std::uint8_t *data, std::size_t size);
