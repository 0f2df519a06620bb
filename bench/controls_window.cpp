// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline for start-up and memory: a Qt window that links what the
// program links (Qt D-Bus, GStreamer, libpulse, GIO) and shows a button, a
// line edit and a label in the program's own font, at the program's size.
// Given a file, it plays it once through a GStreamer playbin once it is
// shown, as the program plays a slot's file, and lets the player go at its
// end; a file it cannot play ends it with status 3.
//
//   bench_controls_window [--play FILE]
// GLib's headers before Qt's, whose "signals" keyword they use as a name.
#include <gio/gio.h>
#include <gst/gst.h>
#include <pulse/version.h>

#include <QApplication>
#include <QDBusConnection>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

void playOnce(const QString &file, QObject *owner)
{
    gst_init(nullptr, nullptr);
    GstElement *player = gst_element_factory_make("playbin", nullptr);
    if (!player) {
        std::fprintf(stderr, "bench_controls_window: no playbin\n");
        std::_Exit(3);
    }
    const QByteArray uri = QUrl::fromLocalFile(file).toEncoded();
    g_object_set(player, "uri", uri.constData(), nullptr);
    gst_element_set_state(player, GST_STATE_PLAYING);
    // Read from the window's own loop, as the end of a play reaches a window.
    auto *poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, poll, [player, poll] {
        GstBus *bus = gst_element_get_bus(player);
        GstMessage *message =
            gst_bus_pop_filtered(bus, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        gst_object_unref(bus);
        if (!message)
            return;
        const bool failed = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
        gst_message_unref(message);
        if (failed) {
            std::fprintf(stderr, "bench_controls_window: the file did not play\n");
            std::_Exit(3);
        }
        gst_element_set_state(player, GST_STATE_NULL);
        gst_object_unref(player);
        poll->deleteLater();
    });
    poll->start(50);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool play = args.size() == 3 && args[1] == QLatin1String("--play");
    if (args.size() != 1 && !play) {
        std::fprintf(stderr, "usage: bench_controls_window [--play FILE]\n");
        return 2;
    }
    // Referenced only so that the linker keeps the libraries the program
    // loads as it starts; none of them is called.
    static const void *volatile linked[] = {reinterpret_cast<const void *>(&pa_get_library_version),
                                            reinterpret_cast<const void *>(&g_file_get_type),
                                            reinterpret_cast<const void *>(&QDBusConnection::sessionBus)};
    (void)linked;
    QWidget window;
    window.setWindowTitle(QStringLiteral("controls window"));
    window.resize(632, 368);
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(11);
    window.setFont(font);
    auto *button = new QPushButton(QStringLiteral("Старт"), &window);
    button->setGeometry(261, 97, 86, 21);
    auto *edit = new QLineEdit(QStringLiteral("перетащите сюда имя файла"), &window);
    edit->setGeometry(261, 123, 270, 22);
    auto *label = new QLabel(QStringLiteral("Запустить через"), &window);
    label->setGeometry(344, 66, 232, 24);
    window.show();
    if (play)
        QTimer::singleShot(0, &window, [&window, file = args[2]] { playOnce(file, &window); });
    return app.exec();
}
