// The page's files as the executable carries them, and the security policy they are served under.
#pragma once

#include <optional>
#include <string_view>

namespace kvadrel::web {

struct Asset {
  std::string_view typ;   // media type with charset
  std::string_view data;
};

// "/" and "/index.html" give the page; "/kvadrel.js" and "/kvadrel.css" its script and styles.
std::optional<Asset> najdiAsset(std::string_view cesta);

// The content security policy of every served page: scripts only from the page's own origin
// (the page has no inline script), nothing reachable outside it.
std::string_view bezpecnostnaPolitika();

}  // namespace kvadrel::web
