#!/usr/bin/env bash
# A private sound server for the tests, for machines that have none.
#
#   eval "$(scripts/sound-server.sh start)"   # prints the lines to export
#   ...run the tests...
#   scripts/sound-server.sh stop
#
# start: when a server already answers `pactl info` it is left alone and
# nothing is printed. Otherwise a PulseAudio daemon is started with a null
# output sink as the default sink, listening only on a socket in its own
# folder, and the PULSE_SERVER line that reaches it is printed.
# stop: stops the daemon that start started in that folder, nothing else.
#
# The folder is VELMORA_SOUND_DIR, or one in /tmp named after this checkout
# (socket paths must stay short; a checkout's own folder may not be).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
dir=${VELMORA_SOUND_DIR:-${TMPDIR:-/tmp}/velmora-sound-$(id -u)-$(printf %s "$repo" | cksum | cut -d' ' -f1)}
socket=$dir/native
pidfile=$dir/daemon.pid
sink=velmora_null

say() { echo "sound-server: $*" >&2; }

running_pid() {
    [ -f "$pidfile" ] || return 1
    local pid
    pid=$(cat "$pidfile")
    # The pid alone could have been reused by now; the command line tells.
    [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF -- "socket=$socket" || return 1
    echo "$pid"
}

start() {
    if pactl info >/dev/null 2>&1; then
        say "a sound server is already reachable; leaving it alone"
        return 0
    fi
    if pid=$(running_pid); then
        say "already running (pid $pid)"
        echo "export PULSE_SERVER=unix:$socket"
        return 0
    fi
    mkdir -p "$dir"
    chmod 700 "$dir"
    rm -f "$socket" "$pidfile"
    [ "$(id -u)" -eq 0 ] && say "running as root: starting a per-user daemon anyway (private socket only)"

    # Everything the daemon keeps goes into the private folder, so it never
    # meets a desktop's own server or its state.
    PULSE_RUNTIME_PATH=$dir PULSE_STATE_PATH=$dir/state XDG_CONFIG_HOME=$dir/config \
    XDG_RUNTIME_DIR=$dir HOME=$dir PULSE_SERVER= \
    setsid pulseaudio \
        --daemonize=no --system=false -n \
        --exit-idle-time=-1 --use-pid-file=no --no-cpu-limit=yes \
        --high-priority=no --realtime=no --disallow-exit=yes \
        --log-target="file:$dir/daemon.log" \
        --load="module-null-sink sink_name=$sink rate=44100 channels=2 sink_properties=device.description=Velmora-null" \
        --load="module-native-protocol-unix socket=$socket auth-anonymous=1" \
        </dev/null >/dev/null 2>&1 &
    echo $! >"$pidfile"

    export PULSE_SERVER=unix:$socket
    for _ in $(seq 100); do
        if pactl info >/dev/null 2>&1; then
            pactl set-default-sink "$sink"
            echo "export PULSE_SERVER=unix:$socket"
            return 0
        fi
        if ! kill -0 "$(cat "$pidfile")" 2>/dev/null; then
            break
        fi
        sleep 0.1
    done
    say "the daemon did not answer; its log follows"
    cat "$dir/daemon.log" >&2 2>/dev/null || true
    stop
    return 1
}

stop() {
    local pid
    if ! pid=$(running_pid); then
        rm -f "$pidfile"
        return 0
    fi
    kill "$pid"
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid"
    rm -f "$pidfile" "$socket"
}

case "${1:-}" in
    start) start ;;
    stop) stop ;;
    *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
