# The WebAssembly build (emcmake cmake -DKVADREL_WASM=ON): core, the PDF library, the application shell
# and the page's worker (wasm/), over the libraries that scripts/wasm-deps.sh built from Debian's
# sources into KVADREL_WASM_DEPS. The targets carry the names the native build finds, so core/ and
# app/ link them unchanged.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "KVADREL_WASM needs emscripten's toolchain: emcmake cmake -DKVADREL_WASM=ON ...")
endif()
set(KVADREL_WASM_DEPS "" CACHE PATH "Prefix of the libraries built by scripts/wasm-deps.sh")
if(NOT EXISTS "${KVADREL_WASM_DEPS}/lib/libicuuc.a")
  message(FATAL_ERROR "KVADREL_WASM_DEPS (${KVADREL_WASM_DEPS}) holds no libraries: run scripts/wasm-deps.sh")
endif()

# Native wasm exceptions and setjmp, as the libraries were built with (the two modes cannot mix).
set(KVADREL_WASM_PRIZNAKY -fwasm-exceptions -sSUPPORT_LONGJMP=wasm)
add_compile_options(${KVADREL_WASM_PRIZNAKY})
add_link_options(${KVADREL_WASM_PRIZNAKY})

set(_d ${KVADREL_WASM_DEPS})
function(kvadrel_wasm_kniznica nazov)
  add_library(${nazov} INTERFACE IMPORTED)
  set_target_properties(${nazov} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_d}/include)
  set(kniznice ${ARGN})
  list(TRANSFORM kniznice PREPEND ${_d}/lib/)
  set_target_properties(${nazov} PROPERTIES INTERFACE_LINK_LIBRARIES "${kniznice}")
endfunction()
kvadrel_wasm_kniznica(EXPAT::EXPAT libexpat.a)
kvadrel_wasm_kniznica(ICU::uc libicuuc.a)
kvadrel_wasm_kniznica(ICU::i18n libicui18n.a libicuuc.a)
kvadrel_wasm_kniznica(PkgConfig::LIBZIP libzip.a libz.a)
kvadrel_wasm_kniznica(PkgConfig::QRENCODE libqrencode.a)
kvadrel_wasm_kniznica(PkgConfig::ZSTD libzstd.a)
kvadrel_wasm_kniznica(PkgConfig::FREETYPE libfreetype.a libz.a)
kvadrel_wasm_kniznica(PkgConfig::CAIRO libcairo.a libpixman-1.a libfreetype.a libz.a)
# As their pkg-config files give them: the headers in folders of their own.
set_property(TARGET PkgConfig::FREETYPE APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${_d}/include/freetype2)
set_property(TARGET PkgConfig::CAIRO APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
             ${_d}/include/cairo ${_d}/include/freetype2 ${_d}/include/pixman-1)
kvadrel_wasm_kniznica(PkgConfig::QPDF libqpdf.a libjpeg.a libz.a)
# SHA-256 of backups from libmd: the one function the core needs, without OpenSSL's libcrypto.
kvadrel_wasm_kniznica(OpenSSL::Crypto libmd.a)
set_property(TARGET OpenSSL::Crypto APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS KVADREL_SHA256_LIBMD)
# The header-only JSON library from Debian's package, seen through a folder of its own (not /usr/include).
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/nlohmann-include)
file(CREATE_LINK /usr/include/nlohmann ${CMAKE_BINARY_DIR}/nlohmann-include/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/nlohmann-include)
# No threads: a page opened from disk has no SharedArrayBuffer.
add_library(Threads::Threads INTERFACE IMPORTED)
set(Threads_FOUND TRUE)
set(CMAKE_THREAD_LIBS_INIT "")

# ICU's data: the items the formatters, the collator and the converters use (wasm/icu-data.txt), cut
# from Debian's prebuilt data file with icupkg and linked in with genccode.
set(KVADREL_ICU_POLOZKY ${PROJECT_SOURCE_DIR}/wasm/icu-data.txt)
set(_icu ${_d}/share/icu)
set(_dat ${CMAKE_BINARY_DIR}/icu/icudt72l.dat)
set(_icuenv ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${_icu}/lib)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/icu/icudt72l_dat.c
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/icu
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icu/polozky
  COMMAND ${_icuenv} ${_icu}/bin/icupkg -x ${KVADREL_ICU_POLOZKY} -d ${CMAKE_BINARY_DIR}/icu/polozky ${_icu}/icudt72l.dat
  COMMAND ${_icuenv} ${_icu}/bin/icupkg -a ${KVADREL_ICU_POLOZKY} -s ${CMAKE_BINARY_DIR}/icu/polozky new ${_dat}
  COMMAND ${_icuenv} ${_icu}/bin/genccode -d ${CMAKE_BINARY_DIR}/icu ${_dat}
  # ICU's common library looks for the data under the name without the byte-order letter.
  COMMAND sed -i s/icudt72l_dat/icudt72_dat/ ${CMAKE_BINARY_DIR}/icu/icudt72l_dat.c
  DEPENDS ${KVADREL_ICU_POLOZKY} ${_icu}/icudt72l.dat
  COMMENT "ICU data subset")
add_library(kvadrel_icu_data STATIC ${CMAKE_BINARY_DIR}/icu/icudt72l_dat.c)
target_link_libraries(kvadrel_icu_data PRIVATE ICU::uc)
add_library(ICU::data ALIAS kvadrel_icu_data)
# The names the native build links by (a static command there picks Debian's archives, here there is one form).
foreach(par "icu_uc;ICU::uc" "icu_i18n;ICU::i18n" "icu_data;ICU::data" "zstd;PkgConfig::ZSTD")
  list(GET par 0 meno)
  list(GET par 1 ciel)
  add_library(kvadrel::${meno} INTERFACE IMPORTED)
  set_target_properties(kvadrel::${meno} PROPERTIES INTERFACE_LINK_LIBRARIES ${ciel})
endforeach()
