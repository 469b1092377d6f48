#!/usr/bin/env bash
# Plays the real program in fullscreen as a native Wayland client, in a
# Weston compositor of our own shown in a private Xvfb (as
# run_wayland_e2e.sh does): F11 asks the compositor for fullscreen and the
# game fills its output, scaled, crisp and centred on black; a game is
# played there to a record; F11 gives back the window with the geometry it
# had. Then the same started with --fullscreen.
# Usage: fullscreen_wayland_e2e.sh <path-to-nagix> <screenshot-dir> [WIDTHxHEIGHT]
# Exits 77 (skipped) with a message only when Weston cannot start.
set -euo pipefail

nagix=$(readlink -f "$1")
mkdir -p "$2"
shots=$(readlink -f "$2")
size=${3:-1920x1080}
screen_width=${size%x*}
screen_height=${size#*x}
rm -f "$shots"/*.png

fail() { echo "FAIL: $*"; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }
. "$(dirname "$0")/../../scripts/lib/common.sh"
. "$(dirname "$0")/fullscreen_checks.sh"
require_tools Xvfb xdotool import convert compare
command -v weston >/dev/null || skip "weston is not installed (./test.sh installs it): the Wayland run is not tested"
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 \
  || fail "Qt's Wayland plug-in is missing (package qt6-wayland, ./test.sh installs it)"

make_scratch_folder
weston_pid=
trap 'stop_weston; end_of_scratch' EXIT
stop_weston() {
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null || true
}
start_private_xvfb "$work" "$size" || fail "Xvfb did not start"
start_private_weston "$work" "$screen_width" "$screen_height" || {
  status=$?
  [ "$status" -eq 77 ] && skip "$weston_error"
  fail "$weston_error"
}

cp -r "$(dirname "$nagix")" "$work/game"
mkdir "$work/elsewhere" "$work/home" "$work/xdg-data"
write_record_levels "$work/game" "$work/game/scores.txt"
cd "$work/elsewhere"

start_game() {
  log="$work/game-$1.log"
  shift
  env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/xdg-data" \
    XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
    WAYLAND_DEBUG=client SDL_AUDIODRIVER=dummy \
    "$work/game/nagix" "$@" >"$log" 2>&1 &
  game_pid=$!
  wait_for_wayland_map "$log" || { grep -v '^\[' "$log" | tail -n 20; fail "no Wayland window titled Nagix was mapped"; }
  for _ in $(seq 1 50); do
    grep -q 'wl_keyboard@[0-9]*\.enter' "$log" && break
    sleep 0.1
  done
  grep -q 'wl_keyboard@[0-9]*\.enter' "$log" || fail "the window never got the keyboard"
}

# The geometry the window last gave the compositor, and the count of such
# requests so far.
last_geometry() { grep -o 'xdg_surface@[0-9]*\.set_window_geometry([^)]*)' "$log" | tail -n 1 | sed 's/.*(//; s/)//'; }
requests() { grep -c "$1" "$log" || true; }

# Waits up to ten seconds for a request REQUEST after the COUNT first ones,
# then for the window to give the compositor the geometry GEOMETRY.
wait_for_request() {
  local _
  for _ in $(seq 1 100); do
    [ "$(requests "$1")" -gt "$2" ] && [ "$(last_geometry)" = "$3" ] && return 0
    sleep 0.1
  done
  fail "no $1 with the geometry $3 (the last one is $(last_geometry))"
}

# ---- F11 in a window ----
start_game window
windowed=$(last_geometry)
echo "window geometry: $windowed"
shot 1-wayland-window

xdotool key F11
wait_for_request 'xdg_toplevel@[0-9]*\.set_fullscreen(' 0 "0, 0, $screen_width, $screen_height"
# The compositor draws the pointer into its output: out of the picture.
xdotool mousemove 0 0
start_game_from_menu 2-wayland-fullscreen-playing
check_fullscreen_picture 2-wayland-fullscreen-playing

records=$(requests 'set_title("C.est un nouveau record !")')
sleep 5
for wait_for_next_level in 7 7 0; do
  xdotool key Left
  sleep "$wait_for_next_level"
done
recorded=
for _ in $(seq 1 300); do
  [ "$(requests 'set_title("C.est un nouveau record !")')" -gt "$records" ] && { recorded=yes; break; }
  sleep 0.1
done
[ -n "$recorded" ] || fail "no record dialog after the game over"
sleep 1
shot 3-wayland-record
xdotool type "Canape"
xdotool key Return
scores="$work/xdg-data/nagix/scores.txt"
[ -f "$scores" ] || scores="$work/game/scores.txt"
for _ in $(seq 1 50); do
  grep -q '^Canape=' "$scores" 2>/dev/null && break
  sleep 0.1
done
grep -q '^Canape=' "$scores" || fail "the record was not saved: $(cat "$scores")"

sleep 1
xdotool key F11
wait_for_request 'xdg_toplevel@[0-9]*\.unset_fullscreen(' 0 "$windowed"
shot 4-wayland-window-again
quit_with_f10
[ "$quit_status" -eq 0 ] || { grep -v '^\[' "$log" | head -n 60; fail "exit status $quit_status"; }

# ---- Started with --fullscreen ----
start_game started-fullscreen --fullscreen
grep -q 'xdg_toplevel@[0-9]*\.set_fullscreen(' "$log" || fail "--fullscreen did not ask the compositor for fullscreen"
wait_for_request 'xdg_toplevel@[0-9]*\.set_fullscreen(' 0 "0, 0, $screen_width, $screen_height"
xdotool key F11
wait_for_request 'xdg_toplevel@[0-9]*\.unset_fullscreen(' 0 "$windowed"
quit_with_f10
[ "$quit_status" -eq 0 ] || { grep -v '^\[' "$log" | head -n 60; fail "exit status $quit_status"; }
echo "1 passed, 0 failed"
