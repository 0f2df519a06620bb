// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// A drag between the window's controls, followed inside the program: Qt's
// own drag and drop knows only the left button and runs a loop of its own,
// while a name field is dragged with any button from the press itself.
//
// While a drag is on, the mouse works only for it: the cursor tells whether
// the control under the pointer accepts the dragged object; a left or right
// release drops it there when it does; a middle release leaves it picked up.
// Esc, or another window taking over, cancels the drag.
class DragTracker : public QObject {
public:
    using Accepts = std::function<bool(QWidget *over, QObject *source)>;
    using Drop = std::function<void(QWidget *over, QObject *source)>;

    DragTracker(Accepts accepts, Drop drop, QObject *parent);
    ~DragTracker() override;

    void begin(QObject *source, const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool mouseEvent(QEvent *event);
    void follow(const QPoint &globalPos);
    void end();

    Accepts m_accepts;
    Drop m_drop;
    QPointer<QObject> m_source;
    bool m_active = false;
};
