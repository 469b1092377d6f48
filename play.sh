#!/usr/bin/env bash
# Installs what is missing, builds Nagix and starts the game; any argument
# goes to the game (./play.sh --fullscreen).
. "$(dirname -- "$0")/scripts/lib/in-bash.sh"
set -euo pipefail
cd -- "$(dirname -- "$0")"
scripts/setup.sh runtime
exec build/bin/nagix "$@"
