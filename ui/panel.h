// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A panel of the window: a coloured surface with either a double bevel
// (a lowered outer ring around a raised inner one) or a single dark border.
class Panel : public QWidget {
    Q_OBJECT
public:
    enum class Border { Bevelled, Single };

    Panel(Border border, const QColor &colour, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Border m_border;
};
