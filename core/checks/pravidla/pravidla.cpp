#include "checks/pravidla.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "checks/pravidla/data.h"
#include "checks/pravidla/spolocne.h"

namespace kvadrel {

namespace pravidla {
std::string slovenskyText(const std::string& id, const std::string& en);
// The Peppol rules judged (peppol_ubl.cpp).
const std::set<std::string, std::less<>>& implementovanePeppol();
}  // namespace pravidla

namespace {

using namespace pravidla;

const std::vector<Pravidlo>& tabulka() {
  static const std::vector<Pravidlo> t = [] {
    std::vector<Pravidlo> r;
    for (const auto& u : udajePravidiel()) {
      Pravidlo p;
      p.id = u.id;
      p.sada = u.sada;
      p.fatalne = u.fatalne;
      p.ubl = u.syntaxy & 1;
      p.cii = u.syntaxy & 2;
      p.en = u.sprava;
      // Every EN 16931 rule bound to UBL is judged on UBL; the Peppol ones as listed.
      p.implementovane = p.sada == "en16931" ? p.ubl : implementovanePeppol().contains(p.id);
      if (p.implementovane) p.sk = slovenskyText(p.id, p.en);
      r.push_back(std::move(p));
    }
    return r;
  }();
  return t;
}

const std::unordered_map<std::string_view, const Pravidlo*>& podlaId() {
  static const auto m = [] {
    std::unordered_map<std::string_view, const Pravidlo*> r;
    for (const auto& p : tabulka()) r.emplace(p.id, &p);
    return r;
  }();
  return m;
}

bool jeUbl(Prvok p) {
  return (p.lokalneMeno() == "Invoice" || p.lokalneMeno() == "CreditNote") &&
         p.menoPriestoru().starts_with("urn:oasis:names:specification:ubl:schema:xsd:");
}

}  // namespace

std::optional<SadaPravidiel> sadaPravidiel(std::string_view n) {
  if (n.empty() || n == "ziadna") return SadaPravidiel::ziadna;
  if (n == "en16931") return SadaPravidiel::en16931;
  if (n == "peppol") return SadaPravidiel::peppol;
  return std::nullopt;
}

const char* nazovSady(SadaPravidiel s) {
  return s == SadaPravidiel::en16931 ? "en16931" : s == SadaPravidiel::peppol ? "peppol" : "";
}

const std::vector<Pravidlo>& vsetkyPravidla() { return tabulka(); }

const Pravidlo* najdiPravidlo(std::string_view id) {
  const auto it = podlaId().find(id);
  return it == podlaId().end() ? nullptr : it->second;
}

std::string klucPravidla(std::string_view id) { return "pravidlo." + std::string(id); }

std::vector<Upozornenie> skontrolujPravidla(Prvok dokument, SadaPravidiel sada) {
  std::vector<Upozornenie> r;
  if (sada == SadaPravidiel::ziadna || !jeUbl(dokument)) return r;
  const Dokument d(dokument);
  Porusenia en, peppol;
  en16931Ubl(d, en);
  syntaxUbl(d, en);
  kodyUbl(d, en);
  if (sada == SadaPravidiel::peppol) peppolUbl(d, peppol);
  auto pridaj = [&](const Porusenia& v, const char* nazov) {
    for (const auto& id : v.ids()) {
      const auto* p = najdiPravidlo(id);
      Upozornenie u;
      u.uroven = p && !p->fatalne ? Uroven::varovanie : Uroven::chyba;
      u.kluc = klucPravidla(id);
      u.kod = id;
      u.sada = nazov;
      r.push_back(std::move(u));
    }
  };
  pridaj(en, "en16931");
  pridaj(peppol, "peppol");
  return r;
}

std::optional<std::vector<Upozornenie>> skontrolujPravidlaTextu(std::string_view xml, SadaPravidiel sada) {
  if (sada == SadaPravidiel::ziadna) return std::nullopt;
  // Skip a byte-order mark and the XML declaration, as the loader does.
  if (xml.starts_with("\xEF\xBB\xBF")) xml.remove_prefix(3);
  while (!xml.empty() && (xml.front() == ' ' || xml.front() == '\n' || xml.front() == '\r' || xml.front() == '\t'))
    xml.remove_prefix(1);
  if (xml.starts_with("<?xml")) {
    const auto e = xml.find("?>");
    if (e != std::string_view::npos) xml.remove_prefix(e + 2);
  }
  auto v = parsujXml(xml);
  auto* s = std::get_if<std::shared_ptr<XmlStrom>>(&v);
  if (!s) return std::nullopt;
  const auto koren = (*s)->koren();
  if (jeUbl(koren)) return skontrolujPravidla(koren, sada);
  for (const auto& p : koren.potomkovia())
    if (jeUbl(p)) return skontrolujPravidla(p, sada);
  return std::nullopt;
}

bool prechadzaPravidlami(const std::vector<Upozornenie>& upozornenia) {
  return std::none_of(upozornenia.begin(), upozornenia.end(),
                      [](const Upozornenie& u) { return !u.sada.empty() && u.uroven == Uroven::chyba; });
}

}  // namespace kvadrel
