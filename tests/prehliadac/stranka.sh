#!/usr/bin/env bash
# CTest entry: installs the pinned playwright-core once, then runs the browser checks
# (stranka.mjs, or the script named by KVADREL_SKRIPT); with --instalacia only the install.
set -euo pipefail
cd "$(dirname "$0")"
if ! command -v chromium >/dev/null || ! command -v node >/dev/null; then
  echo "chromium or node missing: run scripts/setup.sh" >&2
  exit 1
fi
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --silent
# The install alone, run once before the browser tests (they share node_modules and run in parallel).
[ "${1:-}" = "--instalacia" ] && exit 0
exec node "${KVADREL_SKRIPT:-stranka.mjs}" "$@"
