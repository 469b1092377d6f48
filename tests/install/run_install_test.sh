#!/usr/bin/env bash
# Installs the built game into a temporary prefix and checks what a player
# gets: one folder with the program and its data, a launcher on the PATH, a
# desktop entry and an icon; and that neither a second install nor a rebuild
# overwrites a player's hall of fame.
# Usage: run_install_test.sh <build-dir> <source-dir>
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
game="$prefix/lib/nagix"
for f in nagix scores.txt L1.txt L5.txt toon_s.bmp toon_s2.bmp toon_t.bmp 8bits.bmp intro.txt intro8.txt \
         instructions.txt move.wav eat.wav ohno.wav applause.wav power.wav nagix.png; do
  [ -e "$game/$f" ] || fail "$f is not installed beside the program"
done
[ "$(readlink -f "$prefix/bin/nagix")" = "$(readlink -f "$game/nagix")" ] || fail "no launcher on the PATH"
desktop="$prefix/share/applications/nagix.desktop"
grep -qx "Exec=$game/nagix" "$desktop" || fail "the desktop entry does not start the installed program"
grep -qx "Icon=nagix" "$desktop" || fail "the desktop entry has no icon"
grep -q "Categories=Game;" "$desktop" || fail "the desktop entry is not in the games menu"
[ -f "$prefix/share/icons/hicolor/256x256/apps/nagix.png" ] || fail "no icon installed"

# A player's scores survive a reinstall.
printf 'Ann=99999\r\n' > "$game/scores.txt"
cmake --install "$build" --prefix "$prefix" >/dev/null
grep -q 'Ann=99999' "$game/scores.txt" || fail "reinstalling overwrote scores.txt"

# ...and a rebuild: the build copies scores.txt only when none is there.
target="$prefix/rebuild/scores.txt"
cmake -DSOURCE="$source/data/scores.txt" -DTARGET="$target" -P "$source/cmake/CopyIfMissing.cmake"
cmp -s "$target" "$source/data/scores.txt" || fail "a first build did not ship scores.txt"
printf 'Bob=1\r\n' > "$target"
cmake -DSOURCE="$source/data/scores.txt" -DTARGET="$target" -P "$source/cmake/CopyIfMissing.cmake"
grep -q 'Bob=1' "$target" || fail "rebuilding overwrote scores.txt"
echo "1 passed, 0 failed"
