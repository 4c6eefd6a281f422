#!/usr/bin/env bash
# Builds the C and C++ libraries that the WebAssembly module links, from Debian's source packages
# (`apt-get source`, pinned by version) with Debian's emscripten, into a cache outside the clone.
# Prints the prefix (include/, lib/, share/icu/) on its last line of standard output.
#
# The prefix is keyed by the compiler and the common flags; each library carries a stamp keyed by its
# version and its recipe, so a machine that built them once builds nothing again, and a changed recipe
# rebuilds only that library. Only the library targets are built: no tools, tests or documentation.
#
# Environment: KVADREL_WASM_CACHE (default /var/cache/kvadrel-wasm as root, else
# $XDG_CACHE_HOME/kvadrel-wasm), KVADREL_WASM_JOBS (default: the number of cores).
set -euo pipefail

if [ "$(id -u)" -eq 0 ]; then vychodzi=/var/cache/kvadrel-wasm; else vychodzi="${XDG_CACHE_HOME:-$HOME/.cache}/kvadrel-wasm"; fi
CACHE="${KVADREL_WASM_CACHE:-$vychodzi}"
JOBS="${KVADREL_WASM_JOBS:-$(nproc)}"

# Debian's emscripten: its frozen cache holds every libc/libc++ variant (EM_CACHE stays unset), the
# node here is not Debian's (NODE_PATH finds Debian's acorn).
unset EM_CACHE
export NODE_PATH=/usr/share/nodejs
# The configure checks run test programs under node, whose fetch() cannot read the .wasm from a path.
export NODE_OPTIONS=--no-experimental-fetch
# Native wasm exceptions and setjmp everywhere: the two modes cannot be mixed in one link, and the
# JavaScript-emulated ones are much slower.
FLAGS="-O2 -fwasm-exceptions -sSUPPORT_LONGJMP=wasm"
export CFLAGS="$FLAGS" CXXFLAGS="$FLAGS" LDFLAGS="$FLAGS"

kluc=$( { emcc --version | head -n 1; echo "$FLAGS"; } | sha256sum | cut -c1-12)
PREFIX="$CACHE/$kluc"
SRC="$CACHE/src"
mkdir -p "$PREFIX/.stamps" "$PREFIX/lib/pkgconfig" "$PREFIX/include" "$SRC" "$CACHE/build"
export EM_PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig" PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig" PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig"

log() { echo "wasm-deps: $*" >&2; }

