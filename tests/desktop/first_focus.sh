#!/usr/bin/env bash
# The game on a bare X server, with no window manager to hand out the keyboard:
# its window must take the focus when it first shows, so that a menu shortcut
# typed at once (Ctrl+X, Exit) reaches it and ends the program.
#
#   tests/desktop/first_focus.sh GAME
set -euo pipefail
game="${1:?usage: first_focus.sh GAME}"
for t in Xvfb xdotool xdpyinfo; do
    command -v "$t" >/dev/null || { echo "needs $t (scripts/deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
n=$((600 + RANDOM % 300))
while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
pid=""
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=":$n" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" XDG_DATA_HOME="$work/data"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not come up on :$n" >&2; exit 1; }

# The pointer stays away from where the window opens, so no focus-follows-
# pointer can stand in for the window's own request.
xdotool mousemove 1000 760
"$game" &
pid=$!
window=""
for _ in $(seq 500); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.01
done
[ -n "$window" ] || { echo "the game showed no window" >&2; exit 1; }

focus=""
for _ in $(seq 200); do
    focus=$(xdotool getwindowfocus 2>/dev/null || true)
    [ "$focus" = "$window" ] && break
    sleep 0.01
done
[ "$focus" = "$window" ] || { echo "the keyboard focus is on '$focus', not on the game's window $window" >&2; exit 1; }
echo "the game's window has the keyboard focus"

xdotool key ctrl+x
for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
done
if kill -0 "$pid" 2>/dev/null; then
    echo "Ctrl+X (Exit) did not end the game" >&2
    exit 1
fi
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || { echo "the game ended with status $status" >&2; exit 1; }
echo "Ctrl+X ended the game"
