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
# The command starts with the fewest shared objects: ICU, zstd and the C++ run-time are linked in
# (where the build links them statically), libzip with libcrypto and libqrencode are loaded only when a
# ZIP is read or a QR code drawn; each of those still works from the installed files.
kvadrel="$prefix/bin/kvadrel"
potrebuje=$(readelf -d "$kvadrel" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
! grep -qiE 'libzip|qrencode|libcrypto|libssl' <<<"$potrebuje" || zle "kvadrel NEEDs libraries loaded on demand: $potrebuje"
if grep -q '^KVADREL_STATICKY_PRIKAZ:BOOL=ON' "$build/CMakeCache.txt"; then
  ! grep -qiE 'icu|zstd' <<<"$potrebuje" || zle "kvadrel NEEDs libraries it links in: $potrebuje"
  grep -q '^KVADREL_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" || ! grep -qiE 'stdc\+\+|gcc_s' <<<"$potrebuje" ||
    zle "kvadrel NEEDs the C++ run-time: $potrebuje"
  readelf -h "$kvadrel" | grep -q 'Type:.*DYN' || zle "kvadrel is not position-independent"
fi
ukazka="$(dirname "$0")/../assets/ukazka-peppol-bis3.xml"
LD_DEBUG=files "$kvadrel" --version >/dev/null 2>"$prefix/verzia.err"
! grep -E 'calling init: .*(libzip|qrencode|libcrypto)' "$prefix/verzia.err" || zle "kvadrel --version loads libraries it does not need"
# ZIP input: libzip (and the libcrypto it needs) loaded then, the entries read from the container.
mkdir -p "$prefix/zip"
cp "$ukazka" "$prefix/zip/a.xml"
cp "$(dirname "$0")/fixtures/ubl/"*.xml "$prefix/zip/" 2>/dev/null
python3 -c 'import sys, zipfile, pathlib
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for f in sorted(pathlib.Path(sys.argv[2]).glob("*.xml")): z.write(f, f.name)' "$prefix/faktury.zip" "$prefix/zip"
LD_DEBUG=files "$kvadrel" check --lang en "$prefix/faktury.zip" >"$prefix/zip.out" 2>"$prefix/zip.err"
grep -q 'calling init: .*libzip' "$prefix/zip.err" || zle "reading a ZIP does not load libzip"
grep -q '^faktury/a.xml' "$prefix/zip.out" || zle "the installed kvadrel reads no ZIP entry: $(grep -v '^ ' "$prefix/zip.out" | head -3)"
[ "$(grep -c '^faktury/' "$prefix/zip.out")" -eq "$(ls "$prefix/zip" | wc -l)" ] || zle "not every ZIP entry read"
# XLSX export of the ZIP's documents: a ZIP of well-formed parts, holding the sample's number.
"$kvadrel" export -o "$prefix/doklady.xlsx" "$prefix/faktury.zip" >/dev/null 2>&1 || zle "XLSX export failed"
if command -v unzip >/dev/null; then
  unzip -tq "$prefix/doklady.xlsx" >/dev/null || zle "XLSX is not a sound ZIP"
  unzip -p "$prefix/doklady.xlsx" xl/worksheets/sheet1.xml xl/sharedStrings.xml 2>/dev/null | grep -q '2026045' ||
    zle "XLSX lacks the sample invoice"
fi
# PAY by square: the SVG code (libqrencode loaded then) and the code drawn on the invoice page's PDF
# read back by zbarimg as the same payload.
LD_DEBUG=files "$kvadrel" qr -o "$prefix/qr.svg" "$ukazka" >"$prefix/qr.out" 2>"$prefix/qr.err"
grep -q 'calling init: .*qrencode' "$prefix/qr.err" || zle "drawing a QR code does not load libqrencode"
platba=$(head -1 "$prefix/qr.out")
[[ "$platba" == 0005G0006IK0T2UG92RS* ]] || zle "qr payload: $platba"
grep -q 'aria-label="QR"' "$prefix/qr.svg" || zle "qr wrote no code"
"$kvadrel" render -o "$prefix/stranka.html" "$ukazka" >/dev/null 2>&1
grep -q '<svg[^>]*aria-label="QR"' "$prefix/stranka.html" || zle "the invoice page has no PAY by square code"
if command -v pdftoppm >/dev/null && command -v zbarimg >/dev/null; then
  pdftoppm -png -r 200 -singlefile "$prefix/ukazka.pdf" "$prefix/ukazka-qr"
  [ "$(zbarimg -q --raw "$prefix/ukazka-qr.png" 2>/dev/null)" = "$platba" ] || zle "the PDF's PAY by square code differs from qr's payload"
fi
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
