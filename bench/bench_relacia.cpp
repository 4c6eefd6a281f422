// The page session on N uploaded invoices (the sample with numbers, dates, buyers and totals varied):
// time until the loaded page is there, a search keystroke's quick update, a whole-page render of
// the list, opening a detail and a rows request. Prints milliseconds per operation.
//   bench_relacia [N]
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "meranie.h"
#include "app/relacia.h"
#include "relacia_data.h"

using namespace kvadrel;

int main(int argc, char** argv) {
  const std::size_t n = argc > 1 ? std::stoul(argv[1]) : 10000;
  auto subory = generujNahrane(n);
  app::NastaveniaRelacie nastavenia;
  app::Relacia r(nastavenia);
  std::mutex m;
  std::condition_variable cv;
  bool hotovo = false;
  std::size_t priebehov = 0;
  Hodiny::time_point zaciatok, prvy, posledny;
  r.nastavOdber([&](std::string u) {
    std::lock_guard l(m);
    if (u.starts_with("{\"udalost\":\"nacitane\"")) {
      hotovo = true;
    } else {
      if (!priebehov++) prvy = Hodiny::now();
      posledny = Hodiny::now();
    }
    cv.notify_all();
  });
  r.vykonaj("zaciatok", R"({"jazyk":"sk"})");
  zaciatok = Hodiny::now();
  const double nacitanie = ms([&] {
    r.pridajSubory(std::move(subory));
    std::unique_lock l(m);
    cv.wait(l, [&] { return hotovo; });
  });
  auto od = [&](Hodiny::time_point t) { return std::chrono::duration<double, std::milli>(t - zaciatok).count(); };
  std::printf("entries %zu\nload until the page is there: %.0f ms (%zu progress events; first at %.0f ms, last at %.0f ms)\n", n,
              nacitanie, priebehov, od(prvy), od(posledny));
  const char* texty[] = {"a", "al", "alf", "alfa", "alfa 1", "alfa 12", ""};
  double spolu = 0;
  for (const auto* t : texty) spolu += ms([&] { r.vykonaj("hladaj", nlohmann::json{{"text", t}}.dump()); });
  std::printf("search keystroke (quick update): %.1f ms\n", spolu / std::size(texty));
  std::printf("whole list page: %.1f ms\n", ms([&] { r.vykonaj("akcia", R"({"akcia":"pohlad","hodnota":"zoznam"})"); }));
  std::printf("sort click: %.1f ms\n", ms([&] { r.vykonaj("akcia", R"({"akcia":"zorad","hodnota":"odberatel"})"); }));
  std::printf("rows 5000-5060: %.1f ms\n", ms([&] { r.vykonaj("riadky", R"({"od":5000,"do":5060})"); }));
  std::printf("open a detail: %.1f ms\n", ms([&] { r.vykonaj("akcia", R"({"akcia":"detail","hodnota":"7"})"); }));
  std::printf("overview: %.1f ms\n", ms([&] { r.vykonaj("akcia", R"({"akcia":"pohlad","hodnota":"prehlad"})"); }));
  std::printf("directory: %.1f ms\n", ms([&] { r.vykonaj("akcia", R"({"akcia":"pohlad","hodnota":"adresar"})"); }));
}
