#!/usr/bin/env bash
# Another CMake project (a packager's, a test harness) includes Nagix with
# add_subdirectory: Nagix must find its own sources, data, scripts and
# install rules, and leave the outer project's settings alone. Configures a
# tiny outer project, builds the data, the icons and the manual page, and
# compiles one source of the game (a full build is left to the main tree),
# from a folder whose name has spaces, accents, an apostrophe, brackets and
# a leading dash.
# Usage: run_subproject_test.sh <source-dir>
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A copy of the sources in a folder named as a player might name one:
# nothing of the build may read its name as a pattern or split it.
source="$work/Mes jeux/l'été (2027) [copie] \$x/-nagix"
mkdir -p "$source"
(cd -- "$1" && tar -c --exclude='./build*' --exclude=./.git .) | tar -x -C "$source"

mkdir "$work/outer"
cat > "$work/outer/CMakeLists.txt" <<OUTER
cmake_minimum_required(VERSION 3.25)
project(Outer LANGUAGES CXX)
add_subdirectory("$source" nagix)
OUTER
build="$work/build"
cmake -S "$work/outer" -B "$build" -G "Unix Makefiles" -DNAGIX_BUILD_TESTS=OFF >"$work/configure.log" 2>&1 \
  || { cat "$work/configure.log"; fail "the outer project does not configure"; }

grep -qx 'CMAKE_INSTALL_PREFIX:PATH=/usr/local' "$build/CMakeCache.txt" \
  || fail "Nagix changed the outer project's install prefix: $(grep ^CMAKE_INSTALL_PREFIX "$build/CMakeCache.txt")"
[ ! -e "$build/CPackConfig.cmake" ] || fail "Nagix set up packaging for the outer project"
grep -qF "$source/cmake/NagixInstallSteps.cmake" "$build/nagix/cmake_install.cmake" \
  || fail "the install rules do not use Nagix's own scripts"

cmake --build "$build" --target nagix_data nagix_man nagix_icons >"$work/build.log" 2>&1 \
  || { tail -20 "$work/build.log"; fail "the data, manual page or icons do not build"; }
for f in L1.txt L5.txt toon_s.bmp instructions.txt move.wav scores.txt; do
  [ -f "$build/nagix/bin/$f" ] || fail "$f is not beside the subproject's program"
done
[ -f "$build/nagix/man/nagix.6.gz" ] || fail "no manual page in the subproject's build"
[ -f "$build/nagix/man/fr/nagix.6.gz" ] || fail "no French manual page in the subproject's build"
[ -f "$build/nagix/icons/48x48/io.github.nagix.Nagix.png" ] || fail "no icon in the subproject's build"

# Compiling one source proves the include paths.
make -C "$build/nagix" halloffame/ScoresStore.cpp.o >"$work/compile.log" 2>&1 \
  || { tail -20 "$work/compile.log"; fail "the game's sources do not compile as a subproject"; }
echo "1 passed, 0 failed"
