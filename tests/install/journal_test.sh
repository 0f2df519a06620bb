#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Where the launcher sends the program's standard error: through systemd-cat
# into the user's journal when the journal can be reached and no terminal
# reads it, named to the program as the journal's stream, else where it
# goes today. Beside the launcher, a stand-in for the program notes its
# process, whether systemd-cat started it, its arguments and the stream it
# was told is the journal's, and ends with a status of its own; stand-ins
# for systemd-cat note each call and either reach a journal (a file here)
# or fail as with none.
#
#   journal_test.sh LAUNCHER
set -euo pipefail
configured=$1

. "$(dirname "$0")/../support/shell_test.sh"

bin=$scratch/bin
install_launcher "$configured" "$bin"
launcher=$bin/velmora-launch
started=$scratch/started
cat >"$bin/velmora" <<EOF
#!/bin/sh
printf '%s\n' "\$\$" "\${VIA_SYSTEMD_CAT:-directly}" "\$*" "\${JOURNAL_STREAM:-none}" >'$started'
exit 7
EOF
chmod +x "$bin/velmora"
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data"
unset JOURNAL_STREAM
journal=$scratch/journal

# A folder with only what the launcher itself calls, and a systemd-cat as
# given: "journal" runs the command it is handed, "none" fails as the real
# one does without a journal, "absent" is no systemd-cat at all.
tools_with() {
    local tools=$scratch/tools-$1
    mkdir -p "$tools"
    for tool in readlink dirname mkdir cp tr true sh stat; do
        ln -sf "$(type -P "$tool")" "$tools/$tool"
    done
    case $1 in
        journal)
            cat >"$tools/systemd-cat" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>'$scratch/calls'
[ "\$1" = -t ] && [ "\$2" = velmora ] || exit 2
shift 2
VIA_SYSTEMD_CAT=yes exec "\$@" 2>'$journal'
EOF
            ;;
        none)
            cat >"$tools/systemd-cat" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>'$scratch/calls'
echo "Failed to create stream fd: No such file or directory" >&2
exit 1
EOF
            ;;
    esac
    [ ! -e "$tools/systemd-cat" ] || chmod +x "$tools/systemd-cat"
    echo "$tools"
}

# Starts the launcher with --run on the folder of tools given, its standard
# error a file (or a terminal with "terminal"); checks that the stand-in ran
# in the launcher's own process, in the start directory's place, with the
# exit status passed on, and says how it was started.
launch() {
    local tools=$1 terminal=${2:-}
    rm -f "$started" "$scratch/calls"
    local status=0 pid
    if [ -n "$terminal" ]; then
        PATH=$tools "$(command -v script)" -qec "'$launcher' --run" /dev/null >/dev/null || status=$?
        pid=$(sed -n 1p "$started")
    else
        (cd "$scratch" && PATH=$tools exec "$launcher" --run) 2>"$scratch/stderr" &
        pid=$!
        wait "$pid" || status=$?
    fi
    [ -s "$started" ] || fail "the program was not started"
    [ "$status" = 7 ] || fail "the launcher ended with $status, not the program's 7"
    [ "$(sed -n 1p "$started")" = "$pid" ] || fail "the program ran in a process of its own, not in the launcher's"
    [ "$(sed -n 3p "$started")" = --run ] || fail "the program was given: $(sed -n 3p "$started")"
    sed -n 2p "$started"
}

echo "With a journal, the program runs under systemd-cat as velmora"
[ "$(launch "$(tools_with journal)")" = yes ] || fail "started directly"
case "$(tail -n 1 "$scratch/calls")" in
    "-t velmora sh -c "*" $bin/velmora --run") ;;
    *) fail "systemd-cat was called as: $(cat "$scratch/calls")" ;;
esac
[ "$(sed -n 4p "$started")" = "$(stat -c %d:%i "$journal")" ] \
    || fail "the program was told the journal's stream is $(sed -n 4p "$started"), not its standard error"

echo "With systemd-cat but no journal to reach, it runs as before"
[ "$(launch "$(tools_with none)")" = directly ] || fail "started through systemd-cat"
[ "$(sed -n 4p "$started")" = none ] || fail "the program was told of a journal's stream"
[ ! -s "$scratch/stderr" ] || fail "the launcher printed: $(cat "$scratch/stderr")"

echo "Without systemd-cat, it runs as before"
[ "$(launch "$(tools_with absent)")" = directly ] || fail "started through systemd-cat"
[ "$(sed -n 4p "$started")" = none ] || fail "the program was told of a journal's stream"
[ ! -s "$scratch/stderr" ] || fail "the launcher printed: $(cat "$scratch/stderr")"

if command -v script >/dev/null; then
    echo "From a terminal, the record stays on the terminal, journal or not"
    [ "$(launch "$(tools_with journal)" terminal)" = directly ] || fail "started through systemd-cat"
    [ ! -e "$scratch/calls" ] || fail "systemd-cat was called as: $(cat "$scratch/calls")"
else
    echo "script is not installed: the start from a terminal is not checked"
fi

echo "PASS"
