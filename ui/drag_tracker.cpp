// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/drag_tracker.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

QCursor feedback(bool accepted)
{
    return accepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor;
}

} // namespace

DragTracker::DragTracker(Accepts accepts, Drop drop, QObject *parent)
    : QObject(parent), m_accepts(std::move(accepts)), m_drop(std::move(drop))
{
}

// A drag still on at destruction would leave its cursor on the application's override stack, so it
// is ended here.
DragTracker::~DragTracker()
{
    end();
}

void DragTracker::begin(QObject *source, const QPoint &globalPos)
{
    // A press during a drag is ignored: the filter and the override cursor are set once, and end()
    // undoes them once.
    if (m_active)
        return;
    m_active = true;
    m_source = source;
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(feedback(m_accepts(QApplication::widgetAt(globalPos), source)));
}

bool DragTracker::eventFilter(QObject *watched, QEvent *event)
{
    // Events reach a window before its widgets: the window keeps its own
    // account of pressed buttons, so only the widgets' copies are taken.
    if (!watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        return mouseEvent(event);
    // The right button can carry a drag too, so its menu request is swallowed meanwhile.
    case QEvent::ContextMenu:
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
            return false;
        end();
        return true;
    case QEvent::WindowDeactivate:
        end();
        return false;
    default:
        return false;
    }
}

bool DragTracker::mouseEvent(QEvent *event)
{
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint at = mouse->globalPosition().toPoint();
    if (event->type() == QEvent::MouseMove)
        follow(at);
    if (event->type() == QEvent::MouseButtonRelease &&
        (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton)) {
        // Copied first because end() clears m_source. It is null if the source was destroyed
        // during the drag.
        QObject *source = m_source;
        QWidget *over = QApplication::widgetAt(at);
        // Ended before the drop, which may show a box of its own.
        end();
        if (m_accepts(over, source))
            m_drop(over, source);
    }
    // Consumed whether or not something was dropped, so the controls under the pointer do not
    // react to the drag.
    return true;
}

void DragTracker::follow(const QPoint &globalPos)
{
    // Replaces the top override cursor instead of pushing another, so the single restore in end()
    // is enough.
    QApplication::changeOverrideCursor(feedback(m_accepts(QApplication::widgetAt(globalPos), m_source)));
}

void DragTracker::end()
{
    // Without this check, the destructor after a finished drag would restore a cursor this object
    // never set.
    if (!m_active)
        return;
    m_active = false;
    m_source = nullptr;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
}
