// The page's files as the executable carries them, and the security policy they are served under.
#pragma once

#include <optional>
#include <string_view>

namespace kvadrel::web {

struct Asset {
  std::string_view typ;       // media type with charset
  std::string_view data;
  std::string_view politika;  // a page's content security policy; empty for scripts and styles
};

// "/" and "/index.html" give the page; "/kvadrel.js" and "/kvadrel.css" its script and styles;
// "/kvadrel.html" the standalone page when this build carries it (built with the WebAssembly module).
std::optional<Asset> najdiAsset(std::string_view cesta);

// The content security policy of the page served by the application: scripts only from the page's
// own origin (the page has no inline script), nothing reachable outside it.
std::string_view bezpecnostnaPolitika();

// The standalone page's policy (also in its own <meta>): no network at all, its inline script by hash,
// its worker from a Blob address. Empty when the build carries no standalone page.
std::string_view politikaSamostatnej();

}  // namespace kvadrel::web
