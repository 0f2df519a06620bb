// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/artwork.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

namespace {

// Draws the banner and the icon with QPainter into in-memory images. The banner centres its word
// as a filled and stroked path and paints the subtitle across it. The icon has one set of drawing
// calls in fixed 32-unit coordinates; iconPicture scales the painter to the wanted size, reduces
// the result to the palette and then restores transparency from the unreduced image.
QFont artFont(int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies(QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Reduces a picture to the 16 colours of the classic desktop palette.
QImage toSixteenColours(const QImage &image)
{
    const QList<QRgb> palette = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    // Despite its name, ThresholdDither means no dithering: each pixel takes the closest palette
    // colour, so flat areas stay flat.
    return image.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
}

} // namespace

QImage bannerPicture(const QString &word, const QString &subtitle)
{
    QImage image(486, 60, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QPainterPath outline;
    outline.addText(0, 0, artFont(50, true), word);
    const QRectF box = outline.boundingRect();
    // Text is laid out from its baseline, so the box does not start at 0,0 and its own offset must
    // be taken off. With a width of 300 and a left of 4, the shift is 93 - 4 = 89, leaving 93
    // pixels on both sides.
    outline.translate((image.width() - box.width()) / 2 - box.left(),
                   (image.height() - box.height()) / 2 - box.top());
    p.fillPath(outline, QColor(255, 0, 255));
    p.strokePath(outline, QPen(QColor(128, 0, 128), 1.5));

    p.setFont(artFont(30, true));
    p.setPen(QColor(128, 224, 255));
    p.drawText(image.rect(), Qt::AlignCenter, subtitle);
    return image;
}

void drawIcon(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    // A clock face with a note on it: sounds at timed intervals.
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.setBrush(QColor(255, 255, 0));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setPen(QPen(QColor(255, 0, 0), 2));
    p.drawLine(QPointF(16, 16), QPointF(16, 7));
    p.drawLine(QPointF(16, 16), QPointF(23, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 255));
    p.drawEllipse(QRectF(7, 19, 7, 5));
    p.fillRect(QRectF(12.5, 11, 1.5, 10), QColor(0, 0, 255));
}

QImage iconPicture(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // The division must be in qreal: a size of 48 scales by 1.5, where integers would give 1.
    p.scale(size / qreal(iconDrawingSize), size / qreal(iconDrawingSize));
    drawIcon(p);
    p.end();
    // Back to ARGB32, since setPixel on an indexed image takes a palette index, not a colour, and
    // could not store transparency.
    QImage icon = toSixteenColours(image).convertToFormat(QImage::Format_ARGB32);
    // The palette has no transparency: keep the outline of the drawing as a mask.
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            if (qAlpha(image.pixel(x, y)) < 128)
                icon.setPixel(x, y, qRgba(0, 0, 0, 0));
    return icon;
}
