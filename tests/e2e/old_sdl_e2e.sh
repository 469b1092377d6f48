#!/usr/bin/env bash
# The real program, under Xvfb, meets an SDL too old for it (a stray copy
# found first on LD_LIBRARY_PATH): a game starts and plays without sound,
# and the terminal gets one line that names the library loaded and the
# function it lacks, not a missing sound device.
# Usage: old_sdl_e2e.sh <path-to-nagix> <folder-of-the-old-libSDL2-2.0.so.0>
set -euo pipefail
nagix=$(readlink -f "$1")
old_sdl=$(readlink -f "$2")
fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/../../scripts/lib/common.sh"
require_tools Xvfb xdotool
make_scratch_folder
start_private_xvfb "$work" || fail "Xvfb did not start"
cp -r "$(dirname "$nagix")" "$work/game" # its scores stay untouched

LD_LIBRARY_PATH="$old_sdl" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=xcb "$work/game/nagix" 2>"$work/said" &
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Nagix$' | first_line) || fail "no window titled Nagix"
xdotool windowfocus --sync "$window" || true

# "&Jeu" > "&Nouvelle Partie": the level's first sound is wanted at once.
xdotool key alt+j
sleep 0.5
xdotool key n
for _ in $(seq 1 50); do
  grep -q 'son' "$work/said" && break
  sleep 0.1
done
sleep 0.5
quit_with_f10
[ "$quit_status" -eq 0 ] || fail "exit status $quit_status: $(cat "$work/said")"

said=$(grep -v '^QStandardPaths: ' "$work/said" || true)
expected="Nagix : la bibliothèque SDL2 chargée ($old_sdl/libSDL2-2.0.so.0) n'a pas la fonction SDL_NewAudioStream : il faut SDL 2.0.12 ou plus récent ; le jeu continue sans le son."
[ "$said" = "$expected" ] || fail "the terminal got: $said"
echo "1 passed, 0 failed"
