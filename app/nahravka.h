// How much a page may hand over in one opening (uploads to `kvadrel serve`, files given to the page's
// worker): the loader's own limits. A file over a limit keeps its name and becomes an entry saying why.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kvadrel::app {

inline constexpr std::uint64_t kMaxNahranySubor = 52'428'800;  // one file: 50 MiB, as read from disk

// Why the bytes of a file are kept back, or none: `suborPoPridani` bytes of this file,
// `spoluPoPridani` bytes of the whole opening, both counting the bytes about to be added.
std::optional<std::string> chybaNahravky(std::uint64_t suborPoPridani, std::uint64_t spoluPoPridani);

}  // namespace kvadrel::app
