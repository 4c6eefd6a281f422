// Libraries only some work needs: libzip (reading ZIP containers, which pulls in libcrypto), libqrencode
// (QR codes) and libcrypto's SHA-256 (backup indexes, the page's script hashes). In the native build
// they are loaded the first time they are used, so that a command which reads no ZIP and draws no QR
// code never maps them at start; WebAssembly and the fuzz targets link them in
// (KVADREL_KNIZNICE_PRIAMO). Callers reach the functions through the tables below.
#pragma once

#include <qrencode.h>
#include <zip.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kvadrel {

#define KVADREL_FUNKCIE_ZIP(F)                                                                                           \
  F(zip_discard) F(zip_error_fini) F(zip_error_init) F(zip_fclose) F(zip_fopen_index) F(zip_fread)                     \
  F(zip_get_num_entries) F(zip_open_from_source) F(zip_source_buffer_create) F(zip_source_free) F(zip_stat_index)     \
  F(zip_stat_init)
#define KVADREL_FUNKCIE_QR(F) F(QRcode_encodeString) F(QRcode_free)

#define KVADREL_POLE_TABULKY(n) decltype(&::n) n;
struct FunkcieZip {
  KVADREL_FUNKCIE_ZIP(KVADREL_POLE_TABULKY)
};
struct FunkcieQr {
  KVADREL_FUNKCIE_QR(KVADREL_POLE_TABULKY)
};
#undef KVADREL_POLE_TABULKY

// The library's functions, or nothing when it cannot be loaded (`chyba` then says why). The first call
// loads it; it stays loaded.
const FunkcieZip* funkcieZip(std::string* chyba = nullptr);
const FunkcieQr* funkcieQr(std::string* chyba = nullptr);

// SHA-256 of the bytes; nothing when libcrypto cannot be loaded.
std::optional<std::array<unsigned char, 32>> sha256(std::string_view bajty);

}  // namespace kvadrel
