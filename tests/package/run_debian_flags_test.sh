#!/usr/bin/env bash
# Builds the game as Debian's debhelper builds a CMake package: the flags of
# dpkg-buildflags (with all hardening) in the environment, CPPFLAGS added to
# the compiler's flags as debhelper does, CMAKE_BUILD_TYPE=None so that the
# project adds no optimisation of its own, and a verbose log. blhc, which
# Debian runs on its build logs, must find no flag missing from any compile
# or link; the program installed as the package would hold it carries no
# library search path of its own.
# Usage: run_debian_flags_test.sh <source-dir>
# Exits 77 (skipped) with a message where dpkg-buildflags or blhc is missing.
set -euo pipefail
source=$(readlink -f "$1")
fail() { echo "FAIL: $*"; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }
command -v dpkg-buildflags >/dev/null || skip "dpkg-buildflags is missing (package dpkg-dev)"
command -v blhc >/dev/null || skip "blhc is not installed (package blhc): the build's flags are not checked"
. "$(dirname "$0")/../../scripts/lib/common.sh"
make_scratch_folder

build="$work/build"
log="$work/build.log"
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
(
  cd "$work"
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_BUILD_OPTIONS="parallel=$(nproc)"
  eval "$(dpkg-buildflags --export=sh)"
  # CMake reads no CPPFLAGS: debhelper adds them to the compiler's flags.
  export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS"
  # blhc reads a log as Debian's builders write it: the environment (its
  # parallel builds interleave their lines), then dpkg-buildpackage's
  # architecture, and the build.
  echo "DEB_BUILD_OPTIONS=$DEB_BUILD_OPTIONS"
  echo "dpkg-buildpackage: info: host architecture $arch"
  cmake -S "$source" -B "$build" -G "Unix Makefiles" -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_INSTALL_SYSCONFDIR=/etc -DCMAKE_INSTALL_LOCALSTATEDIR=/var -DCMAKE_INSTALL_RUNSTATEDIR=/run \
    -DCMAKE_EXPORT_NO_PACKAGE_REGISTRY=ON -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
    -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON -DFETCHCONTENT_FULLY_DISCONNECTED=ON \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DCMAKE_VERBOSE_MAKEFILE=ON \
    -DCMAKE_INSTALL_LIBDIR="lib/$multiarch" -DNAGIX_BUILD_TESTS=OFF
  make -C "$build" -j"$(nproc)"
) >"$log" 2>&1 || { tail -n 30 "$log"; fail "the build with Debian's flags failed"; }

compiles=$(grep -cE '(^|/)c\+\+ .* -c ' "$log" || true)
[ "$compiles" -gt 0 ] || fail "the log shows no compiler command: the build is not verbose"
report=$(blhc --all --arch="$arch" "$log" 2>&1) || fail "blhc: $report"
[ -z "$report" ] || fail "blhc: $report"
echo "blhc: every flag in all $compiles compiles and the links"

DESTDIR="$work/root" cmake --install "$build" >/dev/null
program="$work/root/usr/lib/$multiarch/nagix/nagix"
[ -x "$program" ] || fail "no program at /usr/lib/$multiarch/nagix/nagix"
search_path=$(readelf -d "$program" | grep -E '\((RUNPATH|RPATH)\)' || true)
[ -z "$search_path" ] || fail "the installed program carries a library search path: $search_path"
echo "1 passed, 0 failed"
