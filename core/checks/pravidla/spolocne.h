// What the rule modules share: the document's nodes with their parents, the XPath-like readings of
// values (normalised text, decimals, counts) and the list of rules broken.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "reader/xml.h"

namespace kvadrel::pravidla {

// The document element's subtree in document order, each node with its parent's index (-1 for the
// document element), its local name, the name's id in the tree's pool and the index after its last
// descendant (its children are the nodes from the next one on, each subtree skipped).
struct Uzol {
  Prvok p;
  int rodic = -1;
  std::string_view meno;
  std::uint32_t idMena = 0;
  int koniec = 0;
};

// The nodes and an index of them by local name, built in one pass over the tree.
class Dokument {
 public:
  explicit Dokument(Prvok koren);
  Prvok koren;
  std::vector<Uzol> uzly;
  // Node indices with the local name, in document order.
  std::span<const int> sMenom(std::string_view meno) const;
  std::span<const int> sMenom(std::uint32_t idMena) const;
  // Nodes with the local name whose parent has the local name `rodic` (any parent when empty).
  std::vector<int> podlaMena(std::string_view meno, std::string_view rodic = {}) const;
  // Paths from the document element, found through the index instead of a scan of its children
  // (it has every line as a child): the same answers as the Prvok operations on `koren`.
  Prvok prvy(std::string_view cesta) const;
  std::vector<Prvok> deti(std::string_view meno) const;
  std::vector<Prvok> vsetky(std::string_view cesta) const;
  std::size_t pocet(std::string_view cesta) const;
  // The distinct local names of the nodes.
  std::vector<std::string_view> mena() const;
  // Marks by name id (index with `Uzol::idMena`) the listed local names and those of the document's
  // names for which `aj` holds: a pass over every node skips the others at the cost of one lookup.
  std::vector<char> maska(std::initializer_list<std::string_view> mena, bool (*aj)(std::string_view) = nullptr) const;
  // By name id, the kind given to each listed local name (0 for the others): a pass over every node
  // tells the names it judges apart by one lookup instead of comparing strings.
  std::vector<std::uint8_t> druhy(std::initializer_list<std::pair<std::string_view, std::uint8_t>> mena) const;
  // Some element has an attribute of this name (as written).
  bool maAtribut(std::string_view meno) const;
  // The id of a local name, to compare with `Uzol::idMena` (none when no element has it).
  std::uint32_t id(std::string_view meno) const;
  Prvok rodic(int i) const { return uzly[i].rodic < 0 ? Prvok{} : uzly[uzly[i].rodic].p; }
  // The first child of node i with the name id, -1 when none.
  int dieta(int i, std::uint32_t idMena) const {
    for (int j = i + 1; j < uzly[i].koniec; j = uzly[j].koniec)
      if (uzly[j].idMena == idMena) return j;
    return -1;
  }
  // Calls f(j) on each child j of node i, in document order.
  template <class F>
  void preDeti(int i, F&& f) const {
    for (int j = i + 1; j < uzly[i].koniec; j = uzly[j].koniec) f(j);
  }
  // The first node along a path of name ids below node i (document order, as `Prvok::prvy`), -1
  // when none.
  int prvy(int i, std::initializer_list<std::uint32_t> mena) const { return naCeste(i, mena.begin(), mena.size()); }
  int naCeste(int i, const std::uint32_t* mena, std::size_t n) const {
    if (n == 0) return i;
    for (int j = i + 1; j < uzly[i].koniec; j = uzly[j].koniec)
      if (uzly[j].idMena == mena[0])
        if (const int r = naCeste(j, mena + 1, n - 1); r >= 0) return r;
    return -1;
  }
  // The name id of the parent (none for the document element).
  std::uint32_t idRodica(int i) const { return uzly[i].rodic < 0 ? XmlStrom::kZiadneMeno : uzly[uzly[i].rodic].idMena; }
  // A leaf: no child element.
  bool list(int i) const { return uzly[i].koniec == i + 1; }
  std::string_view menoRodica(int i) const { return uzly[i].rodic < 0 ? std::string_view{} : uzly[uzly[i].rodic].meno; }

 private:
  std::vector<int> zaciatky_;   // by name id: where its nodes start in `poradie_` (one more entry at the end)
  std::vector<int> poradie_;    // node indices grouped by name id
  std::vector<char> atributy_;  // by name id: used as an attribute name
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
  // The same with an id from a table: its length is measured only when the rule is broken.
  void ak(bool porusene, const char* id) {
    if (porusene) pridaj(id);
  }
  void over(bool splnene, const char* id) {
    if (!splnene) pridaj(id);
  }
  const std::vector<std::string>& ids() const { return ids_; }

