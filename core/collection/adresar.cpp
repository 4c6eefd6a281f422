#include "collection/adresar.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "collection/zbierka.h"
#include "reader/text.h"

namespace kvadrel {

namespace {
std::string velkeNormalizovane(std::string_view s) {
  auto n = normalizuj(s);  // lower case, no diacritics
  std::string r;
  bool medzera = false;
  for (char c : n) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!ok) {
      medzera = true;
      continue;
    }
    if (medzera && !r.empty()) r += ' ';
    medzera = false;
    r += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return r;
}

// A plain `Text` would turn into a temporary `KratkyText` and give a view of it: not allowed.
std::string_view hodnotaTextu(const Text& t) = delete;
std::string_view hodnotaTextu(const KratkyText& t) { return t ? *t : std::string_view{}; }
std::string_view prvyRiadok(const Strana& s) {
  return s.adresa && !s.adresa->riadky.empty() ? std::string_view(s.adresa->riadky[0]) : std::string_view{};
}
std::string_view mesto(const Strana& s) { return s.adresa ? hodnotaTextu(s.adresa->mesto) : std::string_view{}; }
std::string_view psc(const Strana& s) { return s.adresa ? hodnotaTextu(s.adresa->psc) : std::string_view{}; }

// The eight-digit IČO written into `ciel`, or false.
bool icoDo(std::string_view t, std::array<char, 8>& ciel) {
  std::size_t n = 0;
  for (char x : t)
    if (x >= '0' && x <= '9') {
      if (n == 8) return false;
      ciel[n++] = x;
    }
  if (n < 6) return false;
  std::copy_backward(ciel.begin(), ciel.begin() + static_cast<std::ptrdiff_t>(n), ciel.end());
  std::fill(ciel.begin(), ciel.end() - static_cast<std::ptrdiff_t>(n), '0');
  return true;
}

// The merge key written into `k` (its buffer reused); `norm` gives a text's normalised form.
template <class Norm>
bool klucFirmyDo(const Strana& s, std::string& k, Norm&& norm) {
  std::array<char, 8> ico;
  if (s.ico && icoDo(*s.ico, ico)) {
    k.assign("ico:").append(ico.data(), ico.size());
    return true;
  }
  auto bezMedzier = [&](const char* predpona, std::string_view t) {
    k.assign(predpona);
    for (char c : norm(t))
      if (c != ' ') k += c;  // normalised texts hold no other white space
  };
  if (s.icDph && !s.icDph->empty()) return bezMedzier("icdph:", *s.icDph), true;
  if (s.dic && !s.dic->empty()) return bezMedzier("dic:", *s.dic), true;
  if (s.nazov && !s.nazov->empty()) {
    k.assign("naz:").append(norm(*s.nazov)).append("|").append(norm(prvyRiadok(s))).append("|").append(norm(mesto(s)));
    return true;
  }
  return false;
}

// Each distinct text is normalised once per build; equal normalised texts share one number (0 for
// ""). The texts are the documents' own, alive for the whole build.
class Normy {
 public:
  Normy() { cisloNormy(""); }
  std::uint32_t cislo(std::string_view surovy) {
    if (surovy.empty()) return 0;
    auto [it, nove] = podlaSuroveho_.try_emplace(surovy, 0);
    if (nove) it->second = cisloNormy(velkeNormalizovane(surovy));
    return it->second;
  }
  const std::string& text(std::uint32_t c) const { return *texty_[c]; }
  const std::string& norma(std::string_view surovy) { return text(cislo(surovy)); }

