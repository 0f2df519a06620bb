// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/setup_lines.h"

#include "app/ring_setup.h"
#include "app/settings_file.h"
#include "app/slot_name_storage.h"

#include <algorithm>

namespace {

int inRange(const QString &line, int maximum)
{
    return std::clamp(settingsInteger(line), 0, maximum);
}

} // namespace

void loadSetup(RingSetup &setup, const SettingsLines &lines)
{
    setup.setStartDelayHours(inRange(lines[startDelayLine], RingSetup::maxStartDelayHours));
    for (int slot = 0; slot < RingSetup::slotCount; ++slot) {
        setup.setFile(slot, shownSlotName(lines[settingsLine(slot, SlotLine::Name)]));
        // A line missing from a short file is empty text and throws here, after this slot's name
        // has already been replaced.
        setup.setPause(slot, inRange(lines[settingsLine(slot, SlotLine::Pause)], RingSetup::maxPauseMinutes));
        setup.setLevel(slot, inRange(lines[settingsLine(slot, SlotLine::Volume)], RingSetup::maxLevel));
    }
}

SettingsLines setupLines(const RingSetup &setup)
{
    SettingsLines lines;
    lines[startDelayLine] = QString::number(setup.startDelayHours());
    for (int slot = 0; slot < RingSetup::slotCount; ++slot) {
        const RingSetup::Slot &values = setup.slotAt(slot);
        lines[settingsLine(slot, SlotLine::Name)] = storedSlotName(values.file);
        lines[settingsLine(slot, SlotLine::Pause)] = QString::number(values.pauseMinutes);
        lines[settingsLine(slot, SlotLine::Volume)] = QString::number(values.level);
    }
    return lines;
}
