#!/usr/bin/env bash
# Installs what is missing, builds Nagix with its tests and runs every test;
# then builds the game and its tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer with clang (in build-san) and runs them, the
# end-to-end run and the loaders' fuzz smoke runs included. Both builds fail
# on any compiler warning. Every stage runs even when one before it failed,
# unless it needs that one's build; a summary at the end says how each
# stage went and why each skipped test was skipped.
. "$(dirname -- "$0")/scripts/lib/in-bash.sh"
set -uo pipefail
cd -- "$(dirname -- "$0")" || exit 1
. scripts/lib/stages.sh

build_sanitized() {
  cmake -S . -B build-san -DNAGIX_SANITIZE=ON -DNAGIX_WERROR=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= >/dev/null \
    && cmake --build build-san -j"$(nproc)"
}

run_stage "set-up and build (build)" scripts/setup.sh test
run_stage_after "set-up and build (build)" "tests (build)" run_ctest build
run_stage_after "set-up and build (build)" "sanitizer build (build-san)" build_sanitized
run_stage_after "sanitizer build (build-san)" "tests (build-san)" run_ctest build-san
print_summary
