#!/usr/bin/env bash
# Instructions from the program's start to the end of its first paint, on
# the main thread, for the built game and for bench/bare_window (a Qt main
# window with a menu and a label): each runs under callgrind, which dumps
# its counts when the first flush of a backing store to the screen returns;
# the program is then stopped. Under a private Xvfb when there is one (else
# QT_QPA_PLATFORM=offscreen). Prints both counts and their ratio.
# Usage: bench/first_paint_instructions.sh [build-dir] [runs]
set -euo pipefail
build=$(readlink -f "${1:-build}")
runs=${2:-1}
nagix=$build/bin/nagix
bare=$build/bench/bare_window
for program in "$nagix" "$bare"; do
  [ -x "$program" ] || { echo "missing $program: build the project first"; exit 1; }
done
command -v valgrind >/dev/null || { echo "needs valgrind"; exit 1; }

. "$(dirname "$0")/../scripts/lib/common.sh"
make_scratch_folder
mkdir -m 700 "$work/runtime" "$work/home"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home" XDG_DATA_HOME="$work/home/data"
export SDL_AUDIODRIVER=dummy
if command -v Xvfb >/dev/null && start_private_xvfb "$work"; then
  export QT_QPA_PLATFORM=xcb
else
  export QT_QPA_PLATFORM=offscreen
fi

# Prints the main thread's instructions up to the end of the first paint.
first_paint() {
  local program=$1 out=$work/callgrind.$$.$RANDOM pid _ dump
  valgrind --tool=callgrind --separate-threads=yes --dump-after='QBackingStore::flush*' \
    --callgrind-out-file="$out" "$program" >/dev/null 2>"$out.log" &
  pid=$!
  game_pid=$pid
  for _ in $(seq 1 1200); do
    dump=$(ls "$out".1-01 2>/dev/null || true)
    [ -n "$dump" ] && grep -q '^totals:' "$dump" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || { cat "$out.log"; exit 1; }
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  game_pid=
  [ -n "$dump" ] || { echo "no dump after the first paint of $program"; cat "$out.log"; exit 1; }
  sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$dump"
}

echo "instructions to the first paint (main thread, $QT_QPA_PLATFORM):"
for _ in $(seq 1 "$runs"); do
  n=$(first_paint "$nagix")
  b=$(first_paint "$bare")
  awk -v n="$n" -v b="$b" 'BEGIN { printf "  nagix %6.1f M   bare window %6.1f M   ratio %.3f\n", n / 1e6, b / 1e6, n / b }'
done
