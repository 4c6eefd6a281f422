#include "web/web.h"

namespace kvadrel::zdroje {
std::string_view webIndex();
std::string_view webSkript();
std::string_view webStyl();
}  // namespace kvadrel::zdroje

namespace kvadrel::web {

std::optional<Asset> najdiAsset(std::string_view cesta) {
  if (cesta == "/" || cesta == "/index.html") return Asset{"text/html; charset=utf-8", zdroje::webIndex()};
  if (cesta == "/kvadrel.js") return Asset{"text/javascript; charset=utf-8", zdroje::webSkript()};
  if (cesta == "/kvadrel.css") return Asset{"text/css; charset=utf-8", zdroje::webStyl()};
  return std::nullopt;
}

std::string_view bezpecnostnaPolitika() {
  return "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; connect-src 'self'; "
         "font-src 'self' data:; img-src 'self' data: blob:; media-src 'self' data: blob:; frame-src 'self' data: blob:; "
         "worker-src 'self' blob:; object-src 'none'; base-uri 'none'; form-action 'none'";
}

}  // namespace kvadrel::web
