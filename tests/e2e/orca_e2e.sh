#!/usr/bin/env bash
# Plays a short game with the real screen reader and checks, step by step,
# what it says: Orca with speech-dispatcher and espeak-ng, on an X display,
# a session bus and an accessibility bus of the test's own, as a desktop
# starts them for a blind player. What Orca says is read from its debug
# log, its "SPEECH OUTPUT" lines. The game: a damaged picture at
# start-up, the intro read, two players chosen from the menus, each life
# lost, whose turn, the score panel read on demand, a game over with one
# record, the record dialog and the new table.
# Usage: orca_e2e.sh <path-to-nagix>
# Exits 77 (skipped) where Orca cannot run here, saying why.
set -euo pipefail

nagix=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "SKIP: $*"; exit 77; }

# Debian's orca, speech-dispatcher (with its espeak-ng module) and
# at-spi2-core; `script` (util-linux) gives Orca a terminal to write its log
# to, line by line.
for tool in orca speech-dispatcher espeak-ng script Xvfb openbox xdotool xprop dbus-run-session gdbus; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (./test.sh installs it)"
done
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || skip "$launcher is not installed (./test.sh installs at-spi2-core)"
# Orca refuses to start beside another Orca of the same user, and this test
# never stops someone's screen reader.
# Orca looks for another with `pgrep -u UID -x orca`, which also finds one
# that has just ended and is not yet reaped: such a one is waited for.
for _ in $(seq 1 50); do
  pgrep -u "$(id -u)" -x orca >/dev/null || break
  sleep 0.1
done
if pgrep -u "$(id -u)" -x orca >/dev/null; then
  skip "an Orca of this user runs already: a second one would not start"
fi

# A session bus of our own: nothing of the desktop's is read or disturbed.
if [ -z "${NAGIX_OWN_SESSION_BUS:-}" ]; then
  NAGIX_OWN_SESSION_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

. "$here/../../scripts/lib/common.sh"
make_scratch_folder
log="$work/orca.log"
cursor=0 # the log's lines up to here have been checked

# Orca's utterances, one a line, each after the number of the log's line it
# starts on: the lines of an utterance that holds line breaks are joined,
# each run of blanks made one.
utterances() {
  awk 'index($0, "SPEECH OUTPUT: ") { start = NR; text = substr($0, index($0, "SPEECH OUTPUT: ") + 15) }
       start && !index($0, "SPEECH OUTPUT: ") { text = text " " $0 }
       start && index(text, "\x27established\x27") { gsub(/[ \t\r]+/, " ", text); print start "\t" text; start = 0 }' "$log" 2>/dev/null
}
said_lines() { utterances | cut -f 2-; }
fail() {
  echo "FAIL: $*"
  echo "--- what Orca said last:"
  said_lines | tail -n 30
  [ -s "$work/game.log" ] && { echo "--- the game's output:"; tail -n 20 "$work/game.log"; }
  exit 1
}

# Waits up to SECONDS (15) for Orca to say TEXT after what was checked so far.
said() {
  local text=$1 seconds=${2:-15} found _
  for _ in $(seq 1 $((seconds * 10))); do
    found=$(utterances | awk -F '\t' -v from="$cursor" -v text="$text" \
      '$1 > from && index($2, text) { print $1; exit }')
    if [ -n "$found" ]; then
      cursor=$found
      echo "heard: $text"
      return 0
    fi
    sleep 0.1
  done
  fail "Orca did not say \"$text\""
}
# How many of Orca's utterances so far hold TEXT.
times_said() { said_lines | grep -c -F -- "$1" || true; }
# A menu opened with Alt and its letter, as a player presses them.
menu() {
  xdotool keydown alt
  sleep 0.2
  xdotool key "$1"
  sleep 0.2
  xdotool keyup alt
}
# An Orca command, given time to be taken.
command_key() {
  xdotool key "$@"
  sleep 0.3
}

start_private_xvfb "$work" || fail "Xvfb did not start"
# The test's own home: Openbox's, Orca's and speech-dispatcher's settings,
# and a runtime folder for speech-dispatcher's socket.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
start_openbox || fail "openbox did not start"
# The bus keeps the accessibility status in the desktop's settings, which
# the session bus's settings service may be unable to write here (its home
# is the account's, which an account without one lacks): in memory.
GSETTINGS_BACKEND=memory "$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
launcher_pid=$!
speechd_pid_file="$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid"
# Orca, then `script` once it has reaped it: no Orca of ours is left behind
# for the next screen reader of this user to find.
stop_orca() {
  [ -n "${orca_pid:-}" ] || return 0
  local orca
  orca=$(pgrep -P "$orca_pid" || true)
  [ -n "$orca" ] && kill $orca 2>/dev/null
  wait "$orca_pid" 2>/dev/null || true
  orca_pid=
}
end_of_test() {
  stop_orca
  [ -s "$speechd_pid_file" ] && kill "$(cat "$speechd_pid_file")" 2>/dev/null || true
  kill "$launcher_pid" "$wm_pid" 2>/dev/null || true
  [ -n "${NAGIX_KEEP_ORCA_LOG:-}" ] && cp "$log" "$NAGIX_KEEP_ORCA_LOG"
  end_of_scratch
}
trap end_of_test EXIT
for _ in $(seq 1 100); do
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.1
done
# As a desktop does when its screen reader starts.
for status in IsEnabled ScreenReaderEnabled; do
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status "$status" '<true>' >/dev/null ||
    fail "the accessibility status could not be set"
done

