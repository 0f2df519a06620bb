#include "app/application_title.h"
#include "app/display_connection.h"
#include "app/instance_marker.h"
#include "app/services_warm_up.h"
#include "platform/gst_media_device.h"
#include "platform/media_warm_up.h"
#include "platform/message_boxes.h"
#include "platform/precise_timer_engine.h"
#include "platform/pulse_output_volume.h"
#include "platform/xdg_desktop_opener.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

int main(int argc, char *argv[])
{
    repaintWithoutRoundTrips();
    QApplication app(argc, argv);
    MessageBoxes messages(applicationTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));

    if (!mayStartIn(QDir::currentPath(), messages))
        return 0;

    MediaWarmUp mediaWarmUp;
    GstMediaDevice media;
    PulseOutputVolume volume;
    PreciseTimerEngine timers;
    XdgDesktopOpener desktop;
    TForm1 form(Services{messages, timers, media, volume, desktop});
    messages.setParentWindow(&form);
    warmUpServicesAfterFirstPaint(form, mediaWarmUp, volume);
    form.show();
    app.exec();
    return 0;
}
