#include "reader/xml.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "reader/operacie.h"
#include "reader/text.h"

namespace kvadrel {

namespace {
constexpr std::uint32_t kZiadny = UINT32_MAX;

struct Uzol {
  std::uint32_t meno, ns, prefix;  // indices into the name pool
  std::uint32_t rodic, prveDieta = kZiadny, posledneDieta = kZiadny, dalsiSurodenec = kZiadny;
  std::uint32_t pocetDeti = 0;
  std::size_t textOd = 0, textDo = 0;  // range of all character data inside, in the text arena
  std::uint32_t atrOd = 0, atrPocet = 0;
  std::uint32_t koniec = 0;  // index after the last descendant (nodes are in pre-order)
  std::size_t zdrojOd = 0, zdrojDo = 0;  // bytes between the start and the end tag in the parsed text
};

struct Atr {
  std::uint32_t meno;  // name as written, in the pool
  std::size_t hodnotaOd, hodnotaDlzka;  // in the attribute-value arena
};

struct Hash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
}  // namespace

struct XmlStrom::Data {
  std::vector<Uzol> uzly;  // in document order (pre-order)
  std::vector<Atr> atr;
  std::string text;        // all character data in document order
  std::string hodnoty;     // attribute values
  std::vector<std::string> mena;
  std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> indexMien;
  // Parser-side caches: expat's full element name ("ns\1local\1prefix") -> its three name indices,
  // and an attribute's full name -> the index of its name as written. One lookup per element.
  struct Trojica {
    std::uint32_t meno, ns, prefix;
  };
  std::unordered_map<std::string, Trojica, Hash, std::equal_to<>> plneMena;
  // In front of `plneMena`: the last full name seen in each of 64 slots picked by the name's length
  // and last bytes. Most elements hit it and skip hashing the long namespace URI.
  struct Nedavne {
    std::string plne;
    Trojica t{};
  };
  std::array<Nedavne, 64> nedavne;
  std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> menaAtributov;
  std::vector<std::uint32_t> otvorene;

