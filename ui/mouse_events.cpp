// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mouse_events.h"

#include <QMouseEvent>
#include <QWidget>

namespace {

// Turns the raw mouse events of one control into callbacks, as an event filter that is also the
// control's child and so is deleted with it. A left press is remembered until the next left
// release, which counts as a click if it lands inside the control's rectangle.
class MouseWatcher : public QObject {
public:
    MouseWatcher(QWidget *control, MouseActions actions)
        : QObject(control), m_control(control), m_actions(std::move(actions))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                m_leftPressed = true;
            break;
        case QEvent::MouseButtonRelease:
            released(static_cast<QMouseEvent *>(event));
            break;
        case QEvent::MouseMove:
            // Moves that a child ignores are passed up to the control, so the position is checked
            // for a child lying under it.
            if (m_actions.mouseMove && !m_control->childAt(static_cast<QMouseEvent *>(event)->position().toPoint()))
                m_actions.mouseMove();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void released(const QMouseEvent *event)
    {
        if (event->button() == Qt::LeftButton) {
            const bool clicked = m_leftPressed && m_control->rect().contains(event->position().toPoint());
            // The second press of a double-click is not a MouseButtonPress, so this stays false
            // and the release after it makes no click.
            m_leftPressed = false;
            if (clicked && m_actions.click)
                m_actions.click();
        }
        if (m_actions.mouseUp)
            m_actions.mouseUp();
    }

    QWidget *m_control;
    MouseActions m_actions;
    bool m_leftPressed = false;
};

} // namespace

void watchMouse(QWidget *control, MouseActions actions)
{
    new MouseWatcher(control, std::move(actions));
}
