#!/usr/bin/env bash
# Installs a build tree into a temporary prefix and checks it as a desktop and a new player
# would meet it: the menu entries and the metainfo validate, and each program, started from
# another working directory with a fresh HOME, shows its window, closes cleanly and writes
# nothing outside that HOME.
#   tools/check_install.sh BUILD_DIR
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
self=$tools/$(basename "$0")

# Started under the X server: runs one installed program until its main window (the one with
# that title and at least that width: a message box may share the title) shows, then closes
# it as its close box does. Generous time-outs only keep a broken start from hanging.
#   check_install.sh --start PROGRAM "WINDOW TITLE" MIN_WIDTH
if [ "${1:-}" = --start ]; then
    program=$2 title=$3 min_width=$4
    "$program" &
    pid=$!
    shown=""
    for _ in $(seq 600); do
        kill -0 "$pid" 2>/dev/null || break
        for window in $(xdotool search --onlyvisible --name "$title" 2>/dev/null); do
            width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
            [ "${width:-0}" -ge "$min_width" ] && shown=$window
        done
        [ -n "$shown" ] && break
        sleep 0.2
    done
    if [ -z "$shown" ]; then
        echo "$program: its window \"$title\" did not appear" >&2
        kill "$pid" 2>/dev/null || true
        exit 1
    fi
    "$tools/close_window.py" "$shown"
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "$program: still running after its window was closed" >&2
        kill "$pid"
        exit 1
    fi
    wait "$pid"
    exit
fi

build=${1:?usage: $0 BUILD_DIR}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
home=$scratch/home
elsewhere=$scratch/elsewhere
mkdir -p "$home" "$elsewhere" "$scratch/runtime"
chmod 700 "$scratch/runtime"
failures=0
fail() {
    echo "install check: $1" >&2
    failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix"/share/applications/*.desktop || fail "a .desktop file is invalid"
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml >/dev/null ||
    fail "a metainfo file is invalid"

listing() { (cd "$1" && find . -printf '%p %s %T@\n' | sort); }
installed=$(listing "$prefix")

# No session bus: the programs need none, and none is left running after the check.
start() { # start PROGRAM "WINDOW TITLE" MIN_WIDTH
    (cd "$elsewhere" && env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$scratch/runtime" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-session-bus" LIBGL_ALWAYS_SOFTWARE=1 \
        SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" "$self" --start "$@") ||
        fail "$(basename "$1") did not start and end cleanly"
}
# kubrola's window starts almost as wide as the 1280-pixel screen, stakka's is 580 pixels.
start "$prefix/bin/kubrola" "2001 Kubrola" 1000
start "$prefix/bin/stakka" "velmor Duofall32" 500

[ "$(listing "$prefix")" = "$installed" ] || fail "a program changed its install prefix"
[ -z "$(ls -A "$elsewhere")" ] || fail "a program wrote into its working directory"
[ -f "$home/.local/share/kubrola/options.dat" ] || fail "kubrola kept no options in its data home"
[ -f "$home/.config/Velmor Software/stakka.conf" ] || fail "stakka kept no settings"

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "install check: both games install, start from anywhere and keep their files in HOME"
