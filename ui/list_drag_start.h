// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

class QAbstractItemView;

// Starts a drag from a list once the pointer, with the left button held, has
// moved 5 pixels horizontally or vertically from the press; a left press
// selects the entry under it first, and a release before that is an ordinary
// click. Until then the selection stays on the pressed entry.
class ListDragStart : public QObject {
public:
    ListDragStart(QAbstractItemView *list, std::function<void(const QPoint &globalPos)> start);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(const QPoint &)> m_start;
    QPoint m_pressedAt;
    bool m_pressed = false;
};
