# Sourced by the private server scripts (sound-server.sh for PulseAudio,
# pipewire-server.sh for PipeWire, virtual-display.sh for Xvfb): the folder a
# server lives in, starting its daemons there, waiting for its pulse socket
# and stopping what was started there, nothing else.
#
# Every daemon runs with XDG_RUNTIME_DIR set to the folder and its pid in
# folder/NAME.pid; a pid counts as ours only while that process still has
# that environment (the pid alone could have been reused by now). While a
# script waits on a daemon it has just started or signalled, whether it lives
# is asked of its state instead: PulseAudio executes itself again as it
# starts, and for that moment shows no environment at all.

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sink=velmora_null

say() { echo "$(basename "$0" .sh): $*" >&2; }

# The folder is VELMORA_SOUND_DIR, or one in /tmp named after the kind of
# server and this checkout (socket paths must stay short; a checkout's own
# folder may not be).
private_folder() {
    echo "${VELMORA_SOUND_DIR:-${TMPDIR:-/tmp}/velmora-$1-$(id -u)-$(printf %s "$repo" | cksum | cut -d' ' -f1)}"
}

ours() {
    local pid=$1
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF -- "XDG_RUNTIME_DIR=$dir"
}

# Lives, and is not a zombie waiting to be reaped.
alive() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}

# The daemon NAME, started in the folder a moment ago, still lives.
still_up() {
    [ -f "$dir/$1.pid" ] && alive "$(cat "$dir/$1.pid")"
}

running_pid() {
    local pidfile=$dir/$1.pid pid
    [ -f "$pidfile" ] || return 1
    pid=$(cat "$pidfile")
    ours "$pid" || return 1
    echo "$pid"
}

make_folder() {
    mkdir -p "$dir"
    chmod 700 "$dir"
}

# launch NAME COMMAND...: starts a daemon in its own session, its state kept
# in the folder, so it never meets a desktop's own server or its state.
launch() {
    local name=$1
    shift
    XDG_RUNTIME_DIR=$dir HOME=$dir XDG_CONFIG_HOME=$dir/config XDG_STATE_HOME=$dir/state \
    PULSE_RUNTIME_PATH=$dir PULSE_STATE_PATH=$dir/state PULSE_SERVER= \
        setsid "$@" </dev/null >>"$dir/$name.log" 2>&1 &
    local pid=$!
    echo "$pid" >"$dir/$name.pid"
    # Until the child has executed the daemon it shows this shell's own
    # environment and does not count as ours: on a loaded machine long
    # enough for a start to be taken for a daemon that died at once.
    for _ in $(seq 200); do
        ours "$pid" && return 0
        sleep 0.01
    done
}

# Waits until the pulse socket answers while the named daemons live; then
# makes the null sink the default and prints the line that reaches it.
await_pulse_socket() {
    local socket=$1
    shift
    export PULSE_SERVER=unix:$socket
    local name
    for _ in $(seq 100); do
        if pactl info >/dev/null 2>&1; then
            pactl list short sinks | cut -f2 | grep -qxF "$sink" ||
                pactl load-module module-null-sink "sink_name=$sink" rate=44100 channels=2 \
                    sink_properties=device.description=Velmora-null >/dev/null
            pactl set-default-sink "$sink"
            echo "export PULSE_SERVER=unix:$socket"
            return 0
        fi
        for name in "$@"; do
            still_up "$name" || break 2
        done
        sleep 0.1
    done
    say "the server did not answer; its logs follow"
    for name in "$@"; do
        echo "--- $name" >&2
        cat "$dir/$name.log" >&2 2>/dev/null || true
    done
    return 1
}

# Stops, last started first, every daemon started in the folder.
stop_all() {
    local name pid
    for name in "$@"; do
        if pid=$(running_pid "$name"); then
            kill "$pid"
            for _ in $(seq 50); do
                alive "$pid" || break
                sleep 0.1
            done
            alive "$pid" && kill -KILL "$pid"
        fi
        rm -f "$dir/$name.pid"
    done
}
