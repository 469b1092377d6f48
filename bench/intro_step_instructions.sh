#!/usr/bin/env bash
# Instructions an intro step costs in each drawing style: runs
# intro_step_instructions under callgrind for the Toons and the 8 bits
# style, collecting only the measured steps (start-up and warm-up left out),
# and prints the instructions a step, the pixels painted a step and the
# ratio of the 8 bits step to the Toons step.
# The steps measured come after a warm-up of a round of pages and a little
# more (550 steps), unless told: 50 measures the first round, in which the
# 8 bits style prepares each page.
# Usage: bench/intro_step_instructions.sh [build-dir] [steps] [warm-up steps]
set -euo pipefail
build=$(readlink -f "${1:-build}")
steps=${2:-500}
warm_up=${3:-550}
program=$build/bench/intro_step_instructions
[ -x "$program" ] || { echo "missing $program: build the target intro_step_instructions first"; exit 1; }
command -v valgrind >/dev/null || { echo "needs valgrind"; exit 1; }

. "$(dirname "$0")/../scripts/lib/common.sh"
make_scratch_folder
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work"

printf '%-8s %14s %16s %10s\n' style 'per step' 'pixels painted' 'ratio'
toons=""
for style in toons 8bits; do
  out=$work/callgrind.$style
  valgrind --tool=callgrind --toggle-collect=MeasuredIntroSteps --callgrind-out-file="$out" \
    "$program" "$style" "$steps" "$warm_up" >"$work/out.$style" 2>"$work/log.$style" ||
    { cat "$work/log.$style"; exit 1; }
  total=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$out")
  per_step=$(( total / steps ))
  pixels=$(sed -n 's/.*steps, \([0-9]*\) pixels.*/\1/p' "$work/out.$style")
  [ -n "$toons" ] || toons=$per_step
  printf '%-8s %14d %16s %10s\n' "$style" "$per_step" "$pixels" "$(awk -v a="$per_step" -v b="$toons" 'BEGIN { printf "%.2f", a / b }')"
done
