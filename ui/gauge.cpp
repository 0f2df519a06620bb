#include "ui/gauge.h"

#include <QPainter>

#include <algorithm>

Gauge::Gauge(const QColor &bar, const QColor &ground, QWidget *parent)
    : QWidget(parent), m_bar(bar), m_ground(ground)
{
}

void Gauge::setProgress(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == m_progress)
        return;
    m_progress = percent;
    update();
}

void Gauge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_ground);
    p.fillRect(QRect(0, 0, width() * m_progress / 100, height()), m_bar);
    p.setPen(Qt::black);
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("%1%").arg(m_progress));
}
