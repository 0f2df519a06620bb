#include "app/application_title.h"
#include "app/instance_marker.h"
#include "platform/message_boxes.h"
#include "platform/precise_timer_engine.h"
#include "platform/xdg_desktop_opener.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MessageBoxes messages(applicationTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));

    if (!mayStartIn(QDir::currentPath(), messages))
        return 0;

    PreciseTimerEngine timers;
    XdgDesktopOpener desktop;
    TForm1 form(Services{messages, timers, desktop});
    messages.setParentWindow(&form);
    form.show();
    app.exec();
    return 0;
}
