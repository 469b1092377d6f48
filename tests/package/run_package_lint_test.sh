#!/usr/bin/env bash
# Checks the Debian package as a distribution would before taking it:
# lintian finds no error and no warning (the informational tags left are
# printed); the Description reads in `apt show` exactly as written below;
# the Maintainer is "Name <address>"; Qt's Wayland plug-in is recommended;
# the licence, the changelog and the README are in /usr/share/doc/nagix.
# Usage: run_package_lint_test.sh <build-dir> <expected-description-file>
# Exits 77 (skipped) with a message where dpkg-deb is missing.
set -euo pipefail
build=$(readlink -f "$1")
expected_description=$(readlink -f "$2")

fail() { echo "FAIL: $*"; exit 1; }
command -v dpkg-deb >/dev/null || { echo "SKIPPED: dpkg-deb is missing, the Debian package is not tested"; exit 77; }
. "$(dirname "$0")/../../scripts/lib/common.sh"
require_tools cpack dpkg-shlibdeps lintian
make_scratch_folder

make_package "$build" "$work/pkg" "$work/cpack.log"
# CPack used to warn here about the quotes of the description.
grep -i "warning" "$work/cpack.log" && fail "cpack warns"
deb=$(ls "$work"/pkg/nagix_*.deb)
field() { dpkg-deb -f "$deb" "$1"; }

# --- Control fields ----------------------------------------------------------
field Description > "$work/description"
cmp -s "$work/description" "$expected_description" \
  || fail "the Description differs from the text meant: $(diff "$expected_description" "$work/description")"
grep -qE '^[^<>@]+ <[^<>@ ]+@[^<>@ ]+\.[a-z]+>$' <<<"$(field Maintainer)" \
  || fail "Maintainer is not \"Name <address>\": $(field Maintainer)"
grep -qE '(^|, )qt6-wayland(,|$| )' <<<"$(field Recommends)" || fail "Recommends lacks qt6-wayland: $(field Recommends)"

# --- Documentation -------------------------------------------------------------
root="$work/root"
dpkg-deb -x "$deb" "$root"
doc="$root/usr/share/doc/nagix"
for f in copyright changelog.gz README.md; do
  [ -f "$doc/$f" ] || fail "the package lacks /usr/share/doc/nagix/$f"
done
grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' <<<"$(head -n 1 "$doc/copyright")" \
  || fail "the copyright file is not in the machine-readable format"
grep -qxF 'License: GPL-3+' "$doc/copyright" || fail "the copyright file does not name GPL-3+"
grep -qF '/usr/share/common-licenses/GPL-3' "$doc/copyright" || fail "the copyright file does not point to the licence text"
version=$(field Version)
changelog=$(zcat "$doc/changelog.gz")
latest=${changelog%%$'\n'*}
[[ $latest == "nagix ($version) "* ]] || fail "the changelog's latest entry is not $version: $latest"
grep -qF " -- $(field Maintainer)  " <<<"$changelog" || fail "the changelog is not signed by the Maintainer"

# --- lintian -------------------------------------------------------------------
# Every tag, informational and pedantic ones included, is shown; errors and
# warnings fail.
status=0
lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 \
  || status=$?
cat "$work/lintian"
bad=$(grep -E '^[EW]: ' "$work/lintian" || true)
[ -z "$bad" ] && [ "$status" -eq 0 ] || fail "lintian (status $status): $bad"
echo "1 passed, 0 failed"
