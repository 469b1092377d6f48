#!/usr/bin/env bash
# Builds the Debian package and checks it as a player would meet it: its
# control fields and file list; then, extracted into a temporary root, the
# game starts under Xvfb from another folder with a temporary home, its
# window of the class its desktop entry names, "Options >
# Reset des Scores" saves the table, and the scores land in the player's
# $XDG_DATA_HOME while nothing is written inside the extracted /usr.
# Usage: run_package_test.sh <build-dir>
# Exits 77 (skipped) with a message where dpkg-deb is missing.
set -euo pipefail
build=$(readlink -f "$1")

fail() { echo "FAIL: $*"; exit 1; }
command -v dpkg-deb >/dev/null || { echo "SKIPPED: dpkg-deb is missing, the Debian package is not tested"; exit 77; }
. "$(dirname "$0")/../../scripts/lib/common.sh"
require_tools cpack dpkg-shlibdeps Xvfb xdotool xprop
make_scratch_folder

# --- The package ---------------------------------------------------------
make_package "$build" "$work/pkg" "$work/cpack.log"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
deb="$work/pkg/nagix_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$work/pkg")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = nagix ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
depend_names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for needed in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libsdl2-2.0-0 qt6-qpa-plugins; do
  grep -qxF "$needed" <<<"$depend_names" || fail "Depends lacks $needed: $depends"
done

dpkg-deb -c "$deb" | awk '{ print $6 ($7 ? " " $7 " " $8 : "") }' | sed 's|^\./|/|' > "$work/contents"
owners=$(dpkg-deb -c "$deb" | awk '{ print $2 }' | sort -u)
[ "$owners" = root/root ] || fail "files not owned by root: $owners"
outside=$(grep -v '^/usr/' "$work/contents" | grep -vx '/' || true)
[ -z "$outside" ] || fail "the package writes outside /usr: $outside"
# A lock or other hidden file left by a run of the game is no part of it.
hidden=$(grep -E '/\.[^/]*$' "$work/contents" || true)
[ -z "$hidden" ] || fail "the package ships hidden files: $hidden"
for f in "/usr/games/nagix -> ../lib/nagix/nagix" /usr/lib/nagix/nagix /usr/lib/nagix/scores.txt \
         /usr/lib/nagix/L1.txt /usr/lib/nagix/L5.txt /usr/lib/nagix/toon_s.bmp /usr/lib/nagix/8bits.bmp \
         /usr/lib/nagix/instructions.txt /usr/lib/nagix/intro.txt /usr/lib/nagix/move.wav \
         /usr/share/applications/io.github.nagix.Nagix.desktop /usr/share/man/man6/nagix.6.gz \
         /usr/share/man/fr/man6/nagix.6.gz \
         /usr/share/icons/hicolor/48x48/apps/io.github.nagix.Nagix.png \
         /usr/share/icons/hicolor/64x64/apps/io.github.nagix.Nagix.png \
         /usr/share/icons/hicolor/128x128/apps/io.github.nagix.Nagix.png \
         /usr/share/icons/hicolor/256x256/apps/io.github.nagix.Nagix.png \
         /usr/share/metainfo/io.github.nagix.Nagix.metainfo.xml \
         /usr/share/nagix/screenshots/playing-toons.png /usr/share/nagix/screenshots/playing-8bits.png; do
  grep -qxF "$f" "$work/contents" || fail "the package lacks $f"
done

# --- The extracted game ----------------------------------------------------
root="$work/root"
dpkg-deb -x "$deb" "$root"
grep -qxF 'Exec="/usr/lib/nagix/nagix"' "$root/usr/share/applications/io.github.nagix.Nagix.desktop" \
  || fail "the desktop entry does not start /usr/lib/nagix/nagix"
shipped="$root/usr/lib/nagix/scores.txt"
snapshot() { (cd "$root" && find . -printf '%p %y %m %s %T@\n' | sort); }
snapshot > "$work/before"

# The game runs as a player would: unprivileged, so that /usr is read-only
# to it (root may write anywhere).
chmod 755 "$work"
mkdir -p "$work/home" "$work/xdg-data" "$work/elsewhere"
as_player=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$work/home" "$work/xdg-data"
  as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
  chmod -R a-w "$root/usr"
fi
player_scores="$work/xdg-data/nagix/scores.txt"

start_private_xvfb "$work" || fail "Xvfb did not start"

cd "$work/elsewhere"   # not the program's folder
"${as_player[@]}" env -i DISPLAY="$DISPLAY" HOME="$work/home" XDG_DATA_HOME="$work/xdg-data" \
  PATH=/usr/bin:/bin QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
  "$root/usr/games/nagix" >"$work/game.log" 2>&1 &
game_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Nagix$' | first_line) \
  || { cat "$work/game.log"; fail "no window titled Nagix"; }
# An X11 desktop finds the desktop entry, and its icon, by the window's
# class.
class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = ".*", "\(.*\)"$/\1/p')
grep -qxF "StartupWMClass=$class" "$root/usr/share/applications/io.github.nagix.Nagix.desktop" \
  || fail "the desktop entry does not name the window's class $class"
sleep 1
xdotool windowfocus --sync "$window" || true

# The first run makes the player's folder; the table is made by the first
# change, from the shipped one.
[ -d "${player_scores%/*}" ] || fail "no folder \$XDG_DATA_HOME/nagix after start-up"
[ ! -e "$player_scores" ] || fail "a scores.txt under \$XDG_DATA_HOME/nagix before any change"

# A table the reset will visibly replace.
for _ in $(seq 1 10); do printf 'Ann=7\r\n'; done > "$player_scores"
[ "$(id -u)" -ne 0 ] || chown nobody "$player_scores" # the player's own
# "&Options" opens on "Style"; "Reset des Scores" is three items down
# (past "Joueurs" and "Son"; the separator is skipped).
xdotool key alt+o
sleep 0.5
xdotool key Down Down Down Return
wait_for_reset_table "$player_scores" || fail "Reset des Scores did not save the table in \$XDG_DATA_HOME: $(od -c "$player_scores" | sed -n 1,3p)"

quit_with_f10
[ "$quit_status" -eq 0 ] || { cat "$work/game.log"; fail "exit status $quit_status"; }

[ "$(id -u)" -eq 0 ] || chmod -R u+w "$root/usr"
snapshot > "$work/after"
diff "$work/before" "$work/after" >"$work/changes" || fail "the game wrote inside the extracted /usr: $(cat "$work/changes")"
echo "1 passed, 0 failed"
