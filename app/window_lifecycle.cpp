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
    createMarker(StartDir);
}

void TForm1::FormClose()
{
    deleteMarker(StartDir);
    Timer1.setInterval(0);
    Timer2.setInterval(0);
    Timer3.setInterval(0);
}