# zdroj PACKAGE VERSION: the unpacked source tree of that Debian source package, printed.
# apt-get source needs the deb-src entries that scripts/setup.sh adds. When the mirror lacks the
# Debian patch files of a version, the upstream tarball of that same version is unpacked without them.
zdroj() {
  local balik=$1 verzia=$2 ciel="$SRC/$1_$2"
  if [ ! -f "$ciel/.hotovo" ]; then
    rm -rf "$ciel" && mkdir -p "$ciel"
    (cd "$ciel" && apt-get source -qq --download-only "$balik=$verzia" >&2 2>"$ciel/apt.log") || log "$balik $verzia: not every file of the source package is on the mirror (see $ciel/apt.log)"
    local dsc
    dsc=$(ls "$ciel"/*.dsc 2>/dev/null | head -n 1 || true)
    if [ -n "$dsc" ] && (cd "$ciel" && dpkg-source -x "$(basename "$dsc")" strom >/dev/null 2>&1); then
      :
    else
      local orig
      orig=$(ls "$ciel"/*.orig.tar.* 2>/dev/null | grep -v '\.asc$' | grep -v -- '-ft2' | head -n 1 || true)
      [ -n "$orig" ] || { log "$balik $verzia: no source on the mirror"; return 1; }
      log "$balik $verzia: building the upstream tarball without Debian's patches"
      rm -rf "$ciel/strom" && mkdir "$ciel/strom" && tar -xf "$orig" -C "$ciel/strom" --strip-components=1
    fi
    touch "$ciel/.hotovo"
  fi
  echo "$ciel/strom"
}

# emscripten's CMake toolchain; its try-run checks need a node that accepts the toolchain's flags.
emcmake_konfig() {
  local zdr=$1 bld=$2; shift 2
  emcmake cmake -S "$zdr" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >&2
}
# Autotools: cross-compiling for wasm32, with the prefix visible to the preprocessor and linker.
emconfigure_konfig() {
  emconfigure ./configure --host=wasm32-unknown-linux --prefix="$PREFIX" --disable-shared --enable-static \
    CPPFLAGS="-I$PREFIX/include" LDFLAGS="$FLAGS -L$PREFIX/lib" "$@" >&2
}

build_zlib() {
  local s; s=$(zdroj zlib 1:1.2.13.dfsg-1)
  cd "$s" && CHOST=wasm32 emconfigure ./configure --static --prefix="$PREFIX" >&2
  emmake make -j"$JOBS" libz.a >&2 && emmake make install-libs >&2
  install -m644 zlib.h zconf.h "$PREFIX/include/"
}
build_zstd() {
  local s; s=$(zdroj libzstd 1.5.4+dfsg2-5)
  emcmake_konfig "$s/build/cmake" "$B" -DZSTD_BUILD_PROGRAMS=OFF -DZSTD_BUILD_TESTS=OFF -DZSTD_BUILD_SHARED=OFF \
    -DZSTD_BUILD_STATIC=ON -DZSTD_MULTITHREAD_SUPPORT=OFF -DZSTD_LEGACY_SUPPORT=OFF
  cmake --build "$B" -j"$JOBS" --target libzstd_static >&2
  install -m644 "$B/lib/libzstd.a" "$PREFIX/lib/" && install -m644 "$s"/lib/{zstd.h,zstd_errors.h,zdict.h} "$PREFIX/include/"
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\nName: zstd\nDescription: zstd\nVersion: 1.5.4\nLibs: -L${libdir} -lzstd\nCflags: -I${includedir}\n' "$PREFIX" > "$PREFIX/lib/pkgconfig/libzstd.pc"
}
build_expat() {
  local s; s=$(zdroj expat 2.5.0-1+deb12u2)
  emcmake_konfig "$s/expat" "$B" -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
    -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_PKGCONFIG=ON
  # Debian's security patches test `XML_DTD == 1`, as the autotools configuration defines it.
  sed -i 's/^#define XML_DTD$/#define XML_DTD 1/' "$B/expat_config.h"
  cmake --build "$B" -j"$JOBS" >&2 && cmake --install "$B" >&2
}
build_jpeg() {
  local s; s=$(zdroj libjpeg-turbo 1:2.1.5-2)
  emcmake_konfig "$s" "$B" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
  cmake --build "$B" -j"$JOBS" --target jpeg-static >&2
  install -m644 "$B/libjpeg.a" "$PREFIX/lib/" && install -m644 "$B/jconfig.h" "$s"/{jpeglib.h,jmorecfg.h,jerror.h} "$PREFIX/include/"
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\nName: libjpeg\nDescription: libjpeg\nVersion: 2.1.5\nLibs: -L${libdir} -ljpeg\nCflags: -I${includedir}\n' "$PREFIX" > "$PREFIX/lib/pkgconfig/libjpeg.pc"
}
build_qrencode() {
  local s; s=$(zdroj qrencode 4.1.1-1)
  emcmake_konfig "$s" "$B" -DWITH_TOOLS=NO -DWITH_TESTS=NO -DWITHOUT_PNG=YES
  cmake --build "$B" -j"$JOBS" --target qrencode >&2
  install -m644 "$B/libqrencode.a" "$PREFIX/lib/" && install -m644 "$s/qrencode.h" "$PREFIX/include/"
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\nName: libqrencode\nDescription: qrencode\nVersion: 4.1.1\nLibs: -L${libdir} -lqrencode\nCflags: -I${includedir}\n' "$PREFIX" > "$PREFIX/lib/pkgconfig/libqrencode.pc"
}
# SHA-256 of backup archives: libmd's SHA-256 (the BSD implementation) instead of OpenSSL's whole libcrypto.
build_md() {
  local s; s=$(zdroj libmd 1.0.4-2)
  cd "$s" && emconfigure_konfig >&2
  emmake make -j"$JOBS" -C src libmd.la >&2
  install -m644 src/.libs/libmd.a "$PREFIX/lib/" && install -m644 include/sha2.h "$PREFIX/include/"
}
build_freetype() {
  local s; s=$(zdroj freetype 2.12.1+dfsg-5+deb12u4)
  emcmake_konfig "$s" "$B" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON -DZLIB_ROOT="$PREFIX"
  cmake --build "$B" -j"$JOBS" >&2 && cmake --install "$B" >&2
}
build_pixman() {
  local s; s=$(zdroj pixman 0.42.2-1)
  cd "$s" && emconfigure_konfig --disable-openmp --disable-loongson-mmi --disable-mmx --disable-sse2 --disable-ssse3 \
    --disable-vmx --disable-arm-simd --disable-arm-neon --disable-arm-a64-neon --disable-arm-iwmmxt --disable-mips-dspr2 \
    --disable-gcc-inline-asm --disable-gtk --disable-libpng --disable-timers
  emmake make -j"$JOBS" -C pixman libpixman-1.la >&2 && emmake make -C pixman install-libLTLIBRARIES install-libpixmanincludeHEADERS >&2
  emmake make install-pkgconfigDATA >&2
}
build_cairo() {
  local s; s=$(zdroj cairo 1.16.0-7)
  cd "$s"
  # The generated autotools files come with the tarball; keep make from regenerating them.
  find . -name 'configure' -o -name 'Makefile.in' -o -name 'aclocal.m4' -o -name 'config.h.in' | xargs touch
  ax_cv_c_float_words_bigendian=no emconfigure_konfig --enable-ft --enable-pdf --disable-fc --disable-png \
    --disable-xlib --disable-xcb --disable-xlib-xrender --disable-gobject --disable-script --disable-trace \
    --disable-interpreter --disable-ps --disable-svg --disable-full-testing --disable-valgrind --disable-symbol-lookup \
    --disable-glesv2 --disable-gl --disable-egl --disable-glx --disable-wgl --disable-quartz --disable-directfb \
    --without-x CFLAGS="$FLAGS -DCAIRO_NO_MUTEX=1"
  emmake make -j"$JOBS" -C src libcairo.la >&2
  emmake make -C src install-libLTLIBRARIES install-cairoincludeHEADERS install-nodist_cairoincludeHEADERS install-pkgconfigDATA >&2
}
build_libzip() {
  local s; s=$(zdroj libzip 1.7.3-1)
  emcmake_konfig "$s" "$B" -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF -DZLIB_ROOT="$PREFIX"
  cmake --build "$B" -j"$JOBS" --target zip >&2
  install -m644 "$B/lib/libzip.a" "$PREFIX/lib/" && install -m644 "$s/lib/zip.h" "$B/zipconf.h" "$PREFIX/include/"
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\nName: libzip\nDescription: libzip\nVersion: 1.7.3\nRequires.private: zlib\nLibs: -L${libdir} -lzip\nCflags: -I${includedir}\n' "$PREFIX" > "$PREFIX/lib/pkgconfig/libzip.pc"
}
build_qpdf() {
  local s; s=$(zdroj qpdf 11.3.0-1+deb12u1)
  emcmake_konfig "$s" "$B" -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON -DBUILD_DOC=OFF -DUSE_IMPLICIT_CRYPTO=OFF \
    -DREQUIRE_CRYPTO_NATIVE=ON -DRANDOM_DEVICE=/dev/urandom -DINSTALL_EXAMPLES=OFF -DZLIB_ROOT="$PREFIX" \
    -DCMAKE_CXX_FLAGS="$FLAGS"
  cmake --build "$B" -j"$JOBS" --target libqpdf >&2
  install -m644 "$B/libqpdf/libqpdf.a" "$PREFIX/lib/" && mkdir -p "$PREFIX/include/qpdf"
  install -m644 "$s"/include/qpdf/*.h "$s"/include/qpdf/*.hh "$PREFIX/include/qpdf/"
  install -m644 "$B"/libqpdf/qpdf/*.h "$PREFIX/include/qpdf/" 2>/dev/null || true
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\nName: libqpdf\nDescription: qpdf\nVersion: 11.3.0\nRequires.private: zlib libjpeg\nLibs: -L${libdir} -lqpdf\nCflags: -I${includedir}\n' "$PREFIX" > "$PREFIX/lib/pkgconfig/libqpdf.pc"
}
# ICU: common and i18n for wasm32. The cross build reads the native configuration of the same source
# (configure and its two cross files only; nothing native is compiled). The data is not built here:
# the module links a subset of Debian's prebuilt data file, made by the project's build with Debian's
# icupkg and genccode of the same version (share/icu/ holds the full file and those two tools).
build_icu() {
  local s; s=$(zdroj icu 72.1-3+deb12u1)
  local nat="$B/natívne" wasm="$B/wasm"
  mkdir -p "$nat" "$wasm"
  (cd "$nat" && env -u CFLAGS -u CXXFLAGS -u LDFLAGS CC=gcc CXX=g++ "$s/source/configure" --disable-tests --disable-samples \
    --disable-extras --disable-icuio --disable-layoutex --disable-dyload >&2 && make config/icucross.mk config/icucross.inc >&2)
  (cd "$wasm" && emconfigure "$s/source/configure" --host=wasm32-unknown-linux --with-cross-build="$nat" \
    --prefix="$PREFIX" --enable-static --disable-shared --disable-tools --disable-tests --disable-samples \
    --disable-extras --disable-icuio --disable-layoutex --disable-dyload --with-data-packaging=archive \
    CFLAGS="$FLAGS" CXXFLAGS="$FLAGS -std=c++17" CPPFLAGS="-DU_HAVE_MMAP=0 -DUCONFIG_NO_FILE_IO=0" >&2)
  mkdir -p "$wasm/lib"
  emmake make -j"$JOBS" -C "$wasm/common" >&2 && emmake make -j"$JOBS" -C "$wasm/i18n" >&2
  install -m644 "$wasm"/lib/libicuuc.a "$wasm"/lib/libicui18n.a "$PREFIX/lib/"
  mkdir -p "$PREFIX/include/unicode" "$PREFIX/share/icu/bin" "$PREFIX/share/icu/lib"
  install -m644 "$s"/source/common/unicode/*.h "$s"/source/i18n/unicode/*.h "$PREFIX/include/unicode/"
  install -m644 "$s/source/data/in/icudt72l.dat" "$PREFIX/share/icu/"
  install -m755 /usr/sbin/icupkg /usr/sbin/genccode "$PREFIX/share/icu/bin/"
}

# stavaj LIBRARY: builds one library unless its stamp (its version and recipe) is already there. The
# build's output goes to a log beside the cache's build folders; a failure prints its end.
stavaj() {
  local k=$1 peciatka zaciatok B
  peciatka="$(declare -f "build_$k" | sha256sum | cut -c1-16)"
  if [ "$(cat "$PREFIX/.stamps/$k" 2>/dev/null)" = "$peciatka" ]; then return 0; fi
  # One builder per library at a time (several runs may share the cache).
  exec 9>"$CACHE/.lock-$k"
  flock 9
  if [ "$(cat "$PREFIX/.stamps/$k" 2>/dev/null)" = "$peciatka" ]; then return 0; fi
  log "building $k into $PREFIX"
  zaciatok=$(date +%s)
  B="$CACHE/build/$k"
  rm -rf "$B" && mkdir -p "$B"
  # Started apart and awaited, so that errexit holds inside the recipe.
  (cd "$B" && "build_$k") > "$CACHE/build/$k.log" 2>&1 &
  if ! wait $!; then
    log "$k failed; the end of $CACHE/build/$k.log:"
    tail -n 40 "$CACHE/build/$k.log" >&2
    return 1
  fi
  echo "$peciatka" > "$PREFIX/.stamps/$k"
  rm -rf "$B"
  log "$k built in $(( $(date +%s) - zaciatok )) s"
}

# vlna LIBRARY...: builds those libraries side by side (most of a build is configure checks that run
# one compiler at a time, so a few builds at once keep the cores busy); fails when any fails.
vlna() {
  local pidy=() k p chyba=0
  for k in "$@"; do stavaj "$k" & pidy+=($!); done
  for p in "${pidy[@]}"; do wait "$p" || chyba=1; done
  return $chyba
}

# The libraries in waves: each wave needs only those of the waves before it (FreeType and libzip
# zlib; qpdf zlib and libjpeg; cairo pixman, FreeType and zlib). With arguments: those, in order.
if [ $# -gt 0 ]; then
  for k in "$@"; do stavaj "$k"; done
else
  vlna zlib jpeg pixman expat
  vlna zstd qrencode md freetype libzip qpdf icu
  vlna cairo
fi
echo "$PREFIX"
