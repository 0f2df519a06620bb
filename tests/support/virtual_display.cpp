// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/virtual_display.h"

#include "tests/support/child_process.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Windows come and go while they are looked at; asking about one that has
// just gone is no reason to end the test (Xlib's default handler would).
int ignoreErrors(Display *, XErrorEvent *)
{
    // Xlib ignores the value. What counts is returning at all: the failed request then shows in
    // the result of the call that made it.
    return 0;
}

CommandResult displayScript(const std::string &folder, const std::string &command)
{
    return run("bash " VELMORA_SOURCE_DIR "/scripts/virtual-display.sh " + command + " " + folder);
}

std::optional<unsigned long> cardinalProperty(Display *display, Window window, Atom property)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    std::optional<unsigned long> value;
    // Xlib hands over format 32 data as an array of unsigned long, whatever the width of long,
    // hence the cast. A missing property is also Success, but with format 0 and no items, so it
    // ends as an empty optional.
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success && data && format == 32 && count == 1)
        value = *reinterpret_cast<unsigned long *>(data);
    // Xlib may allocate data even when the checks above reject it, so it is freed on both paths.
    if (data)
        XFree(data);
    return value;
}

std::string utf8Property(Display *display, Window window, Atom property)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    std::string value;
    // The length is in units of 32 bits, so 1024 reads up to 4096 bytes. With format 8 the count
    // is in bytes and serves as the string's length.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, XInternAtom(display, "UTF8_STRING", False),
                           &type, &format, &count, &after, &data) == Success && data && format == 8)
        value.assign(reinterpret_cast<char *>(data), count);
    if (data)
        XFree(data);
    return value;
}

} // namespace

VirtualDisplay::VirtualDisplay()
{
    // An array rather than a pointer to a literal, as mkdtemp writes the name it chose over the
    // X's.
    char folder[] = "/tmp/velmora-display-XXXXXX";
    if (!::mkdtemp(folder))
        throw std::runtime_error("no folder for Xvfb");
    m_folder = folder;
    // A constructor that throws gets no destructor call, so the server and the folder are cleared
    // away here before the exception goes on.
    try {
        const CommandResult started = displayScript(m_folder, "start");
        const std::string line = "export DISPLAY=";
        const std::size_t at = started.output.find(line);
        if (started.status != 0 || at == std::string::npos)
            throw std::runtime_error("Xvfb did not start: " + started.output);
        // For "export DISPLAY=:99" at the start of the output, at is 0 and from is 15, which
        // leaves ":99". The name ends at the line break, or at the end of the output if there is
        // none.
        const std::size_t from = at + line.size();
        m_name = started.output.substr(from, started.output.find('\n', from) - from);
        // Holds for the whole process, and is set before the first request about a window that may
        // vanish.
        XSetErrorHandler(ignoreErrors);
        m_display = XOpenDisplay(m_name.c_str());
        if (!m_display)
            throw std::runtime_error("cannot open the display " + m_name);
    } catch (...) {
        removeServer();
        throw;
    }
}

void VirtualDisplay::endServer()
{
    // Closed before the server stops: Xlib ends the process when it finds the server gone under an
    // open connection. The null pointer keeps the destructor from closing it again; the folder
    // stays until then.
    XCloseDisplay(m_display);
    m_display = nullptr;
    displayScript(m_folder, "stop");
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_display)
        XCloseDisplay(m_display);
    removeServer();
}

void VirtualDisplay::removeServer() const
{
    displayScript(m_folder, "stop");
    // Taking the error code keeps a failed removal from throwing, as this also runs in the
    // destructor and while another exception is handled.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::vector<VirtualDisplay::Window> VirtualDisplay::windows(pid_t pid, const std::string &title) const
{
    const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
    const Atom nameAtom = XInternAtom(m_display, "_NET_WM_NAME", False);
    ::Window root, parent, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> found;
    // Looks at the direct children of the root only, which are the top-level windows as no window
    // manager puts frames around them. They come in stacking order, the lowest first.
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
        return found;
    for (unsigned int i = 0; i < count; ++i) {
        // A window without a process id gives an empty optional, which equals no number, so it is
        // passed over.
        if (isShown(children[i]) && cardinalProperty(m_display, children[i], pidAtom) == unsigned(pid)
            && utf8Property(m_display, children[i], nameAtom) == title)
            found.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return found;
}

std::optional<VirtualDisplay::Window> VirtualDisplay::waitForWindow(pid_t pid, const std::string &title) const
{
    // Generous: a loaded machine may take long to start a program.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // Looks at least once, then every 20 ms. If several windows match, the lowest in the stack is
    // returned.
    do {
        if (const auto shown = windows(pid, title); !shown.empty())
            return shown.front();
        std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

bool VirtualDisplay::isShown(Window window) const
{
    XWindowAttributes attributes;
    // The call gives 0 for a window that has gone, which counts as not shown. IsViewable also
    // needs the window's ancestors to be mapped.
    return XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable;
}

VirtualDisplay::Point VirtualDisplay::origin(Window window) const
{
    int x = 0, y = 0;
    ::Window child;
    // Translates the window's own 0, 0 into root coordinates, the ones the pointer is moved in.
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    return {x, y};
}

void VirtualDisplay::click(Window window, Point at) const
{
    const Point corner = origin(window);
    const int x = corner.x + at.x;
    const int y = corner.y + at.y;
    // A synchronous move waits for motion, and a pointer already in place
    // over a window makes none: xdotool would wait out its own time limit.
    ::Window root, child;
    int pointerX = -1, pointerY = -1, windowX, windowY;
    unsigned int buttons;
    XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &pointerX, &pointerY, &windowX, &windowY,
                  &buttons);
    // For a window at 100, 50 and a point 20, 10 the target is 120, 60; a pointer already there is
    // only clicked.
    if (pointerX == x && pointerY == y)
        xdotool({"click", "1"});
    else
        xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
}

void VirtualDisplay::pressKey(Window window, const std::string &key) const
{
    // xdotool runs these in order in one process. The key is sent to whatever holds the focus, so
    // the focus must have arrived first, which --sync waits for.
    xdotool({"windowfocus", "--sync", std::to_string(window), "key", key});
}

void VirtualDisplay::requestClose(Window window) const
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events it selected.
    XSendEvent(m_display, window, False, NoEventMask, &event);
    // Pushes the message out of Xlib's buffer and waits until the server has handled it; otherwise
    // it could stay unsent until the next request.
    XSync(m_display, False);
}

void VirtualDisplay::xdotool(const std::vector<std::string> &arguments) const
{
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // DISPLAY is set for the child alone, so xdotool reaches this server and the test's own
    // environment stays untouched.
    const auto code = runCommand({.arguments = command, .environment = {"DISPLAY=" + m_name}});
    if (code != 0)
        throw std::runtime_error("xdotool " + arguments.front() + " failed");
}
