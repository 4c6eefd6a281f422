#include "app/relacia.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "app/akcie.h"
#include "app/pohlady/pohlady.h"

namespace kvadrel::app {

namespace {
// Outside text (file names above all) may hold invalid UTF-8; it is replaced, never thrown on.
std::string text(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }
}  // namespace

struct Relacia::Impl {
  explicit Impl(NastaveniaRelacie n) : nastavenia(std::move(n)), nacitavac(nastavenia.dnes) { stav.dnes = nastavenia.dnes; }

  NastaveniaRelacie nastavenia;
  Nacitavac nacitavac;

  std::mutex zamok;  // guards `stav`
  Stav stav;

  // The worker and its queue of loads.
  std::mutex frontaZamok;
  std::condition_variable frontaZmena;
  std::deque<std::function<std::vector<Vstup>()>> fronta;
  bool koniec = false;
  bool pracuje = false;
  std::thread pracovnik;

  // The event sink and the events sent before it existed.
  std::mutex odberZamok;
  std::function<void(std::string)> odber;
  std::vector<std::pair<std::string, std::string>> cakajuce;  // kind, event

  void posli(const Json& udalost) {
    auto text = app::text(udalost);
    std::function<void(std::string)> o;
    {
      std::lock_guard l(odberZamok);
      if (!odber) {
        // A page that subscribes late needs only the latest event of each kind (each "nacitane"
        // carries the whole page), in the order they came.
        const auto typ = udalost.value("udalost", "");
        std::erase_if(cakajuce, [&](const std::pair<std::string, std::string>& c) { return c.first == typ; });
        cakajuce.emplace_back(typ, std::move(text));
        return;
      }
      o = odber;
    }
    o(std::move(text));
  }

  Kontext kontext(std::unique_lock<std::mutex>& l) {
    return Kontext{
        stav, nastavenia,
        [this](std::function<std::vector<Vstup>()> vstupy, std::size_t odhad) { zarad(std::move(vstupy), odhad); },
        [this, &l](std::vector<Vstup> vstupy) {
          l.unlock();
          auto r = pridajVstupy(nacitavac, std::move(vstupy));
          l.lock();
          return r;
        }};
  }

  // Queues a load; the caller holds `zamok`. The progress shows at once with the estimated count.
  void zarad(std::function<std::vector<Vstup>()> vstupy, std::size_t odhad) {
    if (!stav.nacitavanie) stav.nacitavanie = Nacitavanie{0, odhad};
    {
      std::lock_guard l(frontaZamok);
      fronta.push_back(std::move(vstupy));
      if (!pracovnik.joinable()) pracovnik = std::thread([this] { pracuj(); });
    }
    frontaZmena.notify_all();
  }

  void pracuj() {
    for (;;) {
      std::function<std::vector<Vstup>()> uloha;
      {
        std::unique_lock l(frontaZamok);
        frontaZmena.wait(l, [&] { return koniec || !fronta.empty(); });
        if (koniec) return;
        uloha = std::move(fronta.front());
        fronta.pop_front();
        pracuje = true;
      }
      nacitaj(uloha());
      {
        std::lock_guard l(frontaZamok);
        pracuje = false;
      }
      frontaZmena.notify_all();
    }
  }

  bool konci() {
    std::lock_guard l(frontaZamok);
    return koniec;
  }

  // One load on the worker: files are read without the session lock; the collection changes once.
  void nacitaj(std::vector<Vstup> vstupy) {
    auto nacitane = pridajVstupy(nacitavac, std::move(vstupy), [this](std::size_t n, std::size_t spolu) {
      Json u;
      {
        std::lock_guard l(zamok);
        stav.nacitavanie = Nacitavanie{n, spolu};
        u = {{"udalost", "priebeh"}, {"n", n}, {"spolu", spolu}, {"html", priebeh(stav).text()}};
      }
      posli(u);
      return !konci();
    });
    if (konci()) return;
    Json u;
    {
      std::lock_guard l(zamok);
      pripojNacitane(stav, std::move(nacitane));
      bool dalsie = false;
      {
        std::lock_guard f(frontaZamok);
        dalsie = !fronta.empty();
      }
      if (!dalsie) stav.nacitavanie.reset();
      u = odpovedJson(celaOdpoved(stav, nastavenia), stav);
    }
    Json udalost = {{"udalost", "nacitane"}};
    udalost.update(u);
    posli(udalost);
  }
};

Relacia::Relacia(NastaveniaRelacie n) : p_(std::make_unique<Impl>(std::move(n))) {
  if (!p_->nastavenia.predvolene.empty()) {
    std::lock_guard l(p_->zamok);
    auto vstupy = p_->nastavenia.predvolene;
    const auto pocet = vstupy.size();
    p_->zarad([vstupy = std::move(vstupy)] { return vstupy; }, pocet);
  }
}

Relacia::~Relacia() {
  {
    std::lock_guard l(p_->frontaZamok);
    p_->koniec = true;
  }
  p_->frontaZmena.notify_all();
  if (p_->pracovnik.joinable()) p_->pracovnik.join();
}

std::string Relacia::vykonaj(std::string_view prikaz, std::string_view argumentyJson) {
  Json argumenty = argumentyJson.empty() ? Json::object() : Json::parse(argumentyJson, nullptr, false);
  std::unique_lock l(p_->zamok);
  if (argumenty.is_discarded() || !argumenty.is_object()) {
    Odpoved o;
    o.chyba = "argumenty";
    return text(odpovedJson(o, p_->stav));
  }
  auto k = p_->kontext(l);
  const auto o = vykonajPrikaz(k, prikaz, argumenty);
  return text(odpovedJson(o, p_->stav));
}

std::string Relacia::pridajSubory(std::vector<NahranySubor> subory) {
  std::unique_lock l(p_->zamok);
  if (subory.empty()) return text(odpovedJson(Odpoved{}, p_->stav));
  std::vector<Vstup> vstupy;
  vstupy.reserve(subory.size());
  for (auto& s : subory) {
    auto v = Vstup::zBajtov(std::move(s.nazov), std::move(s.data));
    if (s.chyba) {
      v.velkost.reset();
      v.nacitaj = [chyba = *s.chyba] { return Precitane{nullptr, chyba}; };
    }
    v.relativna = std::move(s.relativna);
    if (v.relativna && v.relativna->empty()) v.relativna.reset();
    vstupy.push_back(std::move(v));
  }
  const auto pocet = vstupy.size();
  p_->zarad([vstupy = std::move(vstupy)] { return vstupy; }, pocet);
  return text(odpovedJson(celaOdpoved(p_->stav, p_->nastavenia), p_->stav));
}

void Relacia::nastavOdber(std::function<void(std::string)> odber) {
  std::vector<std::pair<std::string, std::string>> cakajuce;  // kind, event
  {
    std::lock_guard l(p_->odberZamok);
    p_->odber = odber;
    cakajuce.swap(p_->cakajuce);
  }
  if (odber)
    for (auto& u : cakajuce) odber(std::move(u.second));
}

std::optional<Subor> Relacia::subor(std::string_view) { return std::nullopt; }

void Relacia::pockaj() {
  std::unique_lock l(p_->frontaZamok);
  p_->frontaZmena.wait(l, [&] { return p_->koniec || (p_->fronta.empty() && !p_->pracuje); });
}

}  // namespace kvadrel::app
