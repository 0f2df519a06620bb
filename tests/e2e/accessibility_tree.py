#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's window as a screen reader meets it over AT-SPI.

    accessibility_tree.py PID WINDOW STOPS

PID is the program's process, WINDOW its X window (for xdotool), on the
display and session bus of the environment. Walks the window's tab order
with real Tab keys and checks that it reaches STOPS controls, each with a
role and a name; then presses "Старт" through AT-SPI and checks that the countdown's
gauge and label report their changing values, as values read and as events
sent; then presses "Стоп". Exits non-zero, saying why, on any failure.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

pid, window, stops = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
failures = []


def fail(text):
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


def find(app, predicate, what):
    node = until(lambda: next((n for n in walk(app) if predicate(n)), None), 10)
    if node is None:
        fail("no " + what)
    return node


app = until(program)
if app is None:
    print("FAIL: the program never showed up on the accessibility bus")
    sys.exit(1)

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

# The run's countdown, read and heard while it runs.
start = find(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Старт", "start button")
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


def done():
    pyatspi.Registry.stop()
    return False


start.queryAction().doAction(0)
GLib.timeout_add(200, look)
GLib.timeout_add_seconds(8, done)
pyatspi.Registry.start()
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
sys.exit(1 if failures else 0)
