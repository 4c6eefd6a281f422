#!/usr/bin/env bash
# The Debian package end to end: built by CPack from this build tree, checked by lintian, holding
# exactly what `cmake --install` installs, unpacked into a scratch folder whose share/ (after the cache
# updates the system's triggers run) makes `gio open faktura.isdoc` start Kvadrel's window with it.
# Usage: balik.sh BUILD_DIR. Skipped (exit 77) where the packaging or window tools are missing.
set -uo pipefail
build=$(realpath "$1")
testy=$(cd "$(dirname "$0")" && pwd)
for n in cpack dpkg-deb dpkg-shlibdeps lintian appstreamcli update-mime-database update-desktop-database gio \
         xvfb-run dbus-run-session WebKitWebDriver node; do
  command -v "$n" >/dev/null || { echo "SKIP: $n missing (scripts/setup.sh installs it)"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chyby=0
zle() { echo "FAIL: $*"; chyby=$((chyby + 1)); }

# The package, built from the build tree as scripts/package.sh builds it.
cpack -G DEB -B "$tmp/deb" --config "$build/CPackConfig.cmake" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; exit 1; }
deb=$(ls "$tmp"/deb/kvadrel_*.deb)

# lintian: no errors (the warnings kept are listed with reasons in the package's notes).
lintian --fail-on error --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1 || zle "lintian: $(grep '^E:' "$tmp/lintian.log" | head -5)"
grep '^[EW]:' "$tmp/lintian.log"

# The package holds what `cmake --install` installs, no more and no less.
cmake --install "$build" --prefix "$tmp/instalacia/usr" >/dev/null
(cd "$tmp/instalacia" && find . -type f | sed 's#^\./##' | sort) >"$tmp/instalovane"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort >"$tmp/v-baliku"
diff "$tmp/instalovane" "$tmp/v-baliku" >"$tmp/rozdiel" || zle "package differs from the install: $(head -5 "$tmp/rozdiel")"
for f in usr/bin/kvadrel usr/libexec/kvadrel/kvadrel-okno usr/libexec/kvadrel/kvadrel-serve usr/share/applications/sk.kvadrel.Kvadrel.desktop \
         usr/share/metainfo/sk.kvadrel.Kvadrel.metainfo.xml usr/share/man/man1/kvadrel.1.gz \
         usr/share/zsh/vendor-completions/_kvadrel usr/share/doc/kvadrel/copyright; do
  grep -qx "$f" "$tmp/v-baliku" || zle "$f missing from the package"
done
# The dependencies are the libraries the binaries link (dpkg-shlibdeps), not a written list.
zavislosti=$(dpkg-deb -f "$deb" Depends)
for k in libc6 libwebkit2gtk-4.1-0 libgtk-3-0 libicu72 fonts-liberation2 libzip4 libqrencode4 libssl3; do
  [[ "$zavislosti" == *"$k"* ]] || zle "Depends lacks $k: $zavislosti"
done
dpkg-deb -e "$deb" "$tmp/control"
for s in preinst postinst prerm postrm; do [ ! -e "$tmp/control/$s" ] || zle "unexpected maintainer script $s"; done

# Unpacked, with the caches the system's triggers build after an install; the system's own share/
# stays after it (GTK needs its settings schemas).
koren="$tmp/koren"
dpkg-deb -x "$deb" "$koren"
share="$koren/usr/share"
domov="$tmp/domov"
mkdir -p "$domov"
export HOME="$domov" XDG_CONFIG_HOME="$domov/.config" XDG_DATA_HOME="$domov/.local/share" XDG_CACHE_HOME="$domov/.cache"
export XDG_DATA_DIRS="$share:/usr/share" PATH="$koren/usr/bin:$PATH" ASAN_OPTIONS=detect_leaks=0 LC_ALL=C.UTF-8
appstreamcli validate --no-net "$share/metainfo/sk.kvadrel.Kvadrel.metainfo.xml" >"$tmp/as.log" 2>&1 || zle "appstreamcli: $(cat "$tmp/as.log")"
update-mime-database "$share/mime" || zle "update-mime-database"
update-desktop-database "$share/applications" || zle "update-desktop-database"
command -v gtk-update-icon-cache >/dev/null && { gtk-update-icon-cache -q -f -t "$share/icons/hicolor" || zle "gtk-update-icon-cache"; }

# Kvadrel is the default for its own types and one of the offers for XML and ZIP; it sets no default
# for anything (no mimeapps.list or defaults.list of its own).
for typ in application/x-isdoc application/x-isdocx; do
  mime=$(gio mime "$typ" 2>&1)
  [[ "$(head -1 <<<"$mime")" == *"$typ"*": sk.kvadrel.Kvadrel.desktop" ]] || zle "not the default for $typ: $mime"
done
for typ in application/xml application/zip; do
  mime=$(gio mime "$typ" 2>&1)
  [[ "$(sed -n '/Registered applications/,$p' <<<"$mime")" == *sk.kvadrel.Kvadrel.desktop* ]] || zle "not offered for $typ: $mime"
done
! grep -qE '(^|/)(mimeapps\.list|defaults\.list)$' "$tmp/v-baliku" || zle "the package sets default applications"

# An invoice opened as a file manager opens it, seen loaded in the window.
faktura="$tmp/faktura.isdoc"
cp "$testy/../assets/ukazka-peppol-bis3.xml" "$faktura"
[ "$(gio info -a standard::content-type "$faktura" | awk '/content-type/ { print $2 }')" = application/x-isdoc ] || zle "faktura.isdoc is not application/x-isdoc"
[ -d "$testy/okno/node_modules/selenium-webdriver" ] || (cd "$testy/okno" && npm ci --no-audit --no-fund --silent)
cd "$tmp"
xvfb-run -a dbus-run-session -- node "$testy/okno/balik.mjs" "$koren/usr/bin/kvadrel" "$faktura" "2026045" || zle "the window"

[ "$chyby" -eq 0 ] && echo "package passed"
exit $(( chyby > 0 ))
