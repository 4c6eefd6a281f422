#!/usr/bin/env bash
# Sets up the machine, builds the tests with AddressSanitizer and UBSan, and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset asan
cmake --build --preset asan -j "$(nproc)"
# The window test types paths into real GTK panels and has failed intermittently on those steps: a
# failed test gets up to two more runs.
ctest --preset asan --repeat until-pass:3 --timeout 900
