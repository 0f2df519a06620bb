#!/usr/bin/env bash
# CI's checks beyond the test command, on its ordinary build (build/): the
# integration and end-to-end suites again on PipeWire, the program under a
# Wayland compositor, and the Debian package built, installed, started and
# removed. Installs what only these need first.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(pipewire pipewire-pulse wireplumber dbus-daemon weston qt6-wayland appstream dpkg-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

bash scripts/pipewire-tests.sh
bash scripts/package-test.sh
bash scripts/wayland-test.sh
