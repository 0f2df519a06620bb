// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

struct xcb_connection_t;

// A program's top-level window as a person meets it, over an X connection
// of our own: clicks through the XTEST extension, as the X server would get
// them from a mouse, and the window's pixels as it last painted them. There
// is no window manager: the window's client area starts at its origin.
class WindowFromOutside {
public:
    struct Point {
        int x = 0;
        int y = 0;
    };
    struct Colour {
        int red = 0;
        int green = 0;
        int blue = 0;
    };

    // Throws when there is no X display or it lacks XTEST.
    explicit WindowFromOutside(uint32_t window);
    ~WindowFromOutside();
    WindowFromOutside(const WindowFromOutside &) = delete;
    WindowFromOutside &operator=(const WindowFromOutside &) = delete;

    // Each returns once the X server has handed the events to the window's
    // program: the moment the click has been made.
    void click(Point at);
    void doubleClick(Point at);

    // The colour of one pixel as the window last painted it.
    Colour colour(Point at);

private:
    void press(Point at, int times);

    xcb_connection_t *m_x = nullptr;
    uint32_t m_window;
    uint32_t m_root = 0;
};
