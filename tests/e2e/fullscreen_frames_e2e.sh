#!/usr/bin/env bash
# The real program under Xvfb and Openbox, F11 pressed again and again: in
# the countdown of a new game (during its sound and its sleeps), in play and
# on the intro; then in the sound and the count-up of a life lost with a food
# eaten, in the record dialog, and after starting with --fullscreen. Every
# picture the screen takes meanwhile, read from Xvfb's own framebuffer as it
# changes, is the whole game: the window of 627 x 499 at its place, or the
# game filling the screen at twice its size, centred. Given the test's
# virtual pad (virtual_pad.cpp), the same with the pad's Y in place of F11,
# the game in a mount namespace where /dev/input shows a pad (skipped, exit
# 77, where no such namespace can be made).
# Usage: fullscreen_frames_e2e.sh <path-to-nagix> <path-to-frame_watch> [<virtual-pad-library>]
set -euo pipefail

nagix=$(readlink -f "$1")
frame_watch=$(readlink -f "$2")
virtual_pad=${3:+$(readlink -f "$3")}
size=1920x1080
screen_width=${size%x*}
screen_height=${size#*x}
green=60D917

fail() { echo "FAIL: $*"; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }

. "$(dirname "$0")/../../scripts/lib/common.sh"
. "$(dirname "$0")/fullscreen_checks.sh"
with_pad_device=$(readlink -f "$(dirname "$0")/with_pad_device.sh")
require_tools Xvfb openbox xdotool xwininfo
make_scratch_folder

# F11 on the keyboard, or the pad's Y. The pad is plugged in inside the
# game; the game looks for pads only where the system shows a pad device.
if [ -z "$virtual_pad" ]; then
  switch_fullscreen() { xdotool key F11; }
  start_nagix() { QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$work/game/nagix" "$@" & }
  wait_for_pad() { :; }
else
  # A user namespace would not do: the game would see every file of the
  # system's own as a stranger's, and refuse its folders.
  [ "$(id -u)" -eq 0 ] || skip "the pad's Y is not tested: making /dev/input show a pad, in a mount namespace of the test's own, needs root"
  require_tools unshare mount mknod
  namespace=(unshare --mount)
  why=$("${namespace[@]}" "$with_pad_device" "$work" true 2>&1) \
    || skip "the pad's Y is not tested: no mount namespace with a pad device can be made here (${namespace[*]}: $why)"
  # The loader splits LD_PRELOAD at spaces and colons: the library goes in
  # from the scratch folder, whatever the build folder is called.
  cp "$virtual_pad" "$work/virtual_pad.so"
  virtual_pad=$work/virtual_pad.so
  case $virtual_pad in
    *[\ :]*) skip "the pad's Y is not tested: the scratch folder's path ($work) holds a space or a colon, which LD_PRELOAD cannot take" ;;
  esac
  mkfifo "$work/pad"
  exec 3<>"$work/pad" # held open both ways: the game's end of it never waits for a writer
  switch_fullscreen() { echo Y >&3; }
  # Only the game gets the pad's library. Under the sanitizer it comes
  # before the sanitizer's, which is harmless.
  start_nagix() {
    QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "${namespace[@]}" "$with_pad_device" "$work" \
      env NAGIX_TEST_PAD_FIFO="$work/pad" LD_PRELOAD="$virtual_pad" \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$work/game/nagix" "$@" 3>&- &
  }
  # Up to ten seconds for the game to read the pad: it looks for one once a
  # second, and reads one often once it is there.
  wait_for_pad() {
    local _
    for _ in $(seq 1 100); do
      [ -e "$work/pad.seen" ] && { rm "$work/pad.seen"; return 0; }
      sleep 0.1
    done
    fail "the game never read the pad"
  }
fi
mkdir "$work/fb"
start_private_xvfb "$work" "$size" -fbdir "$work/fb" || fail "Xvfb did not start"
start_openbox || fail "openbox did not start"

cp -r "$(dirname "$nagix")" "$work/game"
write_record_levels "$work/game" "$work/game/scores.txt"
cd "$work"
start_nagix
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Nagix$' | first_line) || fail "no window titled Nagix"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" || true

wait_for_size 627x518
wait_for_pad
sleep 1
read -r client_x client_y < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')

# Each line of a file of frame_watch is a picture that lasted until the next
# line. The window manager's own steps (the frame moved, then the window
# resized) show before the game has painted at the new size, as they do
# whatever the game is doing: without a compositor the moved window's old
# place keeps its copy meanwhile. They last 1 to 16 ms, once in fourteen
# runs 77 ms (Openbox slow between its move and its resize); the game's own
# faults, a sleep of a blocking sequence ridden out on the old picture,
# stayed 200 ms or more. Until the window first shows, the screen has no
# game green at all.
# Usage: judge_frames FILE WINDOWED-SHAPE-OR-PREFIX LEAST-FILLING-PICTURES
judge_frames() {
  local longest_step=120 # milliseconds
  awk -v windowed="$2" -v filling="1254x998+$(( (screen_width - 1254) / 2 ))+" -v longest="$longest_step" -v least="$3" '
    function whole() { return index(shape, windowed) == 1 || index(shape, filling) == 1 || (count == 0 && !shown) }
    function judge(end) {
      if (!whole() && end - start > worst) worst = end - start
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
      printf "%s: %d pictures, %d filling the screen, %d broken, the longest of neither size %d ms\n",
        FILENAME, NR, filled, broken, worst
      exit (broken > 0 || filled < least)
    }' "$1"
}

# Waits up to ten seconds for an error box of the game (a window titled as
# the game's, other than $window) and prints its id.
wait_for_error_box() {
  local _ id
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name '^Nagix$' 2>/dev/null | grep -vx "$window" | first_line || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  fail "no error box"
}

# The error box BOX, OWN-SIZE (WIDTHxHEIGHT) in the window, is at the game's
# scale (its text twice as large: it wraps to at least 1.5 times its height)
# and centred on the screen. Usage: check_box_in_fullscreen BOX OWN-SIZE
check_box_in_fullscreen() {
  local x y w h
  read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
  echo "the error box: ${w}x${h}+$x+$y in fullscreen, $2 in the window"
  [ $((2 * h)) -ge $((3 * ${2#*x})) ] || fail "the error box is ${w}x$h in fullscreen, as in the window ($2)"
  [ $(( (x + w / 2 - screen_width / 2) ** 2 + (y + h / 2 - screen_height / 2) ** 2 )) -le 1600 ] || fail "the error box is not centred on the screen"
}

"$frame_watch" "$work/fb/Xvfb_screen0" 300 "$green" >"$work/frames.txt" &
watch_pid=$!
sleep 0.5
# F11 (or Y) at moments of the countdown: in its sound, in its sleeps; the
# moments move a little from round to round so that every part is hit.
for round in 0 1 2 3; do
  xdotool key alt+j
  sleep 0.6
  xdotool key n
  sleep "0.$((2 + round * 2))"
  switch_fullscreen
  wait_for_size "$size"
  sleep "0.$((3 + round))"
  switch_fullscreen
  wait_for_size 627x518
  sleep "0.$((1 + round * 2))"
  switch_fullscreen
  wait_for_size "$size"
  sleep 2
  switch_fullscreen
  wait_for_size 627x518
  xdotool key Escape
  sleep 1
done
# On the intro.
switch_fullscreen
wait_for_size "$size"
sleep 1
switch_fullscreen
wait_for_size 627x518
sleep 1
# A level refused as a game starts (the player's own L1.txt with more food
# than a level holds): F11 twice while its error box waits; the box takes
# the game's scale in fullscreen, centred on the screen, and its own size
# again in the window.
for _ in $(seq 1 25); do printf '%s\r\n' "$(printf 'P%.0s' $(seq 1 37))"; done >"$work/game/L1.txt"
xdotool key alt+j
sleep 0.6
xdotool key n
error_box=$(wait_for_error_box)
own_box=$(window_size "$error_box")
sleep 0.5
switch_fullscreen
wait_for_size "$size"
sleep 0.5
check_box_in_fullscreen "$error_box" "$own_box"
switch_fullscreen
wait_for_size 627x518
sleep 0.5
[ "$(window_size "$error_box")" = "$own_box" ] || fail "the error box is $(window_size "$error_box") in the window again, not $own_box"
xdotool key Return
xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep 1
xdotool key Escape
write_quick_levels "$work/game"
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
  switch_fullscreen
  sleep 7
done
xdotool key Left
dialog=$(timeout 30 xdotool search --sync --onlyvisible --name "^C'est un nouveau record !$" | head -n 1 || true)
[ -n "$dialog" ] || fail "no record dialog after the game over"
sleep 0.5
for _ in 1 2; do
  switch_fullscreen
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
start_nagix --fullscreen
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Nagix$' | first_line) || fail "no window titled Nagix"
wait_for_size "$size"
wait_for_pad
sleep 2
switch_fullscreen
wait_for_size 627x518
sleep 1
kill "$watch_pid"
wait "$watch_pid" 2>/dev/null || true
judge_frames "$work/started.txt" "627x499+" 1 || fail "a broken picture stayed on the screen"
quit_with_f10
[ "$quit_status" -eq 0 ] || fail "exit status $quit_status"
echo "1 passed, 0 failed"
