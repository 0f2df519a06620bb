#!/usr/bin/env bash
# Builds the program once and runs every test (unit, integration, end-to-end,
# install) in parallel where they allow, with the services they need: a
# private sound server when none is reachable. Tests that share the sound
# output hold a lock, so ctest runs those one after another.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/build.sh
eval "$(bash scripts/sound-server.sh start)"
trap 'bash "$root/scripts/sound-server.sh" stop' EXIT

bash scripts/run-suite.sh build
