#!/usr/bin/env bash
# Builds the page's WebAssembly worker: the libraries from Debian's sources (scripts/wasm-deps.sh,
# cached outside the clone), then core/, app/ and wasm/ with emscripten into build/wasm.
# The last line of standard output is the folder holding kvadrel-pracovnik.js and kvadrel-pracovnik.wasm
# (the native build takes it as -DKVADREL_WASM_DIR=...).
set -euo pipefail
cd "$(dirname "$0")/.."
deps=$(scripts/wasm-deps.sh | tail -n 1)
# Debian's emscripten: its frozen cache (EM_CACHE unset), Debian's acorn for the node here.
unset EM_CACHE
export NODE_PATH=/usr/share/nodejs
bld="${KVADREL_WASM_BUILD:-build/wasm}"
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
fi
# The toolchain's try-run checks need a node that accepts the toolchain's flags.
emcmake cmake -S . -B "$bld" -G Ninja -DKVADREL_WASM=ON -DKVADREL_WASM_DEPS="$deps" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node "${launcher[@]}" >&2
cmake --build "$bld" -j "${KVADREL_WASM_JOBS:-$(nproc)}" --target kvadrel_pracovnik >&2
(cd "$bld/wasm" && pwd)
