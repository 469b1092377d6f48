#!/usr/bin/env bash
# Ends the real program while a change of the hall of fame waits for a
# scores folder that another copy holds: by SIGTERM (a logout, kill), by
# SIGINT (Ctrl+C) and by the window manager's close (Openbox under Xvfb).
# Each time the program goes on until the folder is free, saves the change,
# and ends by itself with status 0. Then two players make records while the
# folder is held: each is asked in turn without the game freezing, and both
# records are saved under their own names once the folder is free, the
# window having been closed by the window manager meanwhile.
# Usage: session_end_e2e.sh <path-to-nagix>
set -euo pipefail

nagix=$(readlink -f "$1")
fail() { echo "FAIL: $*"; release_folder; exit 1; }

. "$(dirname "$0")/../../scripts/lib/common.sh"
require_tools Xvfb openbox xdotool xprop
make_scratch_folder
start_private_xvfb "$work" || fail "Xvfb did not start"
start_openbox || fail "openbox did not start"

cp -r "$(dirname "$nagix")" "$work/game"
table=$(for _ in $(seq 1 10); do printf 'Ann=1\r\n'; done)
reset_table=$(for k in 0 1 2 3 4; do printf 'Nagix=%d\r\n' $(((5 - k) * 10000)); done
              for k in 5 6 7 8 9; do printf 'Nagix=%d\r\n' $(((10 - k) * 1000)); done)

# Another copy of the game in the middle of a save, stopped there: it holds
# byte 0 of the folder's lock file, as every copy does while it saves.
hold_folder() {
  /usr/bin/python3 - "$work/game/.nagix-lock" <<'PY' &
import fcntl, os, signal, struct, sys
fd = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT, 0o600)
fcntl.fcntl(fd, fcntl.F_OFD_SETLK, struct.pack("hhqqi", fcntl.F_WRLCK, 0, 0, 1, 0))
print("held", flush=True)
signal.pause()
PY
  holder_pid=$!
  sleep 0.5
}

release_folder() {
  [ -n "${holder_pid:-}" ] || return 0
  kill "$holder_pid" 2>/dev/null || true
  wait "$holder_pid" 2>/dev/null || true
  holder_pid=
}

# Starts the game on its intro, holds the folder, and asks "Reset des
# Scores", which must wait.
start_with_a_waiting_change() {
  printf '%s' "$table" >"$work/game/scores.txt"
  rm -f "$work/game/.nagix-lock"
  (cd "$work" && QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy exec "$work/game/nagix") &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Nagix$' | first_line) || fail "no window titled Nagix"
  sleep 1
  hold_folder
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" || true
  # "&Options", then its last item, "Reset des Scores".
  xdotool key alt+o
  sleep 0.5
  xdotool key Up Return
  sleep 0.5
  [ "$(cat "$work/game/scores.txt")" = "$table" ] || fail "the reset did not wait for the folder"
}

# Waits up to `seconds` for the game to end; sets ended_status.
wait_for_the_end() {
  local seconds=$1 _
  for _ in $(seq 1 $((seconds * 10))); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && return 1
  ended_status=0
  wait "$game_pid" || ended_status=$?
  game_pid=
}

for ending in SIGTERM SIGINT close; do
  echo "--- $ending"
  start_with_a_waiting_change
  case $ending in
    close)
      xdotool windowactivate --sync "$window" 2>/dev/null || true
      xdotool key alt+F4 ;; # Openbox's own close
    *) kill -s "$ending" "$game_pid" ;;
  esac
  sleep 1
  kill -0 "$game_pid" 2>/dev/null || fail "$ending ended the game before the change was saved"
  release_folder
  wait_for_the_end 5 || fail "$ending: the game did not end once the folder was free"
  [ "$ended_status" -eq 0 ] || fail "$ending: exit status $ended_status"
  [ "$(cat "$work/game/scores.txt")" = "$reset_table" ] || fail "$ending: the waiting change was lost"
done
echo "--- two records while the folder is held"
# Levels where the snake starts with one food just ahead (and another far
# away, so the level goes on); a hall of fame any eaten food beats.
write_quick_levels "$work/game"
table=$(for _ in $(seq 1 10); do printf 'Nagix=1\r\n'; done)
printf '%s' "$table" >"$work/game/scores.txt"
(cd "$work" && QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy exec "$work/game/nagix") &
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Nagix$' | first_line) || fail "no window titled Nagix"
sleep 1
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" || true
# "&Options" > "Joueurs" > "2 Joueurs", then "&Jeu" > "&Nouvelle Partie".
xdotool key alt+o
sleep 0.3
xdotool key Down Right Down Return
sleep 0.5
xdotool key alt+j
sleep 0.5
xdotool key n
sleep 5
hold_folder
# Six lives lost in turn by turning back into the snake's own neck once it
# has eaten the food ahead and stopped at the right edge.
for wait_for_next_level in 7 7 7 7 7 0; do
  xdotool key Left
  sleep "$wait_for_next_level"
done
record_dialog() { timeout "$1" xdotool search --sync --onlyvisible --name "^C'est un nouveau record !$" | first_line; }
dialog=$(record_dialog 30) || fail "no record dialog after the game over"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool type Alice
xdotool key Return
# Player 2 is asked right after the applause: the game over neither waits
# for the folder nor stops on a box.
second=$(record_dialog 6) || fail "player 2's dialog did not come"
xdotool windowactivate --sync "$second" 2>/dev/null || true
xdotool key ctrl+a
xdotool type Bob
xdotool key Return
sleep 3
# The box saying the folder stays held, once.
boxes=$(xdotool search --onlyvisible --name '^Nagix$' | grep -vc "^$window$" || true)
[ "$boxes" -le 1 ] || fail "$boxes boxes"
[ "$boxes" -eq 1 ] && { xdotool key Return; sleep 0.5; }
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key alt+F4
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the window manager's close ended the game before the records were saved"
release_folder
wait_for_the_end 5 || fail "the game did not end once the folder was free"
[ "$ended_status" -eq 0 ] || fail "exit status $ended_status"
grep -q '^Alice=' "$work/game/scores.txt" || fail "player 1's record was lost: $(cat "$work/game/scores.txt")"
grep -q '^Bob=' "$work/game/scores.txt" || fail "player 2's record was lost: $(cat "$work/game/scores.txt")"
[ "$(grep -c '^Alice=' "$work/game/scores.txt")" -eq 1 ] || fail "a record under another player's name"
echo "1 passed, 0 failed"
