#!/usr/bin/env bash
# CPU while playing, in a real X window under a private Xvfb: first the real
# timer and game step once at level 1's interval (tick_timing), then, in
# alternation, the game's step at 15 ms and bare_ticker (a Qt window showing
# a new number every 15 ms, the least a program can do at that pace). Each
# reports its own CPU and the X server's over the same seconds; the medians
# come last.
# Usage: bench/play_cpu.sh [build-dir] [seconds per run] [snake length] [runs]
set -euo pipefail
build=$(readlink -f "${1:-build}")
seconds=${2:-8}
length=${3:-9}
runs=${4:-5}
game=$build/bench/tick_timing
bare=$build/bench/bare_ticker
for program in "$game" "$bare"; do
  [ -x "$program" ] || { echo "missing $program: build the project first"; exit 1; }
done
command -v Xvfb >/dev/null || { echo "needs Xvfb"; exit 1; }

. "$(dirname "$0")/../scripts/lib/common.sh"
make_scratch_folder
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
start_private_xvfb "$work" || { echo "Xvfb did not start"; exit 1; }
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy

"$game" "$seconds" "$length" 100 "$xvfb_pid" | sed 's/^chosen interval/level 1/'
for _ in $(seq 1 "$runs"); do
  "$game" "$seconds" "$length" 15 "$xvfb_pid" | sed 's/^chosen interval/game step/' | tee -a "$work/game"
  "$bare" "$seconds" 15 "$xvfb_pid" | tee -a "$work/bare"
done

# Median of the figure that follows `$2` in each line of file `$1`.
median() {
  sed -n "s/.*$2 \([0-9.]*\) %.*/\1/p" "$1" | sort -n |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
echo "at 15 ms, median of $runs runs of $seconds s (snake of $length segments), CPU in % of a core:"
for who in game bare; do
  printf '  %-12s %5s %%, X server %5s %%\n' "$([ $who = game ] && echo 'game step' || echo 'bare ticker')" \
    "$(median "$work/$who" CPU)" "$(median "$work/$who" 'X server')"
done
