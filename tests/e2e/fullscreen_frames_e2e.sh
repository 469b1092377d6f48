#!/usr/bin/env bash
# The real program under Xvfb and Openbox, F11 pressed again and again: in
# the countdown of a new game (during its sound and its sleeps), in play and
# on the intro; then in the sound and the count-up of a life lost with a food
# eaten, in the record dialog, and after starting with --fullscreen. Every
# picture the screen takes meanwhile, read from Xvfb's own framebuffer as it
# changes, is the whole game: the window of 627 x 499 at its place, or the
# game filling the screen at twice its size, centred.
# Usage: fullscreen_frames_e2e.sh <path-to-nagix> <path-to-frame_watch>
set -euo pipefail

nagix=$(readlink -f "$1")
frame_watch=$(readlink -f "$2")
size=1920x1080
green=60D917

fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/../../scripts/lib/common.sh"
. "$(dirname "$0")/fullscreen_checks.sh"
require_tools Xvfb openbox xdotool xwininfo
make_scratch_folder
mkdir "$work/fb"
start_private_xvfb "$work" "$size" -fbdir "$work/fb" || fail "Xvfb did not start"
start_openbox || fail "openbox did not start"

cp -r "$(dirname "$nagix")" "$work/game"
write_record_levels "$work/game" "$work/game/scores.txt"
cd "$work"
QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$work/game/nagix" &
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Nagix$' | first_line) || fail "no window titled Nagix"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" || true

wait_for_size 627x518
sleep 1
read -r client_x client_y < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')

# Each line of a file of frame_watch is a picture that lasted until the next
# line. The window manager's own steps (the frame moved, then the window
# resized) show for a few milliseconds before the game has painted at the
# new size, as they do whatever the game is doing; a picture that stays for
# a display's frame several times over is one a player sees. Until the
# window first shows, the screen has no game green at all.
# Usage: judge_frames FILE WINDOWED-SHAPE-OR-PREFIX LEAST-FILLING-PICTURES
judge_frames() {
  local longest_step=50 # milliseconds
  awk -v windowed="$2" -v filling="1254x998+$(( (1920 - 1254) / 2 ))+" -v longest="$longest_step" -v least="$3" '
    function whole() { return index(shape, windowed) == 1 || index(shape, filling) == 1 || (count == 0 && !shown) }
    function judge(end) {
      if (!whole() && end - start > longest) {
        printf "broken for %d ms from %d ms: the game green at %s\n", end - start, start, shape
        broken++
      }
      if (index(shape, filling) == 1) filled++
      if (count > 0) shown = 1
    }
    NR > 1 { judge($1) }
    { start = $1; count = $2; shape = $3 }
    END {
      judge(start)
      printf "%s: %d pictures, %d filling the screen, %d broken\n", FILENAME, NR, filled, broken
      exit (broken > 0 || filled < least)
    }' "$1"
}

"$frame_watch" "$work/fb/Xvfb_screen0" 60 "$green" >"$work/frames.txt" &
watch_pid=$!
sleep 0.5
# F11 at moments of the countdown: in its sound, in its sleeps; the moments
# move a little from round to round so that every part of it is hit.
for round in 0 1 2 3; do
  xdotool key alt+j
  sleep 0.6
  xdotool key n
  sleep "0.$((2 + round * 2))"
  xdotool key F11
  wait_for_size "$size"
  sleep "0.$((3 + round))"
  xdotool key F11
  wait_for_size 627x518
  sleep "0.$((1 + round * 2))"
  xdotool key F11
  wait_for_size "$size"
  sleep 2
  xdotool key F11
  wait_for_size 627x518
  xdotool key Escape
  sleep 1
done
# On the intro.
xdotool key F11
wait_for_size "$size"
sleep 1
xdotool key F11
wait_for_size 627x518
sleep 1
# A food eaten, then a life lost by turning back into the neck: F11 in the
# sound and the count-up that follow, twice; the third life gives a record,
# and F11 twice while its dialog waits.
xdotool key alt+j
sleep 0.6
xdotool key n
sleep 5
for moment in 0.2 0.7; do
  xdotool key Left
  sleep "$moment"
  xdotool key F11
  sleep 7
done
xdotool key Left
dialog=$(timeout 30 xdotool search --sync --onlyvisible --name "^C'est un nouveau record !$" | head -n 1 || true)
[ -n "$dialog" ] || fail "no record dialog after the game over"
sleep 0.5
for _ in 1 2; do
  xdotool key F11
  sleep 1
done
give_record_name "$dialog" Canape
xdotool windowactivate --sync "$window" 2>/dev/null || true
kill "$watch_pid"
wait "$watch_pid" 2>/dev/null || true

windowed=$(head -n 1 "$work/frames.txt" | cut -d' ' -f3)
[ "$windowed" = "627x499+$client_x+$((client_y + 19))" ] || fail "the window's picture is $windowed at first"
judge_frames "$work/frames.txt" "$windowed" 10 || fail "a broken picture stayed on the screen"
quit_with_f10
[ "$quit_status" -eq 0 ] || fail "exit status $quit_status"

# Started with --fullscreen, on the intro, then F11: the window of 627 x 499
# wherever it is centred.
"$frame_watch" "$work/fb/Xvfb_screen0" 20 "$green" >"$work/started.txt" &
watch_pid=$!
sleep 0.3
QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$work/game/nagix" --fullscreen &
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Nagix$' | first_line) || fail "no window titled Nagix"
wait_for_size "$size"
sleep 2
xdotool key F11
wait_for_size 627x518
sleep 1
kill "$watch_pid"
wait "$watch_pid" 2>/dev/null || true
judge_frames "$work/started.txt" "627x499+" 1 || fail "a broken picture stayed on the screen"
quit_with_f10
[ "$quit_status" -eq 0 ] || fail "exit status $quit_status"
echo "1 passed, 0 failed"
