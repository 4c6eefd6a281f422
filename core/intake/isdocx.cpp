/*
 * Unpacks an ISDOCX container with rozbalZip, picks its ISDOC document by a top-level-first rule
 * and returns every other entry except the top-level manifest as attachments.
 */
#include "intake/isdocx.h"

#include "reader/text.h"

namespace kvadrel {

namespace {
// The entry's path inside the container: what follows the container's name in `relativna`.
std::string cestaVnutri(const Vstup& v, std::string_view kontajner) {
  // Expects `relativna` to begin with the container's name and a separator: "a.isdocx/sub/x.isdoc"
  // gives "sub/x.isdoc".
  const auto& r = *v.relativna;
  return r.size() > kontajner.size() ? r.substr(kontajner.size() + 1) : v.nazov;
}
}  // namespace

std::variant<ObsahIsdocx, std::string> rozbalIsdocx(std::string_view nazov, std::string_view bajty,
                                                    const LimityZip& limity) {
  auto polozky = rozbalZip(nazov, bajty, limity);
  if (!polozky) return std::string("poskodeny");
  std::optional<std::size_t> doklad;
  for (std::size_t i = 0; i < polozky->size(); ++i) {
    if (!text::konciBezVelkosti((*polozky)[i].nazov, ".isdoc")) continue;
    const bool navrchu = cestaVnutri((*polozky)[i], nazov).find('/') == std::string::npos;
    // The first ".isdoc" is taken, and it is replaced only by a top-level one while the current
    // pick is nested, so the first top-level document wins.
    if (!doklad || (navrchu && cestaVnutri((*polozky)[*doklad], nazov).find('/') != std::string::npos)) doklad = i;
  }
  if (!doklad) return std::string("bezIsdoc");
  ObsahIsdocx r;
  for (std::size_t i = 0; i < polozky->size(); ++i) {
    auto& v = (*polozky)[i];
    if (i == *doklad) r.doklad = std::move(v);
    else if (text::maleAscii(cestaVnutri(v, nazov)) != "manifest.xml") r.prilohy.push_back(std::move(v));
  }
  return r;
}

}  // namespace kvadrel
