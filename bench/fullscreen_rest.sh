#!/usr/bin/env bash
# The real game windowed and in fullscreen, side by side, on a private Xvfb
# of the size given under Openbox (windowed, started with --fullscreen, and
# windowed then switched by F11): for each, the bytes a second sent to the
# X server (strace of the game's writes on its sockets) and the wake-ups a
# second of Qt's pooled threads and of the whole process
# (/proc/PID/task/*/status), on the intro in each style and in play (steered
# by xdotool); then the peak memory (VmHWM) after 30 s of play.
# Usage: bench/fullscreen_rest.sh [build-dir] [WIDTHxHEIGHT] [seconds per measure]
set -euo pipefail
build=$(readlink -f "${1:-build}")
size=${2:-3840x2160}
seconds=${3:-6}
nagix=$build/bin/nagix
[ -x "$nagix" ] || { echo "missing $nagix: build the project first"; exit 1; }
for tool in Xvfb openbox xdotool strace xprop; do
  command -v "$tool" >/dev/null || { echo "needs $tool"; exit 1; }
done

. "$(dirname "$0")/../scripts/lib/common.sh"
make_scratch_folder
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/home"
start_private_xvfb "$work" "$size" || { echo "Xvfb did not start"; exit 1; }
start_openbox || { echo "openbox did not start"; exit 1; }
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy

# "name switches" summed by kind (pooled threads, the rest) for process $1.
switches() {
  local task
  for task in /proc/"$1"/task/*; do
    awk -v name="$(tr ' ' _ <"$task/comm" 2>/dev/null)" \
      '/^voluntary_ctxt_switches/ { print name, $2 }' "$task/status" 2>/dev/null || true
  done | awk '{ if ($1 == "Thread_(pooled)") p += $2; else o += $2 } END { print p + 0, o + 0 }'
}

# Bytes a second the game writes to its sockets (the X connection), pooled
# threads' and all wake-ups a second, over $seconds seconds each.
measure() {
  local pid=$1 label=$2 p0 o0 p1 o1
  read -r p0 o0 < <(switches "$pid")
  sleep "$seconds"
  read -r p1 o1 < <(switches "$pid")
  strace -f -q -p "$pid" -e trace=write,writev,sendmsg -e signal=none -o "$work/strace" &
  local strace_pid=$!
  sleep "$seconds"
  kill -INT "$strace_pid"
  wait "$strace_pid" 2>/dev/null || true
  local bytes
  bytes=$(awk '/= [0-9]+$/ { n += $NF } END { print n + 0 }' "$work/strace")
  awk -v l="$label" -v s="$seconds" -v b="$bytes" -v p=$((p1 - p0)) -v o=$((o1 - o0)) 'BEGIN {
    printf "  %-22s %10.0f kB/s to X   pooled threads %5.1f wake-ups/s   whole process %5.1f wake-ups/s\n",
      l, b / s / 1000, p / s, (p + o) / s }'
}

peak_mib() { awk '/^VmHWM/ { printf "%.1f", $2 / 1024 }' /proc/"$1"/status; }

# Usage: run LABEL [F11 | ARGUMENTS]; F11 starts the game in a window and
# presses F11 once it shows.
run() {
  local mode=$1 window key=
  shift
  [ "${1:-}" = F11 ] && { key=F11; shift; }
  "$nagix" "$@" >"$work/nagix.out" 2>&1 &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" --name '^Nagix$' | first_line)
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" || true
  [ -n "$key" ] && { sleep 1; xdotool key "$key"; }
  sleep 3
  echo "$mode ($(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')):"
  measure "$game_pid" "intro, Toons"
  xdotool key alt+o
  sleep 0.5
  xdotool key Return # "Style", then its first item, "8 bits des années 80"
  sleep 0.3
  xdotool key Return
  sleep 1
  measure "$game_pid" "intro, 8 bits"
  xdotool key alt+o
  sleep 0.5
  xdotool key Return # "Style", then "Toons"
  sleep 0.3
  xdotool key Down Return
  sleep 1
  xdotool key alt+j
  sleep 0.5
  xdotool key n
  sleep 4 # the countdown
  local started=$SECONDS
  steer() { while :; do for key in Up Left Down Right; do xdotool key "$key"; sleep 0.6; done; done; }
  steer &
  local steer_pid=$!
  measure "$game_pid" "in play"
  local left=$((30 - (SECONDS - started)))
  [ "$left" -gt 0 ] && sleep "$left"
  kill "$steer_pid"
  wait "$steer_pid" 2>/dev/null || true
  echo "  peak memory after 30 s of play: $(peak_mib "$game_pid") MiB"
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=
}

echo "screen $size"
run windowed
run fullscreen --fullscreen
run "fullscreen by F11" F11
