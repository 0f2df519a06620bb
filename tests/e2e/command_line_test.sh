#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command lines of the built program and of its launcher, as a terminal
# meets them, in English and in Russian: --help and --version answer on
# standard output with no display and no sound server, and every usage error
# is one line on standard error, pointing at --help, with exit status 2. An
# output the sound server does not list is refused the same way; that one
# case asks the server the test runs on (PULSE_SERVER).
#
#   command_line_test.sh PROGRAM LAUNCHER VERSION
set -euo pipefail
program=$1 configured=$2 version=$3

. "$(dirname "$0")/../support/shell_test.sh"

# The launcher beside the program, as installed.
bin=$scratch/bin
install_launcher "$configured" "$bin"
ln -s "$program" "$bin/velmora"

runtime=$scratch/runtime
mkdir -m 700 "$runtime"
sound_server=$PULSE_SERVER

# Runs a command with the language given and neither a display nor a sound
# server, unless the variables given before it say otherwise; its standard
# output and error land in $out and $err.
#   run LANGUAGE [NAME=VALUE...] COMMAND [ARGUMENTS...]
out=$scratch/out err=$scratch/err
run() {
    local language=$1
    shift
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 \
        LANGUAGE="$language" PULSE_SERVER="unix:$scratch/no-server" XDG_RUNTIME_DIR="$runtime" \
        HOME="$scratch/home" XDG_DATA_HOME= "$@" >"$out" 2>"$err" || status=$?
}

for language in en ru; do
    usage=$([ "$language" = en ] && echo 'Usage:' || echo 'Использование:')
    for name in velmora velmora-launch; do
        options="--help --version --run --output --list-outputs"
        [ "$name" = velmora ] || options="$options --autostart"

        echo "$name --version and --help in $language"
        run "$language" "$bin/$name" --version
        [ "$status" = 0 ] || fail "--version exits with $status: $(cat "$err")"
        [ "$(cat "$out")" = "$name $version" ] || fail "--version prints: $(cat "$out")"
        [ ! -s "$err" ] || fail "--version writes on standard error: $(cat "$err")"

        run "$language" "$bin/$name" --help
        [ "$status" = 0 ] || fail "--help exits with $status: $(cat "$err")"
        [ ! -s "$err" ] || fail "--help writes on standard error: $(cat "$err")"
        [ "$(head -n 1 "$out" | cut -d ' ' -f 1-2)" = "$usage $name" ] \
            || fail "the usage line is: $(head -n 1 "$out")"
        head -n 1 "$out" | grep -q / && fail "the usage line names a path: $(head -n 1 "$out")"
        for option in $options; do
            grep -q "^  $option\b" "$out" || fail "--help does not list $option"
        done
        if [ "$language" = en ]; then
            LC_ALL=C grep -n '[^ -~]' "$out" && fail "the English help has untranslated text"
            grep -q '^  --run .*"Start"' "$out" || fail "--run is not told by the start button's English name"
        else
            grep -q '^  --run .*«Старт»' "$out" || fail "--run is not told by the start button's name"
        fi
    done

    echo "Qt's own options are let through, as a session manager's restart gives them, in $language"
    run "$language" "$program" -session 1a2b3c -style=fusion --version
    [ "$status" = 0 ] || fail "Qt's options are refused: $(cat "$err")"
    [ "$(cat "$out")" = "velmora $version" ] || fail "--version after Qt's options prints: $(cat "$out")"

    # Each usage error, for whom it is one (both, or the launcher alone, whose
    # own options they are), and the argument its line names.
    while IFS='|' read -r who arguments named; do
        for name in velmora velmora-launch; do
            [ "$who" = both ] || [ "$who" = "$name" ] || continue
            echo "$name $arguments in $language: refused, naming $named"
            # shellcheck disable=SC2086 # each case is split into its words
            run "$language" "$bin/$name" $arguments
            [ "$status" = 2 ] || fail "exits with $status: $(cat "$err")"
            [ ! -s "$out" ] || fail "writes on standard output: $(cat "$out")"
            [ "$(wc -l <"$err")" = 1 ] || fail "writes not one line: $(cat "$err")"
            grep -qF -- "$named" "$err" || fail "does not name $named: $(cat "$err")"
            grep -qF -- "$name --help" "$err" || fail "does not point at --help: $(cat "$err")"
        done
    done <<'EOF_CASES'
both|--foo|--foo
both|-run|-run
both|--run=yes|--run=yes
both|stray|stray
both|--run stray|stray
both|--output|--output
both|--run --run|--run
both|--output a --output=b|--output
both|--list-outputs --list-outputs|--list-outputs
both|--list-outputs --run|--run
both|--output a --list-outputs|--output
both|--foo --help|--foo
velmora|--autostart|--autostart
velmora-launch|--autostart maybe|maybe
velmora-launch|--autostart on off|off
velmora-launch|--autostart --autostart|--autostart
velmora-launch|--autostart off --run|--run
velmora-launch|--list-outputs --autostart|--autostart
EOF_CASES

    # Asked of the real server, still with no display: refused as a mistake
    # in the arguments, before a window is asked for.
    for name in velmora velmora-launch; do
        echo "$name --output no-such-output in $language: refused, naming it"
        run "$language" PULSE_SERVER="$sound_server" "$bin/$name" --output no-such-output
        [ "$status" = 2 ] || fail "exits with $status: $(cat "$err")"
        [ "$(wc -l <"$err")" = 1 ] || fail "writes not one line: $(cat "$err")"
        grep -qF '"no-such-output"' "$err" || fail "does not name the output: $(cat "$err")"
        grep -qF 'velmora --help' "$err" || fail "does not point at --help: $(cat "$err")"
    done
done

echo "PASS"
