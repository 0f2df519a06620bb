#!/usr/bin/env bash
# A private PipeWire stack, for running the tests on PipeWire as today's
# desktops do: a session bus, pipewire, wireplumber and pipewire-pulse, with
# a null output sink as the default sink.
#
#   eval "$(scripts/pipewire-server.sh start)"   # prints the lines to export
#   ...run the tests...
#   scripts/pipewire-server.sh stop
#
# start: always starts its own stack (unlike sound-server.sh it is asked for
# PipeWire on purpose), in its own folder, and prints the PULSE_SERVER line
# that reaches its pulse socket and the PIPEWIRE_RUNTIME_DIR line for
# PipeWire's own clients.
# stop: stops what start started in that folder, nothing else.
#
# The folder is VELMORA_SOUND_DIR, or one in /tmp named after this checkout.
set -euo pipefail
. "$(dirname "$0")/private-sound.sh"

dir=$(private_folder pipewire)
socket=$dir/native
daemons=(dbus pipewire wireplumber pipewire-pulse)

start() {
    if running_pid pipewire-pulse >/dev/null; then
        say "already running"
    else
        stop
        make_folder
        rm -f "$socket" "$dir/pipewire-0" "$dir/bus"
        launch dbus dbus-daemon --session --nofork --nopidfile --address="unix:path=$dir/bus"
        export DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/bus
        launch pipewire pipewire
        launch wireplumber wireplumber
        launch pipewire-pulse pipewire-pulse
        await_pulse_socket "$socket" "${daemons[@]}" >/dev/null || { stop; return 1; }
    fi
    echo "export PULSE_SERVER=unix:$socket"
    echo "export PIPEWIRE_RUNTIME_DIR=$dir"
}

stop() {
    local reversed=()
    for ((i = ${#daemons[@]} - 1; i >= 0; i--)); do
        reversed+=("${daemons[i]}")
    done
    stop_all "${reversed[@]}"
}

case "${1:-}" in
    start) start ;;
    stop) stop ;;
    *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
