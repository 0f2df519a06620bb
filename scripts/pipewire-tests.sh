#!/usr/bin/env bash
# Runs the integration and end-to-end suites of the ordinary build (build/,
# built already) a second time, on a private PipeWire stack instead of
# PulseAudio, as today's desktops run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

unset PULSE_SERVER
eval "$(bash scripts/pipewire-server.sh start)"
trap 'bash "$root/scripts/pipewire-server.sh" stop' EXIT
pactl info | grep -F 'Server Name'
ctest --test-dir build -L integration --output-on-failure --timeout 600
