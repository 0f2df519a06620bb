// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's pictures into PNG files at build time: the window
// shows them from its resources without drawing a word of the banner while
// it first appears, and the desktop's menus show the same icon as the
// window's title bar.
#include "resources/artwork.h"
#include "resources/texts.h"

#include <QGuiApplication>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ICON.png BANNER.png\n", argv[0]);
        return 2;
    }
    // The banner's words need fonts, and fonts an application; a build has
    // no display to show one on.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const struct {
        QImage picture;
        const char *file;
    } pictures[] = {{iconPicture(), argv[1]}, {bannerPicture(texts::bannerWord(), texts::bannerSubtitle()), argv[2]}};
    for (const auto &[picture, file] : pictures) {
        if (!picture.save(QString::fromLocal8Bit(file), "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], file);
            return 1;
        }
    }
    return 0;
}
