#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Smoke test of the ordinary build (build/, built already) under a Wayland
# compositor, headless weston, through Qt's Wayland platform: started in a
# prepared start directory, the program makes its marker and loads the
# settings into the window, which is drawn (weston's screenshot, kept as
# build/wayland-smoke.png) and carries its desktop entry's id, by which the
# compositor finds the entry's name and icon; the session's end request ends
# it with the settings saved back as loaded and the marker gone.
# shellcheck disable=SC2016 # wait_for's conditions are evaluated afresh each time
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"

scratch=$(mktemp -d)
weston_pid="" program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
    bash "$root/scripts/sound-server.sh" stop "$scratch/sound"
    rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for log in weston program; do
        echo "--- $log ---" >&2
        cat "$scratch/$log.log" >&2 2>/dev/null || true
    done
    exit 1
}

wait_for() {
    for _ in $(seq 300); do
        eval "$1" && return 0
        sleep 0.1
    done
    return 1
}

# Neither weston nor the program meets anything of the desktop of whoever
# runs this.
. scripts/daemons.sh
off_the_desktop
eval "$(bash scripts/sound-server.sh start "$scratch/sound")"

runtime=$scratch/runtime
mkdir -m 700 "$runtime"
# --debug lets weston-screenshooter take the screen.
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
    --socket=wayland-velmora --no-config --debug --log="$scratch/weston.log" </dev/null >/dev/null 2>&1 &
weston_pid=$!
wait_for '[ -S "$runtime/wayland-velmora" ]' || fail "weston did not start"

start=$scratch/start
build/velmora_make_demo "$start" resources/2.htm
cp "$start/ZT.cfg" "$scratch/prepared.cfg"

# WAYLAND_DEBUG: the requests the program sends are written to its log.
(cd "$start" && exec env XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-velmora \
    QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$root/build/velmora" >"$scratch/program.log" 2>&1) &
program_pid=$!
wait_for '[ -e "$start/flag.zt" ]' || fail "no marker: the program did not start"

# The window drawn with the demo's slots: a good part of the screen is the
# window's own blue. The first frames may follow the marker by a moment.
shot=build/wayland-smoke.png
drawn() {
    rm -f "$scratch"/wayland-screenshot-*.png
    (cd "$scratch" && XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-velmora weston-screenshooter) || return 1
    cp "$scratch"/wayland-screenshot-*.png "$shot"
    local blue
    blue=$(convert "$shot" -fuzz 20% -fill white -opaque '#0000e0' -fill black +opaque white -format '%[fx:mean]' info:)
    awk -v b="$blue" 'BEGIN { exit !(b > 0.05) }'
}
for _ in $(seq 20); do
    drawn && break
    sleep 0.5
done
drawn || fail "the window is not drawn (see $shot)"
grep -q 'xdg_toplevel@[0-9]*\.set_app_id("org\.velmora\.Velmora")' "$scratch/program.log" \
    || fail "the window does not carry the id org.velmora.Velmora"

kill -TERM "$program_pid"
status=0
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "the program ended with $status"
[ ! -e "$start/flag.zt" ] || fail "the marker is left behind"
cmp -s "$scratch/prepared.cfg" "$start/ZT.cfg" || fail "the settings are not saved back as loaded"
echo "PASS"
