#!/usr/bin/env bash
# CTest entry: the desktop window under a virtual X server and its own D-Bus session.
# Usage: okno.sh KVADREL OUTDIR SNIMKA TAHAJ PIS SPOJENIE [KVADREL.html] (the helpers built beside the
# tests; the standalone page, when the build made it, is opened from disk in WebKitGTK's own browser).
# Skipped (exit 77) where WebKitWebDriver or the X tools are missing.
set -euo pipefail
kvadrel=$(realpath "$1")
vystup=$(realpath -m "$2")
snimka=$(realpath "$3")
tahaj=$(realpath "$4")
pis=$(realpath "$5")
spojenie=$(realpath "$6")
samostatna=${7:+$(realpath "$7")}
cd "$(dirname "$0")"
testy=$PWD
for n in WebKitWebDriver xvfb-run dbus-run-session node xwininfo xprop; do
  command -v "$n" >/dev/null || { echo "SKIP: $n missing (scripts/setup.sh installs it)"; exit 77; }
done
[ -d node_modules/selenium-webdriver ] || npm ci --no-audit --no-fund --silent
# The window runs with a home of its own: its settings, the panels' starting folder and anything a
# path typed into a panel resolves against stay inside the test's scratch folder.
domov=$(mktemp -d)
trap 'rm -rf "$domov"' EXIT
export HOME="$domov" XDG_CONFIG_HOME="$domov/.config" XDG_DATA_HOME="$domov/.local/share" XDG_CACHE_HOME="$domov/.cache"
cd "$domov"
KVADREL_SAMOSTATNA="$samostatna" xvfb-run -a -s "-screen 0 1400x1000x24" dbus-run-session -- node "$testy/okno.mjs" "$kvadrel" "$vystup" "$snimka" "$tahaj" "$pis"
xvfb-run -a dbus-run-session -- node "$testy/spojenie.mjs" "$spojenie"
if [ -n "$samostatna" ]; then
  xvfb-run -a -s "-screen 0 1400x1000x24" dbus-run-session -- node "$testy/samostatna.mjs" "$samostatna" "$vystup/samostatna"
fi
