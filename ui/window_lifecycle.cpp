// SPDX-License-Identifier: GPL-3.0-or-later
// The moments that frame the program's use: the window's first activation,
// its closing, and the end of the desktop session around it.
#include "ui/main_window.h"

#include "app/instance_marker.h"
#include "platform/platform_error.h"
#include "playback/run.h"
#include "playback/run_log.h"

#include <QDebug>
#include <QDir>

#include <functional>

namespace {

// While the desktop waits on the program no box may be shown: a failure
// only leaves its reason on the error stream. The previous settings file is
// still whole, as the save replaces it in one step.
void withoutBox(const std::function<void()> &step)
{
    try {
        step();
    } catch (const PlatformError &error) {
        qWarning().noquote() << error.text();
    }
}

} // namespace

void MainWindow::activate()
{
    // Fixed before anything can change the working directory: the file
    // browser moves it whenever the user picks another folder.
    m_startDir = QDir::currentPath();
    // A marker that cannot be made (a read-only start directory) is reported,
    // but the set-up is loaded all the same: the close saves the fields, and
    // would otherwise write the designed defaults over the user's file.
    handle([this] { createMarker(m_startDir); });
    loadSettings();
}

void MainWindow::runCloseSteps()
{
    // Closed before its first activation, the window has no start directory
    // yet: no marker of its own to remove and no settings it loaded to keep.
    if (m_startDir.isEmpty())
        return;
    deleteMarker(m_startDir);
    // Whether or not the save lets the window close.
    m_run.end();
    // A failed save abandons the close: the window stays open.
    saveSettings();
    runLog::write(runLog::close());
    m_closed = true;
}

void MainWindow::endSession()
{
    if (m_closed)
        return;
    // Nothing may keep the program now.
    withoutBox([this] { runCloseSteps(); });
}

void MainWindow::saveSession()
{
    // Before its first activation the window has no set-up of its own; after
    // its close the close has saved it.
    if (m_startDir.isEmpty() || m_closed)
        return;
    withoutBox([this] { saveSettings(); });
}
