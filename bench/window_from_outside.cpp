// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/window_from_outside.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <stdexcept>

namespace {

// Drives a window from another process's side, over an X connection of its own: XTEST fakes the
// pointer and button, and single pixels are read back. Points are relative to the window's corner;
// press turns them into root coordinates, while colour uses them as they are. click and
// doubleClick are one and two rounds of press, which returns only after the server has answered.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

constexpr uint8_t leftButton = 1;

} // namespace

WindowFromOutside::WindowFromOutside(uint32_t window) : m_window(window)
{
    m_x = xcb_connect(nullptr, nullptr);
    // xcb_connect gives a connection object even on failure, so the error is asked for separately
    // and the object still has to be released.
    if (xcb_connection_has_error(m_x)) {
        xcb_disconnect(m_x);
        throw std::runtime_error("no X display to drive windows on (is DISPLAY set?)");
    }
    ::fcntl(xcb_get_file_descriptor(m_x), F_SETFD, FD_CLOEXEC);
    // This is the first screen's root, whichever screen DISPLAY names.
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root;
    // This reply belongs to the connection's cache and must not be freed, unlike the replies held
    // in Reply.
    const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(m_x, &xcb_test_id);
    if (!xtest || !xtest->present) {
        xcb_disconnect(m_x);
        throw std::runtime_error("the X server has no XTEST extension");
    }
}

WindowFromOutside::~WindowFromOutside()
{
    xcb_disconnect(m_x);
}

void WindowFromOutside::press(Point at, int times)
{
    // The corner is asked for on every press, since the window may have moved. With the corner at
    // (100, 50), a point (10, 20) puts the pointer at (110, 70).
    const Reply<xcb_translate_coordinates_reply_t> corner{
        xcb_translate_coordinates_reply(m_x, xcb_translate_coordinates(m_x, m_window, m_root, 0, 0), nullptr),
        &std::free};
    if (!corner)
        throw std::runtime_error("the window has gone");
    xcb_test_fake_input(m_x, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(corner->dst_x + at.x),
                        int16_t(corner->dst_y + at.y), XCB_NONE);
    // Rounds follow each other without a pause, which keeps the two presses of a double-click
    // close together.
    for (int time = 0; time < times; ++time) {
        xcb_test_fake_input(m_x, XCB_BUTTON_PRESS, leftButton, XCB_CURRENT_TIME, XCB_NONE, 0, 0, XCB_NONE);
        xcb_test_fake_input(m_x, XCB_BUTTON_RELEASE, leftButton, XCB_CURRENT_TIME, XCB_NONE, 0, 0, XCB_NONE);
    }
    // The server answers requests in order: once this reply is here, the
    // fake events before it have been delivered.
    std::free(xcb_get_input_focus_reply(m_x, xcb_get_input_focus(m_x), nullptr));
}

void WindowFromOutside::click(Point at)
{
    press(at, 1);
}

void WindowFromOutside::doubleClick(Point at)
{
    press(at, 2);
}

WindowFromOutside::Colour WindowFromOutside::colour(Point at)
{
    const Reply<xcb_get_image_reply_t> image{
        xcb_get_image_reply(m_x,
                            xcb_get_image(m_x, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, int16_t(at.x), int16_t(at.y), 1, 1,
                                          ~0U),
                            nullptr),
        &std::free};
    // The server refuses the image, for instance, when the window is not mapped.
    if (!image)
        throw std::runtime_error("cannot read the window's pixels");
    // A true-colour screen of 24 bits in 32-bit pixels, least significant
    // byte first, as Xvfb's is: blue, green, red, unused.
    if (xcb_get_image_data_length(image.get()) < 3)
        throw std::runtime_error("the screen's pixels are not 32 bits");
    const uint8_t *pixel = xcb_get_image_data(image.get());
    return {pixel[2], pixel[1], pixel[0]};
}
