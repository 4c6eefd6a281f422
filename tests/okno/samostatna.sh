#!/usr/bin/env bash
# CTest entry: the standalone kvadrel.html from disk in WebKitGTK under a virtual X server.
# Usage: samostatna.sh KVADREL.html OUTDIR. Skipped (exit 77) where WebKitWebDriver or xvfb is missing.
set -euo pipefail
html=$(realpath "$1")
vystup=$(realpath -m "$2")
cd "$(dirname "$0")"
for n in WebKitWebDriver xvfb-run dbus-run-session node; do
  command -v "$n" >/dev/null || { echo "SKIP: $n missing (scripts/setup.sh installs it)"; exit 77; }
done
[ -d node_modules/selenium-webdriver ] || npm ci --no-audit --no-fund --silent
domov=$(mktemp -d)
trap 'rm -rf "$domov"' EXIT
export HOME="$domov" XDG_CONFIG_HOME="$domov/.config" XDG_DATA_HOME="$domov/.local/share" XDG_CACHE_HOME="$domov/.cache"
xvfb-run -a -s "-screen 0 1400x1000x24" dbus-run-session -- node "$PWD/samostatna.mjs" "$html" "$vystup"
