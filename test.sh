#!/usr/bin/env bash
# Installs what is missing, builds Nagix with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh test
cd build
ctest --output-on-failure -j"$(nproc)"
