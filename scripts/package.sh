#!/usr/bin/env bash
# Builds the Debian package of Nagix: build-package/package/nagix_<version>_<arch>.deb.
# Installs what the build needs first (with apt-get, through sudo when you
# are not root). Then: sudo apt-get install ./build-package/package/nagix_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
# Files and folders readable by all, whatever the caller's umask, as
# dpkg-buildpackage does: CPack records the modes it finds.
umask 022

packages=(build-essential cmake pkg-config qt6-base-dev qt6-qpa-plugins libsdl2-dev
          fonts-dejavu-core dpkg-dev file)
. scripts/lib/common.sh
install_missing_packages "${packages[@]}"

# Every time recorded in the package is the release's, the date of the
# changelog's latest entry, as Debian's own builds take it: a git checkout
# and a release tarball of one commit give the same bytes, whenever built.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^ -- .*  \([A-Z][a-z][a-z], .*\)$/\1/p' docs/changelog.in | first_line)" +%s)
  export SOURCE_DATE_EPOCH
fi

# A build folder of its own, without the tests; CPack installs under /usr.
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DNAGIX_BUILD_TESTS=OFF >/dev/null
cmake --build build-package -j"$(nproc)"
(cd build-package && cpack -G DEB)
ls build-package/package/nagix_*.deb
