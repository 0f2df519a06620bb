// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testkit/real_services_window.h"
#include "testkit/wav_writer.h"
#include "tests/support/scratch_dir.h"

#include <functional>

// The start directory comes first, so that the window is made in it.
struct ScratchStartDir {
    ScratchWorkingDir startDir;
};

// The window on the real services, in a start directory of its own.
struct RealWindow : ScratchStartDir, RealServicesWindow {
    // Every slot a tone of that length in a file of its own (slotN.wav), no
    // pause after it, at the level levelOf gives it, and no start delay: a
    // ring that plays at once and round, typed in as a person types it.
    void fillRing(double seconds, const std::function<int(int slot)> &levelOf)
    {
        for (int i = 0; i < RingSetup::slotCount; ++i) {
            const QString path = startDir.file(QStringLiteral("slot%1.wav").arg(i + 1));
            writeToneWav(path, seconds, 440);
            ui().slotFileFields[i]->setText(path);
            ui().slotPauseFields[i]->setValue(0);
            ui().slotLevelFields[i]->setValue(levelOf(i));
        }
        ui().startDelayField->setValue(0);
    }
    void fillRing(double seconds, int level)
    {
        fillRing(seconds, [level](int) { return level; });
    }
};
