// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/fuzz/settings_reader_check.h"

// Runs the shared check on each libFuzzer input; failure aborts, never returns.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkSettingsReader(data, size);
    return 0;
}
