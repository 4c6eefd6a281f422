/*
 * Provides the shared machinery for the rule modules. Dokument flattens an element subtree into
 * nodes in document order, each with its parent index, and buckets node indices by name id, so
 * modules find elements by name without walking the tree. Its path helpers resolve the first path
 * segment through that index among the root's children and hand the rest of the path to Prvok.
 * Porusenia collects violated rule ids without repeats. The remaining free functions read text and
 * numbers the way the rules' XPath does, hold the code lists and run the identifier checksums and
 * the scheme test table.
 */
#include "checks/pravidla/spolocne.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdint>
#include <unordered_map>

#include "checks/pravidla/data.h"
#include "zaklad/cisla.h"

namespace kvadrel::pravidla {

namespace {
bool medzera(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

// An empty root leaves every table empty; id() then returns kZiadneMeno and every lookup by name
// finds nothing. Node indices are relative to the root, which is node 0 with parent -1.
Dokument::Dokument(Prvok k) : koren(k) {
  if (!k) return;
  const XmlStrom* s = k.strom();
  const auto od = k.index(), po = k.koniecPodstromu();
  const auto mien = s->pocetMien();
  // zaciatky_ is a counting sort with one extra slot: each name id counts at id+1, and the prefix
  // sums give each bucket's start. Example: node ids [2,0,2] count to [0,1,0,2], which sums to
  // [0,1,1,3], so poradie_ becomes [1,0,2]. Id 0's bucket is node 1, and id 2's bucket is nodes 0
  // and 2, in document order.
  zaciatky_.assign(mien + 1, 0);
  atributy_.assign(mien, 0);
  std::vector<XmlStrom::UdajePrvku> prvky;
  prvky.reserve(po - od);
  // rozlozenie fills the element records and atributy_, a per-name-id table that maAtribut reads
  // as a flag.
  s->rozlozenie(od, po, prvky, atributy_);
  // The names by id, looked up once each.
  std::vector<std::string_view> mena(mien);
  std::vector<char> maMeno(mien, 0);
  uzly.reserve(prvky.size());
  for (std::uint32_t x = 0; x < prvky.size(); ++x) {
    const auto id = prvky[x].idMena;
    // Each name's text is fetched from the tree once, and the cached view is reused for every
    // later node with that id.
    if (!maMeno[id]) {
      mena[id] = s->meno(id);
      maMeno[id] = 1;
    }
    // Parent and subtree-end positions are stored relative to the root, matching the indices of
    // uzly.
    const int rodic = x == 0 ? -1 : static_cast<int>(prvky[x].rodic - od);
    uzly.push_back(Uzol{s->prvok(od + x), rodic, mena[id], id, static_cast<int>(prvky[x].koniec - od)});
    ++zaciatky_[id + 1];
  }
  for (std::size_t i = 1; i < zaciatky_.size(); ++i) zaciatky_[i] += zaciatky_[i - 1];
  poradie_.resize(uzly.size());
  std::vector<int> kurzor(zaciatky_.begin(), zaciatky_.end() - 1);
  for (int i = 0; i < static_cast<int>(uzly.size()); ++i) poradie_[kurzor[uzly[i].idMena]++] = i;
}

std::uint32_t Dokument::id(std::string_view meno) const {
  return koren ? koren.strom()->idMena(meno) : XmlStrom::kZiadneMeno;
}

std::span<const int> Dokument::sMenom(std::string_view meno) const { return sMenom(id(meno)); }

// Ids outside the table, kZiadneMeno among them, give an empty span.
std::span<const int> Dokument::sMenom(std::uint32_t i) const {
  if (i >= atributy_.size()) return {};
  return std::span<const int>(poradie_).subspan(zaciatky_[i], zaciatky_[i + 1] - zaciatky_[i]);
}

// An empty rodic keeps every element of that name; otherwise only those whose parent has that name
// are kept.
std::vector<int> Dokument::podlaMena(std::string_view meno, std::string_view rodic) const {
  std::vector<int> r;
  for (int i : sMenom(meno))
    if (rodic.empty() || menoRodica(i) == rodic) r.push_back(i);
  return r;
}

namespace {
// The first segment of a path and the rest ("" when none).
std::pair<std::string_view, std::string_view> prvySegment(std::string_view cesta) {
  while (cesta.starts_with('/')) cesta.remove_prefix(1);
  const auto j = cesta.find('/');
  if (j == std::string_view::npos) return {cesta, {}};
  return {cesta.substr(0, j), cesta.substr(j + 1)};
}
}  // namespace

// Leading slashes are dropped, so "/a/b" splits into "a" and "b". An empty first segment goes
// straight to the root's own lookup. Otherwise the top-level elements named by the first segment
// are tried in document order, and the first one where the rest of the path resolves wins.
Prvok Dokument::prvy(std::string_view cesta) const {
  const auto [prve, zvysok] = prvySegment(cesta);
  if (prve.empty()) return koren.prvy(cesta);
  for (int i : sMenom(prve))
    if (uzly[i].rodic == 0)
      if (const auto p = uzly[i].p.prvy(zvysok)) return p;
  return {};
}

// An empty name returns all the root's children.
std::vector<Prvok> Dokument::deti(std::string_view meno) const {
  if (meno.empty()) return koren.deti();
  std::vector<Prvok> r;
  for (int i : sMenom(meno))
    if (uzly[i].rodic == 0) r.push_back(uzly[i].p);
  return r;
}

std::vector<Prvok> Dokument::vsetky(std::string_view cesta) const {
  const auto [prve, zvysok] = prvySegment(cesta);
  if (prve.empty()) return koren.vsetky(cesta);
  std::vector<Prvok> r;
  for (int i : sMenom(prve))
    if (uzly[i].rodic == 0) {
      if (zvysok.empty()) {
        r.push_back(uzly[i].p);
      } else {
        // Returning false keeps nejaky going, so every match under each top-level element is
        // collected.
        uzly[i].p.nejaky(zvysok, [&](Prvok p) {
          r.push_back(p);
          return false;
        });
      }
    }
  return r;
}

std::size_t Dokument::pocet(std::string_view cesta) const {
  const auto [prve, zvysok] = prvySegment(cesta);
  if (prve.empty()) return koren.pocet(cesta);
  std::size_t n = 0;
  for (int i : sMenom(prve))
    if (uzly[i].rodic == 0) n += zvysok.empty() ? 1 : uzly[i].p.pocet(zvysok);
  return n;
}

// Returns one name per id present in the document, in id order, not in document order.
std::vector<std::string_view> Dokument::mena() const {
  std::vector<std::string_view> r;
  for (std::size_t i = 0; i + 1 < zaciatky_.size(); ++i)
    if (zaciatky_[i + 1] > zaciatky_[i]) r.push_back(uzly[poradie_[zaciatky_[i]]].meno);
  return r;
}

// Sets the flags for the listed names that occur, plus every present name that aj accepts; names
// absent from the document are skipped.
std::vector<char> Dokument::maska(std::initializer_list<std::string_view> mena, bool (*aj)(std::string_view)) const {
  std::vector<char> r(atributy_.size(), 0);
  for (const auto m : mena)
    if (const auto i = id(m); i < r.size()) r[i] = 1;
  if (aj)
    for (std::size_t i = 0; i + 1 < zaciatky_.size(); ++i)
      if (zaciatky_[i + 1] > zaciatky_[i] && aj(uzly[poradie_[zaciatky_[i]]].meno)) r[i] = 1;
  return r;
}

std::vector<std::uint8_t> Dokument::druhy(std::initializer_list<std::pair<std::string_view, std::uint8_t>> mena) const {
  std::vector<std::uint8_t> r(atributy_.size(), 0);
  for (const auto& [m, k] : mena)
    if (const auto i = id(m); i < r.size()) r[i] = k;
  return r;
}

bool Dokument::maAtribut(std::string_view meno) const {
  const auto i = id(meno);
  return i < atributy_.size() && atributy_[i];
}

// Linear search keeps the ids in first-report order and ignores repeats.
void Porusenia::pridaj(std::string_view id) {
  if (std::find(ids_.begin(), ids_.end(), id) == ids_.end()) ids_.emplace_back(id);
}

// Collapses each run of whitespace into one space and drops it at both ends. Example: "  a \n b "
// becomes "a b".
std::string nsp(std::string_view s) {
  std::string r;
  bool medzi = false;
  for (char c : s) {
    if (medzera(c)) {
      medzi = !r.empty();
      continue;
    }
    if (medzi) r += ' ';
    medzi = false;
    r += c;
  }
  return r;
}

// An empty path means the element itself; a missing element gives "".
std::string t(Prvok p, std::string_view cesta) {
  const auto e = cesta.empty() ? p : p.prvy(cesta);
  return e ? nsp(e.surovyText()) : std::string();
}

// Only ASCII letters change; other bytes, including multi-byte UTF-8, are left as they are.
std::string velke(std::string s) {
  for (auto& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Accepts an optional sign, digits and at most one dot, with no exponent. "5." and ".5" are read,
// while ".", "+" and "1.2.3" give nullopt.
std::optional<double> decTextu(std::string_view s) {
  while (!s.empty() && medzera(s.front())) s.remove_prefix(1);
  while (!s.empty() && medzera(s.back())) s.remove_suffix(1);
  if (s.empty()) return std::nullopt;
  // Checked and read in one pass. Most amounts have few digits: an integer of at most 2^53 divided
  // by an exact power of ten is the correctly rounded value, the same the library's conversion
  // gives; longer ones go to it.
  static constexpr double kMocniny[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::size_t i = s.front() == '+' || s.front() == '-' ? 1 : 0;
  bool cifra = false, bodka = false, kratke = true;
  std::uint64_t m = 0;
  int desatinnych = -1;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      cifra = true;
      // Example: "12.50" gives m = 1250 with 2 decimals, so 1250 / 1e2 = 12.5. Passing 2^53 or 22
      // decimals stops the fast path, and the text goes to the library instead.
      if (kratke) {
        m = m * 10 + static_cast<std::uint64_t>(c - '0');
        if (desatinnych >= 0) ++desatinnych;
        if (m > (std::uint64_t{1} << 53) || desatinnych > 22) kratke = false;
      }
    } else if (c == '.' && !bodka) {
      bodka = true;
      if (kratke) desatinnych = 0;
    } else {
      return std::nullopt;
    }
  }
  if (!cifra) return std::nullopt;
  if (kratke) {
    const double h = static_cast<double>(m) / kMocniny[desatinnych < 0 ? 0 : desatinnych];
    return s.front() == '-' ? -h : h;
  }
  // The slow path drops a leading '+' before handing the text over.
  std::string kopia(s.front() == '+' ? s.substr(1) : s);
  return cisla::zTextu(kopia);
}

std::optional<double> dec(Prvok p, std::string_view cesta) {
  const auto e = cesta.empty() ? p : p.prvy(cesta);
  if (!e) return std::nullopt;
  return decTextu(e.surovyText());
}

// Counts every raw character after the first dot, trailing zeros included, so "1.50" gives 2. A
// missing element gives 0, which passes every "at most 2" check.
std::size_t desatinne(Prvok p, std::string_view cesta) {
  const auto e = cesta.empty() ? p : p.prvy(cesta);
  if (!e) return 0;
  const auto s = e.surovyText();
  const auto b = s.find('.');
  return b == std::string_view::npos ? 0 : s.size() - b - 1;
}

// Exact token match in a space-separated list. An empty code, or one containing a space, never
// matches, so the empty tokens from double spaces cannot match either.
bool vZozname(std::string_view zoznam, std::string_view kod) {
  if (kod.empty() || kod.find(' ') != std::string_view::npos) return false;
  std::size_t i = 0;
  while (i <= zoznam.size()) {
    auto j = zoznam.find(' ', i);
    if (j == std::string_view::npos) j = zoznam.size();
    if (zoznam.substr(i, j - i) == kod) return true;
    i = j + 1;
  }
  return false;
}

std::string_view orez(std::string_view s) {
  while (!s.empty() && medzera(s.front())) s.remove_prefix(1);
  while (!s.empty() && medzera(s.back())) s.remove_suffix(1);
  return s;
}

// Empty tokens from leading, trailing or repeated spaces are skipped.
Kody::Kody(std::string_view zoznam) {
  for (std::size_t i = 0; i < zoznam.size();) {
    auto j = zoznam.find(' ', i);
    if (j == std::string_view::npos) j = zoznam.size();
    if (j > i) kody_.insert(zoznam.substr(i, j - i));
    i = j + 1;
  }
}

// Built once from zoznamyKodov. An unknown id returns one shared empty list.
const Kody& kodyPravidla(std::string_view id) {
  static const auto mapa = [] {
    std::unordered_map<std::string_view, Kody> m;
    for (const auto& z : zoznamyKodov()) m.emplace(z.id, Kody(z.kody));
    return m;
  }();
  static const Kody kZiadne{std::string_view()};
  const auto it = mapa.find(id);
  return it == mapa.end() ? kZiadne : it->second;
}

// Accepts true/1 and false/0 after whitespace collapsing; any other text gives nullopt.
std::optional<bool> indikator(Prvok ac, std::string_view cesta) {
  const auto s = t(ac, cesta);
  if (s == "true" || s == "1") return true;
  if (s == "false" || s == "0") return false;
  return std::nullopt;
}

bool jeMimeTyp(std::string_view typ) {
  static constexpr std::string_view kMime[] = {"application/pdf", "image/png", "image/jpeg", "text/csv",
                                               "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                                               "application/vnd.oasis.opendocument.spreadsheet"};
  return std::find(std::begin(kMime), std::end(kMime), typ) != std::end(kMime);
}

// Checks a document-level allowance or charge: prirazka picks the charge rule ids over the
// allowance ones. The caller decides kategoria and dovod beforehand.
void zlavaDokladu(Prvok a, bool prirazka, bool kategoria, bool dovod, std::string_view suma, std::string_view zaklad,
                  Porusenia& v) {
  v.over(ex(a, suma), prirazka ? "BR-36" : "BR-31");
  v.over(kategoria, prirazka ? "BR-37" : "BR-32");
  v.over(dovod, prirazka ? "BR-38" : "BR-33");
  v.over(dovod, prirazka ? "BR-CO-22" : "BR-CO-21");
  v.over(desatinne(a, suma) <= 2, prirazka ? "BR-DEC-05" : "BR-DEC-01");
  v.over(desatinne(a, zaklad) <= 2, prirazka ? "BR-DEC-06" : "BR-DEC-02");
}

// The same checks for a line-level allowance or charge, without a VAT category.
void zlavaRiadku(Prvok a, bool prirazka, bool dovod, std::string_view suma, std::string_view zaklad, Porusenia& v) {
  v.over(ex(a, suma), prirazka ? "BR-43" : "BR-41");
  v.over(dovod, prirazka ? "BR-44" : "BR-42");
  v.over(dovod, prirazka ? "BR-CO-24" : "BR-CO-23");
  v.over(desatinne(a, suma) <= 2, prirazka ? "BR-DEC-27" : "BR-DEC-24");
  v.over(desatinne(a, zaklad) <= 2, prirazka ? "BR-DEC-28" : "BR-DEC-25");
}

void sumyUvedene(Prvok m, const SumyDokladu& n, Porusenia& v) {
  v.over(ex(m, n.riadky), "BR-12");
  v.over(ex(m, n.bezDane), "BR-13");
  v.over(ex(m, n.sDanou), "BR-14");
  v.over(ex(m, n.naUhradu), "BR-15");
}

void sumyVztahy(Prvok m, const SumyDokladu& n, Porusenia& v) {
  const auto bezDane = dec(m, n.bezDane), riadky = dec(m, n.riadky), zlavy = dec(m, n.zlavy), prirazky = dec(m, n.prirazky);
  const bool jeZlavy = ex(m, n.zlavy), jePrirazky = ex(m, n.prirazky);
  bool ok = false;
  if (bezDane && riadky) {
    if (jeZlavy && jePrirazky) ok = zlavy && prirazky && rovne(*bezDane, r2(*riadky + *prirazky - *zlavy));
    else if (jeZlavy) ok = zlavy && rovne(*bezDane, r2(*riadky - *zlavy));
    else if (jePrirazky) ok = prirazky && rovne(*bezDane, r2(*riadky + *prirazky));
    else ok = rovne(*bezDane, n.zaokruhliSamotneRiadky ? r2(*riadky) : *riadky);
  }
  v.over(ok, "BR-CO-13");
  const auto naUhradu = dec(m, n.naUhradu), sDanou = dec(m, n.sDanou), uhradene = dec(m, n.uhradene),
             zaokruhlenie = dec(m, n.zaokruhlenie);
  const bool jeUhradene = ex(m, n.uhradene), jeZaokruhlenie = ex(m, n.zaokruhlenie);
  // BR-CO-16 compares the payable amount, less rounding, with the tax-inclusive amount, less
  // prepaid. r2 is applied only when zaokruhliNaUhradu is set.
  auto z = [&](double x) { return n.zaokruhliNaUhradu ? r2(x) : x; };
  ok = false;
  if (naUhradu && sDanou) {
    if (jeUhradene && jeZaokruhlenie)
      ok = uhradene && zaokruhlenie && rovne(z(*naUhradu - *zaokruhlenie), z(*sDanou - *uhradene));
    else if (jeUhradene) ok = uhradene && rovne(*naUhradu, z(*sDanou - *uhradene));
    else if (jeZaokruhlenie) ok = zaokruhlenie && rovne(z(*naUhradu - *zaokruhlenie), *sDanou);
    else ok = rovne(*naUhradu, *sDanou);
  }
  v.over(ok, "BR-CO-16");
}

// A missing element counts as zero decimals, so it passes.
void sumyDesatinne(Prvok m, const SumyDokladu& n, Porusenia& v) {
  v.over(desatinne(m, n.riadky) <= 2, "BR-DEC-09");
  v.over(desatinne(m, n.zlavy) <= 2, "BR-DEC-10");
  v.over(desatinne(m, n.prirazky) <= 2, "BR-DEC-11");
  v.over(desatinne(m, n.bezDane) <= 2, "BR-DEC-12");
  v.over(desatinne(m, n.sDanou) <= 2, "BR-DEC-14");
  v.over(desatinne(m, n.uhradene) <= 2, "BR-DEC-16");
  v.over(desatinne(m, n.zaokruhlenie) <= 2, "BR-DEC-17");
  v.over(desatinne(m, n.naUhradu) <= 2, "BR-DEC-18");
}

// Nine VAT category codes, each with the prefix of its rule ids, for example K with BR-IC.
std::span<const PravidlaKategorie> kategorieDph() {
  static constexpr PravidlaKategorie k[] = {
      {"AE", "BR-AE", true, true, PravidlaKategorie::nula, false, true},
      {"E", "BR-E", true, false, PravidlaKategorie::nula, false, true},
      {"G", "BR-G", true, false, PravidlaKategorie::nula, false, true},
      {"K", "BR-IC", true, true, PravidlaKategorie::nula, false, true},
      {"L", "BR-AF", false, false, PravidlaKategorie::nezaporna, true, false},
      {"M", "BR-AG", false, false, PravidlaKategorie::nezaporna, true, false},
      {"O", "BR-O", true, false, PravidlaKategorie::ziadna, false, true},
      {"S", "BR-S", false, false, PravidlaKategorie::kladna, true, false},
      {"Z", "BR-Z", true, false, PravidlaKategorie::nula, false, false},
  };
  return k;
}

bool jeVat(Prvok k) {
  return k.nejaky("TaxScheme/ID", [](Prvok s) {
    const auto h = orez(s.surovyText());
    // Setting bit 0x20 lower-cases ASCII letters, so VAT, vat and Vat all match after trimming.
    return h.size() == 3 && (h[0] | 0x20) == 'v' && (h[1] | 0x20) == 'a' && (h[2] | 0x20) == 't';
  });
}

bool cifry(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Weights 2 to 7 repeat from the digit just before the check digit, and the check is (11 − sum mod
// 11) mod 11. A result of 10 matches no digit. An all-zero number fails. Example: "12345674" has
// sum 106, remainder 7 and check 4.
bool mod11(std::string_view s) {
  if (!cifry(s)) return false;
  const auto n = s.size() - 1;
  int sucet = 0;
  for (std::size_t i = 0; i < n; ++i) sucet += (s[n - 1 - i] - '0') * static_cast<int>(i % 6 + 2);
  const bool nenulove = std::any_of(s.begin(), s.end(), [](char c) { return c != '0'; });
  return nenulove && (11 - sucet % 11) % 11 == s[n] - '0';
}

// Luhn over the first nine digits, doubling from the rightmost of them; the tenth digit is the
// check, and shorter input fails. Example: "123456789" sums to 43, so "1234567897" is valid.
bool luhnSe(std::string_view s) {
  if (!cifry(s)) return false;
  const auto hlavna = s.substr(0, 9);
  int sucet = 0;
  for (std::size_t pos = 1; pos <= hlavna.size(); ++pos) {
    const int c = hlavna[hlavna.size() - pos] - '0';
    sucet += pos % 2 == 1 ? (c * 2) % 10 + (c * 2) / 10 : c;
  }
  return s.size() >= 10 && (10 - sucet % 10) % 10 == s[9] - '0';
}

// The first eight digits are weighted 256 down to 2, and the sum taken mod 11 and then mod 10 must
// equal the ninth digit; any later characters are ignored. Example: "000000012".
bool tin(std::string_view s) {
  if (s.size() < 9 || !cifry(s.substr(0, 9))) return false;
  int sucet = 0;
  for (int i = 0; i < 8; ++i) sucet += (s[i] - '0') << (8 - i);
  return sucet % 11 % 10 == s[8] - '0';
}

// Only strict YYYY-MM-DD with real month and day values passes. February 29 needs a Gregorian leap
// year: 2000-02-29 passes and 1900-02-29 fails.
bool datum(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-' || !cifry(s.substr(0, 4)) || !cifry(s.substr(5, 2)) || !cifry(s.substr(8, 2)))
    return false;
  auto cislo = [](std::string_view c) {  // digits only, checked above
    int n = 0;
    for (char x : c) n = n * 10 + (x - '0');
    return n;
  };
  const int r = cislo(s.substr(0, 4)), m = cislo(s.substr(5, 2)), d = cislo(s.substr(8, 2));
  static constexpr int dni[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1 || d > dni[m - 1]) return false;
  return !(m == 2 && d == 29 && !((r % 4 == 0 && r % 100 != 0) || r % 400 == 0));
}

std::string krajinaStrany(Prvok r, std::string_view strana) {
  // The first code along strana/Party/PostalAddress/Country/IdentificationCode, party by party in
  // document order as the whole path gives it, without building the path.
  Prvok k;
  // The callback returns true once a code is found, stopping at the first party that has one. When
  // none has one, the result is "".
  r.nejaky(strana, [&](Prvok a) { return static_cast<bool>(k = a.prvy("Party/PostalAddress/Country/IdentificationCode")); });
  return velke(t(k));
}

namespace {

// GS1 check digit (GLN).
bool gln(std::string_view s) {
  // Weights 3 and 1 alternate from the digit before the check, so any length works. Example: "17"
  // has sum 3 and check 7.
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  int sucet = 0;
  const auto n = s.size() - 1;
  for (std::size_t i = 0; i < n; ++i) {
    const int cifra = s[n - 1 - i] - '0';
    sucet += cifra * (i % 2 == 0 ? 3 : 1);
  }
  return (10 - sucet % 10) % 10 == s[n] - '0';
}

bool pismena(std::string_view s) {
  // Uses the C locale's letter test; an empty string passes.
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

// Belgian enterprise number: 97 - (first eight digits mod 97) are the last two.
bool mod97(std::string_view s) { return 97 - std::stoll(std::string(s.substr(0, 8))) % 97 == std::stoll(std::string(s.substr(8, 2))); }
// Australian Business Number: weighted sum with the first digit less one, MOD 89.
bool abn(std::string_view s) {
  // The caller makes sure there are at least eleven characters.
  static constexpr int vahy[] = {10, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19};
  int sucet = 0;
  for (int i = 0; i < 11; ++i) sucet += (static_cast<unsigned char>(s[i]) - '0' - (i == 0 ? 1 : 0)) * vahy[i];
  return sucet % 89 == 0;
}
// Italian codes: IPA (six letters or digits), Codice Fiscale (16 in its pattern or 11 digits), Partita IVA.
bool ipa(std::string_view s) {
  return s.size() == 6 && std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}
bool celeCislo(std::string_view s) {
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
  return cifry(s);
}
bool codiceFiscale(std::string_view s) {
  // Eleven characters must form an integer, optionally signed. Sixteen characters must match the
  // letter and digit pattern; positions 11 to 13 are not checked.
  if (s.size() == 11) return celeCislo(s);
  if (s.size() != 16) return false;
  return pismena(s.substr(0, 6)) && celeCislo(s.substr(6, 2)) && pismena(s.substr(8, 1)) && celeCislo(s.substr(9, 2)) &&
         celeCislo(s.substr(14, 1)) && pismena(s.substr(15, 1));
}
bool partitaIva(std::string_view s) {
  const auto krajina = s.substr(0, 2);
  // Values that do not start with IT or it pass without a check.
  if (krajina != "IT" && krajina != "it") return true;
  const auto kod = s.substr(2);
  if (kod.size() != 11 || !celeCislo(kod)) return false;
  int sucet = 0;
  bool parna = false;
  // Every second digit goes through the lookup string, and the total must be a multiple of 10.
  for (char c : kod) {
    if (c < '0' || c > '9') continue;
    const int x = c - '0';
    sucet += parna ? std::string_view("0246813579")[x] - '0' : x;
    parna = !parna;
  }
  return sucet % 10 == 0;
}
}  // namespace

// Each entry gives the scheme, the rule id, the test (called with the normalized and the raw
// text), whether it applies only to endpoints, and the syntax bits: 1 for UBL, 2 for CII, 3 for
// both. Scheme 0151 has a separate test for each syntax.
const std::span<const TestSchemy> testySchem() {
  static constexpr TestSchemy k[] = {
    {"0088", "PEPPOL-COMMON-R040", [](std::string_view h, std::string_view) { return cifry(h) && gln(h); }, false, 3},
    {"0192", "PEPPOL-COMMON-R041", [](std::string_view h, std::string_view) { return h.size() == 9 && cifry(h) && mod11(h); }, false, 3},
    {"0184", "PEPPOL-COMMON-R042",
     [](std::string_view, std::string_view s) {
       return (s.size() == 10 && s.starts_with("DK") && cifry(s.substr(2))) || (s.size() == 8 && cifry(s));
     },
     false, 3},
    {"0208", "PEPPOL-COMMON-R043", [](std::string_view h, std::string_view) { return h.size() == 10 && cifry(h) && mod97(h); }, false, 3},
    {"0201", "PEPPOL-COMMON-R044", [](std::string_view h, std::string_view) { return ipa(h); }, false, 3},
    {"0210", "PEPPOL-COMMON-R045", [](std::string_view h, std::string_view) { return codiceFiscale(h); }, false, 3},
    {"9907", "PEPPOL-COMMON-R046", [](std::string_view h, std::string_view) { return codiceFiscale(h); }, true, 3},
    {"0211", "PEPPOL-COMMON-R047", [](std::string_view h, std::string_view) { return partitaIva(h); }, false, 3},
    {"0007", "PEPPOL-COMMON-R049", [](std::string_view h, std::string_view) { return h.size() == 10 && cifry(h) && luhnSe(h); }, false, 3},
    {"0151", "PEPPOL-COMMON-R050", [](std::string_view h, std::string_view) { return h.size() == 11 && cifry(h) && abn(h); }, false, 1},
    // CII: the check over the first eleven characters (any shorter value fails), and the Italian VAT
    // code of an endpoint, which the UBL binding leaves out.
    {"0151", "PEPPOL-COMMON-R050", [](std::string_view h, std::string_view) { return h.size() >= 11 && abn(h); }, false, 2},
    {"9906", "PEPPOL-COMMON-R048", [](std::string_view h, std::string_view) { return partitaIva(h); }, true, 2},
  };
  return k;
}

// An untyped value compared with a number or summed: XPath casts it to xs:double (exponents allowed,
// white space trimmed). Where a rule casts to xs:decimal instead, a value with an exponent stops the
// official stylesheet, so reading it as a double changes no verdict.
std::optional<double> dvojite(std::string_view s) {
  // Trims whitespace, then accepts an optional sign, digits with an optional fraction, and an
  // optional exponent, or INF/-INF. NaN, "." and an exponent without digits give nullopt. Example:
  // " 1.5e3 " gives 1500.
  const auto z = s.find_first_not_of(" \t\r\n");
  if (z == std::string_view::npos) return std::nullopt;
  s = s.substr(z, s.find_last_not_of(" \t\r\n") - z + 1);
  if (s == "INF") return HUGE_VAL;
  if (s == "-INF") return -HUGE_VAL;
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  std::size_t cifry = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++cifry;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++cifry;
  }
  if (cifry == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exp = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exp;
    if (exp == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  return std::strtod(std::string(s).c_str(), nullptr);
}
// Compares raw, untrimmed text exactly.
bool nejakyJe(Prvok p, std::string_view cesta, std::string_view hodnota) {
  for (const auto& e : p.vsetky(cesta))
    if (e.surovyText() == hodnota) return true;
  return false;
}

std::optional<std::string> profilPeppol(std::string_view hodnota) {
  // The pattern 'urn:fdc:peppol.eu:2017:poacc:billing:([0-9]{2}):1.0' anywhere in the text, its
  // dots matching any character.
  const auto n = nsp(hodnota);
  constexpr std::string_view kVzor = "urn:fdc:peppol.eu:2017:poacc:billing:NN:1.0";
  // Tries to match the pattern from each start offset; 'N' matches one ASCII digit and '.' matches
  // one UTF-8 character.
  auto zhoda = [&](std::string_view s) {
    // Characters, not bytes, for the dots: a dot may stand for a multi-byte character.
    std::size_t i = 0;
    for (char v : kVzor) {
      if (i >= s.size()) return false;
      if (v == '.') {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
      } else if (v == 'N') {
        if (s[i] < '0' || s[i] > '9') return false;
        ++i;
      } else if (s[i++] != v) {
        return false;
      }
    }
    return true;
  };
  bool najdene = false;
  for (std::size_t i = 0; i < n.size() && !najdene; ++i) najdene = zhoda(std::string_view(n).substr(i));
  if (!najdene) return std::nullopt;
  // tokenize(..., ':')[7]
  std::size_t z = 0;
  // The token after the sixth colon is counted from the start of the normalized text. Example:
  // "urn:fdc:peppol.eu:2017:poacc:billing:01:1.0" gives "01".
  for (int k = 0; k < 6; ++k) z = n.find(':', z) + 1;
  return n.substr(z, n.find(':', z) == std::string::npos ? std::string::npos : n.find(':', z) - z);
}

namespace {
bool pokracovaci(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

// Counts UTF-8 characters by skipping continuation bytes.
std::size_t dlzka(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return !pokracovaci(c); }));
}

// od is 1-based like XPath substring, and 0 is treated as 1; n of npos runs to the end. Example:
// ("abcdef", 2, 3) gives "bcd".
std::string_view podretazec(std::string_view s, std::size_t od, std::size_t n) {
  auto posun = [&](std::size_t i, std::size_t znakov) {
    while (i < s.size() && znakov > 0) {
      ++i;
      while (i < s.size() && pokracovaci(s[i])) ++i;
      --znakov;
    }
    return i;
  };
  const auto a = posun(0, od > 0 ? od - 1 : 0);
  return s.substr(a, n == std::string_view::npos ? std::string_view::npos : posun(a, n) - a);
}

bool jeFSkatt(std::string_view s) {
  // upper-case() of the text; ä and ö are the only letters beyond ASCII the phrase has.
  auto h = velke(nsp(s));
  for (auto i = h.find("\xC3\xA4"); i != std::string::npos; i = h.find("\xC3\xA4")) h.replace(i, 2, "\xC3\x84");
  for (auto i = h.find("\xC3\xB6"); i != std::string::npos; i = h.find("\xC3\xB6")) h.replace(i, 2, "\xC3\x96");
  // The whole normalized, upper-cased text must equal the phrase; a longer text that contains it
  // fails.
  return h == "GODK\xC3\x84ND F\xC3\x96R F-SKATT";
}

bool dovodDaneDk(Prvok dovod) {
  const auto s = dovod.surovyText();
  const auto n = dvojite(s);
  // Four characters that read as a number from 0 to 9999 pass, so "12.5" passes too. So does any
  // text with a '#' that is neither first nor last, such as "a#b".
  const bool styri = dlzka(nsp(s)) == 4 && n && *n >= 0 && *n <= 9999;
  const bool mriezka = dovod && s.find('#') != std::string_view::npos && !s.starts_with('#') && !s.ends_with('#');
  return styri || mriezka;
}

bool kvkAleboOin(Prvok id) {
  // Padding with spaces makes only whole schemeID tokens match: "0106" matches, but "01060" does
  // not. The element's text must also be non-empty.
  const auto s = " " + std::string(id.atributPohlad("schemeID").value_or("")) + " ";
  return (s.find(" 0106 ") != std::string::npos || s.find(" 0190 ") != std::string::npos) && !nsp(id.surovyText()).empty();
}

bool slack(double ocakavane, double hodnota, double tolerancia) {
  // A symmetric tolerance, widened by 1e-9 to absorb floating-point error.
  return ocakavane + tolerancia >= hodnota - 1e-9 && ocakavane - tolerancia <= hodnota + 1e-9;
}

bool sumaRiadkuPeppol(double suma, double mnozstvo, double cena, std::optional<double> zakladMnozstva, double prirazky,
                      double zlavy) {
  // A missing or zero base quantity counts as 1, which keeps the price division defined.
  const double zaklad = zakladMnozstva && *zakladMnozstva != 0 ? *zakladMnozstva : 1;
  return slack(suma, mnozstvo * (cena / zaklad) + r2(prirazky) - r2(zlavy), 0.02);
}

bool dphNorska(std::string_view vat) {
  if (!vat.starts_with("NO")) return false;
  const auto zvysok = vat.substr(2);
  // Only "NO", then nine digits passing mod11, then "MVA" passes: fourteen characters in all.
  return zvysok.size() == 12 && cifry(zvysok.substr(0, 9)) && zvysok.substr(9) == "MVA" && mod11(zvysok.substr(0, 9));
}


}  // namespace kvadrel::pravidla
