/*
 * Implements the session state's lookups, derived-view caches and bookkeeping for prepared files
 * and batches. The shown list comes from `odvodeny`, built from the collection, filter, sort and
 * reference date; totals, groupings and the directory read off it, so each first calls `zobrazene`
 * to bring it up to date. Filter choices, directory and overview groupings each sit in an optional
 * cache compared with what it was built from and rebuilt when that differs. `vymaz` drops all
 * caches with the collection, and `pripoj` keeps `polozky`, `zbierka` and `podlaId` in step.
 */
#include "app/stav.h"

#include <algorithm>
#include <random>

#include "app/pohlad.h"
#include "checks/kontroly.h"

namespace kvadrel::app {

const Zaznam* Stav::najdi(std::uint64_t id) const {
  const auto it = podlaId.find(id);
  return it == podlaId.end() ? nullptr : it->second;
}

const std::vector<const Zaznam*>& Stav::zobrazene() {
  return odvodeny.zobrazene(zbierka, filter, zoradenie, dnes.empty() ? dnesUtc() : dnes);
}

const Sucty& Stav::sucty() {
  // Refreshes the derived list first, so the totals belong to the current filter and sort rather
  // than to an earlier list.
  zobrazene();
  return odvodeny.sucty();
}

namespace {
VolbyCache& volbyCache(Stav& s) {
  // The cache is compared on three values only: entry count, chosen year and whether any backup
  // summary exists; any difference rebuilds both the choices and the counterparty label.
  if (!s.volby || s.volby->pocet != s.zbierka.size() || s.volby->rok != s.filter.rok || s.volby->zalohy != !s.zalohy.empty())
    s.volby = VolbyCache{s.zbierka.size(), s.filter.rok, !s.zalohy.empty(), kvadrel::volbyFiltra(s.zbierka, s.filter, !s.zalohy.empty()),
                         kvadrel::popisProtistrany(s.zbierka)};
  return *s.volby;
}
}  // namespace

const VolbyFiltra& Stav::volbyFiltra() { return volbyCache(*this).volby; }

const std::string& Stav::popisProtistrany() { return volbyCache(*this).popisProtistrany; }

const std::vector<Skupina>& Stav::skupiny(std::string_view podla) {
  const auto& z = zobrazene();
  // A new generation of the shown list throws away every grouping built for the earlier one; each
  // grouping key is then built on first request.
  if (!prehlad || prehlad->generacia != odvodeny.generacia()) prehlad = PrehladCache{odvodeny.generacia(), {}};
  auto it = prehlad->skupiny.find(podla);
  if (it == prehlad->skupiny.end()) it = prehlad->skupiny.emplace(std::string(podla), zoskup(z, podla)).first;
  return it->second;
}

std::vector<const Zaznam*> Stav::vyberAleboZobrazene() {
  const auto& z = zobrazene();
  // Without a selection the whole shown list is returned as a copy.
  if (vybrane.empty()) return z;
  std::vector<const Zaznam*> r;
  std::set<std::uint64_t> zobrazeneVybrane;
  for (const auto* x : z)
    if (vybrane.contains(x->id)) {
      r.push_back(x);
      zobrazeneVybrane.insert(x->id);
    }
  // Selected entries hidden by the filter follow in collection order; the set keeps shown ones
  // from being added twice.
  for (const auto* x : zbierka)
    if (vybrane.contains(x->id) && !zobrazeneVybrane.contains(x->id)) r.push_back(x);
  return r;
}

const std::vector<Firma>& Stav::adresarFiriem() {
  const auto& z = zobrazene();
  const auto role = roleAdresara(adresarRole.size() > 1, adresarPrijemcovia);
  std::vector<std::uint64_t> idy;
  idy.reserve(z.size());
  for (const auto* x : z) idy.push_back(x->id);
  // The key is built from the shown ids in order, the roles and the language code; a key unequal
  // to the stored one rebuilds the directory.
  auto kluc = klucCacheAdresara(idy, role, kodJazyka(jazyk));
  if (!adresar || adresar->kluc != kluc) adresar = AdresarCache{std::move(kluc), adresarZoznamu(z, role)};
  return adresar->firmy;
}

void Stav::pripoj(std::vector<Zaznam> nove, std::vector<std::pair<std::uint64_t, Vstup>> vstupyNovych,
                  std::vector<SuhrnZalohy> noveZalohy) {
  for (auto& z : nove) {
    // `deque::push_back` leaves references to existing elements valid, so the pointers already
    // held in `zbierka` and `podlaId` stay usable.
    polozky.push_back(std::move(z));
    zbierka.push_back(&polozky.back());
    podlaId.emplace(polozky.back().id, &polozky.back());
  }
  for (auto& [id, v] : vstupyNovych) vstupy.emplace(id, std::move(v));
  for (auto& s : noveZalohy) zalohy.push_back(std::move(s));
}

void Stav::vymaz() {
  polozky.clear();
  zbierka.clear();
  podlaId.clear();
  vstupy.clear();
  vybrane.clear();
  zalohy.clear();
  // Only the direction and integrity filters are reset; the other filter settings survive.
  filter.smer.reset();
  filter.integrita.reset();
  pohlad = "uvod";
  odvodeny.resetuj();
  adresar.reset();
  volby.reset();
  prehlad.reset();
}

std::string Stav::pripravSubor(Subor subor) {
  auto id = noveId('f');
  pripraveneSubory.emplace_back(id, std::move(subor));
  std::size_t bajty = 0;
  for (const auto& [i, s] : pripraveneSubory) bajty += s.data.size();
  // The `size() > 1` guard keeps the newest file even when it alone exceeds the byte limit. With
  // eight 100 MiB files, adding a ninth gives 900 MiB, and the oldest are dropped until five
  // remain (500 MiB, under 512 MiB).
  while (pripraveneSubory.size() > 1 &&
         (pripraveneSubory.size() > kMaxPripravenych || bajty > kMaxBajtovPripravenych)) {
    bajty -= pripraveneSubory.front().second.data.size();
    pripraveneSubory.pop_front();
  }
  return id;
}

std::string Stav::noveId(char predpona) {
  // The page fetches by this id; a random part keeps ids of one session from being guessed.
  std::random_device nahoda;
  // Produces, for example, "f3-" followed by a random number; the counter keeps ids distinct even
  // if the random part repeats.
  return predpona + std::to_string(++dalsiSubor) + "-" + std::to_string(nahoda());
}

std::string Stav::pripravDavku(Davka d) {
  auto id = noveId('d');
  cakajuci = CakajuciVysledok{id, d.druh, d.chyby};
  davka.emplace(id, std::move(d));
  return id;
}

const Subor* Stav::pripravenySubor(std::string_view id) const {
  // A linear search is enough because eviction keeps at most kMaxPripravenych entries.
  for (const auto& [i, s] : pripraveneSubory)
    if (i == id) return &s;
  return nullptr;
}

std::string Stav::dnesny() const { return dnes.empty() ? dnesUtc() : dnes; }

}  // namespace kvadrel::app
