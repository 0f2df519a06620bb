#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

// Calls back whenever the target receives an event of one type; the event
// then goes on to the target as usual. Lives as long as the target.
class EventHook : public QObject {
public:
    EventHook(QObject *target, QEvent::Type type, std::function<void(QEvent *)> callback);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QEvent::Type m_type;
    std::function<void(QEvent *)> m_callback;
};
