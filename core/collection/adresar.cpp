#include "collection/adresar.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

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

std::string prvyRiadok(const Strana& s) { return s.adresa && !s.adresa->riadky.empty() ? s.adresa->riadky[0] : ""; }
std::string mesto(const Strana& s) { return s.adresa ? s.adresa->mesto.value_or("") : ""; }

void prepis(std::string& ciel, const Text& hodnota) {
  if (hodnota && !hodnota->empty()) ciel = *hodnota;
}
}  // namespace

std::string normalizujNazov(const Text& t) { return t ? velkeNormalizovane(*t) : std::string(); }

std::optional<std::string> normalizujIco(std::string_view t) {
  std::string c;
  for (char x : t)
    if (x >= '0' && x <= '9') c += x;
  if (c.size() < 6 || c.size() > 8) return std::nullopt;
  return std::string(8 - c.size(), '0') + c;
}

std::optional<std::string> klucFirmy(const Strana& s) {
  if (s.ico)
    if (auto i = normalizujIco(*s.ico)) return "ico:" + *i;
  if (s.icDph && !s.icDph->empty()) return "icdph:" + text::bezMedzier(normalizujNazov(s.icDph));
  if (s.dic && !s.dic->empty()) return "dic:" + text::bezMedzier(normalizujNazov(s.dic));
  if (s.nazov && !s.nazov->empty())
    return "naz:" + normalizujNazov(s.nazov) + "|" + normalizujNazov(prvyRiadok(s)) + "|" + normalizujNazov(mesto(s));
  return std::nullopt;
}

std::vector<Firma> zostavAdresar(const std::vector<const Doklad*>& vstup, const std::vector<std::string>& role) {
  std::vector<const Doklad*> doklady = vstup;
  auto datum = [](const Doklad* d) {
    return d->datumVystavenia ? std::string_view(*d->datumVystavenia) : std::string_view{};
  };
  std::stable_sort(doklady.begin(), doklady.end(), [&](const Doklad* a, const Doklad* b) { return datum(a) < datum(b); });
  auto ma = [&](const char* r) { return std::find(role.begin(), role.end(), r) != role.end(); };
  // The same names and addresses recur across documents: each distinct text is normalised once.
  std::unordered_map<std::string, std::string> normalizovane;
  const std::string prazdny;
  auto nazovN = [&](const Text& t) -> const std::string& {
    if (!t) return prazdny;
    auto [it, nove] = normalizovane.try_emplace(*t);
    if (nove) it->second = velkeNormalizovane(*t);
    return it->second;
  };
  std::vector<Firma> firmy;
  std::unordered_map<std::string, std::size_t> index;
  for (const auto* d : doklady) {
    const Cislo suma = d->sumy.naUhradu ? d->sumy.naUhradu : d->sumy.sDph;
    const std::pair<const Strana*, const char*> strany[] = {
        {&d->odberatel, "odberatel"},
        {&d->dodavatel, "dodavatel"},
        {d->dodanie && d->dodanie->strana ? &*d->dodanie->strana : nullptr, "prijemca"}};
    for (const auto& [s, rola] : strany) {
      if (!s || !ma(rola)) continue;
      if (std::string_view(rola) == "prijemca") {
        const auto kOdb = klucFirmy(d->odberatel);
        if (!kOdb || !s->nazov || s->nazov->empty()) continue;
        const auto meno = nazovN(s->nazov), ulica = nazovN(prvyRiadok(*s)), obec = nazovN(mesto(*s));
        if (meno == nazovN(d->odberatel.nazov) && ulica == nazovN(prvyRiadok(d->odberatel)) &&
            obec == nazovN(mesto(d->odberatel)))
          continue;
        const auto it = index.find(*kOdb);
        if (it == index.end()) continue;
        auto& f = firmy[it->second];
        Prevadzka p{meno + " " + ulica + " " + obec, *s->nazov, s->obchodnyNazov.value_or(""), prvyRiadok(*s), mesto(*s),
                    s->adresa ? text::bezMedzier(s->adresa->psc.value_or("")) : ""};
        auto pit = std::find_if(f.prevadzky.begin(), f.prevadzky.end(), [&](const Prevadzka& x) { return x.kluc == p.kluc; });
        if (pit != f.prevadzky.end()) *pit = std::move(p);
        else f.prevadzky.push_back(std::move(p));
        continue;
      }
      const auto kluc = klucFirmy(*s);
      if (!kluc) continue;
      auto [it, nova] = index.try_emplace(*kluc, firmy.size());
      if (nova) {
        Firma f;
        f.kluc = *kluc;
        f.nazov = s->nazov.value_or("");
        firmy.push_back(std::move(f));
      }
      auto& f = firmy[it->second];
      if (std::find(f.role.begin(), f.role.end(), rola) == f.role.end()) f.role.emplace_back(rola);
      ++f.pocet;
      f.obrat += suma.value_or(0);
      const auto& dat = d->datumVystavenia;
      const bool najnovsi = !f.posledna || !dat || *dat >= *f.posledna;
      if (dat && !dat->empty()) {
        if (!f.prva || *dat < *f.prva) f.prva = dat;
        if (!f.posledna || *dat > *f.posledna) f.posledna = dat;
      }
      f.podpisy.insert(nazovN(s->nazov) + "\x1F" + nazovN(prvyRiadok(*s)) + "\x1F" +
                       nazovN(mesto(*s)) + "\x1F" + nazovN(s->adresa ? s->adresa->psc : std::nullopt) +
                       "\x1F" + nazovN(s->dic) + "\x1F" + nazovN(s->icDph));
      f.zmeny = f.podpisy.size() - 1;
      if (!najnovsi) continue;
      prepis(f.nazov, s->nazov);
      if (s->ico && !s->ico->empty()) f.ico = normalizujIco(*s->ico).value_or(*s->ico);
      prepis(f.dic, s->dic);
      prepis(f.icDph, s->icDph);
      if (s->adresa) {
        std::string ulica;
        for (const auto& r : s->adresa->riadky) ulica += (ulica.empty() ? "" : ", ") + r;
        prepis(f.ulica, ulica);
        prepis(f.mesto, s->adresa->mesto);
        if (s->adresa->psc) prepis(f.psc, text::bezMedzier(*s->adresa->psc));
        prepis(f.krajina, s->adresa->krajina);
      }
      if (s->kontakt) {
        prepis(f.kontaktOsoba, s->kontakt->meno);
        prepis(f.telefon, s->kontakt->telefon);
        prepis(f.fax, s->kontakt->fax);
        prepis(f.email, s->kontakt->email);
      }
      if (std::string_view(rola) == "dodavatel") {
        for (const auto& u : d->platba.ucty)
          if (u.iban && !u.iban->empty()) {
            f.iban = *u.iban;
            break;
          }
        for (const auto& u : d->platba.ucty)
          if (u.cislo && !u.cislo->empty()) {
            f.ucet = *u.cislo;
            break;
          }
      }
      f.nazov2 = s->obchodnyNazov.value_or("");
    }
  }
  std::vector<std::pair<std::string, std::size_t>> kluce;
  for (std::size_t i = 0; i < firmy.size(); ++i) kluce.emplace_back(klucTriedenia(firmy[i].nazov), i);
  std::stable_sort(kluce.begin(), kluce.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Firma> r;
  r.reserve(firmy.size());
  for (const auto& [k, i] : kluce) r.push_back(std::move(firmy[i]));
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
