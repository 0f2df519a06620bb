#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The launcher puts the help document in the user's language into a new start
# directory: English when the user's languages ask for English before
# Russian, the Russian one otherwise, and a document already there stays.
# The launcher runs from a scratch installation beside a stand-in for the
# program. The demo's start directory gets the help by the same languages.
#
#   help_language_test.sh LAUNCHER DATA_FROM_BIN SOURCE_DIR MAKE_DEMO
set -euo pipefail
configured=$1 data_from_bin=$2 source=$3 make_demo=$4

. "$(dirname "$0")/../support/shell_test.sh"

bin=$scratch/prefix/bin
data=$bin/$data_from_bin/velmora
mkdir -p "$data"
install_launcher "$configured" "$bin"
printf '#!/bin/sh\n' >"$bin/velmora"
chmod +x "$bin/velmora"
echo 'русская справка' >"$data/2.htm"
echo 'English help' >"$data/2.en.htm"

# Starts the launcher for a new user with only the given language variables;
# says which help document the start directory got.
help_for() {
    local home
    home=$(mktemp -d "$scratch/home.XXXX")
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG HOME="$home" XDG_DATA_HOME= "$@" "$bin/velmora-launch"
    cat "$home/.local/share/velmora/2.htm"
}

# Fills a demo start directory with only the given language variables; says
# whether it got the given help document.
demo_gets() {
    local document=$1 start
    shift
    start=$(mktemp -d "$scratch/demo.XXXX")
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$@" bash "$source/scripts/make-demo.sh" "$make_demo" "$start"
    cmp -s "$start/2.htm" "$source/resources/$document"
}

while IFS='|' read -r expected variables; do
    echo "$variables: the $expected help"
    # shellcheck disable=SC2086 # each case is split into its assignments
    [ "$(help_for $variables)" = "$([ "$expected" = English ] && echo 'English help' || echo 'русская справка')" ] \
        || fail "the launcher, for $variables, gave $(help_for $variables)"
    # shellcheck disable=SC2086
    demo_gets "$([ "$expected" = English ] && echo 2.en.htm || echo 2.htm)" $variables \
        || fail "the demo, for $variables, did not get the $expected help"
done <<'EOF_CASES'
English|LANG=en_US.UTF-8
English|LANG=en
English|LANGUAGE=en_GB:ru LANG=ru_RU.UTF-8
English|LANGUAGE=de:en:ru LANG=ru_RU.UTF-8
English|LANGUAGE=en LANG=C.UTF-8
English|LC_ALL=en_US.UTF-8 LANG=ru_RU.UTF-8
English|LC_MESSAGES=en_AU.UTF-8 LANG=ru_RU.UTF-8
English|LANGUAGE= LANG=en_US.UTF-8
Russian|LANG=ru_RU.UTF-8
Russian|LANGUAGE=ru:en LANG=en_US.UTF-8
Russian|LC_ALL=ru_RU.UTF-8 LANG=en_US.UTF-8
Russian|LANG=C.UTF-8
Russian|LANG=POSIX
Russian|LANG=de_DE.UTF-8
Russian|LANGUAGE=fr LANG=en_US.UTF-8
Russian|LANG=eng_XX
Russian|
EOF_CASES

echo "A help document already there is the user's and stays"
home=$scratch/own
mkdir -p "$home/.local/share/velmora"
echo 'my own notes' >"$home/.local/share/velmora/2.htm"
env -u LANGUAGE -u LC_ALL -u LC_MESSAGES HOME="$home" XDG_DATA_HOME= LANG=en_US.UTF-8 "$bin/velmora-launch"
[ "$(cat "$home/.local/share/velmora/2.htm")" = 'my own notes' ] || fail "the user's help document is overwritten"

echo "PASS"
