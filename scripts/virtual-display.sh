#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A private X display (Xvfb) for the tests, the benchmarks and the
# screenshot: no window manager or compositor to vary from one machine to
# the next, and no desktop of anyone's disturbed.
#
#   eval "$(bash scripts/virtual-display.sh start FOLDER [WIDTHxHEIGHT])"
#   ...run the programs...
#   bash scripts/virtual-display.sh stop FOLDER
#
# start: starts Xvfb in FOLDER (made when missing) on the first free display
# number, 1024x768 unless told, listening on no TCP port, and prints the
# DISPLAY line to export once it takes clients. An Xvfb running in the
# folder already is kept and its line printed again. -noreset: by default
# the server resets whenever its last client leaves, and refuses the next
# program's connection while it does.
# stop: stops the Xvfb that start started in FOLDER, nothing else.
#
# Everything it needs comes as arguments; it reads no environment of its own.
set -euo pipefail
. "$(dirname "$0")/daemons.sh"

usage() {
    echo "usage: $0 start FOLDER [WIDTHxHEIGHT] | stop FOLDER" >&2
    exit 2
}

start() {
    local dir=$1 size=$2 number=$1/display
    if daemon_pid "$dir" Xvfb >/dev/null; then
        echo "export DISPLAY=:$(cat "$number")"
        return 0
    fi
    rm -f "$number"
    # Xvfb writes its display number and a line end to descriptor 3 once it
    # takes clients.
    daemon_launch "$dir" Xvfb Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$number"
    for _ in $(seq 300); do
        if [ "$(wc -l <"$number")" -ge 1 ]; then
            echo "export DISPLAY=:$(head -n1 "$number")"
            return 0
        fi
        daemon_still_up "$dir" Xvfb || break
        sleep 0.1
    done
    say "Xvfb did not start; its log follows"
    daemon_logs "$dir" Xvfb
    stop "$dir"
    return 1
}

stop() {
    daemons_stop "$1" Xvfb
    rm -f "$1/display"
}

[ $# -ge 2 ] || usage
case "$1" in
    start)
        daemon_folder "$2"
        start "$(cd "$2" && pwd)" "${3:-1024x768}"
        ;;
    stop)
        [ -d "$2" ] || exit 0
        stop "$(cd "$2" && pwd)"
        ;;
    *) usage ;;
esac
