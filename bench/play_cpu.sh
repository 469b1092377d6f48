#!/usr/bin/env bash
# CPU while playing, in a real X window: runs tick_timing (the real timer
# and game step, at level 1's interval and then at 15 ms) under a private
# Xvfb; it reports its own CPU and the X server's over the same seconds.
# Usage: bench/play_cpu.sh [build-dir] [seconds per interval] [snake length]
set -euo pipefail
build=$(readlink -f "${1:-build}")
seconds=${2:-10}
length=${3:-9}
program=$build/bench/tick_timing
[ -x "$program" ] || { echo "missing $program: build the project first"; exit 1; }
command -v Xvfb >/dev/null || { echo "needs Xvfb"; exit 1; }

work=$(mktemp -d)
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
cleanup() {
  # Only the X server this script started.
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/../scripts/lib/common.sh"
start_private_xvfb "$work" || { echo "Xvfb did not start"; exit 1; }
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
"$program" "$seconds" "$length" 0 "$xvfb_pid"
