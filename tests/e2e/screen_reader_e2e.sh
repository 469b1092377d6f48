#!/usr/bin/env bash
# Reads the real program under Xvfb as a screen reader does, over the
# accessibility bus (AT-SPI) of a private session bus: the error box of a
# picture missing at start-up, closed by its OK button; the main window's
# menus and intro page; a game started from the menu, its score panel read
# by name and value, and the clock's changes heard as it runs.
# Usage: screen_reader_e2e.sh <path-to-nagix>
set -euo pipefail

nagix=$(readlink -f "$1")
fail() { echo "FAIL: $*"; exit 1; }

# A session bus of our own, so that nothing reads or disturbs the desktop's.
if [ -z "${NAGIX_OWN_SESSION_BUS:-}" ]; then
  command -v dbus-run-session >/dev/null || fail "missing dbus-run-session (./test.sh installs it)"
  NAGIX_OWN_SESSION_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/lib/common.sh"
require_tools Xvfb gdbus
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || fail "missing $launcher (./test.sh installs at-spi2-core)"
# Debian's own Python, which has the D-Bus bindings.
/usr/bin/python3 -c 'import dbus, gi' 2>/dev/null || fail "missing python3-dbus or python3-gi (./test.sh installs them)"
read_tree() { /usr/bin/python3 "$here/read_accessible_tree.py" "$@"; }
make_scratch_folder

start_private_xvfb "$work" || fail "Xvfb did not start"
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
launcher_pid=$!
trap 'kill "$launcher_pid" 2>/dev/null || true; end_of_scratch' EXIT
for _ in $(seq 1 100); do
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.1
done

# The game runs from a copy of its folder without one of its pictures.
cp -r "$(dirname "$nagix")" "$work/game"
rm "$work/game/toon_t.bmp"
cd "$work"
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 SDL_AUDIODRIVER=dummy "$work/game/nagix" \
  >"$work/game.log" 2>&1 &
game_pid=$!

# The error box: what it is, then its message naming the file.
box=$(read_tree tree Nagix 20 'Erreur de Nagix') || fail "no error box read: $box"
echo "$box"
grep -qF "| Erreur de Nagix |" <<<"$box" || fail "the error box does not say what it is"
grep -qF "| Impossible d'ouvrir le fichier toon_t.bmp" <<<"$box" ||
  fail "the error box does not read its message with the file's name"
read_tree press Nagix 10 'push button' OK || fail "the box's OK could not be pressed"

# The main window: its menus and the intro page's text.
main=$(read_tree tree Nagix 20 'Hall of fames') || fail "no intro page read: $main"
echo "$main"
for needed in '| Jeu |' '| Options |' "status bar | Écran d'accueil |" '| Hall of fames
1. Nagix : 50000 points'; do
  grep -qF "$needed" <<<"$main" || fail "the window does not read $needed"
done

# A game started from the menu, as a screen reader's user starts it.
read_tree press Nagix 10 'menu item' 'Nouvelle Partie' || fail "no menu item Nouvelle Partie"
game=$(read_tree tree Nagix 20 'Au tour du joueur 1') || fail "no score panel read: $game"
echo "$game"
for needed in '| Points du joueur 1 : 0 |  | 0' '| Vies du joueur 1 : 3 |  | 3' '| Chrono : '; do
  grep -qF "$needed" <<<"$game" || fail "the score panel does not read $needed"
done
heard=$(read_tree changes Nagix 6) || fail "no change heard: $heard"
clock_changes=$(grep -c '^name-changed | Chrono : ' <<<"$heard" || true)
echo "clock changes heard in 6 s: $clock_changes"
[ "$clock_changes" -ge 5 ] || fail "the clock's changes are not heard: $heard"

read_tree press Nagix 10 'menu item' 'Quitter' || fail "no menu item Quitter"
for _ in $(seq 1 50); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "Quitter did not end the program"
game_pid=
echo "1 passed, 0 failed"
