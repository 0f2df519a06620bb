// The floor for start-up: what a window like Velmora's pays before it can
// be shown whatever it is made of: the same libraries loaded (Qt, GStreamer,
// libpulse, GIO, Qt D-Bus), the desktop's fonts loaded, and a line of text
// laid out in the window's own font. The bare window pays none of these.
// GLib's headers before Qt's, whose "signals" keyword they use as a name.
#include <gio/gio.h>
#include <gst/gst.h>
#include <pulse/version.h>

#include <QApplication>
#include <QDBusConnection>
#include <QLabel>
#include <QWidget>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Asked only so that the linker keeps the libraries the program loads.
    if (argc > 1) {
        guint major = 0, minor = 0, micro = 0, nano = 0;
        gst_version(&major, &minor, &micro, &nano);
        std::printf("%u.%u %s %d %d\n", major, minor, pa_get_library_version(), int(G_IS_FILE(nullptr)),
                    int(QDBusConnection::sessionBus().isConnected()));
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor window"));
    window.resize(632, 368);
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(11);
    auto *line = new QLabel(QStringLiteral("перетащите сюда имя файла"), &window);
    line->setFont(font);
    line->move(8, 8);
    window.show();
    return app.exec();
}
