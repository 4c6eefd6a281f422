/*
 * Builds the rule table once from udajePravidiel, keeps an index of it by id, and runs the rule
 * modules on a UBL or CII root element. skontrolujPravidla gathers the EN 16931 and Peppol
 * violations in two separate collections, then turns them into warnings ordered by table position.
 * skontrolujPravidlaTextu parses XML text, finds the root or the document inside an envelope, and
 * returns the effective rule set with those warnings. The table and the index are function statics
 * built on first use; the index holds pointers and views into the table's vector, which is never
 * changed after it is built.
 */
#include "checks/pravidla.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "checks/pravidla/data.h"
#include "checks/pravidla/spolocne.h"

namespace kvadrel {

namespace pravidla {
std::string slovenskyText(const std::string& id, const std::string& en);
// The Peppol rules judged on UBL (peppol_ubl.cpp).
const std::set<std::string, std::less<>>& implementovanePeppol();
}  // namespace pravidla

namespace {

using namespace pravidla;

// Syntax bit 1 binds a rule to UBL and bit 2 to CII. The Slovak text is fetched only for rules
// that are judged at all.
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
      // Every rule is judged on CII when bound to it; on UBL every EN 16931 rule bound to it and the
      // Peppol ones as listed.
      p.naUbl = p.sada == "en16931" ? p.ubl : p.ubl && implementovanePeppol().contains(p.id);
      p.naCii = p.cii;
      p.implementovane = p.naUbl || p.naCii;
      if (p.implementovane) p.sk = slovenskyText(p.id, p.en);
      r.push_back(std::move(p));
    }
    return r;
  }();
  return t;
}

// Keys view the id strings held in the static table, and values point at its entries; both stay
// valid because the vector is never resized after it is built.
const std::unordered_map<std::string_view, const Pravidlo*>& podlaId() {
  static const auto m = [] {
    std::unordered_map<std::string_view, const Pravidlo*> r;
    for (const auto& p : tabulka()) r.emplace(p.id, &p);
    return r;
  }();
  return m;
}

// The prefix match admits both the Invoice and the CreditNote namespaces, so long as the local
// name also matches.
bool jeUbl(Prvok p) {
  return (p.lokalneMeno() == "Invoice" || p.lokalneMeno() == "CreditNote") &&
         p.menoPriestoru().starts_with("urn:oasis:names:specification:ubl:schema:xsd:");
}

bool jeCii(Prvok p) {
  return p.lokalneMeno() == "CrossIndustryInvoice" &&
         p.menoPriestoru() == "urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100";
}

// The document elements the rules judge.
bool posudzujePravidlami(Prvok p) { return jeUbl(p) || jeCii(p); }

}  // namespace

// An empty name and "ziadna" both mean no rules; any other unknown name gives nullopt.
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

// Example: "BR-12" gives "pravidlo.BR-12".
std::string klucPravidla(std::string_view id) { return "pravidlo." + std::string(id); }

