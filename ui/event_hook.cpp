/*
 * Filters one target's events and hands those of the chosen type to a callback before the target
 * handles them.
 */
#include "ui/event_hook.h"

EventHook::EventHook(QObject *target, QEvent::Type type, std::function<void(QEvent *)> callback)
    : QObject(target), m_type(type), m_callback(std::move(callback))
{
    target->installEventFilter(this);
}

bool EventHook::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == m_type)
        m_callback(event);
    return false;
}
