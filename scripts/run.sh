#!/usr/bin/env bash
# Sets up the machine, builds Kvadrel and opens it on its built-in sample invoice: in the default
# browser when there is a display, else by printing the address to open. Ctrl-C ends it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target kvadrel
if { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; } && command -v xdg-open >/dev/null; then
  exec build/release/cli/kvadrel serve --sample --open "$@"
fi
echo "No display: open the address below in a browser on this machine." >&2
exec build/release/cli/kvadrel serve --sample "$@"
