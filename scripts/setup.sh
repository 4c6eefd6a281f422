#!/usr/bin/env bash
# Installs every Debian package that building and testing Kvadrel needs.
# Idempotent and non-interactive; runs apt-get update only when something is missing.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config git
  libexpat1-dev libicu-dev libzip-dev libzstd-dev libssl-dev libqrencode-dev nlohmann-json3-dev
  libcairo2-dev libfreetype-dev libqpdf-dev fonts-liberation2
  libgtest-dev libxml2-dev libcpp-httplib-dev
  xz-utils zbar-tools librsvg2-bin python3 libsaxonhe-java default-jre-headless
  chromium poppler-utils qpdf unzip xdg-utils
  libgtk-3-dev libwebkit2gtk-4.1-dev xvfb xauth dbus-x11 webkit2gtk-driver x11-utils libxtst-dev
  dpkg-dev lintian appstream desktop-file-utils shared-mime-info libglib2.0-bin gtk-update-icon-cache man-db
)
# Node.js and npm run the browser tests; the machine image may bring its own newer Node.js.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