 private:
  std::vector<std::string> ids_;
};

// The text without white space at either end (a view, no copy).
std::string_view orez(std::string_view s);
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
// normalize-space() of the element along the path equals a value that has no white space (no copy).
inline bool maHodnotu(Prvok p, std::string_view cesta, std::string_view hodnota) {
  return orez(p.prvy(cesta).surovyText()) == hodnota;
}
// normalize-space() of the element along the path is not empty (no copy).
inline bool maText(Prvok p, std::string_view cesta) { return !orez(p.prvy(cesta).surovyText()).empty(); }
inline bool ex(Prvok p, std::string_view cesta) { return static_cast<bool>(p.prvy(cesta)); }
inline std::size_t pocet(Prvok p, std::string_view cesta) { return p.pocet(cesta); }
// The same readings along paths from the document element.
inline bool ex(const Dokument& d, std::string_view cesta) { return static_cast<bool>(d.prvy(cesta)); }
inline std::size_t pocet(const Dokument& d, std::string_view cesta) { return d.pocet(cesta); }
inline std::string t(const Dokument& d, std::string_view cesta) { return t(d.prvy(cesta)); }
inline std::optional<double> dec(const Dokument& d, std::string_view cesta) { return dec(d.prvy(cesta)); }
inline std::size_t desatinne(const Dokument& d, std::string_view cesta) { return desatinne(d.prvy(cesta)); }
inline bool maText(const Dokument& d, std::string_view cesta) { return maText(d.prvy(cesta), {}); }
inline bool maHodnotu(const Dokument& d, std::string_view cesta, std::string_view hodnota) {
  return maHodnotu(d.prvy(cesta), {}, hodnota);
}
// XPath round(x * 100) div 100: halves towards positive infinity.
inline double r2(double x) { return std::floor(x * 100 + 0.5 + 1e-9) / 100; }
inline double rnd(double x) { return std::floor(x + 0.5); }
inline bool rovne(double a, double b) { return std::fabs(a - b) < 1e-9; }
// An untyped value compared with a number or summed: XPath casts it to xs:double (exponents allowed,
// white space trimmed); absent when it is no number.
std::optional<double> dvojite(std::string_view s);
// XPath `path = 'value'` on untyped text: some element along the path has exactly that string value.
bool nejakyJe(Prvok p, std::string_view cesta, std::string_view hodnota);
// The Peppol process of a profile identifier as both bindings read it: when the normalised text holds
// 'urn:fdc:peppol.eu:2017:poacc:billing:NN:1.0' (a regular expression, so each dot is any
// character), its seventh ':'-separated token; absent otherwise ('Unknown').
std::optional<std::string> profilPeppol(std::string_view hodnota);
// XPath string-length(): characters of UTF-8 text, not bytes.
std::size_t dlzka(std::string_view s);
// XPath substring(s, od, n) for od >= 1, counting characters.
std::string_view podretazec(std::string_view s, std::size_t od, std::size_t n = std::string_view::npos);
// National rules both bindings word alike: the Swedish "Godkänd för F-skatt" (SE-R-005, upper-cased
// and normalised), the Danish reason of a non-VAT tax (DK-R-004: four digits, or a '#' neither first
// nor last; the element may be absent) and the Dutch legal identifier's scheme (NL-R-003/005: KVK or
// OIN among the scheme's space-separated tokens, with a value).
bool jeFSkatt(std::string_view s);
bool dovodDaneDk(Prvok dovod);
bool kvkAleboOin(Prvok id);
// PEPPOL-EN16931-R120: the line's net amount is quantity x (price / base quantity, 1 when absent or
// zero) + charges - allowances (their sums rounded to two decimals), within 0.02.
bool sumaRiadkuPeppol(double suma, double mnozstvo, double cena, std::optional<double> zakladMnozstva, double prirazky,
                      double zlavy);
// NO-R-001: a Norwegian VAT identifier is "NO", a valid organisation number (nine digits) and "MVA".
bool dphNorska(std::string_view vat);
// u:slack: the value lies within the tolerance of the expected one.
bool slack(double ocakavane, double hodnota, double tolerancia);
// The Peppol check of an identifier by its scheme (PEPPOL-COMMON-R040..R050): `h` is the value with its
// white space normalised, `s` as written. `lenEndpoint`: only on an electronic address; `syntaxy`: 1
// UBL, 2 CII, 3 both (the bindings differ on two).
struct TestSchemy {
  std::string_view schema, pravidlo;
  bool (*plati)(std::string_view h, std::string_view s);
  bool lenEndpoint;
  int syntaxy;
};
const std::span<const TestSchemy> testySchem();
// A space-separated code list holds the code (one token, no spaces).
bool vZozname(std::string_view zoznam, std::string_view kod);
// A code list as a hashed set, built once.
class Kody {
 public:
  explicit Kody(std::string_view zoznam);  // codes separated by single spaces
  // Holds the code: one token exactly, so a text with white space inside never matches.
  bool obsahuje(std::string_view kod) const { return kody_.contains(kod); }
  // normalize-space() of the value is in the list.
  bool obsahujeNormalizovany(std::string_view hodnota) const { return obsahuje(orez(hodnota)); }

