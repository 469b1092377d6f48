#!/usr/bin/env bash
# Times the launch of the built game to its first mapped window, beside a
# bare Qt window built by the same toolchain, under a private Xvfb when there
# is one (else on $DISPLAY). Runs alternate between the two programs after a
# warm-up run of each; prints each median and Nagix's own start-up work
# (the difference) and the ratio.
# Usage: bench/startup.sh [build-dir] [runs]
set -euo pipefail
build=$(readlink -f "${1:-build}")
runs=${2:-11}
probe=$build/bench/startup_probe
nagix=$build/bin/nagix
bare=$build/bench/bare_window
for program in "$probe" "$nagix" "$bare"; do
  [ -x "$program" ] || { echo "missing $program: build the project first"; exit 1; }
done

. "$(dirname "$0")/../scripts/lib/common.sh"
make_scratch_folder
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

if command -v Xvfb >/dev/null; then
  start_private_xvfb "$work" || { echo "Xvfb did not start"; exit 1; }
fi
[ -n "${DISPLAY:-}" ] || { echo "no Xvfb and no DISPLAY"; exit 1; }
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy

"$probe" "$nagix" >/dev/null
"$probe" "$bare" >/dev/null
for _ in $(seq 1 "$runs"); do
  "$probe" "$nagix" >>"$work/nagix"
  "$probe" "$bare" >>"$work/bare"
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
n=$(median "$work/nagix")
b=$(median "$work/bare")
echo "launch to first mapped window, median of $runs runs:"
echo "  nagix        $n ms   (all: $(sort -n "$work/nagix" | tr '\n' ' '))"
echo "  bare Qt      $b ms   (all: $(sort -n "$work/bare" | tr '\n' ' '))"
awk -v n="$n" -v b="$b" 'BEGIN { printf "  start-up work of its own: %.1f ms (%.2fx the bare window)\n", n - b, n / b }'
