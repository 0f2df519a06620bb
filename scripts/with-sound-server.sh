#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one test command on a sound server of its own, so tests that listen to
# or change the output can run side by side: sound-server.sh starts it in a
# fresh folder, the command reaches it through PULSE_SERVER, and it is
# stopped when the command ends, however it ends. The tests' ctest launcher
# (OWN_SOUND_SERVER in tests/CMakeLists.txt).
#
#   [VELMORA_SOUND_SERVER=pulseaudio|pipewire] bash scripts/with-sound-server.sh COMMAND [ARGUMENTS...]
#
# VELMORA_SOUND_SERVER: the kind of server, PulseAudio unless it says
# pipewire; an environment variable, as ctest starts this script for each
# test with the environment it was run with.
#
# The command gets PULSE_SERVER (and for PipeWire PIPEWIRE_RUNTIME_DIR), the
# lines sound-server.sh prints, and VELMORA_SOUND_DIR, the server's folder,
# for a test that holds the server's daemons as a hung server is (each left
# its pid in NAME.pid there).
#
# Exits with the command's status, or 125 when no server of the kind asked
# for could be started (the command is then not run on any other). When the
# command fails, the server's daemons' logs follow its output.
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
. "$scripts/daemons.sh"

kind=${VELMORA_SOUND_SERVER:-pulseaudio}
case "$kind" in
    pulseaudio | pipewire) ;;
    *)
        say "VELMORA_SOUND_SERVER is pulseaudio or pipewire, not '$kind'"
        exit 2
        ;;
esac
[ $# -gt 0 ] || { say "usage: $0 COMMAND [ARGUMENTS...]"; exit 2; }

folder=$(mktemp -d "${TMPDIR:-/tmp}/velmora-test-XXXXXX")
# shellcheck disable=SC2317 # called by the trap
stop() {
    bash "$scripts/sound-server.sh" stop "$folder" || true
    rm -rf "$folder"
}
trap stop EXIT

# A timeout kills this script and its children at once, leaving no trap a
# chance, while the daemons live on in sessions of their own. So a watcher
# outside this process tree waits on a pipe only this script holds open and
# stops the server once it reads the end of it, unless the trap did already.
lifeline=$folder/lifeline
mkfifo "$lifeline"
(
    # shellcheck disable=SC2016 # the watcher's own arguments
    setsid bash -c 'read -r _ <"$1/lifeline" || true
                    [ -d "$1" ] || exit 0
                    bash "$2/sound-server.sh" stop "$1"
                    rm -rf "$1"' watcher "$folder" "$scripts" </dev/null >/dev/null 2>&1 &
)
exec 3<>"$lifeline"

# Only the server started here is reached, whatever the caller's
# environment pointed at.
unset PIPEWIRE_RUNTIME_DIR
lines=$(bash "$scripts/sound-server.sh" start "$folder" "$kind" awake 3>&-) || exit 125
eval "$lines"
export VELMORA_SOUND_DIR=$folder
LANGUAGE= LC_ALL=C pactl info | grep '^Server Name: ' || true

status=0
"$@" 3>&- || status=$?
# A test that failed may have met a server that went away under it: whether
# each daemon still runs, and what it logged, say so.
if [ "$status" != 0 ]; then
    case "$kind" in
        pulseaudio) daemons=(pulseaudio sink-keeper) ;;
        pipewire) daemons=(dbus pipewire wireplumber pipewire-pulse) ;;
    esac
    for name in "${daemons[@]}"; do
        daemon_still_up "$folder" "$name" || say "$name is no longer running"
    done
    daemon_logs "$folder" "${daemons[@]}"
fi
exit "$status"
