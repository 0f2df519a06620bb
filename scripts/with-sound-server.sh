#!/usr/bin/env bash
# Runs one test command on a sound server of its own, so tests that listen to
# or change the output can run side by side: a private PulseAudio (or, with
# VELMORA_SOUND_SERVER=pipewire, a private PipeWire stack) started by
# sound-server.sh (pipewire-server.sh) in a fresh folder, with its null sink
# as the default sink, reached through PULSE_SERVER, and stopped when the
# command ends, however it ends.
#
#   bash scripts/with-sound-server.sh COMMAND [ARGUMENTS...]
#
# Exits with the command's status, or 125 when no server of the kind asked
# for could be started (the command is then not run on any other).
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
. "$scripts/private-sound.sh"

case "${VELMORA_SOUND_SERVER:-pulseaudio}" in
    pulseaudio) server=$scripts/sound-server.sh kind='pulseaudio' ;;
    pipewire) server=$scripts/pipewire-server.sh kind='PulseAudio (on PipeWire ' ;;
    *)
        say "VELMORA_SOUND_SERVER is pulseaudio or pipewire, not '$VELMORA_SOUND_SERVER'"
        exit 2
        ;;
esac
[ $# -gt 0 ] || { say "usage: $0 COMMAND [ARGUMENTS...]"; exit 2; }

export VELMORA_SOUND_DIR
VELMORA_SOUND_DIR=$(mktemp -d "${TMPDIR:-/tmp}/velmora-test-XXXXXX")
stop() {
    bash "$server" stop || true
    rm -rf "$VELMORA_SOUND_DIR"
}
trap stop EXIT

# A timeout kills this script and its children at once, leaving no trap a
# chance, while the daemons live on in sessions of their own. So a watcher
# outside this process tree waits on a pipe only this script holds open and
# stops the server once it reads the end of it, unless the trap did already.
lifeline=$VELMORA_SOUND_DIR/lifeline
mkfifo "$lifeline"
(
    setsid bash -c 'read -r _ <"$1/lifeline" || true
                    [ -d "$1" ] || exit 0
                    VELMORA_SOUND_DIR=$1 bash "$2" stop
                    rm -rf "$1"' watcher "$VELMORA_SOUND_DIR" "$server" </dev/null >/dev/null 2>&1 &
)
exec 3<>"$lifeline"

# Pointed at the folder's own socket, not there yet, the scripts never take
# a server that happens to be reachable already.
export PULSE_SERVER=unix:$VELMORA_SOUND_DIR/native
unset PIPEWIRE_RUNTIME_DIR
lines=$(bash "$server" start 3>&-) || exit 125
eval "$lines"

info=$(pactl info 2>&1) || { say "the server started does not answer: $info"; exit 125; }
if ! grep -q "^Server Name: $kind" <<<"$info" || ! grep -qxF "Default Sink: $sink" <<<"$info"; then
    say "not the server asked for ($kind with $sink as its default sink):"
    echo "$info" >&2
    exit 125
fi
grep '^Server Name: ' <<<"$info"

status=0
"$@" 3>&- || status=$?
exit "$status"