 private:
  std::unordered_set<std::string_view> kody_;
};
// The code list of a code-list rule (empty when unknown).
const Kody& kodyPravidla(std::string_view id);

// The namespace of CII's unqualified data types (udt:DateTimeString, udt:Indicator).
inline constexpr std::string_view kNsUdt = "urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100";

// cbc:ChargeIndicator (CII: ram:ChargeIndicator/udt:Indicator) read as xs:boolean: true, false or
// absent (missing or not a boolean).
std::optional<bool> indikator(Prvok allowanceCharge, std::string_view cesta = "ChargeIndicator");
// An attachment's MIME type is one of those allowed (BR-CL-24).
bool jeMimeTyp(std::string_view typ);
// A tax category of the VAT scheme: cac:TaxScheme/cbc:ID is "VAT" in any case.
bool jeVat(Prvok kategoria);

// Only ASCII digits, at least one.
bool cifry(std::string_view s);
// Check digits: Norwegian organisation number (weights 2..7 from the right, MOD 11) and Swedish
// organisation number (Luhn over ten digits).
bool mod11(std::string_view s);
bool luhnSe(std::string_view s);
// Greek tax identification number: nine digits, the ninth a weighted check digit (MOD 11, MOD 10).
// Characters after the ninth are not looked at.
bool tin(std::string_view s);
// xs:date in its plain form "YYYY-MM-DD" with a real day.
bool datum(std::string_view s);
// The upper-cased country code of a party's postal address ("AccountingSupplierParty" or
// "AccountingCustomerParty"), "" when absent.
std::string krajinaStrany(Prvok dokument, std::string_view strana);

// How the rules of one VAT category differ (BR-AE-, BR-E-, ... in both syntaxes).
struct PravidlaKategorie {
  const char* kod;
  const char* predpona;  // "BR-AE", ... ; "BR-IC" for K
  bool jedenRozpis;      // -01: exactly one breakdown (else at least one)
  bool kupujuci;         // -02..04 also need the buyer's identifier (AE: VAT or legal, K: VAT)
  enum Sadzba { nula, nezaporna, kladna, ziadna } sadzba;  // -05..07
  bool podlaSadzby;      // -08/-09: per rate, tax = base x rate
  bool dovod;            // -10: exemption reason required (else forbidden)
};
std::span<const PravidlaKategorie> kategorieDph();
// The rule id of a category's rule number ("BR-AE" + "01").
inline std::string idKategorie(const PravidlaKategorie& p, const char* cislo) { return std::string(p.predpona) + "-" + cislo; }

// Rules both syntaxes share, over elements named differently.
// BR-31..33 / BR-36..38, BR-CO-21/22, BR-DEC-01/02 / 05/06: a document-level allowance or charge.
void zlavaDokladu(Prvok a, bool prirazka, bool kategoria, bool dovod, std::string_view suma, std::string_view zaklad,
                  Porusenia& v);
// BR-41..44, BR-CO-23/24, BR-DEC-24/25 / 27/28: an allowance or charge of a line.
void zlavaRiadku(Prvok a, bool prirazka, bool dovod, std::string_view suma, std::string_view zaklad, Porusenia& v);
// The document totals' element names: lines, allowances, charges, without VAT, with VAT, paid,
// rounding, due. The syntaxes round differently: CII rounds a lone line total (BR-CO-13), UBL the
// sides of BR-CO-16.
struct SumyDokladu {
  std::string_view riadky, zlavy, prirazky, bezDane, sDanou, uhradene, zaokruhlenie, naUhradu;
  bool zaokruhliSamotneRiadky, zaokruhliNaUhradu;
};
void sumyUvedene(Prvok m, const SumyDokladu& n, Porusenia& v);    // BR-12..15
// BR-CO-13 (without VAT = lines - allowances + charges) and BR-CO-16 (due = with VAT - paid +
// rounding), each of the optional amounts present or absent.
void sumyVztahy(Prvok m, const SumyDokladu& n, Porusenia& v);
void sumyDesatinne(Prvok m, const SumyDokladu& n, Porusenia& v);  // BR-DEC-09..12, 14, 16..18

// The rule modules.
void en16931Ubl(const Dokument& d, Porusenia& v);
void syntaxUbl(const Dokument& d, Porusenia& v);
void kodyUbl(const Dokument& d, Porusenia& v);
void peppolUbl(const Dokument& d, Porusenia& v);
// The national rules Peppol carries (called by peppolUbl) and their ids.
void narodneUbl(const Dokument& d, Porusenia& v);
const std::set<std::string, std::less<>>& implementovaneNarodne();
void en16931Cii(const Dokument& d, Porusenia& v);
void syntaxCii(const Dokument& d, Porusenia& v);
void kodyCii(const Dokument& d, Porusenia& v);
void peppolCii(const Dokument& d, Porusenia& v);
// The national rules the Peppol CII binding carries (called by peppolCii).
void narodneCii(const Dokument& d, Porusenia& v);

}  // namespace kvadrel::pravidla
