#!/usr/bin/env bash
# What ./play.sh decides before starting the game, tried on a small project
# in a folder of its own: the first launch configures and builds, a second
# one with nothing changed neither configures nor builds and prints nothing,
# and a changed or broken source, other options or a removed program each
# bring the build back; all of it in a folder whose name has spaces,
# accents, an apostrophe and a leading dash. A folder CMake cannot build in
# is refused by name.
# Usage: run_build_if_needed_test.sh path/to/build-if-needed.sh
set -euo pipefail

script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A folder named as a player might name it: spaces, accents, an
# apostrophe, brackets, a dollar and a leading dash.
src="$work/Mes jeux/l'été (2027) [copie] \$x/-nagix"
build="$src/build"
mkdir -p "$src/data"

cat >"$src/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(Tiny LANGUAGES CXX)
option(NAGIX_BUILD_TESTS "" ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
add_executable(nagix main.cpp)
add_custom_target(copy_data ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/data/level.txt ${PROJECT_BINARY_DIR}/bin/level.txt VERBATIM)
add_dependencies(nagix copy_data)
EOF
echo 'int main() { return 0; }' >"$src/main.cpp"
echo 'level' >"$src/data/level.txt"

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

launch() { # prints what a launch printed; fails the test when it failed
  "$script" "$src" "$build" Release "$@" 2>&1 || echo "EXIT $?"
}

# An edit a moment after the last build, seen even by coarse file times.
edit_later() {
  sleep 1
  touch "$1"
}

cache_time() { stat -c %Y.%y "$build/CMakeCache.txt"; }

out=$(launch either nagix)
[ -x "$build/bin/nagix" ] || fail "the first launch builds the program ($out)"
[ -f "$build/bin/level.txt" ] || fail "the first launch copies the data"
grep -q '^NAGIX_BUILD_TESTS:BOOL=OFF$' "$build/CMakeCache.txt" || fail "a new build folder is configured without tests"
grep -q 'Linking' <<<"$out" || fail "the first build shows its work: $out"

before=$(cache_time)
out=$(launch either nagix)
[ -z "$out" ] || fail "a second launch prints nothing of the build: $out"
[ "$(cache_time)" = "$before" ] || fail "a second launch does not configure again"

edit_later "$src/main.cpp"
out=$(launch either nagix)
grep -q 'Building CXX object' <<<"$out" || fail "a changed source is compiled again: $out"
out=$(launch either nagix)
[ -z "$out" ] || fail "once rebuilt, the next launch is quiet again: $out"

edit_later "$src/data/level.txt"
echo 'level 2' >>"$src/data/level.txt"
launch either nagix >/dev/null
grep -q 'level 2' "$build/bin/level.txt" || fail "a changed data file is copied again"

rm "$build/bin/nagix"
launch either nagix >/dev/null
[ -x "$build/bin/nagix" ] || fail "a removed program is built again"

out=$(launch ON)
grep -q '^NAGIX_BUILD_TESTS:BOOL=ON$' "$build/CMakeCache.txt" || fail "asking for the tests configures with them"
before=$(cache_time)
out=$(launch either nagix)
[ "$(cache_time)" = "$before" ] || fail "playing takes a build with tests as it is"
[ -z "$out" ] || fail "and builds nothing more for it: $out"

edit_later "$src/main.cpp"
echo 'int main() { return missing; }' >"$src/main.cpp"
out=$(launch either nagix)
grep -q 'missing' <<<"$out" || fail "a broken source shows the compiler's error: $out"
grep -q '^EXIT' <<<"$out" || fail "and the launch stops there"
out=$(launch either nagix)
grep -q '^EXIT' <<<"$out" || fail "a failed build is not taken for a finished one"

quoted="$work/a \"quoted\" name"
mkdir -p "$quoted"
cp "$src/CMakeLists.txt" "$src/main.cpp" "$quoted/"
out=$("$script" "$quoted" "$quoted/build" Release either 2>&1 || echo "EXIT $?")
grep -qF "CMake cannot build in a folder whose path holds" <<<"$out" || fail "a folder CMake cannot build in is named: $out"
[ ! -e "$quoted/build/CMakeCache.txt" ] || fail "and nothing is configured there"

[ "$failures" -eq 0 ] && echo "all build decisions right"
exit "$failures"
