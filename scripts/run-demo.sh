#!/usr/bin/env bash
# Builds the program and starts it in its demo start directory, build/demo,
# outside the source tree: the program keeps its settings and marker there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
demo="$PWD/build/demo"
build/velmora_make_demo "$demo" resources/2.htm
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display here: run it as 'xvfb-run -a bash scripts/run-demo.sh'." >&2
    exit 1
fi
cd "$demo"
exec "$OLDPWD/build/velmora"
