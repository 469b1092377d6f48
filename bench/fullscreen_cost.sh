#!/usr/bin/env bash
# What fullscreen costs beside the windowed game, on offscreen screens of the
# sizes given: the instructions of a game step (9 segments) and of an intro
# step in each style (callgrind, the measured steps only), and the pixels the
# window paints a step (what the display server receives, 4 bytes a pixel
# along the X connection), each as a ratio to the windowed figure and to the
# windowed figure times the screen pixels per game pixel (scale²). A ratio
# to that of more than 1.10 misses the aim.
# Usage: bench/fullscreen_cost.sh [build-dir] [game steps] [intro steps] [intro warm-up] [screen sizes...]
set -euo pipefail
build=$(readlink -f "${1:-build}")
game_steps=${2:-200}
intro_steps=${3:-500}
warm_up=${4:-550}
shift $(( $# > 4 ? 4 : $# ))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1920x1080 2560x1600 3840x2160 1366x768 2560x1440)
for program in step_instructions intro_step_instructions; do
  [ -x "$build/bench/$program" ] || { echo "missing $build/bench/$program: build it first"; exit 1; }
done
command -v valgrind >/dev/null || { echo "needs valgrind"; exit 1; }

. "$(dirname "$0")/../scripts/lib/common.sh"
make_scratch_folder
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work"

# measure NAME SIZE STEPS FUNCTION PROGRAM ARGS...: prints "instructions pixels largest scale"
measure() {
  local name=$1 size=$2 steps=$3 function=$4 out=$work/callgrind.$1.$2
  shift 4
  valgrind --tool=callgrind --toggle-collect="$function" --callgrind-out-file="$out" "$@" \
    >"$work/out.$name.$size" 2>"$work/log.$name.$size" || { cat "$work/log.$name.$size" >&2; return 1; }
  local total pixels largest scale
  total=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$out")
  pixels=$(sed -n 's/.*steps, \([0-9]*\) pixels.*/\1/p' "$work/out.$name.$size")
  largest=$(sed -n 's/.*largest piece \([0-9]*\).*/\1/p' "$work/out.$name.$size")
  scale=$(sed -n 's/^fullscreen: x\([0-9.]*\).*/\1/p' "$work/log.$name.$size")
  echo "$(( total / steps )) $pixels $largest ${scale:-1}"
}

run() {
  local name=$1 size=$2
  case $name in
    game) measure game "$size" "$game_steps" MeasuredSteps "$build/bench/step_instructions" 9 "$game_steps" ${size/window/} ;;
    toons|8bits) measure "$name" "$size" "$intro_steps" MeasuredIntroSteps "$build/bench/intro_step_instructions" \
      "$name" "$intro_steps" "$warm_up" ${size/window/} ;;
  esac
}

printf '%-6s %-10s %7s %13s %7s %11s %9s %9s %9s\n' step screen scale instructions ratio 'px a step' ratio 'largest' 'vs aim'
for name in game toons 8bits; do
  read -r base_i base_p base_l _ < <(run "$name" window)
  printf '%-6s %-10s %7s %13d %7s %11d %9s %9d %9s\n' "$name" window 1 "$base_i" 1 "$base_p" 1 "$base_l" -
  for size in "${sizes[@]}"; do
    read -r i p l s < <(run "$name" "$size")
    awk -v n="$name" -v z="$size" -v s="$s" -v i="$i" -v p="$p" -v l="$l" -v bi="$base_i" -v bp="$base_p" 'BEGIN {
      ri = i / bi; rp = p / bp; aim = s * s
      worst = (ri > rp ? ri : rp) / aim
      printf "%-6s %-10s %7.3f %13d %7.2f %11d %9.2f %9d %9.2f%s\n", n, z, s, i, ri, p, rp, l, worst, (worst > 1.10 ? " MISSED" : "") }'
  done
done
