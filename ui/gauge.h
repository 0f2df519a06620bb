// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A horizontal progress bar 0..100 with its percentage centred on it. To
// assistive technology it is a progress bar whose value follows the bar.
class Gauge : public QWidget {
    Q_OBJECT
public:
    Gauge(const QColor &bar, const QColor &ground, QWidget *parent);

    int progress() const { return m_progress; }
    void setProgress(int percent);
    // As the bar shows it: "37%".
    QString progressText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_bar;
    QColor m_ground;
    int m_progress = 0;
};
