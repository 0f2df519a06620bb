// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Asks the desktop not to suspend or go idle while a run waits its pauses.
// Holding is silent and best effort: without a desktop that listens, the
// program works as before.
class SleepInhibitor {
public:
    virtual ~SleepInhibitor() = default;

    // Holding again while held keeps the one request there is.
    virtual void hold() = 0;
    // Nothing held: nothing to do.
    virtual void release() = 0;
};
