// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/panel.h"

#include <QPainter>

namespace {

// Paints a panel as a filled surface with one-pixel rings over it. The order of the two colours
// decides the look: dark above and left looks sunken, light there looks raised.
void drawBevel(QPainter &p, QRect r, const QColor &topLeft, const QColor &bottomRight)
{
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn second, this colour takes the two corners both pairs of lines share.
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

Panel::Panel(Border border, const QColor &colour, QWidget *parent) : QWidget(parent), m_border(border)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
    // The fill is painted before paintEvent runs, so that only has to add the border.
    setAutoFillBackground(true);
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    switch (m_border) {
    case Border::Bevelled:
        drawBevel(p, outer, QColor(128, 128, 128), Qt::white);
        drawBevel(p, outer.adjusted(1, 1, -1, -1), Qt::white, QColor(128, 128, 128));
        break;
    case Border::Single:
        drawBevel(p, outer, Qt::black, Qt::black);
        break;
    }
}
