#!/usr/bin/env bash
# Drives the real program in a real X window under Xvfb: opens a game from
# the menu with the keyboard, steers, pauses, goes back to the intro and
# quits, taking screenshots on the way.
# Usage: run_e2e.sh <path-to-nagix> <screenshot-dir>
set -euo pipefail

nagix=$(readlink -f "$1")
shots=$2
mkdir -p "$shots"
rm -f "$shots"/*.png

fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/../../scripts/lib/common.sh"
require_tools Xvfb xdotool xwininfo import convert
# The game's own scores are never touched: it runs from a copy of its folder.
make_scratch_folder

# A private X server on the first free display.
start_private_xvfb "$work" || fail "Xvfb did not start"
cp -r "$(dirname "$nagix")" "$work/game"
mkdir "$work/elsewhere"
cd "$work/elsewhere"   # not the program's own folder

QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$work/game/nagix" &
game_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Nagix$' | first_line) || fail "no window titled Nagix"
sleep 1
xdotool windowfocus --sync "$window" || true

geometry=$(xwininfo -id "$window")
width=$(awk '/Width:/ {print $2}' <<<"$geometry")
height=$(awk '/Height:/ {print $2}' <<<"$geometry")
echo "window $window: ${width}x${height}"
[ "$width" -eq 627 ] || fail "client width $width, expected 627"
# The client area is 627 x 499 below the menu bar.
[ "$height" -ge 510 ] && [ "$height" -le 560 ] || fail "height $height: 499 plus a menu bar expected"

shot() { import -window "$window" "$shots/$1.png"; }
colours() { convert "$shots/$1.png" -format %k info:; }
pixel() { convert "$shots/$1.png" -format "%[pixel:p{$2,$3}]" info:; }

shot 1-intro
[ "$(colours 1-intro)" -gt 20 ] || fail "the intro screen is blank"

# "&Jeu" > "&Nouvelle Partie" through the keyboard.
xdotool key alt+j
sleep 0.5
xdotool key n
sleep 4   # the "power" sound and the countdown
shot 2-playing
[ "$(colours 2-playing)" -gt 20 ] || fail "the playfield is blank"
cmp -s "$shots/1-intro.png" "$shots/2-playing.png" && fail "the game did not start"

# A staircase never crosses itself, so the snake cannot bite its own body
# (a wall on the way only stops it, harmlessly).
for key in Up Left Up Left; do
  xdotool key "$key"
  sleep 0.4
done
shot 3-steered

# P pauses: nothing moves while paused.
xdotool key p
sleep 0.5
shot 4-paused-a
sleep 0.6
shot 4-paused-b
cmp -s "$shots/4-paused-a.png" "$shots/4-paused-b.png" || fail "the snake moved during the pause"
xdotool key p
sleep 0.5
shot 5-resumed
cmp -s "$shots/4-paused-b.png" "$shots/5-resumed.png" && fail "the game did not resume"

xdotool key Escape
sleep 1
shot 6-back-to-intro
[ "$(colours 6-back-to-intro)" -gt 20 ] || fail "the intro did not come back"
cmp -s "$shots/5-resumed.png" "$shots/6-back-to-intro.png" && fail "Escape did not leave the game"

quit_with_f10
[ "$quit_status" -eq 0 ] || fail "exit status $quit_status"
echo "1 passed, 0 failed"
