// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's pictures into files at build time: the window shows
// them from its resources without drawing a word of the banner while it
// first appears, and the desktop's menus show the same icon as the window's
// title bar, at each size of an icon theme and as a scalable icon.
//
//   velmora_artwork_tool BANNER.png THEME_DIR ICON_NAME SIZE...
//
// writes THEME_DIR/SIZExSIZE/apps/ICON_NAME.png for each SIZE and
// THEME_DIR/scalable/apps/ICON_NAME.svg.
#include "resources/artwork.h"
#include "resources/texts.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>

#include <cstdio>

namespace {

bool makeFolderFor(const QString &file)
{
    return QDir().mkpath(QFileInfo(file).path());
}

bool writePicture(const QImage &picture, const QString &file)
{
    return makeFolderFor(file) && picture.save(file, "PNG");
}

bool writeScalableIcon(const QString &file)
{
    if (!makeFolderFor(file))
        return false;
    QSvgGenerator svg;
    svg.setFileName(file);
    svg.setTitle(QStringLiteral("Velmora"));
    svg.setDescription(QStringLiteral("A clock face with a note on it"));
    // 96 dots an inch: the picture's natural size is the canvas's in CSS pixels.
    svg.setResolution(96);
    svg.setSize(QSize(iconDrawingSize, iconDrawingSize));
    svg.setViewBox(QRect(0, 0, iconDrawingSize, iconDrawingSize));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    drawIcon(painter);
    return painter.end();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s BANNER.png THEME_DIR ICON_NAME SIZE...\n", argv[0]);
        return 2;
    }
    // The banner's words need fonts, and fonts an application; a build has
    // no display to show one on.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString banner = QString::fromLocal8Bit(argv[1]);
    const QString themeDir = QString::fromLocal8Bit(argv[2]);
    const QString iconName = QString::fromLocal8Bit(argv[3]);
    const auto fail = [&](const QString &file) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], file.toLocal8Bit().constData());
        return 1;
    };

    if (!writePicture(bannerPicture(texts::bannerWord(), texts::bannerSubtitle()), banner))
        return fail(banner);
    for (int i = 4; i < argc; ++i) {
        bool isNumber = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&isNumber);
        if (!isNumber || size <= 0) {
            std::fprintf(stderr, "%s: %s is no size\n", argv[0], argv[i]);
            return 2;
        }
        const QString file = QStringLiteral("%1/%2x%2/apps/%3.png").arg(themeDir, QString::number(size), iconName);
        if (!writePicture(iconPicture(size), file))
            return fail(file);
    }
    const QString scalable = QStringLiteral("%1/scalable/apps/%2.svg").arg(themeDir, iconName);
    if (!writeScalableIcon(scalable))
        return fail(scalable);
    return 0;
}
