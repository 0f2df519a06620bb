#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks, runs every one of them with the X display and the
# sound server they need, and writes the results table with the machine
# they ran on.
#
#   bash bench/run.sh           full run, about 25 minutes: writes bench/results.md
#   bash bench/run.sh --quick   smoke run of every benchmark, a few seconds
#                               once built: writes build/bench-results-quick.md
#
# BENCH_NOTE, when set, is added to the table's note on the machine's load
# (say whether others were building or testing on it at the time).
# BENCH_BEFORE, when set, names an earlier results file (one of the program
# before a change): its figures are shown beside this run's, row by row.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
case "${1:-}" in
    --quick) quick=1 ;;
    "") ;;
    *) echo "usage: bash bench/run.sh [--quick]" >&2; exit 2 ;;
esac

build=build
if [ "$quick" = 1 ]; then
    out=$build/bench-results-quick.md
    startup_runs=1 cpu_seconds=0.5 latency_plays=2 soak_plays=20 soak_warmup=5 tick_seconds=3 tick_block_ms=1200
    responsiveness_mode=--quick
else
    out=bench/results.md
    startup_runs=15 cpu_seconds=30 latency_plays=20 soak_plays=400 soak_warmup=50 tick_seconds=300 tick_block_ms=3500
    responsiveness_mode=
fi

bash scripts/install-deps.sh
# Optimised and without sanitizers, whatever the build folder held before:
# a debug or sanitized build would measure the tools, not the program.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target velmora bench_bare_window bench_controls_window bench_session bench_startup \
    bench_cpu bench_latency bench_ticks bench_soak bench_responsiveness >/dev/null
bin=$build/bench
logs=$build/bench-logs
mkdir -p "$logs"

scratch=$(mktemp -d)
cleanup() {
    bash scripts/virtual-display.sh stop "$scratch/display" || true
    bash scripts/sound-server.sh stop "$scratch/sound" || true
    bash scripts/sound-server.sh stop "$scratch/pipewire" || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# The programs measured meet nothing of the desktop of whoever runs this.
. scripts/daemons.sh
off_the_desktop
# Taken apart from the eval, so that a display that does not start ends the run.
display=$(bash scripts/virtual-display.sh start "$scratch/display" 1280x1024)
eval "$display"
export XDG_RUNTIME_DIR=$scratch/runtime
# shellcheck disable=SC2174 # only a folder of this run's own is made
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# A sound server of this run's own, in its own folder, even where the
# desktop's answers: the soak plays hundreds of bells and sets the output's
# level, which are not for the speakers of whoever runs this.
unset PIPEWIRE_RUNTIME_DIR
eval "$(bash scripts/sound-server.sh start "$scratch/sound" pulseaudio)"

cpu_busy() { awk '/^cpu /{print $2+$3+$4+$7+$8, $2+$3+$4+$5+$6+$7+$8}' /proc/stat; }
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
read -r busy0 total0 < <(cpu_busy)
started=$(date -u '+%Y-%m-%d %H:%M UTC')

rows=$scratch/rows
: >"$rows"
run() {
    local name=$1
    shift
    echo "bench: $name" >&2
    local began=$SECONDS
    if ! "$@" >>"$rows" 2>"$logs/$name.log"; then
        echo "bench: $name failed:" >&2
        cat "$logs/$name.log" >&2
        exit 1
    fi
    echo "bench: $name took $((SECONDS - began)) s" >&2
}
run startup "$bin/bench_startup" "$startup_runs" "$build/velmora" "$bin/bench_controls_window"
run cpu "$bin/bench_cpu" "$cpu_seconds" "$build/velmora" "$bin/bench_session" "$bin/bench_bare_window"
server_name() { LANGUAGE= LC_ALL=C pactl info 2>/dev/null | sed -n 's/^Server Name: //p'; }
case "$(server_name)" in
    *PipeWire*) server=PipeWire ;;
    *) server=PulseAudio ;;
esac
run latency "$bin/bench_latency" "$latency_plays" "$server"
# Sound latency on PipeWire too, where it is installed, in a private stack.
if command -v pipewire-pulse >/dev/null && command -v wireplumber >/dev/null && command -v dbus-daemon >/dev/null &&
    ! server_name | grep -q PipeWire; then
    (
        eval "$(bash scripts/sound-server.sh start "$scratch/pipewire" pipewire)"
        run latency-pipewire "$bin/bench_latency" "$latency_plays" PipeWire
        bash scripts/sound-server.sh stop "$scratch/pipewire"
    )
