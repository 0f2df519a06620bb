// The two moments that frame the program's use: the window's first
// activation and its closing.
#include "ui/main_window.h"

#include "app/instance_marker.h"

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
    Timer1.setInterval(0);
    Timer2.setInterval(0);
    Timer3.setInterval(0);
    // A failed save abandons the close: the window stays open.
    SaveSettings();
}
