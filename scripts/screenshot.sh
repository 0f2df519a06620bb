#!/usr/bin/env bash
# Takes the README's picture of the window: the demo set-up on a virtual
# display, captured with ImageMagick's import.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
out="${1:-docs/window.png}"
work=$(mktemp -d)
trap 'kill "${app:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

build/velmora_make_demo "$work/demo" resources/2.htm
Xvfb -displayfd 3 -screen 0 800x500x24 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

(cd "$work/demo" && exec "$OLDPWD/build/velmora") &
app=$!
window=$(xdotool search --sync --onlyvisible --name "Velmora v2.1" | head -n1)
sleep 1 # let the first paint settle
mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
echo "wrote $out"
