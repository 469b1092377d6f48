#!/usr/bin/env bash
# Plays the real program to a record under Xvfb with a real window manager
# (Openbox) and checks what the record dialog tells the window manager: a
# caption with a close control, no minimise and no maximise, a fixed size.
# Usage: record_dialog_e2e.sh <path-to-nagix> <screenshot-dir>
set -euo pipefail

nagix=$(readlink -f "$1")
shots=$2
mkdir -p "$shots"
rm -f "$shots"/*.png

fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/../../scripts/lib/common.sh"
require_tools Xvfb openbox xdotool xprop xwininfo import
make_scratch_folder

start_private_xvfb "$work" || fail "Xvfb did not start"
# Openbox reads its settings from the home folder: give it an empty one.
start_openbox || fail "openbox did not start"

# The game runs from a copy of its folder, on levels where the snake starts
# with one food just ahead (and another far away, so the level goes on), and
# with a hall of fame that any eaten food beats.
cp -r "$(dirname "$nagix")" "$work/game"
write_quick_levels "$work/game"
for _ in $(seq 1 10); do printf 'Nagix=1\r\n'; done >"$work/game/scores.txt"

mkdir "$work/elsewhere"
cd "$work/elsewhere"
QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$work/game/nagix" &
game_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Nagix$' | first_line) || fail "no window titled Nagix"
sleep 1
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" || true

# "&Jeu" > "&Nouvelle Partie"; then three lives lost by turning back into
# the snake's own neck once it has eaten the food ahead and stopped at the
# right edge.
xdotool key alt+j
sleep 0.5
xdotool key n
sleep 5
for wait_for_next_level in 7 7 0; do
  xdotool key Left
  sleep "$wait_for_next_level"
done

dialog=$(timeout 30 xdotool search --sync --onlyvisible --name "^C'est un nouveau record !$" | first_line) ||
  fail "no record dialog after the game over"
sleep 0.5
import -window root "$shots/record-dialog.png" || true

actions=$(xprop -id "$dialog" _NET_WM_ALLOWED_ACTIONS)
motif=$(xprop -id "$dialog" _MOTIF_WM_HINTS)
sizes=$(xprop -id "$dialog" WM_NORMAL_HINTS)
echo "$actions"; echo "$motif"; echo "$sizes"
# Motif hints: flags, functions, decorations. Both functions and
# decorations are given; the functions offer close (32) but neither
# minimise (8) nor maximise (16), the decorations have no minimise (32) or
# maximise (64) button.
read -r mwm_flags mwm_functions mwm_decorations _ < <(sed 's/.*= //; s/,/ /g' <<<"$motif")
[ $((mwm_flags & 3)) -eq 3 ] || fail "the dialog's Motif hints leave functions or decorations to the window manager ($motif)"
[ $((mwm_functions & 32)) -ne 0 ] || fail "the dialog's Motif hints offer no close ($motif)"
[ $((mwm_functions & 24)) -eq 0 ] || fail "the dialog's Motif hints offer minimise or maximise ($motif)"
[ $((mwm_decorations & 96)) -eq 0 ] || fail "the dialog's Motif hints ask for a minimise or maximise button ($motif)"
min_size=$(awk -F': ' '/minimum size/ {print $2}' <<<"$sizes")
max_size=$(awk -F': ' '/maximum size/ {print $2}' <<<"$sizes")
[ -n "$min_size" ] && [ "$min_size" = "$max_size" ] || fail "the dialog's size is not fixed ($sizes)"
# What the window manager made of them. Openbox offers to minimise every
# dialog whatever its hints (and draws a maximise button that does nothing):
# the dialog then comes straight back.
grep -q '_NET_WM_ACTION_CLOSE' <<<"$actions" || fail "the dialog cannot be closed from its caption"
grep -q '_NET_WM_ACTION_MAXIMIZE' <<<"$actions" && fail "the dialog can be maximised"
grep -q '_NET_WM_ACTION_RESIZE' <<<"$actions" && fail "the dialog can be resized"
xdotool windowminimize "$dialog"
shown=
for _ in $(seq 1 30); do
  sleep 0.1
  grep -q 'window state: Normal' <<<"$(xprop -id "$dialog" WM_STATE)" &&
    grep -q 'window state: Normal' <<<"$(xprop -id "$window" WM_STATE)" && { shown=yes; break; }
done
[ -n "$shown" ] || fail "the record dialog or the game stayed minimised"
sleep 0.5
import -window root "$shots/record-dialog-back.png" || true

# A name typed and confirmed closes the dialog; the game goes back to its
# intro and quits with F10.
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool type "Record"
xdotool key Return
for _ in $(seq 1 50); do
  xdotool search --onlyvisible --name "^C'est un nouveau record !$" >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name "^C'est un nouveau record !$" >/dev/null 2>&1 && fail "the dialog did not close"
sleep 1
xdotool windowactivate --sync "$window" 2>/dev/null || true
quit_with_f10
[ "$quit_status" -eq 0 ] || fail "exit status $quit_status"
echo "1 passed, 0 failed"
