// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/settings_codec.h"

class RingSetup;

// The set-up as the settings file's lines hold it. A load goes value by
// value in the file's order, each brought into its range: a line that holds
// no integer stops it there with conversionError, and the values read
// before it keep their new values.
void loadSetup(RingSetup &setup, const SettingsLines &lines);
SettingsLines setupLines(const RingSetup &setup);
