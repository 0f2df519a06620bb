/*
 * Starts the program: takes the start directory's lock, builds the services, hands them to the
 * window and runs the event loop. Locals are destroyed in reverse order, so the window goes before
 * the services it was given, and the marker's lock is let go only after both.
 */
#include "app/application_title.h"
#include "app/instance_marker.h"
#include "platform/dbus_sleep_inhibitor.h"
#include "platform/display_connection.h"
#include "platform/gio_desktop_opener.h"
#include "platform/message_boxes.h"
#include "platform/precise_timer_engine.h"
#include "platform/sound_services.h"
#include "resources/texts.h"
#include "ui/main_window.h"
#include "ui/session_end.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

int main(int argc, char *argv[])
{
    repaintWithoutRoundTrips();
    QApplication app(argc, argv);
    MessageBoxes messages(applicationTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));

    MarkerLock marker;
    // Asked before any service or window is built, so a second copy ends having only shown its
    // message.
    if (!mayStartIn(QDir::currentPath(), marker, messages))
        return 0;

    SoundServices sound;
    PreciseTimerEngine timers;
    GioDesktopOpener desktop;
    DBusSleepInhibitor sleepInhibitor(texts::programRunning);
    TForm1 form(Services{messages, timers, sound.media, sound.volume, desktop, sleepInhibitor});
    messages.setParentWindow(&form);
    SessionEnd sessionEnd(app, form);
    sound.warmUpAfterFirstPaint(form);
    form.show();
    app.exec();
    return 0;
}
