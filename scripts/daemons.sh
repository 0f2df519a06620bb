# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the scripts that start private servers (sound-server.sh,
# virtual-display.sh) or programs on them (bench/run.sh, screenshot.sh,
# tests/e2e/wayland_test.sh): keeping them off the caller's desktop,
# starting a daemon in a folder of its own, telling whether it still runs,
# and stopping what was started there, nothing else. Every daemon_ function
# takes the folder as its first argument; none reads a variable of the
# script that sources it.
#
# Every daemon runs with XDG_RUNTIME_DIR set to the folder and its pid in
# FOLDER/NAME.pid; a pid counts as ours only while that process still has
# that environment (the pid alone could have been reused by now). While a
# script waits on a daemon it has just started or signalled, whether it lives
# is asked of its state instead: PulseAudio executes itself again as it
# starts, and for that moment shows no environment at all.

say() { echo "$(basename "$0" .sh): $*" >&2; }

# daemon_is_ours FOLDER PID
daemon_is_ours() {
    { tr '\0' '\n' <"/proc/$2/environ"; } 2>/dev/null | grep -qxF -- "XDG_RUNTIME_DIR=$1"
}

# Lives, and is not a zombie waiting to be reaped.
alive() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}

# daemon_still_up FOLDER NAME: the daemon NAME, started in the folder a
# moment ago, still lives.
daemon_still_up() {
    [ -f "$1/$2.pid" ] && alive "$(cat "$1/$2.pid")"
}

# daemon_pid FOLDER NAME: prints the pid of the daemon NAME running in the
# folder; fails when there is none.
daemon_pid() {
    local pidfile=$1/$2.pid pid
    [ -f "$pidfile" ] || return 1
    pid=$(cat "$pidfile")
    daemon_is_ours "$1" "$pid" || return 1
    echo "$pid"
}

# daemon_folder FOLDER: makes the folder, for its owner only.
daemon_folder() {
    mkdir -p "$1"
    chmod 700 "$1"
}

# off_the_desktop: this shell and all it starts from then on meet nothing of
# the caller's desktop, as in CI: no display, session manager or
# accessibility bus, and a session bus address that names no bus (unset,
# libdbus and GDBus look for the desktop's bus in XDG_RUNTIME_DIR, then
# autolaunch one through the display, with dbus-x11, that all on that
# display share). On a shared bus daemons clash: of two PulseAudio daemons
# the second cannot claim org.PulseAudio1, and fails. What needs a bus is
# handed one of its own.
off_the_desktop() {
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    unset DISPLAY WAYLAND_DISPLAY SESSION_MANAGER AT_SPI_BUS_ADDRESS
}

# daemon_launch FOLDER NAME COMMAND...: starts a daemon in its own session,
# its state and its log (FOLDER/NAME.log) kept in the folder and off the
# desktop, so it never meets a desktop's own server, its state or its
# buses. A daemon that needs a session bus is handed one of its own:
# COMMAND is then env DBUS_SESSION_BUS_ADDRESS=... DAEMON.
daemon_launch() {
    local dir=$1 name=$2
    shift 2
    (
        off_the_desktop
        exec env XDG_RUNTIME_DIR="$dir" HOME="$dir" XDG_CONFIG_HOME="$dir/config" XDG_STATE_HOME="$dir/state" \
            PULSE_RUNTIME_PATH="$dir" PULSE_STATE_PATH="$dir/state" PULSE_SERVER='' \
            setsid "$@" </dev/null >>"$dir/$name.log" 2>&1
    ) &
    local pid=$!
    echo "$pid" >"$dir/$name.pid"
    # Until the child has executed the daemon it shows this shell's own
    # environment and does not count as ours: on a loaded machine long
    # enough for a start to be taken for a daemon that died at once.
    for _ in $(seq 200); do
        daemon_is_ours "$dir" "$pid" && return 0
        alive "$pid" || return 0
        sleep 0.01
    done
}

# daemon_logs FOLDER NAME...: the named daemons' logs, on standard error.
daemon_logs() {
    local dir=$1 name
    shift
    for name in "$@"; do
        echo "--- $name" >&2
        cat "$dir/$name.log" >&2 2>/dev/null || true
    done
}

# daemons_stop FOLDER NAME...: stops, in the order given, each named daemon
# started in the folder.
daemons_stop() {
    local dir=$1 name pid
    shift
    for name in "$@"; do
        if pid=$(daemon_pid "$dir" "$name"); then
            kill "$pid"
            for _ in $(seq 50); do
                alive "$pid" || break
                sleep 0.1
            done
            alive "$pid" && kill -KILL "$pid"
        fi
        rm -f "$dir/$name.pid"
    done
}
