#!/usr/bin/env bash
# A desktop scaled twice (QT_SCALE_FACTOR=2) on a 1280 x 1024 screen under a
# real window manager (Openbox): the game's window, too large for it as it
# is, is shown scaled down and placed so that its whole frame, title bar
# included, lies on the screen; F11 twice gives it back exactly as it was.
# Usage: window_fits_e2e.sh <path-to-nagix>
set -euo pipefail

nagix=$(readlink -f "$1")
fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/../../scripts/lib/common.sh"
require_tools Xvfb openbox xdotool xwininfo xprop
make_scratch_folder

start_private_xvfb "$work" 1280x1024 || fail "Xvfb did not start"
start_openbox || fail "openbox did not start"

cd "$work"
XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 SDL_AUDIODRIVER=dummy "$nagix" &
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Nagix$' | first_line) || fail "no window titled Nagix"

# The frame's edges on the screen: the client's place widened by the
# extents the window manager gives it.
frame_edges() {
  local info extents left right top bottom x y w h
  info=$(xwininfo -id "$window")
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS)
  read -r left right top bottom <<<"$(sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p' <<<"$extents")"
  x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  w=$(awk '/Width:/ {print $2}' <<<"$info")
  h=$(awk '/Height:/ {print $2}' <<<"$info")
  [ -n "$top" ] || return 1
  echo "$((x - left)) $((y - top)) $((x + w + right)) $((y + h + bottom))"
}

client() { xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
  /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}'; }

# Waits up to ten seconds for the client area to be WxH (+X+Y when given).
wait_for_client() {
  local _
  for _ in $(seq 1 100); do
    case $(client) in $1*) return 0 ;; esac
    sleep 0.1
  done
  return 1
}

edges=""
fits=false
for _ in $(seq 1 100); do
  if edges=$(frame_edges); then
    read -r left top right bottom <<<"$edges"
    [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le 1280 ] && [ "$bottom" -le 1024 ] && {
      echo "the frame lies at $edges on the 1280 x 1024 screen"
      fits=true
      break
    }
  fi
  sleep 0.1
done
$fits || fail "the frame (left top right bottom: ${edges:-unknown}) leaves the 1280 x 1024 screen"

sleep 1 # settled
before=$(client)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" || true
xdotool key F11
wait_for_client 1280x1024 || fail "F11 did not fill the screen: the client area is $(client)"
xdotool key F11
wait_for_client "$before" || true
sleep 1 # a window manager that moves it once more
[ "$(client)" = "$before" ] || fail "after F11 twice the client area is $(client), not $before as it was"
echo "after F11 twice the client area is $before again"
