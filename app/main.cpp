#include "app/application_title.h"
#include "app/instance_marker.h"
#include "platform/gio_desktop_opener.h"
#include "platform/gst_media_device.h"
#include "platform/handler_edge.h"
#include "platform/message_boxes.h"
#include "platform/precise_timer_engine.h"
#include "platform/pulse_output_volume.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MessageBoxes messages(applicationTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));

    if (!mayStartIn(QDir::currentPath(), messages))
        return 0;

    std::unique_ptr<GstMediaDevice> media;
    runHandler(messages, [&] { media = std::make_unique<GstMediaDevice>(); });
    if (!media)
        return 1;
    PulseOutputVolume volume;
    PreciseTimerEngine timers;
    GioDesktopOpener desktop;
    TForm1 form(Services{messages, timers, *media, volume, desktop});
    messages.setParentWindow(&form);
    form.show();
    app.exec();
    return 0;
}
