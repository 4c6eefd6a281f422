// The host's file commands as plain C++ (no GUI): listing chosen paths and reading files.
// The desktop bridge, the local HTTP mode, the CLI and the tests all use these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvadrel::subory {

// A file is never read when larger than this (50 MiB).
inline constexpr std::uint64_t kMaxVelkost = 52'428'800;

struct ZaznamZoznamu {
  std::string cesta, nazov, relativna;
  std::uint64_t velkost = 0;
  std::uint64_t zmenene_ms = 0;
};

// Lists the given files and (with `rekurzivne`, recursively) the candidate files of the given
// folders: .xml, .isdoc, .isdocx, .pdf, .zip and index.json; hidden names, "__MACOSX" and Thumbs.db skipped.
std::vector<ZaznamZoznamu> zoznamCiest(const std::vector<std::string>& cesty, bool rekurzivne);

struct NacitanySubor {
  std::string cesta, nazov;
  std::uint64_t velkost = 0;
  std::uint64_t zmenene_ms = 0;       // modification time, milliseconds since 1970 (UTC)
  std::string data;                   // the bytes (the bridge sends them as Base64)
  std::optional<std::string> chyba;   // the reason, in Slovak, when reading failed
};

NacitanySubor nacitajSubor(const std::string& cesta);
// Reads several files in parallel; the result is in the order of `cesty`.
std::vector<NacitanySubor> nacitajSubory(const std::vector<std::string>& cesty);

bool ignorovaneMeno(std::string_view meno);

}  // namespace kvadrel::subory
