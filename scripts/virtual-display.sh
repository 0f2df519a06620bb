#!/usr/bin/env bash
# A private X display (Xvfb) for the tests, the benchmarks and the
# screenshot: no window manager or compositor to vary from one machine to
# the next, and no desktop of anyone's disturbed.
#
#   eval "$(scripts/virtual-display.sh start [WIDTHxHEIGHT])"   # prints the line to export
#   ...run the programs...
#   scripts/virtual-display.sh stop
#
# start: starts Xvfb on the first free display number (1024x768 unless
# told), listening on no TCP port, and prints the DISPLAY line once it takes
# clients. -noreset: by default the server resets whenever its last client
# leaves, and refuses the next program's connection while it does.
# stop: stops the Xvfb that start started in that folder, nothing else.
#
# The folder is VELMORA_DISPLAY_DIR, or one in /tmp named after this
# checkout; a caller that may run beside another gives a folder of its own.
set -euo pipefail
# The same way of starting, recognising and stopping a daemon of our own as
# the private sound servers use.
. "$(dirname "$0")/private-sound.sh"

dir=${VELMORA_DISPLAY_DIR:-$(VELMORA_SOUND_DIR='' private_folder display)}
number=$dir/display

start() {
    local size=${1:-1024x768}
    if pid=$(running_pid Xvfb); then
        say "already running (pid $pid)"
        echo "export DISPLAY=:$(cat "$number")"
        return 0
    fi
    make_folder
    rm -f "$number"
    # Xvfb writes its display number and a line end to descriptor 3 once it
    # takes clients.
    launch Xvfb Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$number"
    for _ in $(seq 300); do
        if [ "$(wc -l <"$number")" -ge 1 ]; then
            echo "export DISPLAY=:$(head -n1 "$number")"
            return 0
        fi
        still_up Xvfb || break
        sleep 0.1
    done
    say "Xvfb did not start; its log follows"
    cat "$dir/Xvfb.log" >&2 2>/dev/null || true
    stop
    return 1
}

stop() {
    stop_all Xvfb
    rm -f "$number"
}

case "${1:-}" in
    start) start "${2:-}" ;;
    stop) stop ;;
    *) echo "usage: $0 start [WIDTHxHEIGHT] | stop" >&2; exit 2 ;;
esac
