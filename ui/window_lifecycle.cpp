// The moments that frame the program's use: the window's first activation,
// its closing, and the end of the desktop session around it.
#include "ui/main_window.h"

#include "app/instance_marker.h"
#include "platform/platform_error.h"

#include <QDebug>
#include <QDir>

void TForm1::FormActivate()
{
    // Fixed before anything can change the working directory: the file
    // browser moves it whenever the user picks another folder.
    StartDir = QDir::currentPath();
    // A marker that cannot be made (a read-only start directory) is reported,
    // but the set-up is loaded all the same: the close saves the fields, and
    // would otherwise write the designed defaults over the user's file.
    handle([this] { createMarker(StartDir); });
    LoadSettings();
}

void TForm1::FormClose()
{
    // Closed before its first activation, the window has no start directory
    // yet: no marker of its own to remove and no settings it loaded to keep.
    if (StartDir.isEmpty())
        return;
    deleteMarker(StartDir);
    // Whether or not the save lets the window close.
    m_run.end();
    // A failed save abandons the close: the window stays open.
    SaveSettings();
    m_closed = true;
}

void TForm1::FormEndSession()
{
    if (m_closed)
        return;
    // Nothing may keep the program now: no box is shown, and a failed save
    // only leaves its reason on the error stream. The previous settings file
    // is still whole, as the save replaces it in one step.
    try {
        FormClose();
    } catch (const PlatformError &error) {
        qWarning().noquote() << error.text();
    }
}
