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
# The folder is VELMORA_SOUND_DIR, or one in /tmp named after this checkout.
# scripts/pipewire-server.sh starts a PipeWire stack the same way.
set -euo pipefail
. "$(dirname "$0")/private-sound.sh"

dir=$(private_folder sound)
socket=$dir/native

start() {
    if pactl info >/dev/null 2>&1; then
        say "a sound server is already reachable; leaving it alone"
        return 0
    fi
    if pid=$(running_pid pulseaudio); then
        say "already running (pid $pid)"
        echo "export PULSE_SERVER=unix:$socket"
        return 0
    fi
    make_folder
    rm -f "$socket"
    [ "$(id -u)" -eq 0 ] && say "running as root: starting a per-user daemon anyway (private socket only)"

    launch pulseaudio pulseaudio \
        --daemonize=no --system=false -n \
        --exit-idle-time=-1 --use-pid-file=no --no-cpu-limit=yes \
        --high-priority=no --realtime=no --disallow-exit=yes \
        --log-target="file:$dir/pulseaudio.log" \
        --load="module-native-protocol-unix socket=$socket auth-anonymous=1"
    await_pulse_socket "$socket" pulseaudio || { stop; return 1; }
}

stop() {
    stop_all pulseaudio
    rm -f "$socket"
}

case "${1:-}" in
    start) start ;;
    stop) stop ;;
    *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
