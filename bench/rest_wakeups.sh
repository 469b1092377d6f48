#!/usr/bin/env bash
# What the game does while nothing happens, in a real X window under a
# private Xvfb: wake-ups a second of each thread (its voluntary context
# switches, /proc/PID/task/*/status: each is a sleep that ended) and system
# calls a second (strace -c -f attached for as many seconds, after the
# switches are counted, since tracing adds switches of its own), on the intro, in play
# (steered with xdotool), and on the intro again once the game's sounds
# have ended; then the peak memory (VmHWM) after 30 s of play beside
# bench/bare_window shown as long.
#
# The sound device is SDL's "dummy" driver by default: its thread wakes as
# a real device's does, and CI has no sound card. Set SDL_AUDIODRIVER to
# measure another (an empty value lets SDL choose, as a player's game does).
# Usage: bench/rest_wakeups.sh [build-dir] [seconds per measure]
set -euo pipefail
build=$(readlink -f "${1:-build}")
seconds=${2:-10}
nagix=$build/bin/nagix
bare=$build/bench/bare_window
for program in "$nagix" "$bare"; do
  [ -x "$program" ] || { echo "missing $program: build the project first"; exit 1; }
done
for tool in Xvfb xdotool strace; do
  command -v "$tool" >/dev/null || { echo "needs $tool"; exit 1; }
done

. "$(dirname "$0")/../scripts/lib/common.sh"
make_scratch_folder
mkdir -m 700 "$work/runtime" "$work/home"
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/home"
start_private_xvfb "$work" || { echo "Xvfb did not start"; exit 1; }
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=${SDL_AUDIODRIVER-dummy}

# "tid name switches" for every thread of process $1.
switches() {
  local task
  for task in /proc/"$1"/task/*; do
    awk -v tid="${task##*/}" -v name="$(tr ' ' _ <"$task/comm" 2>/dev/null)" \
      '/^voluntary_ctxt_switches/ { n += $2 } END { print tid, name, n }' "$task/status" 2>/dev/null || true
  done
}

# Wake-ups a second of each thread of process $1, and system calls a second
# of the whole process, over $seconds seconds; $2 names the measure.
measure() {
  local pid=$1 label=$2
  switches "$pid" >"$work/before"
  sleep "$seconds"
  switches "$pid" >"$work/after"
  strace -c -f -q -p "$pid" -o "$work/strace" &
  local strace_pid=$!
  sleep "$seconds"
  kill -INT "$strace_pid"
  wait "$strace_pid" 2>/dev/null || true
  echo "$label, over $seconds s:"
  # A thread born during the measure counts from zero; one that ended is lost.
  awk -v s="$seconds" 'NR == FNR { was[$1] = $3; next }
    { n = ($3 - was[$1]) / s; total += n; printf "    %-16s %7.1f wake-ups/s\n", $2, n }
    END { printf "  whole process     %7.1f wake-ups/s\n", total }' "$work/before" "$work/after"
  awk -v s="$seconds" '$NF == "total" { printf "  system calls      %7.1f /s\n", $4 / s }' "$work/strace"
}

# The window of process $1 once it is shown.
window_of() {
  timeout 20 xdotool search --sync --onlyvisible --pid "$1" --name "$2" | head -n 1
}

peak_kib() { awk '/^VmHWM/ { print $2 }' /proc/"$1"/status; }

echo "sound driver: ${SDL_AUDIODRIVER:-chosen by SDL}"
"$nagix" >"$work/nagix.out" 2>&1 &
game_pid=$!
window=$(window_of "$game_pid" '^Nagix$') || { echo "no window titled Nagix"; exit 1; }
xdotool windowfocus --sync "$window" || true
sleep 3 # past the first paint: pads looked for, intro running
measure "$game_pid" "intro, before any sound"

xdotool key alt+j
sleep 0.5
xdotool key n
sleep 4 # the "power" sound and the countdown
play_started=$(date +%s)
# Round and round a small square, so that the snake lives and the sounds of
# each step go on.
steer() {
  local key
  while :; do
    for key in Up Left Down Right; do
      xdotool key "$key"
      sleep 0.6
    done
  done
}
steer &
steer_pid=$!
measure "$game_pid" "in play"
left=$((30 - ($(date +%s) - play_started)))
[ "$left" -gt 0 ] && sleep "$left"

kill "$steer_pid"
wait "$steer_pid" 2>/dev/null || true
game_peak=$(peak_kib "$game_pid")
xdotool key Escape
sleep 1
xdotool key Escape # a record dialog, if the game ended in one
sleep 5 # the sounds have ended
measure "$game_pid" "intro, after sounds"
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=

"$bare" &
game_pid=$!
window_of "$game_pid" '^Bare$' >/dev/null || { echo "no window titled Bare"; exit 1; }
sleep 3
measure "$game_pid" "bare window"
bare_peak=$(peak_kib "$game_pid")
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=

awk -v g="$game_peak" -v b="$bare_peak" 'BEGIN {
  printf "peak memory (VmHWM): nagix after 30 s of play %.1f MiB, bare window %.1f MiB (+%.1f MiB)\n", g / 1024, b / 1024, (g - b) / 1024 }'
echo "what the game said on the terminal:"
sed 's/^/  /' "$work/nagix.out"
