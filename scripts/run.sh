#!/usr/bin/env bash
# Sets up the machine, builds Kvadrel and opens it on its built-in sample invoice: the desktop window
# when there is a display, else `kvadrel serve`, which prints the address to open in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
wasm_dir=$(scripts/wasm-build.sh | tail -n 1)
cmake --preset release -DKVADREL_WASM_DIR="$wasm_dir" >/dev/null
cmake --build --preset release -j "$(nproc)" --target kvadrel kvadrel-okno kvadrel-serve
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/cli/kvadrel open assets/ukazka-peppol-bis3.xml "$@"
fi
echo "No display: open the address below in a browser on this machine (Ctrl-C ends it)." >&2
exec build/release/cli/kvadrel serve --sample "$@"
