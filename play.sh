#!/usr/bin/env bash
# Installs what is missing, builds Nagix and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh runtime
exec build/bin/nagix
