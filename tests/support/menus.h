// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/key_press.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <functional>

// Acts on every menu that opens, once it is up; notes what each offered.
class Menus {
public:
    explicit Menus(std::function<void(QMenu *)> act) : m_act(std::move(act))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || menu == m_acted)
                return;
            m_acted = menu;
            ++opened;
            offered.clear();
            for (const QAction *action : menu->actions())
                offered << action->text() + (action->isEnabled() ? "" : " (disabled)");
            m_act(menu);
        });
        m_poll.start(0);
    }

    int opened = 0;
    QStringList offered; // by the last one

private:
    std::function<void(QMenu *)> m_act;
    QTimer m_poll;
    QPointer<QMenu> m_acted;
};

// The Menu key as X11 delivers it: a context menu request at the pointer,
// then the key itself.
inline void pressMenuKey()
{
    QWidget *focused = QApplication::focusWidget();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, focused->mapFromGlobal(QCursor::pos()), QCursor::pos());
    QApplication::sendEvent(focused, &request);
    press(Qt::Key_Menu);
}
