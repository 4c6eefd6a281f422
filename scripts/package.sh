#!/usr/bin/env bash
# Builds the Debian package (kvadrel_VERSION_ARCH.deb in build/package/) from an optimised build of
# this tree; install it with `apt-get install ./build/package/kvadrel_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build --preset release -j "$(nproc)"
cpack -G DEB -B build/package --config build/release/CPackConfig.cmake
ls build/package/kvadrel_*.deb
