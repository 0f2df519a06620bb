// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

// The mouse events the window's handlers are named for, read off any control.
// A click is a left press on the control followed by a left release over it;
// the second press of a double-click arrives as a double-click and so makes
// none. A mouse-up is every release
// the control receives: a press holds the mouse for the control, so that is
// wherever the pointer has gone. A mouse-move is a move over the control's own
// surface, not over a control lying on it. A release runs the click before
// the mouse-up. The control's own handling of the events is left alone.
struct MouseActions {
    std::function<void()> click = {};
    std::function<void()> mouseUp = {};
    std::function<void()> mouseMove = {};
};

void watchMouse(QWidget *control, MouseActions actions);
