#!/usr/bin/env bash
# Builds the Debian package (build/package/kvadrel_VERSION_ARCH.deb) from an optimised build of this
# tree with Debian's hardening flags (JOBS=N limits the build's parallelism); install it with
# `apt-get install ./build/package/kvadrel_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset balik \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build --preset balik -j "${JOBS:-$(nproc)}"
cpack -G DEB -B build/package --config build/balik/CPackConfig.cmake
ls build/package/kvadrel_*.deb
