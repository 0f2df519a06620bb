#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A private sound server with a null output sink as its default sink,
# listening only on a socket in a folder of its own: PulseAudio, or a
# PipeWire stack (a session bus, pipewire, wireplumber and pipewire-pulse)
# as today's desktops run.
#
#   eval "$(bash scripts/sound-server.sh start FOLDER [pulseaudio|pipewire] [awake])"
#   ...run the programs...
#   bash scripts/sound-server.sh stop FOLDER
#
# start: starts the server of that kind (PulseAudio unless told) in FOLDER,
# made when missing, and prints the lines to export: PULSE_SERVER, which
# reaches it, and for PipeWire also PIPEWIRE_RUNTIME_DIR, for PipeWire's own
# clients. A server of that kind running in the folder already is kept and
# its lines printed again. Fails, showing the daemons' logs, when the server
# does not answer as the kind asked for with the null sink as its default.
# awake: PulseAudio's null sink is kept awake (see keep_sink_awake), as the
# tests' own servers are.
# stop: stops what start started in FOLDER, nothing else.
#
# Everything it needs comes as arguments; it reads no environment of its
# own. Socket paths must stay short: a folder from mktemp -d serves.
set -euo pipefail
. "$(dirname "$0")/daemons.sh"
# pactl's answers are read below, in the words they have untranslated.
export LC_ALL=C
unset LANGUAGE

sink=velmora_null
# Every daemon either kind starts, the last started first.
all_daemons=(sink-keeper pipewire-pulse wireplumber pipewire dbus pulseaudio)

usage() {
    echo "usage: $0 start FOLDER [pulseaudio|pipewire] [awake] | stop FOLDER" >&2
    exit 2
}

# Waits until the socket answers while the named daemons live, as a server
# of the kind asked for; then makes the null sink the default.
await_server() {
    local dir=$1 server_name=$2 name info
    shift 2
    export PULSE_SERVER=unix:$dir/native
    for _ in $(seq 100); do
        if info=$(pactl info 2>/dev/null); then
            if ! grep -q "^Server Name: $server_name" <<<"$info"; then
                say "a server answers in $dir, but not $server_name:"
                echo "$info" >&2
                return 1
            fi
            pactl list short sinks | cut -f2 | grep -qxF "$sink" ||
                pactl load-module module-null-sink "sink_name=$sink" rate=44100 channels=2 \
                    sink_properties=device.description=Velmora-null >/dev/null
            pactl set-default-sink "$sink"
            pactl info | grep -qxF "Default Sink: $sink" && return 0
        fi
        for name in "$@"; do
            daemon_still_up "$dir" "$name" || break 2
        done
        sleep 0.1
    done
    say "the server did not answer; its logs follow"
    daemon_logs "$dir" "$@"
    return 1
}

start_pulseaudio() {
    local dir=$1 awake=$2
    if ! daemon_pid "$dir" pulseaudio >/dev/null; then
        daemons_stop "$dir" "${all_daemons[@]}"
        rm -f "$dir/native"
        [ "$(id -u)" -eq 0 ] && say "running as root: starting a per-user daemon anyway (private socket only)"
        daemon_launch "$dir" pulseaudio pulseaudio \
            --daemonize=no --system=false -n \
            --exit-idle-time=-1 --use-pid-file=no --no-cpu-limit=yes \
            --high-priority=no --realtime=no --disallow-exit=yes \
            --log-target="file:$dir/pulseaudio.log" \
            --load="module-native-protocol-unix socket=$dir/native auth-anonymous=1"
    fi
    await_server "$dir" pulseaudio pulseaudio || { daemons_stop "$dir" "${all_daemons[@]}"; return 1; }
    if [ "$awake" = awake ]; then keep_sink_awake "$dir"; fi
    echo "export PULSE_SERVER=unix:$dir/native"
}

# PulseAudio's null sink sleeps two seconds at a time while no stream asks
# for less, and a stream that starts meanwhile waits out the rest of that
# sleep: every play would start up to two seconds late, at random. A
# recording of its monitor that asks for 20 ms keeps it awake between the
# tests' own streams, and a suspend and resume cuts short the sleep it is in.
keep_sink_awake() {
    local dir=$1
    daemon_pid "$dir" sink-keeper >/dev/null && return 0
    daemon_launch "$dir" sink-keeper parec --server="unix:$dir/native" --device="$sink.monitor" \
        --latency-msec=20 --client-name=velmora-sink-keeper --file-format=wav /dev/null
    for _ in $(seq 100); do
        pactl list source-outputs | grep -q velmora-sink-keeper && break
        sleep 0.05
    done
    pactl suspend-sink "$sink" 1 && pactl suspend-sink "$sink" 0
}

start_pipewire() {
    local dir=$1
    if ! daemon_pid "$dir" pipewire-pulse >/dev/null; then
        daemons_stop "$dir" "${all_daemons[@]}"
        rm -f "$dir/native" "$dir/pipewire-0" "$dir/bus"
        daemon_launch "$dir" dbus dbus-daemon --session --nofork --nopidfile --address="unix:path=$dir/bus"
        # The stack's own session bus: pipewire-pulse claims
        # org.pulseaudio.Server on it, and WirePlumber the cards it takes.
        local bus=DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/bus
        daemon_launch "$dir" pipewire env "$bus" pipewire
        daemon_launch "$dir" wireplumber env "$bus" wireplumber
        daemon_launch "$dir" pipewire-pulse env "$bus" pipewire-pulse
    fi
    await_server "$dir" "PulseAudio (on PipeWire " dbus pipewire wireplumber pipewire-pulse ||
        { daemons_stop "$dir" "${all_daemons[@]}"; return 1; }
    echo "export PULSE_SERVER=unix:$dir/native"
    echo "export PIPEWIRE_RUNTIME_DIR=$dir"
}

[ $# -ge 2 ] || usage
case "$1" in
    start)
        daemon_folder "$2"
        dir=$(cd "$2" && pwd)
        case "${3:-pulseaudio}" in
            pulseaudio) start_pulseaudio "$dir" "${4:-}" ;;
            pipewire) start_pipewire "$dir" ;;
            *) usage ;;
        esac
        ;;
    stop)
        [ -d "$2" ] || exit 0
        dir=$(cd "$2" && pwd)
        daemons_stop "$dir" "${all_daemons[@]}"
        rm -f "$dir/native"
        ;;
    *) usage ;;
esac