fi
run soak "$bin/bench_soak" "$soak_plays" "$soak_warmup"
# Again on an output of its own that is not the default, as a user chooses
# the PA system's card.
chosen=velmora_bench_chosen
pactl load-module module-null-sink "sink_name=$chosen" sink_properties=device.description=Chosen >"$scratch/chosen-module"
run soak-chosen "$bin/bench_soak" "$soak_plays" "$soak_warmup" "$chosen"
pactl unload-module "$(cat "$scratch/chosen-module")"
# On a PulseAudio daemon of its own, which it stops to hang the program's sound.
run responsiveness "$bin/bench_responsiveness" $responsiveness_mode "$build/velmora" "$bin/bench_bare_window"
run ticks "$bin/bench_ticks" "$tick_seconds" "$tick_block_ms"

load_after=$(cut -d' ' -f1-3 /proc/loadavg)
read -r busy1 total1 < <(cpu_busy)
busy_share=$(( (busy1 - busy0) * 100 / (total1 - total0 > 0 ? total1 - total0 : 1) ))
sound_server=$(server_name)

{
    echo "# Benchmark results"
    echo
    if [ "$quick" = 1 ]; then
        echo "A quick smoke run (\`bash bench/run.sh --quick\`): too short for its figures to mean anything."
    else
        echo "Measured by \`bash bench/run.sh\`. What each figure means: bench/README.md."
    fi
    echo
    echo "| machine | |"
    echo "| --- | --- |"
    echo "| date | $started |"
    echo "| commit | $(git rev-parse --short HEAD)$(git diff --quiet HEAD -- . ':!bench/results.md' || echo ' (with changes)') |"
    echo "| processors (nproc) | $(nproc) |"
    echo "| CPU | $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1) |"
    echo "| memory | $(awk '/^MemTotal/{printf "%.1f GiB", $2 / 1048576}' /proc/meminfo) |"
    echo "| kernel | $(uname -r) |"
    echo "| system | $(. /etc/os-release && echo "$PRETTY_NAME") |"
    echo "| Qt, GStreamer | $(pkg-config --modversion Qt6Core 2>/dev/null || echo '?'), $(pkg-config --modversion gstreamer-1.0) |"
    echo "| sound server, display | ${sound_server:-?} (its default sink; a private PipeWire stack's for the rows on PipeWire), Xvfb |"
    echo "| load | load average (1, 5, 15 min) $load_before at the start, $load_after at the end; the processors were $busy_share % busy over the run, this run included.${BENCH_NOTE:+ $BENCH_NOTE} |"
    echo
    if [ -n "${BENCH_BEFORE:-}" ]; then
        echo "| figure | before: Velmora | before: baseline | before: ratio | Velmora | baseline | ratio |"
        echo "| --- | --- | --- | --- | --- | --- | --- |"
        # Rows are matched by their figure's words; one the earlier file
        # lacks shows a dash.
        awk -F' [|] ' 'NR == FNR { if (NF == 4) before[substr($1, 3)] = $2 " | " $3 " | " substr($4, 1, length($4) - 2); next }
            { figure = substr($1, 3); was = (figure in before) ? before[figure] : "— | — | —"
              print "| " figure " | " was " | " $2 " | " $3 " | " $4 }' "$BENCH_BEFORE" "$rows"
    else
        echo "| figure | Velmora | baseline | ratio |"
        echo "| --- | --- | --- | --- |"
        cat "$rows"
    fi
    echo
    if [ -n "${BENCH_BEFORE:-}" ]; then
        echo "The before columns come from \`$BENCH_BEFORE\`, which says when, on what machine and under what load they were measured."
        echo
    fi
    echo "Baselines: a Qt window linking the same libraries with a button, a line edit and a label, playing"
    echo "the same file through a playbin (start-up, memory), a bare Qt 6 window (idling, waiting), gst-launch-1.0 playing the same file"
    echo "(playing), a media player of the same kind told to play directly (sound latency), a plain repeating"
    echo "QTimer ticking beside the engine (ticks). Ratio: Velmora ÷ baseline. The responsiveness rows"
    echo "stand against a goal instead of a baseline; their ratio is Velmora ÷ goal (above 1: missed)."
} >"$out"
cat "$out"
echo "bench: written to $out" >&2
