#!/usr/bin/env bash
# Takes the README's fullscreen screenshots: the real game started with
# --fullscreen on a private X server of the given size under Openbox, a
# game started on the first level and steered a little, the whole screen
# saved as OUT.
# Usage: tools/fullscreen_screenshots.sh <path-to-nagix> WIDTHxHEIGHT OUT.png
set -euo pipefail

nagix=$(readlink -f "$1")
size=$2
out=$(readlink -f "$(dirname "$3")")/$(basename "$3")

fail() { echo "FAIL: $*"; exit 1; }
here=$(dirname "$0")
. "$here/../scripts/lib/common.sh"
. "$here/../tests/e2e/fullscreen_checks.sh"
require_tools Xvfb openbox xdotool import convert
make_scratch_folder
shots=$work/shots
mkdir "$shots"

start_private_xvfb "$work" "$size" || fail "Xvfb did not start"
mkdir "$work/home"
HOME="$work/home" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null || true; end_of_scratch' EXIT
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

cp -r "$(dirname "$nagix")" "$work/game"
cd "$work"
QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$work/game/nagix" --fullscreen &
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Nagix$' | head -n 1) || fail "no window titled Nagix"
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key alt+j
sleep 0.5
xdotool key n
wait_for_game started
sleep 3.5 # the countdown
for key in Up Right Down; do
  xdotool key "$key"
  sleep 0.6
done
import -window root "$out"
kill "$game_pid"
echo "saved $out"
