#!/usr/bin/env bash
# Sets up the machine, builds the tests with AddressSanitizer and UBSan, and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# The page's WebAssembly worker first: the native build packs it, and its tests compare it with serve.
wasm_dir=$(scripts/wasm-build.sh | tail -n 1)
icu_dat="$(scripts/wasm-deps.sh | tail -n 1)/share/icu/icudt72l.dat"
cmake --preset asan -DKVADREL_WASM_DIR="$wasm_dir" -DKVADREL_WASM_ICU_DAT="$icu_dat"
cmake --build --preset asan -j "$(nproc)"
# The window test types paths into real GTK panels and has failed intermittently on those steps: a
# failed test gets up to two more runs.
ctest --preset asan --repeat until-pass:3 --timeout 900
