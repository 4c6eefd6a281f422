/*
 * Maps request paths to page files carried in the executable, returning each with its media type
 * and, for pages only, the content security policy to send. The bytes come from the zdroje
 * functions; the standalone page and its policy exist only when KVADREL_SAMOSTATNA is set,
 * otherwise that path finds nothing and the policy is empty.
 */
#include "web/web.h"

namespace kvadrel::zdroje {
std::string_view webIndex();
std::string_view webSkript();
std::string_view webStyl();
#if KVADREL_SAMOSTATNA
std::string_view webSamostatna();
std::string_view webPolitikaSamostatnej();
#endif
}  // namespace kvadrel::zdroje

namespace kvadrel::web {

// Paths match exactly, so "/index.html?x" or a missing leading slash yields nullopt.
std::optional<Asset> najdiAsset(std::string_view cesta) {
  if (cesta == "/" || cesta == "/index.html") return Asset{"text/html; charset=utf-8", zdroje::webIndex(), bezpecnostnaPolitika()};
  if (cesta == "/kvadrel.js") return Asset{"text/javascript; charset=utf-8", zdroje::webSkript(), {}};
  if (cesta == "/kvadrel.css") return Asset{"text/css; charset=utf-8", zdroje::webStyl(), {}};
#if KVADREL_SAMOSTATNA
  if (cesta == "/kvadrel.html") return Asset{"text/html; charset=utf-8", zdroje::webSamostatna(), politikaSamostatnej()};
#endif
  return std::nullopt;
}

std::string_view bezpecnostnaPolitika() {
  return "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; connect-src 'self'; "
         "font-src 'self' data:; img-src 'self' data: blob:; media-src 'self' data: blob:; frame-src 'self' data: blob:; "
         "worker-src 'self' blob:; object-src 'none'; base-uri 'none'; form-action 'none'";
}

std::string_view politikaSamostatnej() {
#if KVADREL_SAMOSTATNA
  return zdroje::webPolitikaSamostatnej();
#else
  return {};
#endif
}

}  // namespace kvadrel::web
