#!/usr/bin/env bash
# The real program answers --version, --help and a wrong option (shown
# escaped) without a display, and one version runs through the release: the
# program, the metainfo's latest release (dated as the changelog's latest
# entry), the changelog and the manual page.
# Usage: run_release_test.sh <nagix> <version> <metainfo.xml> <changelog.gz> <nagix.6.gz>
set -euo pipefail
nagix=$1
version=$2
metainfo=$3
changelog=$4
manpage=$5
fail() { echo "FAIL: $*"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# No display of any kind: a question must not need one.
run() {
  local status=0
  env -i PATH=/usr/bin:/bin HOME="$tmp" timeout 20 "$nagix" "$@" >"$tmp/out" 2>"$tmp/err" || status=$?
  echo "$status"
}

[ "$(run --version)" = 0 ] || fail "--version: status $(run --version), $(cat "$tmp/err")"
[ "$(cat "$tmp/out")" = "nagix $version" ] || fail "--version prints: $(cat "$tmp/out")"
[ ! -s "$tmp/err" ] || fail "--version writes to the error output: $(cat "$tmp/err")"

[ "$(run --help)" = 0 ] || fail "--help: status $(run --help), $(cat "$tmp/err")"
grep -q '^Utilisation : nagix' "$tmp/out" || fail "--help is not the French usage: $(cat "$tmp/out")"
[ "$(grep -c 'GPL-3.0-or-later' "$tmp/out")" = 1 ] || fail "--help does not state the licence on one line"

[ "$(run --no-such-option)" = 2 ] || fail "a wrong option does not end with status 2"
[ ! -s "$tmp/out" ] || fail "a wrong option writes to the standard output"
[ "$(wc -l <"$tmp/err")" = 1 ] || fail "a wrong option is not one line: $(cat "$tmp/err")"
grep -qF -- '--no-such-option' "$tmp/err" || fail "the error does not name the option: $(cat "$tmp/err")"
# What was typed is shown escaped: it cannot add a line that reads as the
# game's, nor send the terminal a command.
[ "$(run $'x\nnagix : OK' $'\e[2J')" = 2 ] || fail "a wrong argument does not end with status 2"
[ "$(wc -l <"$tmp/err")" = 1 ] || fail "a wrong argument with a line break is not one line: $(cat "$tmp/err")"
grep -qF 'x\nnagix : OK' "$tmp/err" || fail "the line break is not shown as \\n: $(cat "$tmp/err")"
! grep -q $'\e' "$tmp/err" || fail "an escape byte reaches the terminal: $(od -c "$tmp/err" | head -n 3)"

# One version everywhere.
changelog_text=$(zcat "$changelog")
latest=${changelog_text%%$'\n'*}
[[ $latest == "nagix ($version) "* ]] || fail "the changelog's latest entry is not $version: $latest"
changelog_date=$(sed -n 's/^ -- .*>  \(.*\)$/\1/p' <<<"$changelog_text")
changelog_date=${changelog_date%%$'\n'*}
release_date=$(date -u -d "$changelog_date" +%F) || fail "the changelog's date cannot be read: $changelog_date"
grep -qF "<release version=\"$version\" date=\"$release_date\">" "$metainfo" \
  || fail "the metainfo's latest release is not $version of $release_date: $(grep '<release ' "$metainfo")"
[ "$(grep -c '<release ' "$metainfo")" -ge 1 ] || fail "the metainfo has no release"
grep -q "^\.TH NAGIX 6 .* \"Nagix $version\" " <<<"$(zcat "$manpage")" || fail "the manual page is not of Nagix $version"
echo "1 passed, 0 failed"
