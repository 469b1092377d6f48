#!/usr/bin/env bash
# Installs the built game into a temporary prefix and checks what a player
# gets: one folder with the program and its data, a launcher on the PATH, a
# desktop entry and icons named after the game's id, metainfo and the manual
# page in English and French; a program that looks for libraries only where
# the system keeps them (no search path of its own); that every installed file
# is listed in install_manifest.txt, so that removing the listed files
# uninstalls it all; and that neither a second install nor a rebuild
# overwrites a player's hall of fame. The prefix holds a space and a "$", as
# a player's folder may.
# Usage: run_install_test.sh <build-dir> <source-dir>
set -euo pipefail
build=$1
source=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/my games \$1"
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
game="$prefix/lib/nagix"
for f in nagix scores.txt L1.txt L5.txt toon_s.bmp toon_s2.bmp toon_t.bmp 8bits.bmp intro.txt intro8.txt \
         instructions.txt move.wav eat.wav ohno.wav applause.wav power.wav nagix.png; do
  [ -e "$game/$f" ] || fail "$f is not installed beside the program"
done
[ "$(readlink "$prefix/bin/nagix")" = ../lib/nagix/nagix ] || fail "the launcher is not a relative link to the program"
[ "$(readlink -f "$prefix/bin/nagix")" = "$(readlink -f "$game/nagix")" ] || fail "no launcher on the PATH"

# The id the metainfo gives names the desktop entry and the icons.
ls "$prefix"/share/metainfo/*.metainfo.xml >/dev/null 2>&1 || fail "no metainfo installed"
app_id=$(sed -n 's|^ *<id>\(.*\)</id>$|\1|p' "$prefix"/share/metainfo/*.metainfo.xml)
[ "$(basename "$prefix"/share/metainfo/*.metainfo.xml)" = "$app_id.metainfo.xml" ] || fail "the metainfo is not named after $app_id"
desktop="$prefix/share/applications/$app_id.desktop"
[ -f "$desktop" ] || fail "no desktop entry $app_id.desktop: $(ls "$prefix/share/applications")"
# One quoted argument: inside the quotes "$" is escaped as \$, and the
# entry's own string escape doubles that backslash.
grep -qxF "Exec=\"$tmp/my games \\\\\$1/lib/nagix/nagix\"" "$desktop" \
  || fail "the desktop entry does not start the installed program: $(grep ^Exec= "$desktop")"
# The launcher's second action opens the game on the whole screen, for a
# player on a sofa.
grep -qxF "Exec=\"$tmp/my games \\\\\$1/lib/nagix/nagix\" --fullscreen" "$desktop" \
  || fail "the desktop entry has no fullscreen action: $(grep ^Exec= "$desktop")"
grep -qxF "Icon=$app_id" "$desktop" || fail "the desktop entry's icon is not $app_id: $(grep ^Icon= "$desktop")"
grep -q "Categories=Game;" "$desktop" || fail "the desktop entry is not in the games menu"
if command -v desktop-file-validate >/dev/null; then
  report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
  [ -z "$report" ] || fail "desktop-file-validate: $report"
else
  echo "desktop-file-validate is not installed (package desktop-file-utils): the entry is not validated"
fi

png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }
for size in 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon installed"
  [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $(png_size "$icon")"
done
[ -f "$prefix/share/man/man6/nagix.6.gz" ] || fail "no manual page installed"
[ -f "$prefix/share/man/fr/man6/nagix.6.gz" ] || fail "no French manual page installed"
# `man nagix` finds the English page, and the French one in French.
if command -v man >/dev/null; then
  for case in "C:man6" "fr:fr/man6"; do
    found=$(MANPATH="$prefix/share/man" LC_ALL=C.UTF-8 man -L "${case%%:*}" -w nagix 2>&1) || true
    [ "$found" = "$prefix/share/man/${case#*:}/nagix.6.gz" ] || fail "man -L ${case%%:*} finds: $found"
  done
else
  echo "man is not installed (package man-db): where man finds the pages is not checked"
fi
search_path=$(readelf -d "$game/nagix" | grep -E '\((RUNPATH|RPATH)\)' || true)
[ -z "$search_path" ] || fail "the installed program carries a library search path: $search_path"

# Every file and link written is in the manifest; removing the listed files
# leaves only empty folders.
manifest="$build/install_manifest.txt"
while IFS= read -r -d '' f; do
  grep -qxF "$f" "$manifest" || fail "$f is installed but missing from install_manifest.txt"
done < <(find "$prefix" ! -type d -print0)
tr '\n' '\0' < "$manifest" | xargs -0 rm -f
left=$(find "$prefix" ! -type d)
[ -z "$left" ] || fail "uninstalling by the manifest leaves: $left"

# A player's scores survive a reinstall, and are still listed.
cmake --install "$build" --prefix "$prefix" >/dev/null
printf 'Ann=99999\r\n' > "$game/scores.txt"
cmake --install "$build" --prefix "$prefix" >/dev/null
grep -q 'Ann=99999' "$game/scores.txt" || fail "reinstalling overwrote scores.txt"
grep -qxF "$game/scores.txt" "$manifest" || fail "a kept scores.txt is missing from the manifest"

# ...and a rebuild: the build copies scores.txt only when none is there.
target="$tmp/rebuild/scores.txt"
cmake -DSOURCE="$source/data/scores.txt" -DTARGET="$target" -P "$source/cmake/CopyIfMissing.cmake"
cmp -s "$target" "$source/data/scores.txt" || fail "a first build did not ship scores.txt"
printf 'Bob=1\r\n' > "$target"
cmake -DSOURCE="$source/data/scores.txt" -DTARGET="$target" -P "$source/cmake/CopyIfMissing.cmake"
grep -q 'Bob=1' "$target" || fail "rebuilding overwrote scores.txt"
echo "1 passed, 0 failed"
