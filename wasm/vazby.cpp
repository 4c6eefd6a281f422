// The application shell for the page's worker: `app::Relacia` behind a small JavaScript class
// (embind). The worker script (pracovnik.js) speaks the page's messages over it; this file holds
// no rule of its own.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <nlohmann/json.hpp>

#include "app/nahravka.h"
#include "app/relacia.h"
#include "intake/nacitanie.h"
#include "intake/ukazka.h"
#include "prikazy/prikazy.h"

namespace {

using emscripten::val;

class Jadro {
 public:
  // `nastaveniaJson`: {"dnes": "YYYY-MM-DD"} or {}.
  explicit Jadro(const std::string& nastaveniaJson) : relacia_(nastavenia(nastaveniaJson)) {}

  std::string vykonaj(const std::string& prikaz, const std::string& argumentyJson) {
    return relacia_.vykonaj(prikaz, argumentyJson);
  }

  // One opening is gathered file by file, then handed over as one call. `pridajSubor` announces the
  // next file (they are numbered from 0 in that order) and says whether its bytes are wanted (the
  // application's limits); if so, `dataSuboru` brings them, in any order, so bytes over a limit never
  // cross into the module and the file becomes an entry saying why. `chybaCitania`, or a later
  // `chybaSuboru`: the browser could not read the file (its message); the entry says so.
  bool pridajSubor(const std::string& nazov, const val& relativna, double velkost, const val& chybaCitania) {
    kvadrel::app::NahranySubor s;
    s.nazov = nazov;
    if (relativna.isString()) s.relativna = relativna.as<std::string>();
    const auto bajty = static_cast<std::uint64_t>(velkost);
    if (chybaCitania.isString())
      s.chyba = "súbor sa nedá prečítať: " + chybaCitania.as<std::string>();
    else
      s.chyba = kvadrel::app::chybaNahravky(bajty, bajtov_ + bajty);
    if (!s.chyba) bajtov_ += bajty;
    velkosti_.push_back(s.chyba ? 0 : bajty);
    cakajuce_.push_back(std::move(s));
    return !cakajuce_.back().chyba;
  }
  void chybaSuboru(std::size_t i, const std::string& text) {
    if (i >= cakajuce_.size() || cakajuce_[i].chyba) return;
    cakajuce_[i].chyba = "súbor sa nedá prečítať: " + text;
    bajtov_ -= velkosti_[i];
  }
  // `bajty`: a Uint8Array, copied into the module's memory in one block.
  void dataSuboru(std::size_t i, const val& bajty) {
    if (i >= cakajuce_.size() || cakajuce_[i].chyba) return;
    std::string data(bajty["length"].as<std::size_t>(), '\0');
    val(emscripten::typed_memory_view(data.size(), reinterpret_cast<unsigned char*>(data.data()))).call<void>("set", bajty);
    cakajuce_[i].data = std::move(data);
  }
  std::string nahraj() {
    auto subory = std::move(cakajuce_);
    cakajuce_.clear();
    velkosti_.clear();
    bajtov_ = 0;
    return relacia_.pridajSubory(std::move(subory));
  }

  // A prepared file: {nazov, typMedia, data: Uint8Array over the module's memory} or null. The view
  // is valid until the next call; the worker copies it into a Blob at once.
  val subor(const std::string& id) {
    posledny_ = relacia_.subor(id);
    if (!posledny_) return val::null();
    val o = val::object();
    o.set("nazov", posledny_->nazov);
    o.set("typMedia", posledny_->typ);
    o.set("data", val(emscripten::typed_memory_view(posledny_->data.size(),
                                                    reinterpret_cast<const unsigned char*>(posledny_->data.data()))));
    return o;
  }

  // Events go to the JavaScript function as JSON text, as they happen.
  void nastavOdber(val funkcia) {
    relacia_.nastavOdber([funkcia](std::string udalost) { funkcia(udalost); });
  }

  // Reads the built-in sample `krat` times outside the session, so that the browser has compiled
  // the reading code (and begun optimising it) before the user's first opening.
  void zahrej(int krat) {
    kvadrel::Nacitavac n;
    const std::string bajty(kvadrel::ukazkaXml());
    for (int i = 0; i < krat; ++i) n.citajSubor(bajty, kvadrel::ukazkovyVstup());
  }

  // Runs the loads and batches that wait (there are no threads here).
  void pockaj() { relacia_.pockaj(); }

 private:
  static kvadrel::app::NastaveniaRelacie nastavenia(const std::string& json) {
    kvadrel::app::NastaveniaRelacie n;
    const kvadrel::hostitel::NastaveniaHostitela web;  // the footer names the product's web page as elsewhere
    n.webSk = web.webSk;
    n.webEn = web.webEn;
    const auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_object())
      if (const auto it = j.find("dnes"); it != j.end() && it->is_string()) n.dnes = it->get<std::string>();
    n.bezVlakien = true;
    return n;
  }

  kvadrel::app::Relacia relacia_;
  std::vector<kvadrel::app::NahranySubor> cakajuce_;
  std::vector<std::uint64_t> velkosti_;  // the bytes each announced file counted against the limit
  std::uint64_t bajtov_ = 0;
  std::optional<kvadrel::app::Subor> posledny_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(kvadrel) {
  emscripten::class_<Jadro>("Jadro")
      .constructor<const std::string&>()
      .function("vykonaj", &Jadro::vykonaj)
      .function("pridajSubor", &Jadro::pridajSubor)
      .function("chybaSuboru", &Jadro::chybaSuboru)
      .function("dataSuboru", &Jadro::dataSuboru)
      .function("nahraj", &Jadro::nahraj)
      .function("subor", &Jadro::subor)
      .function("nastavOdber", &Jadro::nastavOdber)
      .function("pockaj", &Jadro::pockaj)
      .function("zahrej", &Jadro::zahrej);
}
