#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: the command, the window, the launcher, the file types, the
# icon, the man pages and completions; the system's MIME database built from our declarations maps the
# invoice files to their types.
set -u
build="$1"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
chyby=0
zle() { echo "FAIL: $*"; chyby=$((chyby + 1)); }
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
desktop="$prefix/share/applications/sk.kvadrel.Kvadrel.desktop"
for f in bin/kvadrel libexec/kvadrel/kvadrel-okno libexec/kvadrel/kvadrel-serve share/applications/sk.kvadrel.Kvadrel.desktop \
         share/mime/packages/kvadrel-mime.xml share/icons/hicolor/scalable/apps/sk.kvadrel.Kvadrel.svg \
         share/man/man1/kvadrel.1.gz share/man/sk/man1/kvadrel.1.gz share/bash-completion/completions/kvadrel \
         share/zsh/site-functions/_kvadrel; do
  [ -e "$prefix/$f" ] || zle "$f not installed"
done
[ -x "$prefix/bin/kvadrel" ] || zle "kvadrel not executable"
# Only the window's executable links the GUI, only the server's the HTTP and TLS libraries: the command
# loads none of them.
if command -v readelf >/dev/null && command -v ldd >/dev/null; then
  ! ldd "$prefix/bin/kvadrel" | grep -iE 'gtk|gdk|webkit|javascriptcore|soup|httplib|libssl' || zle "kvadrel loads the GUI or HTTP"
  ! ldd "$prefix/bin/kvadrel" | grep -iE 'cairo|qpdf|freetype' || zle "kvadrel loads the PDF libraries at start"
  readelf -d "$prefix/libexec/kvadrel/kvadrel-okno" | grep -q 'NEEDED.*webkit2gtk' || zle "kvadrel-okno does not link WebKitGTK"
  readelf -d "$prefix/libexec/kvadrel/kvadrel-serve" | grep -q 'NEEDED.*httplib' || zle "kvadrel-serve does not link the HTTP library"
fi
# The installed command finds the installed window (here without a display: the window's own error) and server.
export ASAN_OPTIONS=detect_leaks=0 LC_ALL=C.UTF-8
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/kvadrel" open >/dev/null 2>"$prefix/okno.err"
grep -q 'cannot open the display' "$prefix/okno.err" || zle "installed kvadrel does not start the installed window: $(head -2 "$prefix/okno.err")"
"$prefix/bin/kvadrel" serve --port 99999 >/dev/null 2>"$prefix/serve.err"
grep -q -- '--port takes a number' "$prefix/serve.err" || zle "installed kvadrel does not start the installed server: $(head -2 "$prefix/serve.err")"
# PDFs are written by the installed PDF module, loaded only then.
modul=$(find "$prefix" -name kvadrel-pdf.so)
[ -n "$modul" ] || zle "kvadrel-pdf.so not installed"
LD_DEBUG=files "$prefix/bin/kvadrel" pdf -o "$prefix/ukazka.pdf" "$(dirname "$0")/../assets/ukazka-peppol-bis3.xml" >/dev/null 2>"$prefix/pdf.err"
grep -q "file=$prefix/.*kvadrel-pdf.so .*dynamically loaded" "$prefix/pdf.err" || zle "installed kvadrel does not load the installed PDF module"
head -c 5 "$prefix/ukazka.pdf" 2>/dev/null | grep -q '%PDF-' || zle "installed kvadrel writes no PDF"
grep -qx 'Exec=kvadrel open %F' "$desktop" || zle "launcher Exec line"
grep -qx 'MimeType=application/xml;text/xml;application/x-isdoc;application/x-isdocx;application/zip;' "$desktop" || zle "launcher MimeType line"
grep -qx 'Icon=sk.kvadrel.Kvadrel' "$desktop" || zle "launcher Icon line"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop" || zle "desktop-file-validate"; fi
if command -v xmllint >/dev/null; then
  xmllint --noout "$prefix/share/mime/packages/kvadrel-mime.xml" || zle "MIME declarations are not well-formed"
  xmllint --noout "$prefix/share/icons/hicolor/scalable/apps/sk.kvadrel.Kvadrel.svg" || zle "icon is not well-formed"
fi
if command -v update-mime-database >/dev/null; then
  update-mime-database "$prefix/share/mime" 2>/dev/null || zle "update-mime-database"
  grep -q '^50:application/x-isdoc:\*\.isdoc$' "$prefix/share/mime/globs2" || zle "*.isdoc not mapped"
  grep -q '^50:application/x-isdocx:\*\.isdocx$' "$prefix/share/mime/globs2" || zle "*.isdocx not mapped"
fi
[ "$chyby" -eq 0 ] && echo "install layout passed"
exit $(( chyby > 0 ))
