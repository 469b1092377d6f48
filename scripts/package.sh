#!/usr/bin/env bash
# Builds the Debian package of Nagix: build-package/package/nagix_<version>_<arch>.deb.
# Installs what the build needs first (with apt-get, through sudo when you
# are not root). Then: sudo apt-get install ./build-package/package/nagix_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake pkg-config qt6-base-dev qt6-qpa-plugins libsdl2-dev
          fonts-dejavu-core dpkg-dev file)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A build folder of its own, without the tests; CPack installs under /usr.
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DNAGIX_BUILD_TESTS=OFF >/dev/null
cmake --build build-package -j"$(nproc)"
(cd build-package && cpack -G DEB)
ls build-package/package/nagix_*.deb
