#!/usr/bin/env bash
# The real program on a 4K screen (3840 x 2160) under Xvfb and Openbox,
# played for a few seconds in a window, then started with --fullscreen and
# played the same way: at its peak, the fullscreen game holds at most one
# screen's picture (Qt's back buffer) more than the windowed one, and a
# little for the captions drawn at the scale, never a second copy of a
# screen-sized picture.
# Usage: fullscreen_memory_e2e.sh <path-to-nagix>
set -euo pipefail

nagix=$(readlink -f "$1")
size=3840x2160
screen_width=${size%x*}
screen_height=${size#*x}

fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/../../scripts/lib/common.sh"
. "$(dirname "$0")/fullscreen_checks.sh"
require_tools Xvfb openbox xdotool xwininfo import convert
make_scratch_folder
shots=$work/shots
mkdir "$shots"

start_private_xvfb "$work" "$size" || fail "Xvfb did not start"
start_openbox || fail "openbox did not start"

cp -r "$(dirname "$nagix")" "$work/game"
write_quick_levels "$work/game"
cd "$work"

peak_kib() { awk '/^VmHWM/ { print $2 }' /proc/"$game_pid"/status; }

# Starts the game with the arguments given, waits for its window at SIZE,
# plays a game for a few seconds (the snake goes round) and prints the peak
# memory in KiB. Usage: played_peak SIZE [ARGUMENTS]
played_peak() {
  local wanted=$1 key
  shift
  QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$work/game/nagix" "$@" >"$work/nagix.out" 2>&1 &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Nagix$' | first_line) || fail "no window titled Nagix"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" || true
  wait_for_size "$wanted"
  start_game_from_menu "playing-$wanted" >&2
  for key in Up Right Down Left Up Right; do
    xdotool key "$key"
    sleep 0.5
  done
  peak_kib
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
}

windowed=$(played_peak 627x518)
fullscreen=$(played_peak "$size" --fullscreen)
picture=$((screen_width * screen_height * 4 / 1024))
# The captions at the game's scale, the menus' style and the larger
# glyphs: a few MiB, far from the 16 MiB of a copy buffer or a second picture.
allowed=$((windowed + picture + 4096))
echo "peak memory: windowed $((windowed / 1024)) MiB, fullscreen $((fullscreen / 1024)) MiB," \
  "at most $((allowed / 1024)) MiB (one ${size} picture is $((picture / 1024)) MiB)"
[ "$fullscreen" -le "$allowed" ] \
  || fail "the fullscreen game peaks at $((fullscreen - windowed)) KiB over the windowed one, more than one screen's picture"
echo "1 passed, 0 failed"
