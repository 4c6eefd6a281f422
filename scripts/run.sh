#!/usr/bin/env bash
# Sets up the machine, builds Kvadrel and runs it on its built-in sample invoice.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target kvadrel
build/release/cli/kvadrel check "$@"
