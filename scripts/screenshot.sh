#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's picture of the window: the demo set-up on a virtual
# display, captured with ImageMagick's import.
#
#   screenshot.sh [OUT [LANGUAGE]]
#
# OUT is docs/window.png unless given; LANGUAGE (ru unless given; en) is the
# language the window speaks: screenshot.sh docs/window-en.png en.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
out="${1:-docs/window.png}"
language="${2:-ru}"
help=resources/2.htm
[ "$language" = ru ] || help=resources/2.$language.htm
work=$(mktemp -d)
trap 'kill "${app:-}" 2>/dev/null || true; bash scripts/virtual-display.sh stop "$work/display"; rm -rf "$work"' EXIT

# The program meets nothing of the desktop of whoever runs this.
. scripts/daemons.sh
off_the_desktop
build/velmora_make_demo "$work/demo" "$help"
display=$(bash scripts/virtual-display.sh start "$work/display" 800x500)
eval "$display"

(cd "$work/demo" && LANGUAGE=$language exec "$OLDPWD/build/velmora") &
app=$!
window=$(xdotool search --sync --onlyvisible --name "Velmora v2.1" | head -n1)
sleep 1 # let the first paint settle
mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
echo "wrote $out"