  std::uint32_t zapis(std::string_view s) {
    if (auto it = indexMien.find(s); it != indexMien.end()) return it->second;
    const auto i = static_cast<std::uint32_t>(mena.size());
    mena.emplace_back(s);
    indexMien.emplace(std::string(s), i);
    return i;
  }
  // Which pool a lookup was made in: changes when the pool is emptied, unique across trees.
  std::uint64_t generacia = dalsiaGeneracia();
  static std::uint64_t dalsiaGeneracia() {
    static std::atomic<std::uint64_t> n{0};
    return ++n;
  }
  std::uint32_t najdi(std::string_view s) const {
    // Readers and rules ask for the same literal names many times a document. The last answers
    // are kept per thread by the name's address, each with a copy of the name that is compared
    // before it is used (an address may hold another text by then) and with the pool it came
    // from (its generation and size, so a name added since is not missed).
    struct Hladane {
      const char* adresa = nullptr;
      std::uint64_t generacia = 0;
      std::size_t mien = 0;
      std::uint32_t id = kZiadny;
      std::uint8_t dlzka = 0;
      char kopia[31]{};
    };
    constexpr std::size_t kDlzka = sizeof(Hladane::kopia);
    // On the heap, made by the first lookup of a thread: in thread-local storage it would be copied
    // into every thread at its start, the process's first one included, whether it reads XML or not.
    thread_local std::unique_ptr<std::array<Hladane, 256>> nedavne;
    if (!nedavne) nedavne = std::make_unique<std::array<Hladane, 256>>();
    auto& nedavneHladane = *nedavne;
    if (s.size() > kDlzka) {
      auto it = indexMien.find(s);
      return it == indexMien.end() ? kZiadny : it->second;
    }
    const auto a = reinterpret_cast<std::uintptr_t>(s.data());
    auto& h = nedavneHladane[((a >> 3) ^ (a >> 11) ^ s.size()) & 255];
    if (h.adresa == s.data() && h.dlzka == s.size() && h.generacia == generacia && h.mien == mena.size() &&
        std::memcmp(h.kopia, s.data(), s.size()) == 0)
      return h.id;
    auto it = indexMien.find(s);
    h.id = it == indexMien.end() ? kZiadny : it->second;
    h.adresa = s.data();
    h.dlzka = static_cast<std::uint8_t>(s.size());
    h.generacia = generacia;
    h.mien = mena.size();
    std::memcpy(h.kopia, s.data(), s.size());
    return h.id;
  }
  // Ready for the next document. The name pool stays (invoices share their element names) unless it
  // grew large, so a file with many distinct names does not make the thread hold them.
  void vycisti() {
    uzly.clear();
    atr.clear();
    text.clear();
    hodnoty.clear();
    otvorene.clear();
    if (mena.size() > 4096) {
      generacia = dalsiaGeneracia();
      mena.clear();
      indexMien.clear();
      plneMena.clear();
      for (auto& n : nedavne) n.plne.clear();
      menaAtributov.clear();
    }
    if (mena.empty()) zapis("");  // index 0: the empty name (no namespace, no prefix)
  }
};

namespace {
// Per thread: one expat parser and the buffers of the last tree, reused by the next parse. Buffers
// that grew past `kMaxDrzane` bytes are let go instead of being kept for the thread's lifetime.
constexpr std::size_t kMaxDrzane = std::size_t{8} << 20;

struct Pracovisko {
  XML_Parser parser = nullptr;
  std::unique_ptr<XmlStrom::Data> volne;
  ~Pracovisko();
};
thread_local bool pracoviskoZije = false;  // trivially destructible: readable while threads exit
thread_local Pracovisko pracovisko;
Pracovisko::~Pracovisko() {
  pracoviskoZije = false;
  if (parser) XML_ParserFree(parser);
}

Pracovisko* mojePracovisko() {
  auto* p = &pracovisko;
  pracoviskoZije = true;
  return p;
}

std::size_t drzaneBajty(const XmlStrom::Data& d) {
  return d.uzly.capacity() * sizeof(Uzol) + d.atr.capacity() * sizeof(Atr) + d.text.capacity() + d.hodnoty.capacity();
}
}  // namespace

XmlStrom::XmlStrom() {
  if (pracoviskoZije && pracovisko.volne) d_ = std::move(pracovisko.volne);
  else d_ = std::make_unique<Data>();
  d_->vycisti();
}
XmlStrom::~XmlStrom() {
  if (d_ && pracoviskoZije && !pracovisko.volne && drzaneBajty(*d_) <= kMaxDrzane) pracovisko.volne = std::move(d_);
}
Prvok XmlStrom::koren() const { return d_->uzly.empty() ? Prvok{} : Prvok{this, 0}; }
std::size_t XmlStrom::pocetPrvkov() const { return d_->uzly.size(); }
Prvok XmlStrom::prvok(std::uint32_t index) const { return index < d_->uzly.size() ? Prvok{this, index} : Prvok{}; }
std::uint32_t XmlStrom::idMena(std::string_view meno) const { return d_->najdi(meno); }
std::size_t XmlStrom::pocetMien() const { return d_->mena.size(); }
void XmlStrom::rozlozenie(std::uint32_t od, std::uint32_t po, std::vector<UdajePrvku>& prvky,
                          std::vector<char>& atributy) const {
  const auto& d = *d_;
  po = std::min<std::uint32_t>(po, static_cast<std::uint32_t>(d.uzly.size()));
  for (auto x = od; x < po; ++x) {
    const auto& u = d.uzly[x];
    prvky.push_back({u.rodic, u.meno, u.koniec});
    for (std::uint32_t k = 0; k < u.atrPocet; ++k)
      if (const auto a = d.atr[u.atrOd + k].meno; a < atributy.size()) atributy[a] = 1;
  }
}
std::string_view XmlStrom::meno(std::uint32_t id) const {
  return id < d_->mena.size() ? std::string_view(d_->mena[id]) : std::string_view{};
}

// ---- handle operations ----

std::string_view Prvok::lokalneMeno() const {
  return strom_ ? std::string_view(strom_->d_->mena[strom_->d_->uzly[i_].meno]) : std::string_view{};
}
std::string_view Prvok::menoPriestoru() const {
  return strom_ ? std::string_view(strom_->d_->mena[strom_->d_->uzly[i_].ns]) : std::string_view{};
}
std::string_view Prvok::prefix() const {
  return strom_ ? std::string_view(strom_->d_->mena[strom_->d_->uzly[i_].prefix]) : std::string_view{};
}
std::size_t Prvok::pocetDeti() const { return strom_ ? strom_->d_->uzly[i_].pocetDeti : 0; }
std::uint32_t Prvok::idMena() const { return strom_ ? strom_->d_->uzly[i_].meno : kZiadny; }
Prvok Prvok::rodic() const {
  if (!strom_) return {};
  const auto r = strom_->d_->uzly[i_].rodic;
  return r == kZiadny ? Prvok{} : Prvok{strom_, r};
}
std::uint32_t Prvok::koniecPodstromu() const { return strom_ ? strom_->d_->uzly[i_].koniec : 0; }
std::uint32_t Prvok::pocetAtributov() const { return strom_ ? strom_->d_->uzly[i_].atrPocet : 0; }
std::uint32_t Prvok::idMenaAtributu(std::uint32_t k) const {
  if (!strom_ || k >= strom_->d_->uzly[i_].atrPocet) return kZiadny;
  return strom_->d_->atr[strom_->d_->uzly[i_].atrOd + k].meno;
}

std::vector<Prvok> Prvok::deti(std::string_view meno) const {
  std::vector<Prvok> r;
  if (!strom_) return r;
  const auto& d = *strom_->d_;
  std::uint32_t hladane = kZiadny;
  if (!meno.empty()) {
    hladane = d.najdi(meno);
    if (hladane == kZiadny) return r;
  }
  for (auto c = d.uzly[i_].prveDieta; c != kZiadny; c = d.uzly[c].dalsiSurodenec)
    if (hladane == kZiadny || d.uzly[c].meno == hladane) r.push_back(Prvok{strom_, c});
  return r;
}

std::vector<Prvok> Prvok::vsetky(std::string_view cesta) const {
  std::vector<Prvok> zoznam;
  if (!strom_) return zoznam;
  zoznam.push_back(*this);
  std::size_t i = 0;
  while (i <= cesta.size() && !zoznam.empty()) {
    auto j = cesta.find('/', i);
    if (j == std::string_view::npos) j = cesta.size();
    const auto segment = cesta.substr(i, j - i);
    i = j + 1;
    if (segment.empty()) continue;
    std::vector<Prvok> dalsi;
    for (const auto& p : zoznam) {
      auto d = p.deti(segment);
      dalsi.insert(dalsi.end(), d.begin(), d.end());
    }
    zoznam = std::move(dalsi);
  }
  return zoznam;
}

namespace {
// The first node along `segmenty` below `u`, depth first in document order, or kZiadny.
std::uint32_t prvyNaCeste(const std::vector<Uzol>& uzly, std::uint32_t u, const std::uint32_t* segmenty, std::size_t n) {
  if (n == 0) return u;
  for (auto c = uzly[u].prveDieta; c != kZiadny; c = uzly[c].dalsiSurodenec)
    if (uzly[c].meno == segmenty[0])
      if (const auto r = prvyNaCeste(uzly, c, segmenty + 1, n - 1); r != kZiadny) return r;
  return kZiadny;
}
}  // namespace

namespace {
constexpr std::size_t kMaxSegmentov = 16;
constexpr std::size_t kNicNaCeste = SIZE_MAX, kDlhaCesta = SIZE_MAX - 1;
// The name ids of a path's segments (empty segments skipped) and their count; `kNicNaCeste` when
// a name is in no element of the tree, `kDlhaCesta` when the path has more segments than the buffer.
std::size_t segmentyCestyPriamo(const XmlStrom::Data& d, std::string_view cesta, std::uint32_t* segmenty) {
  std::size_t n = 0;
  for (std::size_t i = 0; i <= cesta.size();) {
    auto j = cesta.find('/', i);
    if (j == std::string_view::npos) j = cesta.size();
    const auto segment = cesta.substr(i, j - i);
    i = j + 1;
    if (segment.empty()) continue;
    const auto id = d.najdi(segment);
    if (id == kZiadny) return kNicNaCeste;
    if (n < kMaxSegmentov) segmenty[n] = id;
    ++n;
  }
  return n > kMaxSegmentov ? kDlhaCesta : n;
}

// The same, with the last answers kept per thread by the path's address: rules and readers walk the
// same literal paths for every line of every document. An answer is used only while it still holds
// (a copy of the path compared, the name pool's generation and size unchanged), as `najdi` does.
std::size_t segmentyCesty(const XmlStrom::Data& d, std::string_view cesta, std::uint32_t* segmenty) {
  struct Zapamatana {
    const char* adresa = nullptr;
    std::uint64_t generacia = 0;
    std::size_t mien = 0, vysledok = 0;
    std::uint8_t dlzka = 0;
    char kopia[55]{};
    std::uint32_t segmenty[kMaxSegmentov]{};
  };
  // Two ways a set, the older replaced: paths walked in turn for every line must not evict each other.
  // On the heap, made by the thread's first walk (77 KB would otherwise be cleared in every thread's
  // storage at its start).
  struct Tabulka {
    std::array<std::array<Zapamatana, 2>, 256> zapamatane{};
    std::array<std::uint8_t, 256> starsia{};
  };
  thread_local std::unique_ptr<Tabulka> tabulka;
  if (!tabulka) tabulka = std::make_unique<Tabulka>();
  auto& [zapamatane, starsia] = *tabulka;
  if (cesta.empty() || cesta.size() > sizeof(Zapamatana::kopia)) return segmentyCestyPriamo(d, cesta, segmenty);
  const auto a = reinterpret_cast<std::uintptr_t>(cesta.data());
  const auto mnozina = static_cast<std::size_t>(((a ^ cesta.size()) * 0x9E3779B97F4A7C15ull) >> 56);
  auto plati = [&](const Zapamatana& z) {
    return z.adresa == cesta.data() && z.dlzka == cesta.size() && z.generacia == d.generacia && z.mien == d.mena.size() &&
           std::memcmp(z.kopia, cesta.data(), cesta.size()) == 0;
  };
  auto& sada = zapamatane[mnozina];
  const int najdena = plati(sada[0]) ? 0 : plati(sada[1]) ? 1 : -1;
  auto& z = sada[najdena >= 0 ? najdena : starsia[mnozina]];
  starsia[mnozina] = static_cast<std::uint8_t>(&z == &sada[0] ? 1 : 0);
  if (najdena < 0) {
    z.vysledok = segmentyCestyPriamo(d, cesta, z.segmenty);
    z.adresa = cesta.data();
    z.dlzka = static_cast<std::uint8_t>(cesta.size());
    z.generacia = d.generacia;
    z.mien = d.mena.size();
    std::memcpy(z.kopia, cesta.data(), cesta.size());
  }
  if (z.vysledok <= kMaxSegmentov) std::copy_n(z.segmenty, z.vysledok, segmenty);
  return z.vysledok;
}
}  // namespace

Prvok Prvok::prvy(std::string_view cesta) const {
  if (!strom_) return {};
  // The first match in document order equals the first of `vsetky`. Paths are short; longer ones
  // than the fixed buffer take the general route.
  std::uint32_t segmenty[kMaxSegmentov];
  const auto n = segmentyCesty(*strom_->d_, cesta, segmenty);
  if (n == kNicNaCeste) return {};
  if (n == kDlhaCesta) {
    const auto vsetkyNaCeste = vsetky(cesta);
    return vsetkyNaCeste.empty() ? Prvok{} : vsetkyNaCeste.front();
  }
  const auto r = prvyNaCeste(strom_->d_->uzly, i_, segmenty, n);
  return r == kZiadny ? Prvok{} : Prvok{strom_, r};
}

namespace {
// Calls `f` on every node along `segmenty` below `u` in document order until it returns true.
bool navstivNaCeste(const XmlStrom* s, const std::vector<Uzol>& uzly, std::uint32_t u, const std::uint32_t* segmenty,
                    std::size_t n, bool (*f)(void*, Prvok), void* k) {
  if (n == 0) return f(k, s->prvok(u));
  for (auto c = uzly[u].prveDieta; c != kZiadny; c = uzly[c].dalsiSurodenec)
    if (uzly[c].meno == segmenty[0] && navstivNaCeste(s, uzly, c, segmenty + 1, n - 1, f, k)) return true;
  return false;
}
}  // namespace

bool Prvok::nejakyNaCeste(std::string_view cesta, bool (*f)(void*, Prvok), void* kontext) const {
  if (!strom_) return false;
  std::uint32_t segmenty[kMaxSegmentov];
  const auto n = segmentyCesty(*strom_->d_, cesta, segmenty);
  if (n == kNicNaCeste) return false;
  if (n == kDlhaCesta) {
    for (const auto& p : vsetky(cesta))
      if (f(kontext, p)) return true;
    return false;
  }
  return navstivNaCeste(strom_, strom_->d_->uzly, i_, segmenty, n, f, kontext);
}

std::size_t Prvok::pocet(std::string_view cesta) const {
  std::size_t n = 0;
  nejaky(cesta, [&](Prvok) {
    ++n;
    return false;
  });
  return n;
}

std::string_view Prvok::surovyText() const {
  if (!strom_) return {};
  const auto& u = strom_->d_->uzly[i_];
  return std::string_view(strom_->d_->text).substr(u.textOd, u.textDo - u.textOd);
}

std::pair<std::size_t, std::size_t> Prvok::zdrojObsahu() const {
  if (!strom_) return {0, 0};
  const auto& u = strom_->d_->uzly[i_];
  return {u.zdrojOd, u.zdrojDo};
}

Text Prvok::text(std::string_view cesta) const {
  const auto p = cesta.empty() ? *this : prvy(cesta);
  if (!p) return std::nullopt;
  const auto t = text::orez(p.surovyText());
  if (t.empty()) return std::nullopt;
  return std::string(t);
}

std::optional<std::string_view> Prvok::atributPohlad(std::string_view meno) const {
  if (!strom_) return std::nullopt;
  const auto& d = *strom_->d_;
  const auto& u = d.uzly[i_];
  if (u.atrPocet == 0) return std::nullopt;
  const auto id = d.najdi(meno);
  if (id == kZiadny) return std::nullopt;
  for (std::uint32_t k = 0; k < u.atrPocet; ++k) {
    const auto& a = d.atr[u.atrOd + k];
    if (a.meno == id) return std::string_view(d.hodnoty).substr(a.hodnotaOd, a.hodnotaDlzka);
  }
  return std::nullopt;
}

std::optional<std::string_view> Prvok::atributPohlad(std::uint32_t id) const {
  if (!strom_ || id == kZiadny) return std::nullopt;
  const auto& d = *strom_->d_;
  const auto& u = d.uzly[i_];
  for (std::uint32_t k = 0; k < u.atrPocet; ++k) {
    const auto& a = d.atr[u.atrOd + k];
    if (a.meno == id) return std::string_view(d.hodnoty).substr(a.hodnotaOd, a.hodnotaDlzka);
  }
  return std::nullopt;
}

Text Prvok::atributAkoJe(std::string_view meno) const {
  const auto v = atributPohlad(meno);
  if (!v) return std::nullopt;
  return std::string(*v);
}

Text Prvok::atribut(std::string_view meno) const {
  auto v = atributAkoJe(meno);
  if (!v) return std::nullopt;
  const auto t = text::orez(*v);
  if (t.empty()) return std::nullopt;
  return std::string(t);
}

Cislo Prvok::cislo(std::string_view cesta) const { return parsujCislo(text(cesta)); }
Text Prvok::datum(std::string_view cesta) const { return parsujDatum(text(cesta)); }

std::vector<Prvok> Prvok::potomkovia() const {
  std::vector<Prvok> r;
  if (!strom_) return r;
  const auto& d = *strom_->d_;
  // Nodes are stored in pre-order, so the descendants are the nodes up to the subtree's end.
  for (auto k = i_ + 1; k < d.uzly[i_].koniec; ++k) r.push_back(Prvok{strom_, k});
  return r;
}

std::vector<std::pair<std::string_view, std::string_view>> Prvok::atributy() const {
  std::vector<std::pair<std::string_view, std::string_view>> r;
  if (!strom_) return r;
  const auto& d = *strom_->d_;
  const auto& u = d.uzly[i_];
  for (std::uint32_t k = 0; k < u.atrPocet; ++k) {
    const auto& a = d.atr[u.atrOd + k];
    r.emplace_back(d.mena[a.meno], std::string_view(d.hodnoty).substr(a.hodnotaOd, a.hodnotaDlzka));
  }
  return r;
}

std::vector<std::string> texty(const std::vector<Prvok>& prvky) {
  std::vector<std::string> r;
  for (const auto& p : prvky)
    if (auto t = p.text()) r.push_back(std::move(*t));
  return r;
}

Text spojeneTexty(const std::vector<Prvok>& prvky) {
  const auto t = texty(prvky);
  if (t.empty()) return std::nullopt;
  std::string r;
  for (const auto& x : t) {
    if (!r.empty()) r += '\n';
    r += x;
  }
  return r;
}

std::vector<std::string> klasifikacie(const std::vector<Prvok>& kody) {
  std::vector<std::string> r;
  for (const auto& k : kody) {
    const auto listId = k.atribut("listID");
    const auto t = k.text().value_or("");
    r.push_back(listId ? *listId + ": " + t : t);
  }
  return r;
}

// ---- parser ----

namespace {
constexpr char kOddelovac = '\x01';

struct Stav {
  XML_Parser parser;
  XmlStrom::Data* d;
  std::string chyba;
};

void rozdel(std::string_view plne, std::string_view& ns, std::string_view& meno, std::string_view& prefix) {
  const auto a = plne.find(kOddelovac);
  if (a == std::string_view::npos) {
    ns = {};
    meno = plne;
    prefix = {};
    return;
  }
  ns = plne.substr(0, a);
  const auto b = plne.find(kOddelovac, a + 1);
  if (b == std::string_view::npos) {
    meno = plne.substr(a + 1);
    prefix = {};
  } else {
    meno = plne.substr(a + 1, b - a - 1);
    prefix = plne.substr(b + 1);
  }
}

std::size_t slotNedavneho(std::string_view plne) {
  const std::size_t n = std::min<std::size_t>(8, plne.size());
  std::uint64_t w = 0;
  std::memcpy(&w, plne.data() + plne.size() - n, n);
  return static_cast<std::size_t>(((w ^ plne.size()) * 0x9E3779B97F4A7C15ull) >> 58);
}

XmlStrom::Data::Trojica menaPrvku(XmlStrom::Data& d, std::string_view plne) {
  auto& nedavne = d.nedavne[slotNedavneho(plne)];
  if (nedavne.plne == plne) return nedavne.t;
  XmlStrom::Data::Trojica t;
  if (auto it = d.plneMena.find(plne); it != d.plneMena.end()) {
    t = it->second;
  } else {
    std::string_view ns, lokalne, prefix;
    rozdel(plne, ns, lokalne, prefix);
    t = {d.zapis(lokalne), d.zapis(ns), d.zapis(prefix)};
    d.plneMena.emplace(std::string(plne), t);
  }
  nedavne.plne.assign(plne);
  nedavne.t = t;
  return t;
}

std::uint32_t menoAtributu(XmlStrom::Data& d, std::string_view plne) {
  if (auto it = d.menaAtributov.find(plne); it != d.menaAtributov.end()) return it->second;
  std::string_view ns, lokalne, prefix;
  rozdel(plne, ns, lokalne, prefix);
  const auto i = d.zapis(prefix.empty() ? std::string(lokalne) : std::string(prefix) + ":" + std::string(lokalne));
  d.menaAtributov.emplace(std::string(plne), i);
  return i;
}

void XMLCALL zaciatok(void* ud, const XML_Char* meno, const XML_Char** atributy) {
  auto& s = *static_cast<Stav*>(ud);
  auto& d = *s.d;
  if (d.otvorene.size() >= static_cast<std::size_t>(kMaxHlbka)) {
    s.chyba = "elements nested deeper than " + std::to_string(kMaxHlbka) + " levels";
    XML_StopParser(s.parser, XML_FALSE);
    return;
  }
  // Attribute names are interned one by one: an element with a million distinct ones would cost
  // the pool a million entries for no invoice's sake.
  std::size_t atributov = 0;
  for (auto a = atributy; *a && atributov <= static_cast<std::size_t>(kMaxAtributov); a += 2) ++atributov;
  if (atributov > static_cast<std::size_t>(kMaxAtributov)) {
    s.chyba = "an element with more than " + std::to_string(kMaxAtributov) + " attributes";
    XML_StopParser(s.parser, XML_FALSE);
    return;
  }
  const auto mena = menaPrvku(d, meno);
  Uzol u{};
  u.meno = mena.meno;
  u.ns = mena.ns;
  u.prefix = mena.prefix;
  u.rodic = d.otvorene.empty() ? kZiadny : d.otvorene.back();
  u.textOd = d.text.size();
  u.zdrojOd = static_cast<std::size_t>(XML_GetCurrentByteIndex(s.parser) + XML_GetCurrentByteCount(s.parser));
  u.atrOd = static_cast<std::uint32_t>(d.atr.size());
  for (auto a = atributy; *a; a += 2) {
    const std::string_view hodnota = a[1];
    d.atr.push_back(Atr{menoAtributu(d, a[0]), d.hodnoty.size(), hodnota.size()});
    d.hodnoty.append(hodnota);
    ++u.atrPocet;
  }
  const auto idx = static_cast<std::uint32_t>(d.uzly.size());
  if (u.rodic != kZiadny) {
    auto& r = d.uzly[u.rodic];
    if (r.posledneDieta == kZiadny) r.prveDieta = idx;
    else d.uzly[r.posledneDieta].dalsiSurodenec = idx;
    r.posledneDieta = idx;
    ++r.pocetDeti;
  }
  d.uzly.push_back(u);
  d.otvorene.push_back(idx);
}

void XMLCALL koniec(void* ud, const XML_Char*) {
  auto& s = *static_cast<Stav*>(ud);
  // After a start tag was refused and the parser stopped, expat still reports the end of an
  // empty-element tag: it belongs to no open node.
  if (!s.chyba.empty() || s.d->otvorene.empty()) return;
  auto& u = s.d->uzly[s.d->otvorene.back()];
  u.textDo = s.d->text.size();
  // An empty-element tag is one event: its end reports where it started.
  u.zdrojDo = std::max(u.zdrojOd, static_cast<std::size_t>(XML_GetCurrentByteIndex(s.parser)));
  u.koniec = static_cast<std::uint32_t>(s.d->uzly.size());
  s.d->otvorene.pop_back();
}

void XMLCALL znaky(void* ud, const XML_Char* t, int n) {
  auto& s = *static_cast<Stav*>(ud);
  if (!s.d->otvorene.empty()) s.d->text.append(t, static_cast<std::size_t>(n));
}

void XMLCALL doctype(void* ud, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  auto& s = *static_cast<Stav*>(ud);
  s.chyba = "a document type declaration (DOCTYPE) is not allowed";
  XML_StopParser(s.parser, XML_FALSE);
}

void XMLCALL entita(void* ud, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                    const XML_Char*, const XML_Char*) {
  auto& s = *static_cast<Stav*>(ud);
  s.chyba = "entity declarations are not allowed";
  XML_StopParser(s.parser, XML_FALSE);
}
}  // namespace

std::variant<std::shared_ptr<XmlStrom>, std::string> parsujXml(std::string_view text) {
  // The text is UTF-8 already. Expat would take a leading "<\0" or "\0<" for UTF-16 even when told
  // the encoding, so a NUL (never allowed in XML) is refused here before it can do so.
  if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
    const auto pred = text.substr(0, nul);
    const auto riadok = 1 + std::count(pred.begin(), pred.end(), '\n');
    const auto zaciatokRiadku = pred.rfind('\n');
    const auto stlpec = nul - (zaciatokRiadku == std::string_view::npos ? 0 : zaciatokRiadku + 1) + 1;
    return "a NUL character is not allowed (line " + std::to_string(riadok) + ", column " + std::to_string(stlpec) + ")";
  }
  auto* pr = mojePracovisko();
  std::shared_ptr<XmlStrom> strom(new XmlStrom());
  auto& d = *strom->d_;
  d.text.reserve(text.size() / 2);
  XML_Parser p = pr->parser;
  pr->parser = nullptr;  // owned here until it goes back below
  if (p) XML_ParserReset(p, "UTF-8");
  else p = XML_ParserCreateNS("UTF-8", kOddelovac);
  if (!p) return std::string("out of memory");
  Stav s{p, &d, {}};
  XML_SetUserData(p, &s);
  XML_SetReturnNSTriplet(p, XML_TRUE);
  XML_SetElementHandler(p, zaciatok, koniec);
  XML_SetCharacterDataHandler(p, znaky);
  XML_SetStartDoctypeDeclHandler(p, doctype);
  XML_SetEntityDeclHandler(p, entita);
  XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);

  constexpr std::size_t kKus = 1 << 26;
  bool ok = true;
  std::size_t pos = 0;
  do {
    const auto n = std::min(kKus, text.size() - pos);
    const bool posledny = pos + n == text.size();
    if (XML_Parse(p, text.data() + pos, static_cast<int>(n), posledny) == XML_STATUS_ERROR) {
      ok = false;
      break;
    }
    pos += n;
  } while (pos < text.size());

  std::string chyba;
  if (!ok) {
    if (!s.chyba.empty()) {
      chyba = s.chyba;
    } else {
      const char* m = XML_ErrorString(XML_GetErrorCode(p));
      chyba = std::string(m ? m : "XML") + " (line " + std::to_string(XML_GetCurrentLineNumber(p)) +
              ", column " + std::to_string(XML_GetCurrentColumnNumber(p) + 1) + ")";
    }
  }
  // expat keeps a copy of the input in its buffer: a parser that read a large file is not kept.
  if (text.size() <= kMaxDrzane && pracoviskoZije && !pr->parser) pr->parser = p;
  else XML_ParserFree(p);
  if (!chyba.empty()) return chyba;
  if (d.uzly.empty()) return std::string("no root element");
  return strom;
}

}  // namespace kvadrel