# speech-dispatcher speaks through PulseAudio unless told otherwise, and
# where there is none Orca waits for it for good at its first key press:
# here it speaks through ALSA into a device that plays nothing.
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "fr"
CONF
# Orca in French; its log goes to a terminal, which it writes line by line.
LANGUAGE=fr script -qfec "orca --debug-file=/dev/stdout --user-prefs=$work/orca-settings" /dev/null \
  >"$log" 2>&1 &
orca_pid=$!
for _ in $(seq 1 200); do
  grep -aq 'ORCA: Starting registry' "$log" 2>/dev/null && break
  kill -0 "$orca_pid" 2>/dev/null || fail "Orca ended at start-up: $(tail -n 5 "$log")"
  sleep 0.1
done
grep -aq 'ORCA: Starting registry' "$log" || fail "Orca did not start"

# The game runs from a copy of its folder with a damaged tile sheet (that
# of the 8-bit style, which the game does without): every level has a food
# just ahead of the snake and one far away, and a hall of fame that three
# foods beat (6 points each), but not one.
cp -r "$(dirname "$nagix")" "$work/game"
printf 'BM ceci n est pas une image' >"$work/game/8bits.bmp"
write_quick_levels "$work/game" 2
for points in 17 16 15 14 13 12 11 10 9 8; do printf 'Nagix=%s\r\n' "$points"; done >"$work/game/scores.txt"

cd "$work"
QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$work/game/nagix" >"$work/game.log" 2>&1 &
game_pid=$!

# The damaged file's error box: what it is, then its message once, naming
# the game's own file by its name.
said "Erreur de Nagix" 30
said "L'image 8bits.bmp n'est pas valide"
command_key Return
said "Nagix"
[ "$(times_said "n'est pas valide")" -eq 1 ] || fail "the error's message was not said once"
[ "$(times_said "$work/game/")" -eq 0 ] || fail "the game's folder was spelt out"

# The intro, on demand: "where am I" (KP_Enter) says where the player is;
# "read status bar" (Insert+KP_Enter twice) says the page on show, the hall
# of fame said as lines, not spelt out.
command_key KP_Enter
said "Écran d'accueil"
command_key Insert+KP_Enter
command_key Insert+KP_Enter
said "Écran d'accueil"
said "Hall of fames 1. Nagix : 17 points 2. Nagix : 16 points"
# "Read title" (Insert+KP_Enter once), then flat review's current line
# (KP_Up): the page again.
xdotool key Insert+KP_Enter
sleep 1
said "'Nagix'"
command_key KP_Up
said "Hall of fames 1. Nagix : 17 points"

# Sound off, then two players, from the menus.
menu o
said "Style"
command_key Down
command_key Down
said "Son"
command_key Return
menu o
said "Style"
command_key Down
command_key Right
said "1 Joueur"
command_key Down
said "2 Joueurs"
command_key Return

# A new game: whose turn, then the countdown as it shows.
menu j
said "Nouvelle Partie"
command_key Return
said "Au tour du joueur 1"
said "A vos marques..."
said "Prêt ?"
said "Partez !!!"

# During play, on demand: "read status bar" says whose turn, each player's
# points and lives and the clock, player 2's labels included, although
# they were hidden when Orca first looked.
command_key Insert+KP_Enter
command_key Insert+KP_Enter
said "Au tour du joueur 1"
said "Points du joueur 1 : "
said "Vies du joueur 1 : 3"
said "Chrono : "
said "Vies du joueur 2 : 3"
said "Points du joueur 2 : 0"
command_key KP_Enter
said "Partie, au tour du joueur 1"
# Flat review: the playfield's line (KP_Up), then the line above it
# (KP_Home), the score panel's values.
command_key KP_Up
said "Terrain de jeu"
command_key KP_Home
said "Points du joueur 1 : "
clock_read=$(times_said "Chrono")

# Player 1 eats the food ahead, then turns back into the snake's neck;
# player 2, at its first turn, is told where it is before it turns back.
# Each life lost is said with the lives left, and the turn passes.
sleep 0.5 # player 1's snake has eaten
command_key Left
said "Joueur 1 : une vie perdue, il en reste 2"
said "Au tour du joueur 2"
said "Partez !!!"
command_key KP_Enter
said "Partie, au tour du joueur 2"
command_key Left
said "Joueur 2 : une vie perdue, il en reste 2"
# Then player 2's turn back is pressed while player 1's bonus counts up,
# so that player 2 bites at its first step, before eating.
lose_lives() {
  local left=$1
  sleep 0.5 # player 1's snake has eaten
  command_key Left
  command_key Left
  said "Joueur 1 : une vie perdue, $left"
  said "Au tour du joueur 2"
  said "Partez !!!"
  said "Joueur 2 : une vie perdue, $left"
}
said "Au tour du joueur 1"
said "Partez !!!"
lose_lives "il en reste une"
said "Au tour du joueur 1"
said "Partez !!!"
lose_lives "il n'en reste aucune"

# The game over says a record follows; then the record dialog, its prompt
# said once, a name typed, and the new table's top lines.
said "Partie terminée. Nouveau record du joueur 1 !"
said "C'est un nouveau record !"
said "Joueur 1, quel est votre nom ?"
sleep 0.5
xdotool type --delay 100 Zoe
said "e"
command_key Return
said "Hall of fames. 1. Zoe : "
[ "$(times_said "quel est votre nom")" -eq 1 ] || fail "the record's prompt was not said once"
[ "$(times_said "Joueur 2, quel est votre nom")" -eq 0 ] || fail "player 2, without points, was offered a record"

# No flood: the clock, which changes ten times a second, was said only when
# asked for.
[ "$(times_said "Chrono")" -eq "$clock_read" ] || fail "the clock was said unasked"

xdotool key F10
for _ in $(seq 1 50); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "F10 did not end the program"
game_pid=
echo "1 passed, 0 failed"
