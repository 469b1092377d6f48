#!/usr/bin/env bash
# Plays the real program in fullscreen under Xvfb with a real window manager
# (Openbox): F11 fills the screen with the game scaled and centred on a
# black border, its cells crisp where the scale is whole; the menus open by
# their Alt keys there; a game is played to a record; F11 gives back the
# window of 627 x 518, where it was. Then the same game started with
# --fullscreen, and F11 gives the window centred on the screen.
# Usage: fullscreen_e2e.sh <path-to-nagix> <screenshot-dir> [WIDTHxHEIGHT]
# (the screen's size, 1920x1080 unless given).
set -euo pipefail

nagix=$(readlink -f "$1")
mkdir -p "$2"
shots=$(readlink -f "$2")
size=${3:-1920x1080}
screen_width=${size%x*}
screen_height=${size#*x}
rm -f "$shots"/*.png

fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/../../scripts/lib/common.sh"
. "$(dirname "$0")/fullscreen_checks.sh"
require_tools Xvfb openbox xdotool xwininfo import convert compare
make_scratch_folder

start_private_xvfb "$work" "$size" || fail "Xvfb did not start"
start_openbox || fail "openbox did not start"

cp -r "$(dirname "$nagix")" "$work/game"
write_record_levels "$work/game" "$work/game/scores.txt"
mkdir "$work/elsewhere"
cd "$work/elsewhere"

start_game() {
  QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$work/game/nagix" "$@" &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Nagix$' | first_line) || fail "no window titled Nagix"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" || true
}

window_place() { xdotool getwindowgeometry "$window" | tr -d '\n'; }

# ---- F11 in a window ----
start_game
before=$(window_place)
echo "window: $before"
wait_for_size 627x518
shot 1-window

xdotool key F11
wait_for_size "${screen_width}x${screen_height}"
shot 2-fullscreen-intro

# The menus by their Alt keys: "&Jeu" > "&Nouvelle Partie".
start_game_from_menu 3-fullscreen-playing
check_fullscreen_picture 3-fullscreen-playing

# Three lives lost by turning back into the neck, the first after the food
# ahead was eaten; then the record dialog, over the fullscreen game.
sleep 5
for wait_for_next_level in 7 7 0; do
  xdotool key Left
  sleep "$wait_for_next_level"
done
dialog=$(timeout 30 xdotool search --sync --onlyvisible --name "^C'est un nouveau record !$" | head -n 1 || true)
[ -n "$dialog" ] || fail "no record dialog after the game over"
[ "$(window_size)" = "${screen_width}x${screen_height}" ] || fail "the game left fullscreen for its record"
sleep 0.5
shot 4-record
give_record_name "$dialog" Canape

xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key F11
wait_for_size 627x518
after=$(window_place)
[ "$after" = "$before" ] || fail "the window came back as $after, not $before"
shot 5-window-again
quit_with_f10
[ "$quit_status" -eq 0 ] || fail "exit status $quit_status"

# ---- Started with --fullscreen ----
start_game --fullscreen
wait_for_size "${screen_width}x${screen_height}"
start_game_from_menu 6-started-fullscreen
check_fullscreen_picture 6-started-fullscreen
xdotool key Escape
xdotool key F11
wait_for_size 627x518
read -r x y < <(xdotool getwindowgeometry "$window" | awk -F'[ ,]+' '/Position/ {print $3, $4}')
echo "window after --fullscreen: at $x,$y"
[ $(( x + 313 - screen_width / 2 )) -ge -20 ] && [ $(( x + 313 - screen_width / 2 )) -le 20 ] \
  || fail "the window is not centred across the screen (at $x)"
shot 7-window-after-fullscreen
quit_with_f10
[ "$quit_status" -eq 0 ] || fail "exit status $quit_status"
echo "1 passed, 0 failed"
