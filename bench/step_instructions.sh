#!/usr/bin/env bash
# Instructions a game step costs, by the snake's length: runs
# step_instructions under callgrind for each length, collecting only the
# measured steps (the window's start-up and the warm-up steps are left out),
# and prints the instructions a step and their ratio to the 9-segment step.
# With NAGIX_BENCH_FULLSCREEN=1 the steps run in fullscreen, the game shown
# twice as large on a screen of 1920 x 1080.
# Usage: bench/step_instructions.sh [build-dir] [steps] [lengths...]
set -euo pipefail
build=$(readlink -f "${1:-build}")
mode=
[ "${NAGIX_BENCH_FULLSCREEN:-0}" = 1 ] && mode=fullscreen
steps=${2:-200}
shift $(( $# > 2 ? 2 : $# ))
lengths=("$@")
[ ${#lengths[@]} -gt 0 ] || lengths=(9 50 200 500)
program=$build/bench/step_instructions
[ -x "$program" ] || { echo "missing $program: build the target step_instructions first"; exit 1; }
command -v valgrind >/dev/null || { echo "needs valgrind"; exit 1; }

. "$(dirname "$0")/../scripts/lib/common.sh"
make_scratch_folder
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work"

base=""
printf '%-10s %14s %12s\n' segments 'per step' "ratio to ${lengths[0]}"
for length in "${lengths[@]}"; do
  out=$work/callgrind.$length
  valgrind --tool=callgrind --toggle-collect=MeasuredSteps --callgrind-out-file="$out" \
    "$program" "$length" "$steps" $mode >/dev/null 2>"$work/log.$length" ||
    { cat "$work/log.$length"; exit 1; }
  total=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$out")
  per_step=$(( total / steps ))
  [ -n "$base" ] || base=$per_step
  printf '%-10s %14d %12s\n' "$length" "$per_step" "$(awk -v a="$per_step" -v b="$base" 'BEGIN { printf "%.2f", a / b }')"
done
