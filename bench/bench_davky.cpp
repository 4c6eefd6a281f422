// Batches of the page session: N uploaded invoices drawn as PDFs into a folder batch, and their
// sorted copy; for each the time of the answer that starts it, the time until its `hotovo` event, the
// slowest command answered while it runs (the page stays usable), the slices of 100 files as Base64
// and the whole batch as a ZIP. Prints milliseconds.
//   bench_davky [PDF-COUNT] [SORT-COUNT]      (defaults 500 and 3000)
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/relacia.h"
#include "meranie.h"
#include "relacia_data.h"

using namespace kvadrel;
using Json = nlohmann::json;

namespace {

void meraj(const char* meno, std::size_t n, const char* akcia) {
  app::Relacia r(app::NastaveniaRelacie{});
  std::mutex m;
  std::condition_variable cv;
  std::optional<Json> hotovo;
  std::size_t priebehov = 0;
  r.nastavOdber([&](std::string u) {
    auto j = Json::parse(u);
    std::lock_guard l(m);
    if (j["udalost"] == "hotovo") hotovo = std::move(j);
    else if (j.contains("ciel")) ++priebehov;
    cv.notify_all();
  });
  r.vykonaj("zaciatok", R"({"jazyk":"sk"})");
  r.pridajSubory(generujNahrane(n));
  r.pockaj();
  double odpoved = 0, cely = 0, najpomalsi = 0;
  std::size_t prikazov = 0;
  cely = ms([&] {
    odpoved = ms([&] { r.vykonaj("akcia", Json{{"akcia", akcia}}.dump()); });
    // Meanwhile the page keeps asking: a search keystroke and a rows window, one after another.
    std::atomic<bool> koniec = false;
    std::thread stranka([&] {
      for (std::size_t i = 0; !koniec; ++i) {
        najpomalsi = std::max(najpomalsi, ms([&] { r.vykonaj("hladaj", Json{{"text", i % 2 ? "alfa" : ""}}.dump()); }));
        najpomalsi = std::max(najpomalsi, ms([&] { r.vykonaj("riadky", R"({"od":0,"do":60})"); }));
        prikazov += 2;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    std::unique_lock l(m);
    cv.wait(l, [&] { return hotovo.has_value(); });
    koniec = true;
    l.unlock();
    stranka.join();
  });
  // A browser session's batch waits for the click that writes it.
  std::string id;
  const auto zapis = Json::parse(r.vykonaj("akcia", R"({"akcia":"davka-zapis"})"));
  for (const auto& e : zapis["efekty"])
    if (e["typ"] == "zapisDoPriecinka") id = e["id"];
  double slices = 0;
  std::size_t bajtov = 0;
  for (std::size_t od = 0; od < n; od += 100)
    slices += ms([&] { bajtov += r.vykonaj("davka", Json{{"id", id}, {"od", od}, {"do", od + 100}}.dump()).size(); });
  const double zip = ms([&] { r.vykonaj("davka_zip", Json{{"id", id}}.dump()); });
  std::printf("%s of %zu: answer %.1f ms, until done %.0f ms (%zu progress events); slowest of %zu commands meanwhile %.1f ms\n"
              "  slices of 100 as Base64: %.0f ms for %.1f MB; the batch as a ZIP: %.0f ms\n",
              meno, n, odpoved, cely, priebehov, prikazov, najpomalsi, slices, static_cast<double>(bajtov) / 1e6, zip);
}

}  // namespace

int main(int argc, char** argv) {
  meraj("PDF batch", argc > 1 ? std::stoul(argv[1]) : 500, "pdf-spusti");
  meraj("sorted copy", argc > 2 ? std::stoul(argv[2]) : 3000, "triedenie-spusti");
}
