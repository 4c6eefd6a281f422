#!/usr/bin/env bash
# Installs every Debian package that building and testing Kvadrel needs.
# Idempotent and non-interactive; runs apt-get update only when something is missing.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config git
  libexpat1-dev libicu-dev libzip-dev libzstd-dev libssl-dev libqrencode-dev nlohmann-json3-dev libpugixml-dev
  libcairo2-dev libfreetype-dev libqpdf-dev fonts-liberation2 zlib1g-dev
  libgtest-dev libxml2-dev libcpp-httplib-dev
  xz-utils zbar-tools librsvg2-bin python3 libsaxonhe-java default-jre-headless
  chromium poppler-utils qpdf unzip xdg-utils openssl
  libgtk-3-dev libwebkit2gtk-4.1-dev xvfb xauth dbus-x11 webkit2gtk-driver x11-utils libxtst-dev
  dpkg-dev lintian appstream desktop-file-utils shared-mime-info libglib2.0-bin gtk-update-icon-cache man-db
  emscripten node-acorn make ccache icu-devtools
)
# Node.js and npm run the browser tests; the machine image may bring its own newer Node.js.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

# The WebAssembly build's libraries come from Debian's source packages: deb-src entries beside the
# machine's deb entries (the same mirrors and suites).
novy_zdroj=0
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && grep -q 'debian' "$f" && sed -n '/^Types:.*\bdeb\b/,/^$/p' "$f" | sed 's/^Types:.*/Types: deb-src/' && echo
  done | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/kvadrel-deb-src.sources >/dev/null
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/kvadrel-deb-src.list >/dev/null
  fi
  novy_zdroj=1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ] || [ "$novy_zdroj" = 1 ]; then
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The WebAssembly build's libraries, built once per machine into a cache outside the clone.
scripts_dir="$(cd "$(dirname "$0")" && pwd)"
"$scripts_dir/wasm-deps.sh" >/dev/null
