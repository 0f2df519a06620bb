#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix and starts the installed program
# the way its desktop entry does, for users whose homes are scratch folders
# too, on Qt's offscreen platform.
#
#   install_test.sh CMAKE BUILD_DIR SOURCE_DIR
set -euo pipefail
cmake=$1 build=$2 source=$3

scratch=$(mktemp -d)
started=()
cleanup() {
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$scratch/velmora.log" ]; then
        echo "--- the program's output ---" >&2
        cat "$scratch/velmora.log" >&2
    fi
    exit 1
}

# Generous: a fresh home means GStreamer builds its plugin registry anew.
wait_for_file() {
    for _ in $(seq 600); do
        [ -e "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# A space in the prefix: the entry must still name the launcher as one word.
prefix="$scratch/installed programs"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

echo "The files are where the desktop looks for them"
[ -x "$prefix/bin/velmora" ] || fail "no program in bin"
launcher=$prefix/bin/velmora-launch
[ -x "$launcher" ] || fail "no launcher in bin"
installed_help=$prefix/share/velmora/2.htm
if [ -f "$source/resources/2.htm" ]; then
    cmp "$source/resources/2.htm" "$installed_help" || fail "the help document is not installed as it is"
else
    [ ! -e "$installed_help" ] || fail "a help document installed from nowhere"
    # The launcher's part is still to be seen: give it a document to copy.
    mkdir -p "$(dirname "$installed_help")"
    echo '<html><body>help</body></html>' >"$installed_help"
fi

cmp "$source/resources/2.en.htm" "$prefix/share/velmora/2.en.htm" || fail "the English help document is not installed as it is"
[ -f "$prefix/share/velmora/translations/velmora_en.qm" ] || fail "no English translation installed"

echo "The entry, the AppStream description and the icons go by one id"
metainfo=$(echo "$prefix"/share/metainfo/*.metainfo.xml)
[ -f "$metainfo" ] || fail "no AppStream description, or more than one"
id=$(sed -n 's|^ *<id>\(.*\)</id>$|\1|p' "$metainfo")
[ "$metainfo" = "$prefix/share/metainfo/$id.metainfo.xml" ] || fail "the AppStream description of '$id' is $metainfo"
grep -qx " *<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
    || fail "the AppStream description does not launch $id.desktop"
if command -v appstreamcli >/dev/null; then
    # The whole tree: the description and the entry it launches. --strict:
    # any hint short of a pedantic one fails.
    appstreamcli validate-tree --pedantic --strict --no-net "$prefix" || fail "the AppStream description is not valid"
else
    echo "appstreamcli is not installed: the AppStream description's form is not checked"
fi

entry=$prefix/share/applications/$id.desktop
[ -f "$entry" ] || fail "no desktop entry $id.desktop"
[ "$(echo "$prefix"/share/applications/*)" = "$entry" ] || fail "more than one desktop entry"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "the desktop entry is not valid"
else
    echo "desktop-file-validate is not installed: the entry's form is not checked"
fi
[ "$(sed -n 's/^Exec=//p' "$entry")" = "\"$launcher\"" ] || fail "the entry does not start the launcher: $(grep ^Exec= "$entry")"
grep -qx "Icon=$id" "$entry" || fail "the entry does not name the icon $id: $(grep ^Icon= "$entry")"

icons=$prefix/share/icons/hicolor
for size in 16 32 48 64 128 256; do
    icon=$icons/${size}x$size/apps/$id.png
    [ -f "$icon" ] || fail "no $size × $size icon"
    [ "$(od -An -tx1 -N8 "$icon" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the $size × $size icon is no PNG"
    [ "$(od -An -tu4 --endian=big -j16 -N8 "$icon" | tr -s ' ')" = " $size $size" ] \
        || fail "the $size × $size icon is $(od -An -tu4 --endian=big -j16 -N8 "$icon")"
done
grep -q '<svg ' "$icons/scalable/apps/$id.svg" || fail "no scalable icon"
[ "$(find "$icons" -type f | wc -l)" = 7 ] || fail "icons beside the seven: $(find "$icons" -type f)"

# Runs the launcher as the desktop would, from elsewhere, with the given
# environment, and waits until the program has taken its start directory
# (the marker is there).
launch() {
    local start_dir=$1
    shift
    (cd "$scratch" && exec env "$@" QT_QPA_PLATFORM=offscreen "$launcher" >>"$scratch/velmora.log" 2>&1) &
    started+=($!)
    wait_for_file "$start_dir/flag.zt" || fail "no marker in $start_dir"
    # The launcher hands its process over to the program.
    [ "$(readlink "/proc/$!/cwd")" = "$start_dir" ] || fail "the program runs in $(readlink "/proc/$!/cwd"), not $start_dir"
}

echo "A first start makes the start directory under the user's data folder"
home="$scratch/home one"
launch "$home/.local/share/velmora" -u XDG_DATA_HOME HOME="$home"
cmp "$installed_help" "$home/.local/share/velmora/2.htm" || fail "the help document is not copied in"

echo "XDG_DATA_HOME is followed, and a help document already there is kept"
data=$scratch/data
mkdir -p "$data/velmora"
echo 'my own notes' >"$data/velmora/2.htm"
launch "$data/velmora" HOME="$scratch/home two" XDG_DATA_HOME="$data"
[ "$(cat "$data/velmora/2.htm")" = 'my own notes' ] || fail "the user's help document is overwritten"

echo "PASS"
