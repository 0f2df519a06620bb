#pragma once

#include <QWidget>

// A horizontal progress bar 0..100 with its percentage centred on it.
class Gauge : public QWidget {
public:
    Gauge(const QColor &bar, const QColor &ground, QWidget *parent);

    int progress() const { return m_progress; }
    void setProgress(int percent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_bar;
    QColor m_ground;
    int m_progress = 0;
};
