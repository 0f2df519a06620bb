#!/usr/bin/env bash
# Takes the README's picture of the window: the demo set-up on a virtual
# display, captured with ImageMagick's import.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
out="${1:-docs/window.png}"
work=$(mktemp -d)
trap 'kill "${app:-}" 2>/dev/null || true; bash scripts/virtual-display.sh stop "$work/display"; rm -rf "$work"' EXIT

build/velmora_make_demo "$work/demo" resources/2.htm
display=$(bash scripts/virtual-display.sh start "$work/display" 800x500)
eval "$display"

(cd "$work/demo" && exec "$OLDPWD/build/velmora") &
app=$!
window=$(xdotool search --sync --onlyvisible --name "Velmora v2.1" | head -n1)
sleep 1 # let the first paint settle
mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
echo "wrote $out"
