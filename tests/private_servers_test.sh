#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The private servers the scripts start stay off the desktop of whoever
# runs the tests. On a stand-in desktop, a session bus of this test's own in
# DBUS_SESSION_BUS_ADDRESS and an Xvfb in DISPLAY, with dbus-x11 there to
# autolaunch a bus through that display, and a language of its own, which
# pactl's answers to the scripts are then in: two PulseAudio servers, two
# PipeWire stacks, each with at-spi started on its bus as a program's
# request starts it, and two virtual displays, all started side by side,
# come up; none of them connects to the desktop's bus, autolaunches a bus on
# its display or announces an accessibility bus there.
#
#   bash tests/private_servers_test.sh SCRIPTS_FOLDER
set -euo pipefail
scripts=$1
scratch=$(mktemp -d)
desktop_bus="" monitor=""
cleanup() {
    local copy
    for copy in 1 2; do
        bash "$scripts/sound-server.sh" stop "$scratch/pulseaudio$copy"
        bash "$scripts/sound-server.sh" stop "$scratch/pipewire$copy"
        bash "$scripts/virtual-display.sh" stop "$scratch/display$copy"
    done
    [ -z "$monitor" ] || kill "$monitor"
    [ -z "$desktop_bus" ] || kill "$desktop_bus"
    bash "$scripts/virtual-display.sh" stop "$scratch/desktop"
    rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The windows on the display that hold an autolaunched bus's address.
autolaunched() {
    local window
    for window in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
        xprop -id "$window" _DBUS_SESSION_BUS_ADDRESS | grep '= "' || true
    done
}

command -v dbus-launch >/dev/null || fail "no dbus-launch (dbus-x11): nothing here autolaunches a bus"

eval "$(bash "$scripts/virtual-display.sh" start "$scratch/desktop")"
# Its address and pid once it listens.
{ read -r DBUS_SESSION_BUS_ADDRESS && read -r desktop_bus; } < <(dbus-daemon --session --fork \
    --print-address=1 --print-pid=1 --address="unix:path=$scratch/desktop-bus" 2>"$scratch/desktop-bus.err") ||
    fail "the desktop's bus did not start: $(cat "$scratch/desktop-bus.err")"
export DBUS_SESSION_BUS_ADDRESS
# Every connection made to the desktop's bus from here on says Hello to it.
# The monitor is in place once it has lost its own name.
dbus-monitor --session >"$scratch/desktop-bus.log" 2>&1 &
monitor=$!
for _ in $(seq 100); do
    grep -q member=NameLost "$scratch/desktop-bus.log" && break
    sleep 0.1
done
grep -q member=NameLost "$scratch/desktop-bus.log" || fail "dbus-monitor did not start"

export LANGUAGE=ru
starts=()
for copy in 1 2; do
    bash "$scripts/sound-server.sh" start "$scratch/pulseaudio$copy" pulseaudio awake >/dev/null &
    starts+=("$!")
    bash "$scripts/sound-server.sh" start "$scratch/pipewire$copy" pipewire >/dev/null &
    starts+=("$!")
    bash "$scripts/virtual-display.sh" start "$scratch/display$copy" >/dev/null &
    starts+=("$!")
done
for start in "${starts[@]}"; do
    wait "$start" || fail "a server did not start beside the others (its log is above)"
done
for copy in 1 2; do
    DBUS_SESSION_BUS_ADDRESS=unix:path=$scratch/pipewire$copy/bus dbus-send --session --print-reply \
        --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | grep -q 'string "unix:' ||
        fail "no accessibility bus on PipeWire stack $copy's bus"
done

names=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.ListNames)
claimed=$(grep -o 'string "[^:"][^"]*"' <<<"$names" | grep -v '"org.freedesktop.DBus"' || true)
[ -z "$claimed" ] || fail "names claimed on the desktop's bus: $claimed"
kill "$monitor"
wait "$monitor" || true
monitor=""
# None but the test's own ListNames above.
hellos=$(grep -c member=Hello "$scratch/desktop-bus.log" || true)
[ "$hellos" = 1 ] || fail "others connected to the desktop's bus; what it carried: $(cat "$scratch/desktop-bus.log")"

[ -z "$(autolaunched)" ] || fail "a bus was autolaunched on the desktop's display: $(autolaunched)"
announced=$(xprop -root AT_SPI_BUS)
[[ $announced != *'= "'* ]] || fail "an accessibility bus is announced on the desktop's display: $announced"
# The display check sees an autolaunch where one happens.
env -u DBUS_SESSION_BUS_ADDRESS dbus-send --session --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetId
[ -n "$(autolaunched)" ] || fail "an autolaunched bus is not seen on the display"
echo PASS
