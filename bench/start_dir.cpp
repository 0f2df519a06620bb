// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/start_dir.h"

#include "app/settings_file.h"
#include "testkit/wav_writer.h"

#include <stdexcept>

// Fills a temporary directory with six tone files and a settings file that names them, which lasts
// only as long as the object, since QTemporaryDir deletes its directory when destroyed.
startDir::startDir(int pauseMinutes, double soundSeconds)
    : startDir({pauseMinutes, pauseMinutes, pauseMinutes, pauseMinutes, pauseMinutes, pauseMinutes}, soundSeconds)
{
}

startDir::startDir(const std::array<int, 6> &pausesMinutes, double soundSeconds)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot make a temporary start directory");
    SettingsLines lines;
    lines[startDelayLine] = QStringLiteral("0");
    for (int slot = 0; slot < 6; ++slot) {
        // Slots count from 0 but files from 1: slot 0 gets slot1.wav at pitch 440, slot 5 gets
        // slot6.wav at 990.
        const QString name = QStringLiteral("slot%1.wav").arg(slot + 1);
        // A different pitch per slot, as a user's ring would sound.
        writeToneWav(file(name), soundSeconds, 440 + 110 * slot);
        lines[settingsLine(slot, SlotLine::Name)] = name;
        lines[settingsLine(slot, SlotLine::Pause)] = QString::number(pausesMinutes[slot]);
        lines[settingsLine(slot, SlotLine::Volume)] = QStringLiteral("8");
    }
    writeSettingsFile(path(), lines);
}
