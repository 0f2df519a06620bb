#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the ordinary build (build/, built already),
# checks its metadata, installs it with apt-get as a user would, starts the
# installed program once on a private X display (it shows its window and a
# close request ends it cleanly) and removes the package again.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if dpkg-query -W -f='${Status}' velmora 2>/dev/null | grep -q 'install ok installed'; then
    echo "velmora is installed on this machine already; not touching it" >&2
    exit 1
fi

cmake --build build --target installed_program_test >/dev/null
rm -f build/velmora_*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(ls build/velmora_2.1-*.deb)
echo "Built $deb"

scratch=$(mktemp -d)
cleanup() {
    $sudo apt-get remove -y -qq velmora >/dev/null 2>&1 || true
    bash "$root/scripts/sound-server.sh" stop "$scratch/sound"
    rm -rf "$scratch"
}
trap cleanup EXIT
# The program reads and sets the output level as it starts and closes.
eval "$(bash scripts/sound-server.sh start "$scratch/sound")"

dpkg-deb -x "$deb" "$scratch/contents"
appstreamcli validate --pedantic --strict --no-net "$scratch"/contents/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$scratch/contents/usr/share/applications/org.velmora.Velmora.desktop"

DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "./$deb" >/dev/null
echo "Installed: $(dpkg-query -W -f='${Package} ${Version}' velmora)"
build/tests/installed_program_test /usr/bin/velmora-launch

$sudo apt-get remove -y -qq velmora >/dev/null
[ ! -e /usr/bin/velmora ] || { echo "FAIL: the program is still there after removal" >&2; exit 1; }
echo "Removed again"
