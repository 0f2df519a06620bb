// The set-up that survives from one use of the program to the next, kept in
// the settings file of the start directory.
#include "ui/main_window.h"

#include "app/settings_file.h"
#include "app/setup_lines.h"
#include "platform/messages.h"
#include "resources/texts.h"

void MainWindow::loadSettings()
{
    const std::optional<SettingsLines> lines = readSettingsFile(m_startDir);
    if (!lines) {
        m_messages.showMessage(texts::settingsMissing());
        return;
    }
    loadSetup(m_setup, *lines);
}

void MainWindow::saveSettings()
{
    writeSettingsFile(m_startDir, setupLines(m_setup));
}
