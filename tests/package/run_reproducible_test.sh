#!/usr/bin/env bash
# Builds the Debian package of the last commit twice with scripts/package.sh,
# from two clones in two folders, at two different times, under different
# umasks, time zones and locales, and checks that the two packages are the
# same to the byte. On a difference it says which files differ.
# Usage: run_reproducible_test.sh <source-dir>
# Exits 77 (skipped) with a message where the source is no git checkout or
# dpkg-deb is missing.
set -euo pipefail
source=$(readlink -f "$1")

fail() { echo "FAIL: $*"; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }
command -v dpkg-deb >/dev/null || skip "dpkg-deb is missing, the Debian package is not tested"
command -v git >/dev/null && git -C "$source" rev-parse --verify -q HEAD >/dev/null \
  || skip "$source is not a git checkout: there is no commit to build twice"
commit=$(git -C "$source" rev-parse HEAD)

. "$(dirname "$0")/../../scripts/lib/common.sh"
make_scratch_folder

# build <folder> <umask> <time zone> <locale>
build() {
  local folder=$1
  git clone -q --no-checkout "$source" "$folder"
  git -C "$folder" checkout -q "$commit"
  (cd "$folder" && umask "$2" && env -u SOURCE_DATE_EPOCH TZ="$3" LC_ALL="$4" \
     scripts/package.sh >"$folder.log" 2>&1) || { tail -n 30 "$folder.log"; fail "scripts/package.sh failed in $folder"; }
  ls "$folder"/build-package/package/nagix_*.deb
}

first=$(build "$work/first" 022 UTC C.UTF-8)
sleep 2   # another second for every time the second build may record
second=$(build "$work/elsewhere/second place" 077 Pacific/Auckland C)

if ! cmp -s "$first" "$second"; then
  for deb in "$first" "$second"; do
    mkdir -p "$deb.parts"
    (cd "$deb.parts" && ar x "$deb" && tar -tvf data.tar.* > data.list && tar -tvf control.tar.* > control.list \
       && mkdir data && tar -xf data.tar.* -C data && (cd data && find . -type f -exec md5sum {} + | sort -k2) > data.md5)
  done
  for part in control.list data.list data.md5; do
    diff "$first.parts/$part" "$second.parts/$part" || true
  done
  fail "the two packages of $commit differ"
fi
echo "both builds: $(sha256sum < "$first")"
echo "1 passed, 0 failed"
