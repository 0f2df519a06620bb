// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/gauge.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

#include <algorithm>

namespace {

// What a screen reader asks of a gauge: a progress bar, read-only, whose
// value is the bar's percentage.
class AccessibleGauge : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleGauge(Gauge *gauge) : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}

    // Qt finds the value methods through this hook. The cast is needed because the second base
    // class lies at another address within the object than the first.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Value ? gauge()->progressText() : QAccessibleWidget::text(type);
    }

    QVariant currentValue() const override { return gauge()->progress(); }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 0; }

private:
    Gauge *gauge() const { return static_cast<Gauge *>(widget()); }
};

QAccessibleInterface *accessibleGauge(const QString &className, QObject *object)
{
    // Qt passes the class name of the object it wants described; null for other names leaves them
    // to the other factories.
    if (className == QLatin1String(Gauge::staticMetaObject.className()))
        return new AccessibleGauge(static_cast<Gauge *>(object));
    return nullptr;
}

} // namespace

Gauge::Gauge(const QColor &bar, const QColor &ground, QWidget *parent)
    : QWidget(parent), m_bar(bar), m_ground(ground)
{
    // The static initialiser runs with the first gauge built, so later gauges do not install the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleGauge);
        return true;
    }();
    Q_UNUSED(installed);
}

void Gauge::setProgress(int percent)
{
    // Clamped before the comparison: 130 on a full gauge becomes 100 and returns without a repaint
    // or an event.
    percent = std::clamp(percent, 0, 100);
    if (percent == m_progress)
        return;
    m_progress = percent;
    update();
    // Sent after m_progress is stored, so a screen reader that asks back gets the new value.
    QAccessibleValueChangeEvent changed(this, m_progress);
    QAccessible::updateAccessibility(&changed);
}

QString Gauge::progressText() const
{
    return QStringLiteral("%1%").arg(m_progress);
}

void Gauge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_ground);
    // Multiplied before dividing: 603 pixels at 37 give 22311 / 100 = 223. Dividing the progress
    // first would give 0 for everything below 100.
    p.fillRect(QRect(0, 0, width() * m_progress / 100, height()), m_bar);
    p.setPen(Qt::black);
    p.drawText(rect(), Qt::AlignCenter, progressText());
}