 private:
  std::uint32_t cisloNormy(std::string n) {
    auto [it, nove] = podlaNormy_.try_emplace(std::move(n), static_cast<std::uint32_t>(texty_.size()));
    if (nove) texty_.push_back(&it->first);
    return it->second;
  }
  std::unordered_map<std::string_view, std::uint32_t> podlaSuroveho_;
  std::unordered_map<std::string, std::uint32_t> podlaNormy_;
  std::vector<const std::string*> texty_;
};

// The six texts of a party's signature: name, first address line, city, postcode, DIČ, IČ DPH.
using Podpis = std::array<std::string_view, 6>;
Podpis podpis(const Strana& s) {
  return {hodnotaTextu(s.nazov), prvyRiadok(s), mesto(s), psc(s), hodnotaTextu(s.dic), hodnotaTextu(s.icDph)};
}

struct CislaPodpisu {
  std::uint32_t firma;
  std::array<std::uint32_t, 6> cisla;
  bool operator==(const CislaPodpisu&) const = default;
};
struct HashPodpisu {
  std::size_t operator()(const CislaPodpisu& p) const {
    std::uint64_t h = p.firma;
    for (auto c : p.cisla) h = (h ^ c) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

// Any character that is not white space: such a value survives `text::bezMedzier`.
bool maNieMedzeru(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto n = text::dlzkaMedzery(s, i);
    if (!n) return true;
    i += n;
  }
  return false;
}

bool neprazdny(const KratkyText& t) { return t && !t->empty(); }

// Equal texts, compared inline eight bytes at a time (most are short and most comparisons are equal).
bool rovnake(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t i = 0;
  for (std::uint64_t x, y; i + 8 <= a.size(); i += 8) {
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) return false;
  }
  for (; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The fields a newest document copies onto its record when they are present and non-empty.
enum Pole : unsigned {
  kNazov, kIco, kDic, kIcDph, kUlica, kMesto, kPsc, kKrajina, kKontaktOsoba, kTelefon, kFax, kEmail, kPocetPoli
};

// One party of one document in a counted role, as the first pass found it: its record, which of
// its fields would be copied, and the supplier's accounts.
struct Ucast {
  const Strana* strana = nullptr;  // none: the party is not taken
  std::uint32_t firma = 0;
  std::uint32_t neprazdne = 0;  // bit per `Pole`
  const KratkyText *iban = nullptr, *ucet = nullptr;
};

// What the second pass needs of a document, copied so that it never goes back to it.
struct UdajeDokladu {
  double suma = 0;
  bool maDatum = false;
  bool akoCislo = false;       // "YYYY-MM-DD" or "": the date is `cisliceDatumu` alone
  std::uint32_t cislice = 0;
  std::string datum;           // other dates as written
  std::int32_t miesto = -1;    // its delivery place, if any

  std::string textDatumu() const {
    if (!akoCislo) return datum;
    if (!cislice) return {};
    std::string t = "0000-00-00";
    for (std::uint32_t c = cislice - 1, i = 10; i-- > 0;) {
      if (i == 4 || i == 7) continue;
      t[i] = static_cast<char>('0' + c % 10);
      c /= 10;
    }
    return t;
  }
  bool prazdnyDatum() const { return akoCislo ? cislice == 0 : datum.empty(); }
};

// The issue dates' order (texts compared as bytes).
int porovnajDatumy(const UdajeDokladu& a, const UdajeDokladu& b) {
  if (a.akoCislo && b.akoCislo) return a.cislice < b.cislice ? -1 : a.cislice > b.cislice ? 1 : 0;
  return a.textDatumu().compare(b.textDatumu());
}

// A delivery party that may become a place of the customer's record.
struct Miesto {
  const Strana *strana, *odberatel;
  std::uint32_t meno, ulica, obec;  // normalised texts
  std::uint32_t firma = 0;
  bool maFirmu = false;
};

// What a record takes from the newest documents: where each field's value stands, copied once at
// the end. A field points to the last non-empty value a newest document gave it.
struct Zdroje {
  std::array<const KratkyText*, kPocetPoli> polia{};
  const std::vector<std::string>* riadky = nullptr;  // joined with ", "
  const KratkyText *iban = nullptr, *ucet = nullptr;
  const KratkyText* nazov2 = nullptr;
  const UdajeDokladu *prva = nullptr, *posledna = nullptr;  // the documents with those dates
  std::uint32_t prvyVyskyt = 0;  // 1 + rank of its first document in date order; 0 not yet seen
  unsigned roly = 0;             // bit 0 customer, bit 1 supplier
};

const KratkyText* adresaPola(const Strana& s, unsigned pole) {
  auto z = [](const KratkyText& t) { return &t; };  // only the address: the value was checked present
  switch (pole) {
    case kNazov: return z(s.nazov);
    case kIco: return z(s.ico);
    case kDic: return z(s.dic);
    case kIcDph: return z(s.icDph);
    case kMesto: return z(s.adresa->mesto);
    case kPsc: return z(s.adresa->psc);
    case kKrajina: return z(s.adresa->krajina);
    case kKontaktOsoba: return z(s.kontakt->meno);
    case kTelefon: return z(s.kontakt->telefon);
    case kFax: return z(s.kontakt->fax);
    case kEmail: return z(s.kontakt->email);
    default: return nullptr;
  }
}

std::uint32_t neprazdnePolia(const Strana& s) {
  std::uint32_t r = 0;
  auto daj = [&](unsigned pole, bool ano) { r |= ano ? 1u << pole : 0u; };
  daj(kNazov, neprazdny(s.nazov));
  daj(kIco, neprazdny(s.ico));
  daj(kDic, neprazdny(s.dic));
  daj(kIcDph, neprazdny(s.icDph));
  if (const auto& a = s.adresa) {
    daj(kUlica, std::any_of(a->riadky.begin(), a->riadky.end(), [](const std::string& x) { return !x.empty(); }));
    daj(kMesto, neprazdny(a->mesto));
    daj(kPsc, a->psc && maNieMedzeru(*a->psc));  // what stays after removing white space
    daj(kKrajina, neprazdny(a->krajina));
  }
  if (const auto& k = s.kontakt) {
    daj(kKontaktOsoba, neprazdny(k->meno));
    daj(kTelefon, neprazdny(k->telefon));
    daj(kFax, neprazdny(k->fax));
    daj(kEmail, neprazdny(k->email));
  }
  return r;
}

std::string hodnota(const KratkyText* s) { return s ? std::string(**s) : std::string(); }
}  // namespace

std::string normalizujNazov(const KratkyText& t) { return t ? velkeNormalizovane(*t) : std::string(); }

std::optional<std::string> normalizujIco(std::string_view t) {
  std::array<char, 8> ico;
  if (!icoDo(t, ico)) return std::nullopt;
  return std::string(ico.data(), ico.size());
}

std::optional<std::string> klucFirmy(const Strana& s) {
  std::string k;
  if (!klucFirmyDo(s, k, [](std::string_view t) { return velkeNormalizovane(t); })) return std::nullopt;
  return k;
}

// Two passes. The first reads every document once, in the order they lie in memory: merge keys,
// records, signatures (a set, so the order does not matter), which fields are filled, the delivery
// places. The second follows the issue dates over what the first kept, never touching a document
// again, except to copy a delivery place.
std::vector<Firma> zostavAdresar(const std::vector<const Doklad*>& doklady, const std::vector<std::string>& role) {
  auto ma = [&](const char* r) { return std::find(role.begin(), role.end(), r) != role.end(); };
  const bool odberatelia = ma("odberatel"), dodavatelia = ma("dodavatel"), prijemcovia = ma("prijemca");
  const std::size_t n = doklady.size();
  Normy normy;
  auto norma = [&](std::string_view t) -> const std::string& { return normy.norma(t); };
  std::vector<Firma> firmy;
  // Per record: the texts of a party whose signature is counted (copies, compared without going back
  // to that party's document).
  std::vector<std::optional<std::array<std::string, 6>>> poslednyPodpis;
  // Records by merge key: IČO keys by their eight digits, the others by their text.
  std::unordered_map<std::uint64_t, std::uint32_t> podlaIco;
  std::unordered_map<std::string, std::uint32_t> podlaTextu;
  std::string kluc;
  // The record of a party's merge key, created when `vytvor`; none without a key.
  auto firmaStrany = [&](const Strana& s, bool vytvor) -> std::optional<std::uint32_t> {
    const auto nova = static_cast<std::uint32_t>(firmy.size());
    std::array<char, 8> ico;
    std::uint32_t cislo = nova;
    if (s.ico && icoDo(*s.ico, ico)) {
      std::uint64_t k;
      std::memcpy(&k, ico.data(), sizeof k);
      if (!vytvor) {
        const auto it = podlaIco.find(k);
        return it == podlaIco.end() ? std::nullopt : std::optional(it->second);
      }
      cislo = podlaIco.try_emplace(k, nova).first->second;
      if (cislo == nova) kluc.assign("ico:").append(ico.data(), ico.size());
    } else {
      if (!klucFirmyDo(s, kluc, norma)) return std::nullopt;
      if (!vytvor) {
        const auto it = podlaTextu.find(kluc);
        return it == podlaTextu.end() ? std::nullopt : std::optional(it->second);
      }
      cislo = podlaTextu.try_emplace(kluc, nova).first->second;
    }
    if (cislo == nova) {
      firmy.emplace_back().kluc = kluc;
      poslednyPodpis.emplace_back();
    }
    return cislo;
  };
  std::unordered_set<CislaPodpisu, HashPodpisu> podpisy;
  std::vector<UdajeDokladu> udaje(n);
  std::vector<Ucast> ucasti(2 * n);  // customer and supplier of each document
  std::vector<Miesto> miesta;
  std::vector<std::uint32_t> poradie(n);
  for (std::size_t i = 0; i < n; ++i) poradie[i] = static_cast<std::uint32_t>(i);
  std::sort(poradie.begin(), poradie.end(),
            [&](std::uint32_t a, std::uint32_t b) { return std::less<const Doklad*>()(doklady[a], doklady[b]); });
  // Fetched a few documents ahead, so that the cache misses of several documents overlap.
  constexpr std::size_t kDopredu = 8;
  auto nacitajDopredu = [](const void* p, std::size_t velkost) {
    const auto* b = static_cast<const char*>(p);
    for (std::size_t i = 0; i < velkost; i += 64) __builtin_prefetch(b + i);
  };
  auto nacitajStranu = [&](const Strana& s) {
    nacitajDopredu(&s.nazov, static_cast<std::size_t>(reinterpret_cast<const char*>(&s.icDph + 1) -
                                                      reinterpret_cast<const char*>(&s.nazov)));  // name .. IČ DPH
    nacitajDopredu(&s.adresa, sizeof s.adresa);
    nacitajDopredu(&s.kontakt, sizeof s.kontakt);
  };
  for (std::size_t k = 0; k < n; ++k) {
    if (k + kDopredu < n) {
      const auto* dalsi = doklady[poradie[k + kDopredu]];
      __builtin_prefetch(&dalsi->datumVystavenia);
      __builtin_prefetch(&dalsi->sumy.naUhradu);
      __builtin_prefetch(&dalsi->sumy.sDph);
      if (prijemcovia) __builtin_prefetch(&dalsi->dodanie);
      if (odberatelia) nacitajStranu(dalsi->odberatel);
      if (dodavatelia) {
        nacitajStranu(dalsi->dodavatel);
        __builtin_prefetch(&dalsi->platba.ucty);
      }
    }
    const auto* d = doklady[poradie[k]];
    auto& u = udaje[k];  // kept in the order of this pass: written one after another
    u.suma = (d->sumy.naUhradu ? d->sumy.naUhradu : d->sumy.sDph).value_or(0);
    u.maDatum = d->datumVystavenia.has_value();
    const auto cislice = cisliceDatumu(hodnotaTextu(d->datumVystavenia));
    u.akoCislo = cislice.has_value();
    if (cislice) u.cislice = *cislice;
    else u.datum = *d->datumVystavenia;
    for (int strana = 0; strana < 2; ++strana) {
      const bool dodavatel = strana == 1;
      if (!(dodavatel ? dodavatelia : odberatelia)) continue;
      const Strana& s = dodavatel ? d->dodavatel : d->odberatel;
      const auto najdena = firmaStrany(s, true);
      if (!najdena) continue;
      const std::uint32_t cislo = *najdena;
      // A party written as the record's previous one has its signature counted already.
      const auto texty = podpis(s);
      auto& posledny = poslednyPodpis[cislo];
      if (!posledny || !std::equal(texty.begin(), texty.end(), posledny->begin(), rovnake)) {
        CislaPodpisu p{cislo, {}};
        for (std::size_t t = 0; t < texty.size(); ++t) p.cisla[t] = normy.cislo(texty[t]);
        if (podpisy.insert(p).second && posledny) ++firmy[cislo].zmeny;
        if (!posledny) posledny.emplace();
        for (std::size_t t = 0; t < texty.size(); ++t) (*posledny)[t] = texty[t];
      }
      auto& x = ucasti[2 * k + strana];
      x = {&s, cislo, neprazdnePolia(s), nullptr, nullptr};
      if (dodavatel) {
        for (const auto& ucet : d->platba.ucty)
          if (neprazdny(ucet.iban)) {
            x.iban = &ucet.iban;
            break;
          }
        for (const auto& ucet : d->platba.ucty)
          if (neprazdny(ucet.cislo)) {
            x.ucet = &ucet.cislo;
            break;
          }
      }
    }
    // A delivery party can become a place of the customer's record unless it is the customer itself.
    const Strana* s = prijemcovia && d->dodanie && d->dodanie->strana ? &*d->dodanie->strana : nullptr;
    if (!s || !neprazdny(s->nazov) || !klucFirmyDo(d->odberatel, kluc, norma)) continue;  // no customer record
    const auto meno = normy.cislo(*s->nazov), ulica = normy.cislo(prvyRiadok(*s)), obec = normy.cislo(mesto(*s));
    if (meno == normy.cislo(hodnotaTextu(d->odberatel.nazov)) && ulica == normy.cislo(prvyRiadok(d->odberatel)) &&
        obec == normy.cislo(mesto(d->odberatel)))
      continue;
    u.miesto = static_cast<std::int32_t>(miesta.size());
    miesta.push_back({s, &d->odberatel, meno, ulica, obec});
  }
  for (auto& m : miesta)
    if (const auto f = firmaStrany(*m.odberatel, false)) m.maFirmu = true, m.firma = *f;

  // By issue date, undated first, equal dates in the given order: through the date's digits when
  // every date is "YYYY-MM-DD". `poradie` then lists the first pass's positions in that order.
  {
    std::vector<std::uint32_t> vPrvom(n);  // given position -> position in the first pass
    for (std::size_t k = 0; k < n; ++k) vPrvom[poradie[k]] = static_cast<std::uint32_t>(k);
    if (std::all_of(udaje.begin(), udaje.end(), [](const UdajeDokladu& u) { return u.akoCislo; })) {
      std::vector<std::uint64_t> datumy(n);  // digits, then the given position
      for (std::size_t k = 0; k < n; ++k) datumy[k] = std::uint64_t{udaje[k].cislice} << 32 | poradie[k];
      std::sort(datumy.begin(), datumy.end());
      for (std::size_t j = 0; j < n; ++j) poradie[j] = vPrvom[static_cast<std::uint32_t>(datumy[j])];
    } else {
      std::vector<std::string> texty(n);  // by given position
      for (std::size_t k = 0; k < n; ++k) texty[poradie[k]] = udaje[k].textDatumu();
      for (std::size_t i = 0; i < n; ++i) poradie[i] = static_cast<std::uint32_t>(i);
      std::stable_sort(poradie.begin(), poradie.end(), [&](std::uint32_t a, std::uint32_t b) { return texty[a] < texty[b]; });
      for (auto& p : poradie) p = vPrvom[p];
    }
  }

  std::vector<Zdroje> zdroje(firmy.size());
  std::uint32_t videnych = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (k + kDopredu < n) {
      __builtin_prefetch(&udaje[poradie[k + kDopredu]]);
      __builtin_prefetch(&ucasti[2 * poradie[k + kDopredu]]);
    }
    const std::uint32_t i = poradie[k];  // position in the first pass
    const auto& u = udaje[i];
    for (int strana = 0; strana < 2; ++strana) {
      const auto& x = ucasti[2 * i + strana];
      if (!x.strana) continue;
      const bool dodavatel = strana == 1;
      auto& f = firmy[x.firma];
      auto& z = zdroje[x.firma];
      if (!z.prvyVyskyt) z.prvyVyskyt = ++videnych;
      const unsigned bit = dodavatel ? 2u : 1u;
      if (!(z.roly & bit)) f.role.emplace_back(dodavatel ? "dodavatel" : "odberatel");
      z.roly |= bit;
      ++f.pocet;
      f.obrat += u.suma;
      const bool najnovsi = !z.posledna || !u.maDatum || porovnajDatumy(u, *z.posledna) >= 0;
      if (u.maDatum && !u.prazdnyDatum()) {
        if (!z.prva || porovnajDatumy(u, *z.prva) < 0) z.prva = &u;
        if (!z.posledna || porovnajDatumy(u, *z.posledna) > 0) z.posledna = &u;
      }
      if (!najnovsi) continue;
      const Strana& s = *x.strana;
      for (std::uint32_t bity = x.neprazdne; bity; bity &= bity - 1) {
        const auto pole = static_cast<unsigned>(__builtin_ctz(bity));
        if (pole == kUlica) z.riadky = &s.adresa->riadky;
        else z.polia[pole] = adresaPola(s, pole);
      }
      if (dodavatel) {
        if (x.iban) z.iban = x.iban;
        if (x.ucet) z.ucet = x.ucet;
      }
      z.nazov2 = &s.obchodnyNazov;
    }
    if (u.miesto < 0) continue;
    const auto& m = miesta[static_cast<std::size_t>(u.miesto)];
    if (!m.maFirmu || !zdroje[m.firma].prvyVyskyt) continue;  // the record does not exist yet
    auto& f = firmy[m.firma];
    const Strana& s = *m.strana;
    Prevadzka p{normy.text(m.meno) + " " + normy.text(m.ulica) + " " + normy.text(m.obec), std::string(*s.nazov),
                s.obchodnyNazov.value_or(""), std::string(prvyRiadok(s)), std::string(mesto(s)),
                text::bezMedzier(psc(s))};
    auto it = std::find_if(f.prevadzky.begin(), f.prevadzky.end(), [&](const Prevadzka& x) { return x.kluc == p.kluc; });
    if (it != f.prevadzky.end()) *it = std::move(p);
    else f.prevadzky.push_back(std::move(p));
  }

