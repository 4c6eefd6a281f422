// What the rule modules share: the document's nodes with their parents, the XPath-like readings of
// values (normalised text, decimals, counts) and the list of rules broken.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "reader/xml.h"

namespace kvadrel::pravidla {

// The document element's subtree in document order, each node with its parent's index (-1 for the
// document element) and its local name.
struct Uzol {
  Prvok p;
  int rodic = -1;
  std::string_view meno;
};

class Dokument {
 public:
  explicit Dokument(Prvok koren);
  Prvok koren;
  std::vector<Uzol> uzly;
  // Node indices by local name, and the attribute names that occur anywhere.
  std::unordered_map<std::string_view, std::vector<int>> menom;
  std::unordered_set<std::string_view> atributy;
  const std::vector<int>& sMenom(std::string_view meno) const;
  // Nodes with the local name whose parent has the local name `rodic` (any parent when empty).
  std::vector<int> podlaMena(std::string_view meno, std::string_view rodic = {}) const;
  Prvok rodic(int i) const { return uzly[i].rodic < 0 ? Prvok{} : uzly[uzly[i].rodic].p; }
  std::string_view menoRodica(int i) const { return uzly[i].rodic < 0 ? std::string_view{} : uzly[uzly[i].rodic].meno; }
};

// The ids of the rules broken, each once, in the order first seen.
class Porusenia {
 public:
  void pridaj(std::string_view id);
  void ak(bool porusene, std::string_view id) {
    if (porusene) pridaj(id);
  }
  void over(bool splnene, std::string_view id) {
    if (!splnene) pridaj(id);
  }
  const std::vector<std::string>& ids() const { return ids_; }

 private:
  std::vector<std::string> ids_;
};

// normalize-space(): trimmed, inner white space runs as one space.
std::string nsp(std::string_view s);
// normalize-space of the element along the path ("" when absent).
std::string t(Prvok p, std::string_view cesta = {});
// Upper-cased ASCII.
std::string velke(std::string s);
// xs:decimal of the element's text; absent when missing or not a number.
std::optional<double> dec(Prvok p, std::string_view cesta = {});
std::optional<double> decTextu(std::string_view s);
// string-length(substring-after(text, '.')) of the element's raw text.
std::size_t desatinne(Prvok p, std::string_view cesta = {});
inline bool ex(Prvok p, std::string_view cesta) { return static_cast<bool>(p.prvy(cesta)); }
inline std::size_t pocet(Prvok p, std::string_view cesta) { return p.vsetky(cesta).size(); }
// XPath round(x * 100) div 100: halves towards positive infinity.
inline double r2(double x) { return std::floor(x * 100 + 0.5 + 1e-9) / 100; }
inline double rnd(double x) { return std::floor(x + 0.5); }
inline bool rovne(double a, double b) { return std::fabs(a - b) < 1e-9; }
// A space-separated code list holds the code (one token, no spaces).
bool vZozname(std::string_view zoznam, std::string_view kod);
// The code list of a code-list rule ("" when unknown).
std::string_view kodyPravidla(std::string_view id);

// cbc:ChargeIndicator read as xs:boolean: true, false or absent (missing or not a boolean).
std::optional<bool> indikator(Prvok allowanceCharge);
// A tax category of the VAT scheme: cac:TaxScheme/cbc:ID is "VAT" in any case.
bool jeVat(Prvok kategoria);

// The rule modules.
void en16931Ubl(const Dokument& d, Porusenia& v);
void syntaxUbl(const Dokument& d, Porusenia& v);
void kodyUbl(const Dokument& d, Porusenia& v);
void peppolUbl(const Dokument& d, Porusenia& v);

}  // namespace kvadrel::pravidla
