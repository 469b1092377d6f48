#!/usr/bin/env bash
# Brings a build folder up to date with as little time and noise as possible,
# so that starting the game again costs nothing when nothing changed:
# - it is configured only when it has no cache yet, or its cache was made for
#   another source folder or other options;
# - the build is skipped when no file of the source folder and nothing in the
#   folder of the built program changed since the last successful build;
# - otherwise it builds, showing the work done and any error, but none of the
#   lines that only say a target was already up to date.
#
# Usage: scripts/build-if-needed.sh SOURCE_DIR BUILD_DIR BUILD_TYPE TESTS [TARGET...]
#   TESTS: ON or OFF for NAGIX_BUILD_TESTS, or "either" to take the folder as
#   it was configured (OFF when it is configured now). A build with the
#   tests also turns every compiler warning into an error (NAGIX_WERROR),
#   so that the tests fail on a new warning.
#   TARGET: what to build; everything when none is given.
set -euo pipefail

source_dir=$(cd -- "$1" && pwd -P)
mkdir -p -- "$2"
build_dir=$(cd -- "$2" && pwd -P)
build_type=$3
tests=$4
shift 4
targets=("$@")

# CMake cannot build in a folder whose path holds one of these (it reads
# them as its own list separator, escape and quote): say so, not its error.
for path in "$source_dir" "$build_dir"; do
  case $path in
    *[\;\\\"]*)
      echo "CMake cannot build in a folder whose path holds ; \\ or \": $path" >&2
      echo "Move or rename the folder: spaces, accents, apostrophes, brackets and a leading dash are fine." >&2
      exit 1 ;;
  esac
done

cache="$build_dir/CMakeCache.txt"
# One stamp per set of targets: a full build also brings "nagix" up to date,
# but not the other way round.
stamp_name=${targets[*]:-all}
stamp="$build_dir/.built-${stamp_name// /+}"

cached() {
  sed -n "s/^$1:[A-Z]*=//p" "$cache"
}

needs_configure() {
  [ -f "$cache" ] || return 0
  [ "$(cached CMAKE_HOME_DIRECTORY)" = "$source_dir" ] || return 0
  [ "$(cached CMAKE_BUILD_TYPE)" = "$build_type" ] || return 0
  [ "$tests" = either ] || [ "$(cached NAGIX_BUILD_TESTS)" = "$tests" ] || return 0
  [ "$tests" != ON ] || [ "$(cached NAGIX_WERROR)" = ON ] || return 0
  return 1
}

bin="$build_dir/bin" # where the program and its data files are built

# True when some input is newer than the last successful build: a source,
# data or build file (a removed file shows as a newer folder), or the cache;
# or when the program's folder changed since (a file removed from it).
changed_since_last_build() {
  [ -f "$stamp" ] || return 0
  [ "$cache" -nt "$stamp" ] && return 0
  [ -d "$bin" ] && [ "$(stat -c %y "$bin")" = "$(cat "$stamp")" ] || return 0
  [ -n "$(newer_source_file)" ]
}

# The first file of the source folder newer than the stamp, outside git's
# folder and the build folders. Paths are taken relative to the source
# folder, so that its name is never read as a pattern (brackets, stars).
newer_source_file() {
  local prune=(-path ./.git -o -path './build*')
  case $build_dir in
    "$source_dir"/*) prune+=(-o -path "./${build_dir#"$source_dir"/}") ;;
  esac
  (cd -- "$source_dir" && find . \( "${prune[@]}" \) -prune -o -newer "$stamp" -print -quit)
}

configure() {
  local wanted=$tests log
  [ "$wanted" = either ] && wanted=OFF
  # A cache made for another source folder cannot be reused.
  if [ -f "$cache" ] && [ "$(cached CMAKE_HOME_DIRECTORY)" != "$source_dir" ]; then
    rm -f "$cache"
  fi
  log=$(mktemp)
  local options=(-DCMAKE_BUILD_TYPE="$build_type" -DNAGIX_BUILD_TESTS="$wanted")
  [ "$wanted" = ON ] && options+=(-DNAGIX_WERROR=ON)
  if ! cmake -S "$source_dir" -B "$build_dir" "${options[@]}" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}

build() {
  local command=(cmake --build "$build_dir" -j"$(nproc)")
  [ ${#targets[@]} -gt 0 ] && command+=(--target "${targets[@]}")
  local idle='^\[ *[0-9]+%\] (Built target |Automatic MOC and UIC for target )|^ninja: no work to do'
  idle+='|^g?make(\[[0-9]+\])?: (Entering|Leaving) directory'
  local status
  set +e
  "${command[@]}" 2>&1 | grep -Ev "$idle"
  status=${PIPESTATUS[0]}
  set -e
  return "$status"
}

if needs_configure; then
  configure
fi
if changed_since_last_build; then
  rm -f "$stamp"
  # The stamp keeps the time the build began, so a file changed while it
  # runs is built next time, and what the program's folder looked like after.
  touch "$stamp.start"
  build
  stat -c %y "$bin" >"$stamp"
  touch -r "$stamp.start" "$stamp"
  rm -f "$stamp.start"
fi
