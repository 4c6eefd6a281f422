#include "export/triedenie.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include "collection/zbierka.h"
#include "reader/text.h"

namespace kvadrel {

std::string bezpecnyNazov(std::string_view vstup, std::size_t maximum) {
  UErrorCode e = U_ZERO_ERROR;
  const auto* nfc = icu::Normalizer2::getNFCInstance(e);
  std::string n;
  nfc->normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(vstup.data(), static_cast<int32_t>(vstup.size()))), e)
      .toUTF8String(n);
  std::string r;
  bool medzera = false;
  for (std::size_t i = 0; i < n.size();) {
    if (const auto m = text::dlzkaMedzery(n, i)) {
      medzera = true;
      i += m;
      continue;
    }
    if (medzera && !r.empty()) r += ' ';
    medzera = false;
    const char c = n[i++];
    const bool zly = static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos;
    r += zly ? '_' : c;
  }
  while (!r.empty() && (r.back() == '.' || r.back() == ' ')) r.pop_back();
  if (r.empty()) return "_";
  return text::prvychZnakov(r, maximum);
}

bool jeSchemaTriedenia(std::string_view s) {
  return s == "rokMesiac" || s == "rokMesiacFirma" || s == "rokFirma" || s == "firmaRok" || s == "typRokMesiac";
}

std::string roztriedenaCesta(const Zaznam& z, std::string_view schema) {
  const std::string datum = z.doklad ? z.doklad->datumVystavenia.value_or("") : "";
  const std::string rok = datum.size() >= 4 ? datum.substr(0, 4) : "bez-datumu";
  const std::string mesiac = datum.size() >= 7 ? rok + "-" + datum.substr(5, 2) : "bez-datumu";
  const auto* p = protistrana(z);
  const std::string firma = p && p->nazov && !p->nazov->empty() ? bezpecnyNazov(*p->nazov, 60) : "bez-odberatela";
  std::string typ = "nerozpoznane";
  if (z.doklad) {
    const auto& d = z.doklad->druh;
    typ = bezpecnyNazov(d == "faktura" ? "faktury" : d == "dobropis" ? "dobropisy" : d == "zalohova" ? "zalohove"
                        : d == "dodaci" ? "dodacie-listy" : d, 60);
  }
  const auto& nazov = nazovXml(*z.zdroj);
  if (schema == "rokMesiacFirma") return rok + "/" + mesiac + "/" + firma + "/" + nazov;
  if (schema == "rokFirma") return rok + "/" + firma + "/" + nazov;
  if (schema == "firmaRok") return firma + "/" + rok + "/" + nazov;
  if (schema == "typRokMesiac") return typ + "/" + rok + "/" + mesiac + "/" + nazov;
  return rok + "/" + mesiac + "/" + nazov;
}

std::string nazovPdf(const Zaznam& z) {
  std::string cislo = z.doklad ? z.doklad->cislo : "";
  if (cislo.empty()) {
    cislo = z.zdroj->nazov;
    if (text::konciBezVelkosti(cislo, ".xml")) cislo.resize(cislo.size() - 4);
  }
  const auto* p = protistrana(z);
  std::string meno = cislo + " " + (p ? p->nazov.value_or("") : "");
  while (!meno.empty() && meno.back() == ' ') meno.pop_back();
  return bezpecnyNazov(meno, 90) + ".pdf";
}

bool jeSchemaPdf(std::string_view schema) { return schema == "plocho" || schema == "rokMesiac" || schema == "firma"; }

std::string cestaPdf(const Zaznam& z, std::string_view schema) {
  const auto meno = nazovPdf(z);
  if (schema == "rokMesiac") {
    const auto d = z.doklad ? z.doklad->datumVystavenia.value_or("") : std::string();
    return (d.size() >= 4 ? d.substr(0, 4) : "bez-datumu") + "/" + (d.size() >= 7 ? d.substr(0, 7) : "bez-datumu") + "/" + meno;
  }
  if (schema == "firma") {
    const auto* p = protistrana(z);
    return (p && p->nazov && !p->nazov->empty() ? bezpecnyNazov(*p->nazov, 60) : "bez-odberatela") + "/" + meno;
  }
  return meno;
}

}  // namespace kvadrel
