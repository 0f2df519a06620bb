#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The launcher's autostart entry, written, reported and removed in a scratch
# configuration folder, and started as the desktop starts it at log-in. The
# launcher lies in a folder whose name needs every escape the entry's Exec
# line knows; beside it, a stand-in for the program notes how it was started.
#
#   autostart_test.sh LAUNCHER
set -euo pipefail
configured=$1

. "$(dirname "$0")/../support/shell_test.sh"

bin="$scratch/a \$b \"c\" \\d \`e\`"
install_launcher "$configured" "$bin"
launcher=$bin/velmora-launch
started=$scratch/started
cat >"$bin/velmora" <<EOF
#!/bin/sh
printf '%s\n' "\$(pwd)" "\$*" >'$started'
EOF
chmod +x "$bin/velmora"

export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data"

# Runs the launcher with the configuration folder given; says what it printed.
autostart() {
    local config=$1
    shift
    (cd "$scratch" && XDG_CONFIG_HOME=$config "$launcher" --autostart "$@")
}

# Each configuration folder and where its entry belongs: an unset or
# relative one is ignored, as the XDG base directory rules say.
while IFS='|' read -r config entry_dir; do
    echo "The entry in $entry_dir, for XDG_CONFIG_HOME=\"$config\""
    entry=$entry_dir/autostart/org.velmora.Velmora.desktop
    [ "$(autostart "$config")" = off ] || fail "reported on before any was written"

    autostart "$config" on
    [ -f "$entry" ] || fail "no entry at $entry"
    [ "$(autostart "$config")" = on ] || fail "not reported on"
    autostart "$config" on
    [ "$(grep -c '^Exec=' "$entry")" = 1 ] || fail "a second 'on' made the entry twice over"

    autostart "$config" off
    [ ! -e "$entry" ] || fail "the entry is still there"
    [ "$(autostart "$config")" = off ] || fail "not reported off"
    autostart "$config" off || fail "'off' without an entry fails"
done <<EOF
$scratch/config|$scratch/config
relative/config|$HOME/.config
|$HOME/.config
EOF

echo "An entry under the old name counts as on, gives way to the new one and goes with 'off'"
config=$scratch/config
# The entries there before, the command, the entries left.
while IFS='|' read -r before command after; do
    rm -rf "$config/autostart"
    mkdir -p "$config/autostart"
    for name in $before; do
        printf '[Desktop Entry]\nType=Application\nName=Velmora\nExec=velmora-launch --run\n' >"$config/autostart/$name"
    done
    [ "$(autostart "$config")" = on ] || fail "reported off with $before"
    autostart "$config" "$command"
    left=$(ls "$config/autostart")
    [ "$left" = "$after" ] || fail "'$command' with $before leaves $left"
done <<EOF
velmora.desktop|off|
velmora.desktop|on|org.velmora.Velmora.desktop
org.velmora.Velmora.desktop velmora.desktop|off|
org.velmora.Velmora.desktop velmora.desktop|on|org.velmora.Velmora.desktop
EOF

echo "The entry starts the launcher, which starts the ring in the start directory"
entry=$config/autostart/org.velmora.Velmora.desktop
autostart "$config" on
exec_line='"'$scratch'/a \\$b \\"c\\" \\\\d \\`e\\`/velmora-launch" --run'
[ "$(sed -n 's/^Exec=//p' "$entry")" = "$exec_line" ] || fail "the entry's Exec is $(grep ^Exec= "$entry")"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "the entry is not valid"
else
    echo "desktop-file-validate is not installed: the entry's form is not checked"
fi
if command -v gio >/dev/null; then
    # GIO reads the entry as a GNOME session's autostart does.
    (cd / && gio launch "$entry") || fail "GIO cannot start the entry"
    for _ in $(seq 100); do
        [ -s "$started" ] && break
        sleep 0.1
    done
    [ "$(cat "$started" 2>/dev/null)" = "$XDG_DATA_HOME/velmora"$'\n'"--run" ] \
        || fail "the program was started as: $(cat "$started" 2>/dev/null)"
else
    echo "gio is not installed: the entry is not started"
fi

echo "Anything else is refused without starting the program"
rm -f "$started"
for arguments in "--autostart maybe" "--autostart on off" "--run --run" "--start" "--output" \
    "--output a --output b" "--list-outputs --run"; do
    # shellcheck disable=SC2086 # each case is split into its words
    if (cd "$scratch" && "$launcher" $arguments 2>/dev/null); then
        fail "'$arguments' is accepted"
    fi
done
[ ! -e "$started" ] || fail "the program was started"

echo "PASS"
