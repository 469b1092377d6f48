#!/usr/bin/env bash
# Drives the real program as a native Wayland client: a Weston compositor of
# our own, with its own runtime folder and socket, shows its output as a
# window of a private Xvfb (no display is needed), and the game runs in it
# with QT_QPA_PLATFORM=wayland and no X display at all. The window maps with
# the title "Nagix" and the desktop entry's id, draws, answers keys ("Options > Reset des Scores" saves
# the table) and F10 ends the program with status 0.
# Weston's headless back-end has no keyboard, so the keys come from Xvfb
# through Weston's X11 back-end.
# Usage: run_wayland_e2e.sh <path-to-nagix> <screenshot-dir>
# Exits 77 (skipped) with a message only when Weston cannot start.
set -euo pipefail

nagix=$(readlink -f "$1")
mkdir -p "$2"
shots=$(readlink -f "$2")
rm -f "$shots"/*.png

fail() { echo "FAIL: $*"; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }
. "$(dirname "$0")/../../scripts/lib/common.sh"
require_tools Xvfb xdotool import convert
command -v weston >/dev/null || skip "weston is not installed (./test.sh installs it): the Wayland run is not tested"
plugin=$(ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so 2>/dev/null | first_line || true)
[ -n "$plugin" ] || fail "Qt's Wayland plug-in is missing (package qt6-wayland, ./test.sh installs it)"

make_scratch_folder
weston_pid=
trap 'stop_weston; end_of_scratch' EXIT
stop_weston() {
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null || true
}

start_private_xvfb "$work" || fail "Xvfb did not start"

start_private_weston "$work" 800 640 || {
  status=$?
  [ "$status" -eq 77 ] && skip "$weston_error"
  fail "$weston_error"
}

# The game runs from a copy of its folder, so its own scores are never
# touched; nothing of X reaches it, so it cannot fall back to XWayland.
cp -r "$(dirname "$nagix")" "$work/game"
mkdir "$work/elsewhere" "$work/home" "$work/xdg-data"
cd "$work/elsewhere"
env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/xdg-data" \
  XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
  WAYLAND_DEBUG=client SDL_AUDIODRIVER=dummy \
  "$work/game/nagix" >"$work/game.log" 2>&1 &
game_pid=$!

# Mapped: the toplevel got its title and a first picture after the
# compositor's configure.
wait_for_wayland_map "$work/game.log" || { grep -v '^\[' "$work/game.log" | tail -n 20; fail "no Wayland window titled Nagix was mapped"; }
grep -q 'wl_keyboard@[0-9]*\.enter' "$work/game.log" || sleep 1
sleep 1
# The compositor finds the desktop entry, and the icon, by the window's id.
grep -qF 'set_app_id("io.github.nagix.Nagix")' "$work/game.log" \
  || fail "the window's id is not the desktop entry's: $(grep -o 'set_app_id([^)]*)' "$work/game.log" || echo none)"

# Drawn: Weston's black background now shows the window's green and the
# intro's many colours.
shot() { import -window root "$shots/$1.png"; }
shot 1-intro
colours=$(convert "$shots/1-intro.png" -format %k info:)
[ "$colours" -gt 20 ] || fail "the window is not drawn: $colours colours on the screen"
green=$(convert "$shots/1-intro.png" -fill black +opaque '#60D917' -fill white -opaque '#60D917' \
          -format '%[fx:mean*w*h]' info:)
[ "${green%.*}" -gt 10000 ] || fail "the window's green is not on the screen ($green pixels)"
grep -q 'wl_keyboard@[0-9]*\.enter' "$work/game.log" || fail "the window never got the keyboard"

# A key answered: "&Options" opens on "Style"; "Reset des Scores" is three
# items down, and it saves the default table over this one.
# The table is the player's own when the game keeps it in $XDG_DATA_HOME
# (copied there at start-up), else the one beside the program.
scores="$work/xdg-data/nagix/scores.txt"
[ -f "$scores" ] || scores="$work/game/scores.txt"
for _ in $(seq 1 10); do printf 'Ann=7\r\n'; done > "$scores"
xdotool key alt+o
sleep 0.5
shot 2-menu
xdotool key Down Down Down Return
wait_for_reset_table "$scores" || fail "the keys did not reach the game: Reset des Scores did not save $scores"

quit_with_f10
[ "$quit_status" -eq 0 ] || { grep -v '^\[' "$work/game.log" | tail -n 20; fail "exit status $quit_status"; }
echo "1 passed, 0 failed"
