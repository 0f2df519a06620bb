// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

struct _XDisplay;

// A private X display (Xvfb on the first free display number, started by
// the same script the benchmarks and the screenshot use), with no window
// manager: top-level windows sit straight on the root window, at the
// place their program asked for, without frames, so a window's client area
// starts at its own origin. Input goes through the XTEST extension (xdotool),
// so programs see it as a person's.
class VirtualDisplay {
public:
    using Window = unsigned long;
    struct Point {
        int x = 0;
        int y = 0;
    };

    VirtualDisplay(); // throws std::runtime_error
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // ":N", for DISPLAY.
    const std::string &name() const { return m_name; }

    // The shown top-level windows of a process with exactly this title.
    std::vector<Window> windows(pid_t pid, const std::string &title) const;
    std::optional<Window> waitForWindow(pid_t pid, const std::string &title) const;
    bool isShown(Window window) const;
    Point origin(Window window) const;

    // A left click at a point of the window's client area.
    void click(Window window, Point at) const;
    // Gives the window the keyboard focus and presses the key (xdotool's
    // key names: "Return").
    void pressKey(Window window, const std::string &key) const;
    // What a window manager sends when the user closes the window: a
    // WM_DELETE_WINDOW message, which the program may act on or ignore.
    void requestClose(Window window) const;
    // The X server goes away under its programs, as at the end of a session
    // that no session manager ends. Nothing more may be asked of the display.
    void endServer();

private:
    void xdotool(const std::vector<std::string> &arguments) const;
    // Stops the server, if still there, and removes its folder.
    void removeServer() const;

    std::string m_folder;
    std::string m_name;
    _XDisplay *m_display = nullptr;
};
