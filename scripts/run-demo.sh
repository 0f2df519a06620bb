#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and starts it in its demo start directory,
# build/demo-start: outside the source tree, and a folder of its own, apart
# from the build's folders (build/demo is where the demo's code is built), so
# the window's file list shows only the demo's sounds and what the program
# keeps there (its settings, its marker and the help document, in the
# user's language).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
demo="$PWD/build/demo-start"
bash scripts/make-demo.sh build/velmora_make_demo "$demo"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display here: run it as 'xvfb-run -a bash scripts/run-demo.sh'." >&2
    exit 1
fi
cd "$demo"
exec "$OLDPWD/build/velmora"
