#include "reader/xml.h"

#include <algorithm>

#include <expat.h>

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

  std::uint32_t zapis(std::string_view s) {
    if (auto it = indexMien.find(s); it != indexMien.end()) return it->second;
    const auto i = static_cast<std::uint32_t>(mena.size());
    mena.emplace_back(s);
    indexMien.emplace(std::string(s), i);
    return i;
  }
  std::uint32_t najdi(std::string_view s) const {
    auto it = indexMien.find(s);
    return it == indexMien.end() ? kZiadny : it->second;
  }
};

XmlStrom::XmlStrom() : d_(std::make_unique<Data>()) {}
XmlStrom::~XmlStrom() = default;
Prvok XmlStrom::koren() const { return d_->uzly.empty() ? Prvok{} : Prvok{this, 0}; }
std::size_t XmlStrom::pocetPrvkov() const { return d_->uzly.size(); }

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

Prvok Prvok::prvy(std::string_view cesta) const {
  if (!strom_) return {};
  // Depth-first search of the first match in list order equals the first of `vsetky`.
  const auto& d = *strom_->d_;
  std::vector<std::uint32_t> segmenty;
  std::size_t i = 0;
  while (i <= cesta.size()) {
    auto j = cesta.find('/', i);
    if (j == std::string_view::npos) j = cesta.size();
    const auto segment = cesta.substr(i, j - i);
    i = j + 1;
    if (segment.empty()) continue;
    const auto id = d.najdi(segment);
    if (id == kZiadny) return {};
    segmenty.push_back(id);
  }
  if (segmenty.empty()) return *this;
  // Iterative DFS over (node, depth).
  std::vector<std::pair<std::uint32_t, std::size_t>> zasobnik{{i_, 0}};
  while (!zasobnik.empty()) {
    auto [u, hlbka] = zasobnik.back();
    zasobnik.pop_back();
    if (hlbka == segmenty.size()) return Prvok{strom_, u};
    // Push matching children in reverse so the first is visited first.
    std::vector<std::uint32_t> zhody;
    for (auto c = d.uzly[u].prveDieta; c != kZiadny; c = d.uzly[c].dalsiSurodenec)
      if (d.uzly[c].meno == segmenty[hlbka]) zhody.push_back(c);
    for (auto it = zhody.rbegin(); it != zhody.rend(); ++it) zasobnik.push_back({*it, hlbka + 1});
  }
  return {};
}

std::string_view Prvok::surovyText() const {
  if (!strom_) return {};
  const auto& u = strom_->d_->uzly[i_];
  return std::string_view(strom_->d_->text).substr(u.textOd, u.textDo - u.textOd);
}

Text Prvok::text(std::string_view cesta) const {
  const auto p = cesta.empty() ? *this : prvy(cesta);
  if (!p) return std::nullopt;
  const auto t = text::orez(p.surovyText());
  if (t.empty()) return std::nullopt;
  return std::string(t);
}

Text Prvok::atributAkoJe(std::string_view meno) const {
  if (!strom_) return std::nullopt;
  const auto& d = *strom_->d_;
  const auto id = d.najdi(meno);
  if (id == kZiadny) return std::nullopt;
  const auto& u = d.uzly[i_];
  for (std::uint32_t k = 0; k < u.atrPocet; ++k) {
    const auto& a = d.atr[u.atrOd + k];
    if (a.meno == id) return d.hodnoty.substr(a.hodnotaOd, a.hodnotaDlzka);
  }
  return std::nullopt;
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
  std::vector<std::uint32_t> otvorene;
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

void XMLCALL zaciatok(void* ud, const XML_Char* meno, const XML_Char** atributy) {
  auto& s = *static_cast<Stav*>(ud);
  auto& d = *s.d;
  if (s.otvorene.size() >= static_cast<std::size_t>(kMaxHlbka)) {
    s.chyba = "elements nested deeper than " + std::to_string(kMaxHlbka) + " levels";
    XML_StopParser(s.parser, XML_FALSE);
    return;
  }
  std::string_view ns, lokalne, prefix;
  rozdel(meno, ns, lokalne, prefix);
  Uzol u{};
  u.meno = d.zapis(lokalne);
  u.ns = d.zapis(ns);
  u.prefix = d.zapis(prefix);
  u.rodic = s.otvorene.empty() ? kZiadny : s.otvorene.back();
  u.textOd = d.text.size();
  u.atrOd = static_cast<std::uint32_t>(d.atr.size());
  for (auto a = atributy; *a; a += 2) {
    std::string_view ans, alok, apre;
    rozdel(a[0], ans, alok, apre);
    std::string nazov = apre.empty() ? std::string(alok) : std::string(apre) + ":" + std::string(alok);
    const std::string_view hodnota = a[1];
    d.atr.push_back(Atr{d.zapis(nazov), d.hodnoty.size(), hodnota.size()});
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
  s.otvorene.push_back(idx);
}

void XMLCALL koniec(void* ud, const XML_Char*) {
  auto& s = *static_cast<Stav*>(ud);
  auto& u = s.d->uzly[s.otvorene.back()];
  u.textDo = s.d->text.size();
  u.koniec = static_cast<std::uint32_t>(s.d->uzly.size());
  s.otvorene.pop_back();
}

void XMLCALL znaky(void* ud, const XML_Char* t, int n) {
  auto& s = *static_cast<Stav*>(ud);
  if (!s.otvorene.empty()) s.d->text.append(t, static_cast<std::size_t>(n));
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
  std::shared_ptr<XmlStrom> strom(new XmlStrom());
  auto& d = *strom->d_;
  d.text.reserve(text.size() / 2);
  d.zapis("");  // index 0: the empty name (no namespace, no prefix)
  XML_Parser p = XML_ParserCreateNS("UTF-8", kOddelovac);
  if (!p) return std::string("out of memory");
  Stav s{p, &d, {}, {}};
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
  XML_ParserFree(p);
  if (!chyba.empty()) return chyba;
  if (d.uzly.empty()) return std::string("no root element");
  d.indexMien.rehash(0);
  return strom;
}

}  // namespace kvadrel
