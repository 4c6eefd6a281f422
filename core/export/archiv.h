// Relative paths from outside made safe, and the free name of a path ("stem (k).ext"): the rules the
// host's folder writes follow, and with them the plan of an archive that holds files under relative
// paths the same way (identical bytes at a path stored once, different bytes under the next free name).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kvadrel {

// The components of a safe relative path, or an error text: no absolute path or "..", empty and "."
// parts dropped, characters other systems refuse replaced by "_", reserved device names prefixed.
std::variant<std::vector<std::string>, std::string> bezpecnaRelativna(std::string_view t);
// The components joined with "/".
std::string spojRelativnu(const std::vector<std::string>& casti);
// The k-th candidate: k = 1 the path itself, k >= 2 "stem (k).ext" in the same folder.
std::string volneMeno(const std::string& cesta, unsigned k);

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

}  // namespace kvadrel
