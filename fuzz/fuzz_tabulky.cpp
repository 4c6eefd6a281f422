// Any bytes as an invoice file, then every tabular export of its entries: the CSV must read back
// as the same grid, the XLSX package must expand into well-formed parts, and the MK Soft files
// (invoices and company directory) must be well-formed XML.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "collection/adresar.h"
#include "export/mksoft.h"
#include "export/tabulky.h"
#include "intake/dekodovanie.h"
#include "intake/nacitanie.h"
#include "intake/zip.h"
#include "reader/xml.h"

namespace {
// Records and their field counts of ";"-separated CSV with double-quoted fields.
std::vector<std::size_t> poliaCsv(std::string_view s) {
  std::vector<std::size_t> r;
  std::size_t polia = 1;
  bool vUvodzovkach = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (vUvodzovkach) {
      if (c == '"') {
        if (i + 1 < s.size() && s[i + 1] == '"') ++i;
        else vUvodzovkach = false;
      }
    } else if (c == '"') {
      vUvodzovkach = true;
    } else if (c == ';') {
      ++polia;
    } else if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      r.push_back(polia);
      polia = 1;
      ++i;
    }
  }
  if (vUvodzovkach) __builtin_trap();  // an unterminated quoted field
  if (polia > 1 || (!s.empty() && s.back() != '\n')) r.push_back(polia);
  return r;
}

bool jeXml(std::string_view bajty) {
  const auto d = kvadrel::dekoduj(bajty);
  return std::holds_alternative<std::shared_ptr<kvadrel::XmlStrom>>(kvadrel::parsujXml(d.text));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kvadrel::Nacitavac nacitavac("2026-01-15");
  const std::string bajty(reinterpret_cast<const char*>(data), size);
  const auto vstup = kvadrel::Vstup::zBajtov("Faktura, 1.1.2026 Fuzz 1.xml", bajty);
  const auto zaznamy = nacitavac.citajSubor(bajty, vstup);
  std::vector<const kvadrel::Zaznam*> ukazovatele;
  std::vector<const kvadrel::Doklad*> doklady;
  for (const auto& z : zaznamy) {
    ukazovatele.push_back(&z);
    if (z.doklad && !z.doklad->neuplny.value_or(false)) doklady.push_back(&*z.doklad);
  }

  const auto tabulka = kvadrel::riadkyDokladov(kvadrel::Jazyk::sk, ukazovatele);
  std::string csv = kvadrel::zostavCsv(tabulka);
  if (csv.starts_with("\xEF\xBB\xBF")) csv.erase(0, 3);
  const auto zaznamyCsv = poliaCsv(csv);
  if (zaznamyCsv.size() != tabulka.size()) __builtin_trap();
  for (std::size_t i = 0; i < tabulka.size(); ++i)
    if (zaznamyCsv[i] != tabulka[i].size()) __builtin_trap();

  const auto xlsx = kvadrel::zostavXlsx({{"Doklady", tabulka, {}}});
  const auto casti = kvadrel::rozbalZip("export.xlsx", xlsx);
  if (!casti || casti->empty()) __builtin_trap();
  for (const auto& c : *casti) {
    const auto p = c.nacitaj();
    if (!p.ok()) __builtin_trap();
    if ((c.nazov.ends_with(".xml") || c.nazov.ends_with(".rels")) && !jeXml(*p.bajty)) __builtin_trap();
  }

  if (!jeXml(kvadrel::mksoftFaktury(doklady))) __builtin_trap();
  const auto firmy = kvadrel::zostavAdresar(doklady, {"dodavatel", "odberatel"});
  if (!jeXml(kvadrel::mksoftAdresar(firmy))) __builtin_trap();
  return 0;
}