std::vector<Upozornenie> skontrolujPravidla(Prvok dokument, SadaPravidiel sada) {
  std::vector<Upozornenie> r;
  // Returns no warnings when no rule set is chosen or the root is neither UBL nor CII.
  if (sada == SadaPravidiel::ziadna || !posudzujePravidlami(dokument)) return r;
  const Dokument d(dokument);
  Porusenia en, peppol;
  // The EN 16931, syntax and code modules share the en collection, while Peppol results stay apart
  // so they can be labelled with their own set.
  if (jeUbl(dokument)) {
    en16931Ubl(d, en);
    syntaxUbl(d, en);
    kodyUbl(d, en);
    if (sada == SadaPravidiel::peppol) peppolUbl(d, peppol);
  } else {
    en16931Cii(d, en);
    syntaxCii(d, en);
    kodyCii(d, en);
    if (sada == SadaPravidiel::peppol) peppolCii(d, peppol);
  }
  auto pridaj = [&](const Porusenia& v, const char* nazov) {
    // In the order of the rule table, whatever order the modules found them in.
    std::vector<std::pair<const Pravidlo*, std::string_view>> zoradene;
    // Ids missing from the table get a null pointer.
    for (const auto& id : v.ids()) zoradene.emplace_back(najdiPravidlo(id), id);
    // Table entries sit in one vector, so pointer order is table order. Known ids come before
    // unknown ones, and the stable sort keeps unknown ids in the order the modules found them.
    std::stable_sort(zoradene.begin(), zoradene.end(), [](const auto& a, const auto& b) {
      return a.first && (!b.first || a.first < b.first);
    });
    for (const auto& [p, id] : zoradene) {
      Upozornenie u;
      // Only rules found in the table and not marked fatal become warnings; fatal and unknown ids
      // become errors.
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

// Any format other than ubl or cii switches rules off.
SadaPravidiel sadaPreFormat(std::string_view format, SadaPravidiel sada) {
  return format == "ubl" || format == "cii" ? sada : SadaPravidiel::ziadna;
}

SadaPravidiel sadaPreDokument(Prvok dokument, SadaPravidiel sada) {
  if (!posudzujePravidlami(dokument)) return SadaPravidiel::ziadna;
  return sadaPreFormat(jeCii(dokument) ? "cii" : "ubl", sada);
}

std::optional<PosudokPravidiel> skontrolujPravidlaTextu(std::string_view xml, SadaPravidiel sada) {
  if (sada == SadaPravidiel::ziadna) return std::nullopt;
  // Skip a byte-order mark and the XML declaration, as the loader does.
  if (xml.starts_with("\xEF\xBB\xBF")) xml.remove_prefix(3);
  // Whitespace between the byte-order mark and the declaration is skipped too. A declaration with
  // no closing "?>" is left in place.
  while (!xml.empty() && (xml.front() == ' ' || xml.front() == '\n' || xml.front() == '\r' || xml.front() == '\t'))
    xml.remove_prefix(1);
  if (xml.starts_with("<?xml")) {
    const auto e = xml.find("?>");
    if (e != std::string_view::npos) xml.remove_prefix(e + 2);
  }
  auto v = parsujXml(xml);
  auto* s = std::get_if<std::shared_ptr<XmlStrom>>(&v);
  // Text that fails to parse gives nullopt rather than an empty verdict.
  if (!s) return std::nullopt;
  const auto koren = (*s)->koren();
  auto posud = [&](Prvok d) { return PosudokPravidiel{sadaPreDokument(d, sada), skontrolujPravidla(d, sada)}; };
  if (posudzujePravidlami(koren)) return posud(koren);
  // An envelope: the document the loader reads inside it (a UBL invoice, else a credit note, else
  // a CII invoice).
  const auto potomkovia = koren.potomkovia();
  // Searches descendants in three passes: a UBL Invoice first, then any UBL document, then the
  // first CII invoice. A ZUGFeRD 1.0 document met before any CII one ends the search with nullopt.
  for (const auto& p : potomkovia)
    if (jeUbl(p) && p.lokalneMeno() == "Invoice") return posud(p);
  for (const auto& p : potomkovia)
    if (jeUbl(p)) return posud(p);
  for (const auto& p : potomkovia) {
    if (jeCii(p)) return posud(p);
    if (p.lokalneMeno() == "CrossIndustryDocument" && p.menoPriestoru() == "urn:ferd:CrossIndustryDocument:invoice:1p0")
      return std::nullopt;  // ZUGFeRD 1.0 predates the rules
  }
  return std::nullopt;
}

// Only errors that carry a rule set count, so warnings from other checks with an empty sada never
// fail this test.
bool prechadzaPravidlami(const std::vector<Upozornenie>& upozornenia) {
  return std::none_of(upozornenia.begin(), upozornenia.end(),
                      [](const Upozornenie& u) { return !u.sada.empty() && u.uroven == Uroven::chyba; });
}

}  // namespace kvadrel
