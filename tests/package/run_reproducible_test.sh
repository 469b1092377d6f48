#!/usr/bin/env bash
# Builds the Debian package of the last commit twice with scripts/package.sh:
# once from a git clone, once from its release tarball (`git archive`, no
# git history in it), in two folders, at two different times, under
# different umasks, time zones and locales; checks that the two packages
# are the same to the byte. On a difference it says which files differ.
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

# package <folder> <umask> <time zone> <locale>: the package built there.
package() {
  local folder=$1
  (cd "$folder" && umask "$2" && env -u SOURCE_DATE_EPOCH TZ="$3" LC_ALL="$4" \
     scripts/package.sh >"$folder.log" 2>&1) || { tail -n 30 "$folder.log"; fail "scripts/package.sh failed in $folder"; }
  ls "$folder"/build-package/package/nagix_*.deb
}

checkout="$work/checkout"
git clone -q --no-checkout "$source" "$checkout"
git -C "$checkout" checkout -q "$commit"
first=$(package "$checkout" 022 UTC C.UTF-8)

sleep 2   # another second for every time the second build may record
release="$work/elsewhere/second place/nagix-release"
mkdir -p "$release"
git -C "$source" archive --format=tar "$commit" | tar -x -C "$release"
second=$(package "$release" 077 Pacific/Auckland C)

if ! cmp -s "$first" "$second"; then
  for deb in "$first" "$second"; do
    mkdir -p "$deb.parts"
    (cd "$deb.parts" && ar x "$deb" && tar -tvf data.tar.* > data.list && tar -tvf control.tar.* > control.list \
       && mkdir data && tar -xf data.tar.* -C data && (cd data && find . -type f -exec md5sum {} + | sort -k2) > data.md5)
  done
  for part in control.list data.list data.md5; do
    diff "$first.parts/$part" "$second.parts/$part" || true
  done
  fail "the packages of $commit from its git checkout and from its release tarball differ"
fi
echo "both builds: $(sha256sum < "$first")"
echo "1 passed, 0 failed"
