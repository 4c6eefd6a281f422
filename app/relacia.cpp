#include "app/relacia.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "app/akcie.h"
#include "app/davky.h"
#include "app/pohlady/pohlady.h"

namespace kvadrel::app {

namespace {
// Outside text (file names above all) may hold invalid UTF-8; it is replaced, never thrown on.
std::string text(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }
}  // namespace

struct Relacia::Impl {
  explicit Impl(NastaveniaRelacie n) : nastavenia(std::move(n)), nacitavac(nastavenia.dnes, nastavenia.pravidla) {
    stav.dnes = nastavenia.dnes;
    stav.pravidla = nastavenia.pravidla;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    nastavenia.bezVlakien = true;
#endif
  }

  NastaveniaRelacie nastavenia;
  Nacitavac nacitavac;

  std::mutex zamok;  // guards `stav`
  // Every answer and event is numbered under `zamok` in the order the state was read, so that a page
  // receiving them out of order (a command's answer after a later load's event) keeps the newest.
  std::uint64_t poradie = 0;
  Json oznac(Json j) {
    j["poradie"] = ++poradie;
    return j;
  }
  Stav stav;

  // Loads run each on a thread of their own, so a second load does not wait for a long first one;
  // each appends its entries when it finishes. Their progress adds up (under `zamok`). Long batches
  // (PDF, sorting) run on threads of their own the same way.
  struct Beh {
    std::thread vlakno;
    std::shared_ptr<std::atomic<bool>> hotovy;
  };
  std::mutex behyZamok;  // guards `behy`, `bezi` and `koniec`
  std::condition_variable behyZmena;
  std::vector<Beh> behy;
  std::deque<std::function<void()>> odlozene;  // without threads: work that `pockaj` runs
  std::size_t bezi = 0;
  bool koniec = false;
  std::map<std::size_t, Nacitavanie> priebehy;  // by load
  std::size_t dalsiBeh = 0;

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
        },
        [this](PracaNaPozadi praca) { spusti([this, praca = std::move(praca)] { vykonajNaPozadi(praca); }); }};
  }

  // Background work: progress as `priebeh` events aimed at an element, the finishing step under the
  // lock, its answer as the `hotovo` event.
  void vykonajNaPozadi(const PracaNaPozadi& praca) {
    const Hlasenie hlas = [this](const std::string& ciel, const Html& html) {
      Json u;
      {
        std::lock_guard l(zamok);
        u = oznac({{"udalost", "priebeh"}, {"ciel", ciel}, {"html", html.text()}});
      }
      posli(u);
      return !konci();
    };
    Dokoncenie dokoncenie;
    try {
      dokoncenie = praca(hlas);
    } catch (const std::exception& e) {
      // A fault while drawing or reading ends the batch with a message, never the process.
      dokoncenie = [chyba = std::string(e.what())](Stav& s) { return chybaDavky(s, chyba); };
    }
    if (!dokoncenie || konci()) return;
    Json u;
    {
      std::lock_guard l(zamok);
      u = oznac(odpovedJson(dokoncenie(stav), stav));
    }
    Json udalost = {{"udalost", "hotovo"}};
    udalost.update(u);
    posli(udalost);
  }

  // The progress of all running loads together; none when no load runs.
  void spocitajPriebeh() {
    if (priebehy.empty()) {
      stav.nacitavanie.reset();
      return;
    }
    Nacitavanie spolu;
    for (const auto& [beh, p] : priebehy) {
      spolu.n += p.n;
      spolu.spolu += p.spolu;
    }
    stav.nacitavanie = spolu;
  }

  // Starts a load; the caller holds `zamok`. The progress shows at once with the estimated count.
  void zarad(std::function<std::vector<Vstup>()> vstupy, std::size_t odhad) {
    const auto beh = dalsiBeh++;
    priebehy[beh] = Nacitavanie{0, odhad};
    spocitajPriebeh();
    spusti([this, beh, vstupy = std::move(vstupy)] { nacitaj(beh, vstupy()); });
  }

  // Runs `f` on a thread of its own, counted until it ends (`pockaj`, closing).
  void spusti(std::function<void()> f) {
    std::lock_guard l(behyZamok);
    if (koniec) return;
    if (nastavenia.bezVlakien) {
      odlozene.push_back(std::move(f));
      return;
    }
    // Threads of finished work are joined here, so a long session does not keep them.
    std::erase_if(behy, [](Beh& b) {
      if (!b.hotovy->load()) return false;
      b.vlakno.join();
      return true;
    });
    auto hotovy = std::make_shared<std::atomic<bool>>(false);
    ++bezi;
    behy.push_back(Beh{std::thread([this, hotovy, f = std::move(f)] {
                         f();
                         {
                           std::lock_guard k(behyZamok);
                           --bezi;
                         }
                         hotovy->store(true);
                         behyZmena.notify_all();
                       }),
                       hotovy});
  }

  bool konci() {
    std::lock_guard l(behyZamok);
    return koniec;
  }

  // One load: files are read without the session lock; the collection changes once, at the end.
  void nacitaj(std::size_t beh, std::vector<Vstup> vstupy) {
    auto nacitane = pridajVstupy(nacitavac, std::move(vstupy), [this, beh](std::size_t n, std::size_t spolu) {
      Json u;
      {
        std::lock_guard l(zamok);
        priebehy[beh] = Nacitavanie{n, spolu};
        spocitajPriebeh();
        u = oznac({{"udalost", "priebeh"}, {"n", stav.nacitavanie->n}, {"spolu", stav.nacitavanie->spolu}, {"html", priebeh(stav).text()}});
      }
      posli(u);
      return !konci();
    });
    if (konci()) return;
    Json u;
    {
      std::lock_guard l(zamok);
      pripojNacitane(stav, std::move(nacitane));
      priebehy.erase(beh);
      spocitajPriebeh();
      u = oznac(odpovedJson(celaOdpoved(stav, nastavenia), stav));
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
  std::vector<Impl::Beh> behy;
  {
    std::lock_guard l(p_->behyZamok);
    p_->koniec = true;
    behy.swap(p_->behy);
  }
  for (auto& b : behy) b.vlakno.join();
}

std::string Relacia::vykonaj(std::string_view prikaz, std::string_view argumentyJson) {
  Json argumenty = argumentyJson.empty() ? Json::object() : Json::parse(argumentyJson, nullptr, false);
  std::unique_lock l(p_->zamok);
  if (argumenty.is_discarded() || !argumenty.is_object()) {
    Odpoved o;
    o.chyba = "argumenty";
    return text(p_->oznac(odpovedJson(o, p_->stav)));
  }
  auto k = p_->kontext(l);
  const auto o = vykonajPrikaz(k, prikaz, argumenty);
  return text(p_->oznac(odpovedJson(o, p_->stav)));
}

std::string Relacia::pridajSubory(std::vector<NahranySubor> subory) {
  std::unique_lock l(p_->zamok);
  if (subory.empty()) return text(p_->oznac(odpovedJson(Odpoved{}, p_->stav)));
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
  return text(p_->oznac(odpovedJson(celaOdpoved(p_->stav, p_->nastavenia), p_->stav)));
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

std::optional<Subor> Relacia::subor(std::string_view id) {
  std::lock_guard l(p_->zamok);
  const Subor* s = p_->stav.pripravenySubor(id);
  return s ? std::optional(*s) : std::nullopt;
}

void Relacia::pockaj() {
  while (true) {
    std::function<void()> f;
    {
      std::lock_guard l(p_->behyZamok);
      if (p_->odlozene.empty() || p_->koniec) break;
      f = std::move(p_->odlozene.front());
      p_->odlozene.pop_front();
    }
    f();
  }
  std::unique_lock l(p_->behyZamok);
  p_->behyZmena.wait(l, [&] { return p_->bezi == 0; });
}

}  // namespace kvadrel::app
