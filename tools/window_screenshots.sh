#!/usr/bin/env bash
# Takes the software centre's screenshots, docs/playing-toons.png and
# docs/playing-8bits.png: the real game in a real window manager (Openbox on
# a private X server), the window whole with its frame and title bar, a
# game just started in each style. The snake is turned up during the
# countdown, so that it leaves "Partez !!!" readable. Check them by eye.
# Usage: tools/window_screenshots.sh <path-to-nagix> <output-folder>
set -euo pipefail
nagix=$(readlink -f "$1")
out=$(readlink -f "$2")
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/../scripts/lib/common.sh"
require_tools Xvfb openbox xdotool xprop import convert
make_scratch_folder
start_private_xvfb "$work" 1024x768 || fail "Xvfb did not start"
start_openbox || fail "Openbox did not start"

# shoot <file> [keys choosing the style...]
shoot() {
  local file=$1 window
  shift
  rm -rf "$work/game" "$work/data"
  cp -r "$(dirname "$nagix")" "$work/game" # the shipped hall of fame
  XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$work/game/nagix" 2>/dev/null &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Nagix$' | first_line) || fail "no window titled Nagix"
  sleep 1
  xdotool windowfocus --sync "$window" || true
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.5
  done
  xdotool key alt+j
  sleep 0.5
  xdotool key n
  sleep 1
  xdotool key Up   # taken at the first step, once the countdown is over
  sleep 2          # the countdown ("power" and three texts), then a few steps
  import -frame -window "$window" "$work/shot.png"
  convert "$work/shot.png" -strip "$out/$file" # without the time it was taken
  quit_with_f10
  echo "saved $out/$file"
}

shoot playing-toons.png
# "&Options" opens on "Style", whose first item is "8 bits des années 80".
shoot playing-8bits.png alt+o Right Return
