// SPDX-License-Identifier: GPL-3.0-or-later
// The set-up that survives from one use of the program to the next, kept in
// the settings file of the start directory.
#include "ui/main_window.h"

#include "app/settings_file.h"
#include "app/setup_lines.h"
#include "app/sound_choice.h"
#include "platform/messages.h"
#include "platform/platform_error.h"
#include "playback/run_log.h"
#include "resources/texts.h"

void MainWindow::loadSettings()
{
    // Kept apart, and first: a missing settings file leaves it as it is.
    handle([this] { m_setup.loadSoundChoice(readSoundChoice(m_startDir)); });
    showSoundChoice();
    const std::optional<SettingsLines> lines = readSettingsFile(m_startDir);
    if (!lines) {
        m_messages.showMessage(texts::settingsMissing());
        return;
    }
    // A file that cannot be read at all cannot be kept either; one whose
    // lines do not load is kept at the close.
    try {
        loadSetup(m_setup, *lines);
    } catch (const PlatformError &) {
        m_settingsUnread = true;
        throw;
    }
}

void MainWindow::saveSettings()
{
    // A file that did not load (an administrator's typo) is kept before the
    // fields are written over it, and only once: after this save the file
    // is the program's own.
    if (m_settingsUnread) {
        if (const auto kept = keepUnreadSettingsFile(m_startDir))
            runLog::write(runLog::kept(*kept));
        m_settingsUnread = false;
    }
    writeSettingsFile(m_startDir, setupLines(m_setup));
}

// Saved as soon as the user chooses: an administrator who picks the PA
// system's output expects it there after a power cut too.
void MainWindow::saveSoundChoice(bool kept)
{
    if (kept && !m_startDir.isEmpty())
        handle([this] { writeSoundChoice(m_startDir, m_setup.keptSoundChoice()); });
}
