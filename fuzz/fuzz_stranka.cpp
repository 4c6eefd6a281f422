// Any bytes as an invoice file, then every HTML view of its entries: the detail (document page and
// findings, or the XML structure), the raw XML view and the whole self-contained document. Nothing
// may come out active, and the document carries exactly its one stylesheet.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/detail.h"
#include "intake/nacitanie.h"
#include "kontrola_html.h"
#include "present/xmlpohlady.h"

namespace {
[[noreturn]] void zle(const char* kde, const kvadrel::fuzz::VysledokHtml& v) {
  std::fprintf(stderr, "%s: %s, %zu style elements\n", kde, v.dovod.c_str(), v.styly);
  __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kvadrel::fuzz::skontrolujHtml;
  static kvadrel::Nacitavac nacitavac("2026-01-15");
  const std::string bajty(reinterpret_cast<const char*>(data), size);
  const auto vstup = kvadrel::Vstup::zBajtov("Faktura, 1.1.2026 Fuzz <b>1.xml", bajty);
  const auto zaznamy = nacitavac.citajSubor(bajty, vstup);
  // The entries of one file share its text: its raw view is checked once.
  const auto surove = skontrolujHtml(kvadrel::xmlSurove(zaznamy.front().xml.text()).text());
  if (!surove.inertne || surove.styly != 0) zle("raw view", surove);
  for (const auto& z : zaznamy) {
    const auto telo = kvadrel::app::detailHtml(kvadrel::Jazyk::sk, z);
    const auto t = skontrolujHtml(telo.text());
    if (!t.inertne || t.styly != 0) zle("body", t);
    const auto cely = kvadrel::app::samostatnyDokument(kvadrel::Jazyk::sk, telo, z.zdroj->nazov, std::nullopt);
    const auto c = skontrolujHtml(cely, true);
    if (!c.inertne || c.styly != 1) zle("document", c);
  }
  return 0;
}
