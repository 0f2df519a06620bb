// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/list_drag_start.h"

#include <QAbstractItemView>
#include <QMouseEvent>

#include <cstdlib>

namespace {

constexpr int threshold = 5;

} // namespace

ListDragStart::ListDragStart(QAbstractItemView *list, std::function<void(const QPoint &)> start)
    : QObject(list), m_start(std::move(start))
{
    // An item view gets its mouse events through the viewport; a filter on the list itself would
    // miss the presses.
    list->viewport()->installEventFilter(this);
}

bool ListDragStart::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = true;
            m_pressedAt = mouse->globalPosition().toPoint();
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_pressed = false;
        return false;
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The release may have gone elsewhere, so the buttons held now are checked too; a stale
        // press would otherwise start a drag with none held.
        if (!(mouse->buttons() & Qt::LeftButton))
            m_pressed = false;
        if (!m_pressed)
            return false;
        const QPoint moved = mouse->globalPosition().toPoint() - m_pressedAt;
        // Each axis is measured alone: a move of (4, 4) starts nothing, (5, 0) or (0, -5) does.
        if (std::abs(moved.x()) >= threshold || std::abs(moved.y()) >= threshold) {
            // Cleared before the callback, so one press starts at most one drag.
            m_pressed = false;
            m_start(mouse->globalPosition().toPoint());
        }
        // The list would otherwise move its selection to the entry under
        // the pointer, and a different entry would be dragged.
        return true;
    }
    default:
        return false;
    }
}
