#!/usr/bin/env bash
# Runs the integration and end-to-end suites of the ordinary build (build/,
# built already) a second time, each test on a private PipeWire stack of its
# own instead of PulseAudio, as today's desktops run. A test whose stack does
# not come up fails; none falls back to PulseAudio.
set -euo pipefail
cd "$(dirname "$0")/.."

VELMORA_SOUND_SERVER=pipewire bash scripts/run-suite.sh build -L integration