  std::vector<std::tuple<std::string, std::uint32_t, std::uint32_t>> kluce;  // name key, first seen, record
  kluce.reserve(firmy.size());
  for (std::size_t i = 0; i < firmy.size(); ++i) {
    auto& f = firmy[i];
    const auto& z = zdroje[i];
    f.nazov = hodnota(z.polia[kNazov]);
    if (const auto* ico = z.polia[kIco]) f.ico = normalizujIco(**ico).value_or(std::string(**ico));
    f.dic = hodnota(z.polia[kDic]);
    f.icDph = hodnota(z.polia[kIcDph]);
    if (z.riadky)
      for (const auto& r : *z.riadky) f.ulica += (f.ulica.empty() ? "" : ", ") + r;
    f.mesto = hodnota(z.polia[kMesto]);
    if (const auto* psc = z.polia[kPsc]) f.psc = text::bezMedzier(**psc);
    f.krajina = hodnota(z.polia[kKrajina]);
    f.kontaktOsoba = hodnota(z.polia[kKontaktOsoba]);
    f.telefon = hodnota(z.polia[kTelefon]);
    f.fax = hodnota(z.polia[kFax]);
    f.email = hodnota(z.polia[kEmail]);
    f.iban = hodnota(z.iban);
    f.ucet = hodnota(z.ucet);
    if (z.prva) f.prva = z.prva->textDatumu();
    if (z.posledna) f.posledna = z.posledna->textDatumu();
    if (z.nazov2) f.nazov2 = z.nazov2->value_or("");
    kluce.emplace_back(klucTriedenia(f.nazov), z.prvyVyskyt, static_cast<std::uint32_t>(i));
  }
  // By name, records with equal names in the order they first appeared.
  std::sort(kluce.begin(), kluce.end());
  std::vector<Firma> r;
  r.reserve(firmy.size());
  for (const auto& k : kluce) r.push_back(std::move(firmy[std::get<2>(k)]));
  return r;
}

std::string klucCacheAdresara(const std::vector<std::uint64_t>& idZobrazenych, const std::vector<std::string>& role,
                              std::string_view jazyk) {
  std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a over the ids' bytes
  for (auto id : idZobrazenych)
    for (int i = 0; i < 8; ++i, id >>= 8) h = (h ^ (id & 0xFF)) * 0x100000001b3ull;
  std::string k = std::to_string(idZobrazenych.size()) + "|" + std::to_string(h) + "|";
  for (const auto& r : role) k += r + ",";
  return k + "|" + std::string(jazyk);
}

}  // namespace kvadrel
