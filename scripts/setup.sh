#!/usr/bin/env bash
# Shared set-up of ./play.sh and ./test.sh: install what is missing from
# Debian's packages, then configure and build Nagix into ./build.
# Usage: scripts/setup.sh [runtime|test]
set -euo pipefail
cd -- "$(dirname -- "$0")/.."

# Root building in a player's clone (sudo ./play.sh) would leave files there
# that the player can no longer replace, and every later build would fail.
owner=$(stat -c %U .)
if [ "$(id -u)" -eq 0 ] && [ "$(stat -c %u .)" -ne 0 ]; then
  echo "This folder belongs to $owner: run the command as $owner, without sudo." >&2
  echo "It asks for sudo by itself, only to install missing packages; built as root," >&2
  echo "the folder would hold files that $owner could not replace." >&2
  exit 1
fi

what=${1:-runtime}

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-qpa-plugins libsdl2-dev
  fonts-dejavu-core
)
if [ "$what" = test ]; then
  packages+=(googletest libgtest-dev libgmock-dev libbenchmark-dev
             xvfb xdotool x11-utils imagemagick libxcb1-dev)
  # A real window manager for the record dialog's end-to-end check.
  packages+=(openbox)
  # bench/step_instructions.sh counts a step's instructions with callgrind.
  packages+=(valgrind)
  # The sanitizer build and the loaders' fuzz harnesses (libFuzzer).
  packages+=(clang libclang-rt-14-dev)
  # Checks of the desktop entry, the metainfo, the manual page and the
  # Debian package.
  packages+=(desktop-file-utils appstream groff-base man-db dpkg-dev file lintian git)
  # The software centre's catalog composed from the metainfo, the manual
  # pages' lint, and the flags in a build log as Debian checks them.
  packages+=(appstream-compose mandoc blhc)
  # The end-to-end run as a native Wayland client, in a Weston compositor.
  packages+=(weston qt6-wayland)
  # The game read as a screen reader reads it: the accessibility bus on a
  # private session bus, and a reader of the bus.
  packages+=(at-spi2-core dbus-daemon libglib2.0-bin python3-dbus python3-gi)
  # The game heard with the real screen reader: Orca, speaking through
  # speech-dispatcher and espeak-ng; `script` gives Orca's log a terminal.
  packages+=(orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng bsdutils)
fi

. scripts/lib/common.sh
install_missing_packages "${packages[@]}"

# Playing needs only the game, from whatever build is there; the tests need
# a build with them. Nothing is configured or built when nothing changed.
if [ "$what" = test ]; then
  scripts/build-if-needed.sh . build RelWithDebInfo ON
else
  scripts/build-if-needed.sh . build RelWithDebInfo either nagix
fi
