#!/usr/bin/env bash
# Builds the program and runs every test, with the services the tests need:
# a sound server (a private one when none is reachable).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
eval "$(bash scripts/sound-server.sh start)"
trap 'bash scripts/sound-server.sh stop' EXIT
ctest --test-dir build --output-on-failure --timeout 600
