#!/usr/bin/env bash
# The real program under Xvfb and Openbox, F11 pressed again and again: in
# the countdown of a new game (during its sound and its sleeps), in play and
# on the intro. Every picture the screen takes meanwhile, read from Xvfb's
# own framebuffer as it changes, is the whole game: the window of 627 x 499
# at its place, or the game filling the screen at twice its size, centred.
# Usage: fullscreen_frames_e2e.sh <path-to-nagix> <path-to-frame_watch>
set -euo pipefail

nagix=$(readlink -f "$1")
frame_watch=$(readlink -f "$2")
size=1920x1080
green=60D917

fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/../../scripts/lib/common.sh"
require_tools Xvfb openbox xdotool xwininfo
make_scratch_folder
mkdir "$work/fb"
start_private_xvfb "$work" "$size" -fbdir "$work/fb" || fail "Xvfb did not start"
start_openbox || fail "openbox did not start"

cd "$work"
QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$nagix" &
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Nagix$' | first_line) || fail "no window titled Nagix"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" || true

window_size() { xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
wait_for_size() {
  local _
  for _ in $(seq 1 100); do
    [ "$(window_size)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the window is $(window_size), not $1"
}
wait_for_size 627x518
sleep 1
read -r client_x client_y < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')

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
kill "$watch_pid"
wait "$watch_pid" 2>/dev/null || true

# Each line of frames.txt is a picture that lasted until the next line. The
# window manager's own steps (the frame moved, then the window resized)
# show for a few milliseconds before the game has painted at the new size,
# as they do whatever the game is doing; a picture that stays for a
# display's frame several times over is one a player sees.
longest_step=50 # milliseconds
windowed=$(head -n 1 "$work/frames.txt" | cut -d' ' -f3)
[ "$windowed" = "627x499+$client_x+$((client_y + 19))" ] || fail "the window's picture is $windowed at first"
filling="1254x998+$(( (1920 - 1254) / 2 ))+"
awk -v windowed="$windowed" -v filling="$filling" -v longest="$longest_step" '
  function judge(end) {
    if (shape != windowed && index(shape, filling) != 1 && end - start > longest) {
      printf "broken for %d ms from %d ms: the game green at %s\n", end - start, start, shape
      broken++
    }
    if (index(shape, filling) == 1) filled++
  }
  NR > 1 { judge($1) }
  { start = $1; shape = $3 }
  END {
    judge(start)
    printf "%d pictures, %d filling the screen, %d broken\n", NR, filled, broken
    exit (broken > 0 || filled < 10)
  }' "$work/frames.txt" || fail "a broken picture stayed on the screen"
quit_with_f10
[ "$quit_status" -eq 0 ] || fail "exit status $quit_status"
echo "1 passed, 0 failed"
