#!/usr/bin/env bash
# Installs what is missing, builds Nagix with its tests and runs every test;
# then builds the game and its tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer with clang (in build-san) and runs them, the
# end-to-end run and the loaders' fuzz smoke runs included. Both builds fail
# on any compiler warning.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh test
(cd build && ctest --output-on-failure -j"$(nproc)")

cmake -S . -B build-san -DNAGIX_SANITIZE=ON -DNAGIX_WERROR=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= >/dev/null
cmake --build build-san -j"$(nproc)"
(cd build-san && ctest --output-on-failure -j"$(nproc)")
