#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the ordinary build (build/, built already),
# checks it as Debian would (lintian, the program's hardening, its changelog
# against its control fields, its metadata), installs it with apt-get as a
# user would, finds its manual pages and copyright there, starts the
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

# Any error or warning fails, and so does any note on the hardening; the
# overrides the package carries say why each tag they silence is not for it.
lintian --fail-on error,warning --display-info "$deb" | tee "$scratch/lintian"
! grep -q 'hardening-' "$scratch/lintian" || { echo "FAIL: lintian finds the program unhardened" >&2; exit 1; }

dpkg-deb -x "$deb" "$scratch/contents"
# Debian 12's dpkg-buildflags asks for no control-flow protection.
hardening-check --nocfprotection "$scratch/contents/usr/bin/velmora"
changelog=$scratch/changelog
gzip -dc "$scratch/contents/usr/share/doc/velmora/changelog.Debian.gz" >"$changelog"
for field in Version Maintainer; do
    in_changelog=$(dpkg-parsechangelog -l "$changelog" -S "$field")
    in_control=$(dpkg-deb -f "$deb" "$field")
    [ "$in_changelog" = "$in_control" ] || {
        echo "FAIL: the changelog's $field is \"$in_changelog\", the package's \"$in_control\"" >&2
        exit 1
    }
done
appstreamcli validate --pedantic --strict --no-net "$scratch"/contents/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$scratch/contents/usr/share/applications/org.velmora.Velmora.desktop"

DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "./$deb" >/dev/null
echo "Installed: $(dpkg-query -W -f='${Package} ${Version}' velmora)"
for page in velmora velmora-launch; do
    echo "Manual page: $(man -w "$page")"
done
[ -f /usr/share/doc/velmora/copyright ] || { echo "FAIL: no copyright file installed" >&2; exit 1; }
build/tests/installed_program_test /usr/bin/velmora-launch

$sudo apt-get remove -y -qq velmora >/dev/null
[ ! -e /usr/bin/velmora ] || { echo "FAIL: the program is still there after removal" >&2; exit 1; }
echo "Removed again"
