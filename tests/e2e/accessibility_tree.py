#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's window as a screen reader meets it over AT-SPI.

    accessibility_tree.py PID WINDOW STOPS

PID is the program's process, WINDOW its X window (for xdotool), on the
display and session bus of the environment. Checks that the program's
window is a frame; walks its tab order with real Tab keys and checks that
it reaches STOPS controls, each with a role and a name; checks that every
object on screen has a name, in the window as it opens, with the about
panel that the banner shows under the pointer, and with each menu open
(the window's, its output menu and the file list's). Then presses "Старт" through AT-SPI, checks the
names again while the run goes on, and checks that the countdown's gauge
and label report their changing values, as values read and as events
sent; then presses "Стоп". Last, shows the error box and the information
box and checks that each is an alert named by its title, with a name on
every object. Exits non-zero, saying why, on any failure.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

pid, window, stops = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
failures = []


def fail(text):
    if text not in failures:
        failures.append(text)
        print("FAIL:", text, flush=True)


def until(condition, seconds=30):
    """The condition's first true value, or None when the time is up."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    return None


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def describe(node):
    return "%s %r" % (node.getRoleName(), node.name)


def focused(app):
    """The focused control, the innermost that says so (a spin field's text
    box, not the field around it), but a list rather than its current
    entry, which says it is focused whenever it is current."""
    found = None
    for node in walk(app):
        if node.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_LIST_ITEM):
            continue
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            found = node
    return found


def key(*names):
    subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", *names], check=True)


def press_later(milliseconds, *names):
    """Presses the keys once the event loop has run that long."""
    def press():
        key(*names)
        return False
    GLib.timeout_add(milliseconds, press)


def showing(node):
    """The node and what lies under it, as far as it is on screen: a
    hidden panel hides all it holds, whatever they say of themselves."""
    if not node.getState().contains(pyatspi.STATE_SHOWING):
        return
    yield node
    for child in node:
        if child is not None:
            yield from showing(child)


def all_named(windows, when):
    """Every object on screen has a name for a screen reader to read: a
    panel, a label or a button without one is read as its bare role."""
    for window in windows:
        for node in showing(window):
            if not node.name.strip():
                fail("%s: a %s has no name (in %s)" % (when, node.getRoleName(), describe(node.parent)))


def done():
    pyatspi.Registry.stop()
    return False


def listen(seconds):
    """Hears events until done() is called, or for so many seconds."""
    timer = GLib.timeout_add_seconds(seconds, done)
    pyatspi.Registry.start()
    left = GLib.MainContext.default().find_source_by_id(timer)
    if left is not None:
        left.destroy()


def tab_to(control):
    """Presses Tab until the control has the focus."""
    for _ in range(stops):
        current = focused(app)
        if current == control:
            return
        key("Tab")
        until(lambda: focused(app) != current, 10)
    fail("Tab never reached " + describe(control))


def open_menus(control, count, keys):
    """Tabs to the control and presses the Menu key; once a menu shows,
    presses the keys, until that many menus have shown. The menus, as they
    showed, and still open."""
    tab_to(control)
    menus = []

    def on_menu(event):
        menu = event.source
        if event.detail1 and menu.getRole() == pyatspi.ROLE_POPUP_MENU and menu not in menus:
            menus.append(menu)
            if len(menus) < count:
                press_later(0, *keys)
            else:
                done()

    pyatspi.Registry.registerEventListener(on_menu, "object:state-changed:showing")
    press_later(0, "Menu")
    listen(20)
    pyatspi.Registry.deregisterEventListener(on_menu, "object:state-changed:showing")
    return menus


def find(app, predicate, what):
    node = until(lambda: next((n for n in walk(app) if predicate(n)), None), 10)
    if node is None:
        fail("no " + what)
    return node


app = until(program)
if app is None:
    print("FAIL: the program never showed up on the accessibility bus")
    sys.exit(1)
windows = until(lambda: [w for w in app if w is not None])
if windows is None or [w.getRole() for w in windows] != [pyatspi.ROLE_FRAME]:
    fail("the program's window is not one frame: " + ", ".join(describe(w) for w in windows or []))

# The tab order, round once, with the keyboard: the window has it first
# (no window manager hands it over).
subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
first = until(lambda: focused(app))
if first is None:
    print("FAIL: nothing has the keyboard focus")
    sys.exit(1)
reached = [first]
print("focus:", describe(first), flush=True)
for _ in range(60):
    previous = reached[-1]
    key("Tab")
    current = until(lambda: (lambda f: f if f is not None and f != previous else None)(focused(app)), 10)
    if current is None:
        fail("Tab did not move the focus from " + describe(previous))
        break
    if current == first:
        break
    print("focus:", describe(current), flush=True)
    reached.append(current)
else:
    fail("the tab order never came back to " + describe(first))

unusable = {pyatspi.ROLE_INVALID, pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL}
for node in reached:
    if node.getRole() in unusable:
        fail("a control says nothing of what it is: " + describe(node))
    if not node.name.strip():
        fail("a control has no name: " + describe(node))
print("the tab order reached %d controls" % len(reached), flush=True)
if len(reached) != stops:
    fail("the tab order reached %d controls, not %d" % (len(reached), stops))

all_named(windows, "the window as it opens")

# The about panel, while the pointer is over the banner; then elsewhere.
about = find(app, lambda n: n.getRole() == pyatspi.ROLE_PANEL and n.name == "О программе", "about panel")
subprocess.run(["xdotool", "mousemove", "--window", window, "440", "30"], check=True)
if about is not None and until(lambda: about.getState().contains(pyatspi.STATE_SHOWING), 10):
    all_named(windows, "with the about panel")
else:
    fail("the about panel did not show under the pointer")
subprocess.run(["xdotool", "mousemove", "--window", window, "2", "264"], check=True)
if about is not None and until(lambda: not about.getState().contains(pyatspi.STATE_SHOWING), 10) is None:
    fail("the about panel stayed when the pointer left the banner")

# The menus: the window's, from the Menu key on a button, with its output
# menu, and the file list's. A menu is a window of its own that the
# program's tree does not hold: a screen reader meets it as it shows.
start = find(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Старт", "start button")
files = find(app, lambda n: n.getRole() == pyatspi.ROLE_LIST and n.name == "Звуковые файлы", "file list")
for control, keys, expected in ((start, ["Down", "Right"], ["Звук сигналов", "Куда звучат сигналы"]),
                                (files, [], ["Поместить в ячейку"])):
    if control is None:
        continue
    menus = open_menus(control, len(expected), keys)
    if [m.name for m in menus] != expected:
        fail("the Menu key on %s opened %s, not %s" % (describe(control), [m.name for m in menus], expected))
    all_named(menus, "with the menus of %s open" % describe(control))
    key(*["Escape"] * len(menus))
    if until(lambda: not any(m.getState().contains(pyatspi.STATE_SHOWING) for m in menus), 10) is None:
        fail("the menus of %s did not close" % describe(control))

# The run's countdown, read and heard while it runs.
stop = find(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Стоп", "stop button")
gauge = find(app, lambda n: n.getRole() == pyatspi.ROLE_PROGRESS_BAR and n.name == "Ход отсчёта времени",
             "countdown gauge")
countdown = find(app, lambda n: n.description == "Отсчёт паузы", "pause countdown label")
if None in (start, stop, gauge, countdown):
    sys.exit(1)

heard = {"value": set(), "name": set()}


def on_event(event):
    if event.source == gauge and event.type.endswith("accessible-value"):
        heard["value"].add(gauge.queryValue().currentValue)
    elif event.source == countdown and event.type.endswith("accessible-name"):
        heard["name"].add(event.source.name)


pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-value",
                                       "object:property-change:accessible-name")
values, names = set(), set()


def look():
    values.add(gauge.queryValue().currentValue)
    names.add(countdown.name)
    return True


def look_at_all():
    all_named(windows, "while a run goes on")
    return False


start.queryAction().doAction(0)
GLib.timeout_add(200, look)
GLib.timeout_add_seconds(2, look_at_all)
listen(8)
stop.queryAction().doAction(0)
print("gauge values read:", sorted(values), "heard:", sorted(heard["value"]))
print("countdown texts read:", sorted(names), "heard:", sorted(heard["name"]))
if len(values) < 2:
    fail("the gauge's value read over AT-SPI never changed")
if len(names) < 2:
    fail("the countdown's text read over AT-SPI never changed")
if len(heard["value"]) < 2:
    fail("the gauge sent no value changes")
if len(heard["name"]) < 2:
    fail("the countdown label sent no name changes")

# The boxes, each shown by "Play", with the keyboard: on the file list's
# first file, which is no sound, the error box; on its second, gone since
# the window opened, the information box that says so. A box is a window
# of the program's own: a screen reader meets it as an alert named by its
# title.
play = find(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Play", "play button")
for keys, what in ((["Home"], "the error box"), (["Home", "Down"], "the information box")):
    if play is None:
        break
    tab_to(files)
    key(*keys)
    tab_to(play)
    key("space")
    box = until(lambda: next((w for w in app if w is not None and w.getRole() != pyatspi.ROLE_FRAME), None))
    if box is None:
        fail(what + " never showed")
        continue
    print("box:", describe(box), flush=True)
    if box.getRole() not in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG) or box.name != "velmora":
        fail("%s reads as %s, not as an alert named by its title" % (what, describe(box)))
    all_named([box], "with " + what)
    ok = find(box, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON, "button on " + what)
    if ok is not None:
        ok.queryAction().doAction(0)
    if until(lambda: not any(w is not None and w.getRole() != pyatspi.ROLE_FRAME for w in app), 10) is None:
        fail(what + " did not close")
sys.exit(1 if failures else 0)
