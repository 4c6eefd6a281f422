// The host's writing commands as plain C++: writing many files and copying files into a folder under
// relative paths from the page. Paths from outside are cleaned by `bezpecnaRelativna`; no existing file
// is ever overwritten (the next free name "stem (k).ext" is taken, an identical copy is skipped).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kvadrel::subory {

// The components of a safe relative path, or an error text.
std::variant<std::vector<std::string>, std::string> bezpecnaRelativna(std::string_view t);
// The target folder (created with its parents), or an error text.
std::variant<std::string, std::string> overCiel(const std::string& ciel);
// The k-th candidate: k = 1 the path itself, k >= 2 "stem (k).ext" in the same folder.
std::string volneMeno(const std::string& cesta, unsigned k);

struct SuborNaZapis {
  std::string relativna;
  std::string data;  // bytes (the bridge decodes Base64 before)
};
struct VysledokZapisu {
  std::uint64_t zapisane = 0;
  std::vector<std::string> chyby;
};
VysledokZapisu zapisSubory(const std::string& ciel, const std::vector<SuborNaZapis>& subory);

struct PolozkaKopie {
  std::string zdroj, relativna;
};
struct VysledokKopie {
  std::uint64_t skopirovane = 0, preskocene = 0;
  std::vector<std::string> chyby;
};
VysledokKopie kopirujSubory(const std::string& ciel, const std::vector<PolozkaKopie>& polozky);

// The same rules for the entries of one archive instead of a folder: each relative path cleaned by
// `bezpecnaRelativna`; bytes identical to those already at a path are stored once (counted as
// skipped); different bytes take the next free "stem (k).ext".
struct PolozkaArchivu {
  std::string relativna;
  std::string_view data;
};
struct PlanArchivu {
  std::vector<std::optional<std::string>> cesty;  // per item: its path, none when skipped or refused
  std::uint64_t zapisane = 0, preskocene = 0;
  std::vector<std::string> chyby;
};
PlanArchivu naplanujArchiv(const std::vector<PolozkaArchivu>& polozky);

}  // namespace kvadrel::subory
