// The local HTTP mode end to end over 127.0.0.1: the time from uploading N generated invoices to
// the first rows of the list, then over the larger collection every page action a user waits for,
// each a round trip through the API: search keystrokes (typing, deleting back, pasting), sort
// clicks, view switches, opening a detail, stepping, and the rows of a scroll jump. A load is done
// when the session's event stream says so (`nacitane`). Prints milliseconds, the bytes uploaded
// and the process's peak memory.
//   bench_server [N_FIRST_ROWS=10000] [N_SEARCH=100000]
#include <httplib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/server.h"

using namespace kvadrel;
using Hodiny = std::chrono::steady_clock;
using J = nlohmann::json;

namespace {

const char* kFirmy[] = {"Alfa", "Beta", "Gama", "Delta", "Žilina", "Košice", "Trade", "Stav", "Servis", "Účtovníctvo"};

std::string faktura(std::size_t i) {
  const auto firma = std::string(kFirmy[i % 10]) + " " + kFirmy[(i / 10) % 10] + " " + std::to_string(i % 3000) + " s.r.o.";
  const auto zaklad = std::to_string(100 + i % 900) + ".00";
  return "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
         "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
         "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\"><cbc:ID>FA" +
         std::to_string(2020000 + i) + "</cbc:ID><cbc:IssueDate>202" + std::to_string(i % 6) +
         "-10-15</cbc:IssueDate><cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode><cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>"
         "<cac:AccountingSupplierParty><cac:Party><cac:PartyName><cbc:Name>Dodávateľ s.r.o.</cbc:Name></cac:PartyName></cac:Party>"
         "</cac:AccountingSupplierParty><cac:AccountingCustomerParty><cac:Party><cac:PartyName><cbc:Name>" +
         firma + "</cbc:Name></cac:PartyName></cac:Party></cac:AccountingCustomerParty><cac:LegalMonetaryTotal>"
         "<cbc:TaxExclusiveAmount currencyID=\"EUR\">" + zaklad + "</cbc:TaxExclusiveAmount><cbc:PayableAmount currencyID=\"EUR\">" +
         zaklad + "</cbc:PayableAmount></cac:LegalMonetaryTotal></Invoice>";
}

struct Klient {
  httplib::Client http;
  std::string token, relacia;
  std::size_t bajtov = 0;  // uploaded
  // The session's event stream, read on a thread of its own: counts the loads done.
  std::thread odber;
  std::mutex m;
  std::condition_variable cv;
  std::size_t nacitanych = 0;
  Klient(int port, std::string t) : http("127.0.0.1", port), token(std::move(t)) {
    http.set_read_timeout(600, 0);
    relacia = J::parse(http.Post("/api/relacia", {{"X-Kvadrel-Token", token}}, "", "application/json")->body)["relacia"];
    odber = std::thread([this, port] {
      httplib::Client c("127.0.0.1", port);
      c.set_read_timeout(600, 0);
      std::string zvysok;  // the end of the last chunk, for a marker split between chunks
      const std::string znacka = "\"udalost\":\"nacitane\"";
      c.Get("/api/udalosti", hlavicky(), [&](const char* data, std::size_t n) {
        std::string kus = zvysok + std::string(data, n);
        std::size_t najdenych = 0;
        for (auto i = kus.find(znacka); i != std::string::npos; i = kus.find(znacka, i + znacka.size())) ++najdenych;
        zvysok = kus.substr(kus.size() > znacka.size() ? kus.size() - znacka.size() + 1 : 0);
        if (najdenych) {
          std::lock_guard l(m);
          nacitanych += najdenych;
          cv.notify_all();
        }
        return true;
      });
    });
  }
  // The stream ends when the server stops.
  ~Klient() { odber.join(); }
  httplib::Headers hlavicky() const { return {{"X-Kvadrel-Token", token}, {"X-Kvadrel-Relacia", relacia}}; }
  J prikaz(const std::string& meno, const J& a = J::object()) {
    return J::parse(http.Post(("/api/prikaz/" + meno).c_str(), hlavicky(), a.dump(), "application/json")->body);
  }
  // Uploads in requests of 2,000 files, as the page does, as one opening.
  void nahraj(std::size_t n) {
    for (std::size_t i = 0; i < n;) {
      httplib::MultipartFormDataItems casti;
      const auto koniec = std::min(n, i + 2000);
      for (; i < koniec; ++i) {
        casti.push_back({"relativna", "", "", ""});
        casti.push_back({"subor", faktura(i), "f" + std::to_string(i) + ".xml", "text/xml"});
        bajtov += casti.back().content.size();
      }
      const auto cesta = "/api/nahraj?davka=b&koniec=" + std::string(i >= n ? "1" : "0");
      http.Post(cesta.c_str(), hlavicky(), casti);
    }
  }
  // Waits for the `n`-th load of this session to be done.
  void pockajNaNacitanie(std::size_t n) {
    std::unique_lock l(m);
    cv.wait(l, [&] { return nacitanych >= n; });
  }
};

double ms(Hodiny::time_point a) { return std::chrono::duration<double, std::milli>(Hodiny::now() - a).count(); }

}  // namespace

double maxRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

int main(int argc, char** argv) {
  const std::size_t nRiadky = argc > 1 ? std::stoul(argv[1]) : 10000;
  const std::size_t nHladanie = argc > 2 ? std::stoul(argv[2]) : 100000;
  server::Server server({});
  if (!server.spusti()) return 1;
  Klient prvy(server.port(), server.token());
  Klient k(server.port(), server.token());

  {
    prvy.prikaz("zaciatok", {{"jazyk", "sk"}});
    const auto a = Hodiny::now();
    prvy.nahraj(nRiadky);
    const double nahrate = ms(a);
    prvy.pockajNaNacitanie(1);
    const auto o = prvy.prikaz("riadky", {{"od", 0}, {"do", 40}});
    std::printf("first rows after uploading %zu files: %.0f ms (upload %.0f ms; %zu bytes of rows)\n", nRiadky, ms(a), nahrate,
                o["riadky"]["html"].get<std::string>().size());
    prvy.prikaz("akcia", {{"akcia", "vymazat"}});
  }
  {
    k.prikaz("zaciatok", {{"jazyk", "sk"}});
    const auto a = Hodiny::now();
    k.nahraj(nHladanie);
    k.pockajNaNacitanie(1);
    std::printf("loaded %zu files (%.1f MB) in %.0f ms\n", nHladanie, static_cast<double>(k.bajtov) / 1e6, ms(a));
    auto cas = [&](const std::string& prikaz, const J& arg) {
      const auto t = Hodiny::now();
      k.prikaz(prikaz, arg);
      return ms(t);
    };
    auto vypis = [](const char* nazov, std::vector<double> casy) {
      std::string jednotlive;
      for (const auto c : casy) jednotlive += " " + std::to_string(static_cast<int>(c + 0.5));
      std::sort(casy.begin(), casy.end());
      std::printf("%s: median %.1f ms, worst %.1f ms (each:%s)\n", nazov, casy[casy.size() / 2], casy.back(), jednotlive.c_str());
    };
    // Typing, then deleting back, then pasting another text and typing on; the first letter first.
    std::vector<double> prve, pisanie, mazanie, vlozenie;
    std::string text;
    for (const char* c : {"A", "l", "f", "a", " ", "B", "e", "t", "a"}) {
      text += c;
      (text.size() == 1 ? prve : pisanie).push_back(cas("hladaj", {{"text", text}}));
    }
    while (!text.empty()) {
      text.pop_back();
      mazanie.push_back(cas("hladaj", {{"text", text}}));
    }
    vlozenie.push_back(cas("hladaj", {{"text", "Košice 12"}}));
    vlozenie.push_back(cas("hladaj", {{"text", "Košice 123"}}));
    vlozenie.push_back(cas("hladaj", {{"text", ""}}));
    vypis("search, first letter", prve);
    vypis("search keystroke, typing", pisanie);
    vypis("search keystroke, deleting", mazanie);
    vypis("search, pasted text and one more key, cleared", vlozenie);
    std::vector<double> zoradenie;
    for (const char* s : {"odberatel", "odberatel", "sDph", "cislo", "datum"})
      zoradenie.push_back(cas("akcia", {{"akcia", "zorad"}, {"hodnota", s}}));
    vypis("sort click (counterparty, again, amount, number, date)", zoradenie);
    std::vector<double> pohlady;
    for (const char* p : {"prehlad", "adresar", "zoznam", "prehlad", "adresar", "zoznam"})
      pohlady.push_back(cas("akcia", {{"akcia", "pohlad"}, {"hodnota", p}}));
    vypis("view switch (overview, directory, list; twice)", pohlady);
    std::vector<double> detail, krok;
    for (const int id : {7, 50000, 99999}) {
      detail.push_back(cas("akcia", {{"akcia", "detail"}, {"hodnota", std::to_string(id)}}));
      krok.push_back(cas("akcia", {{"akcia", "dalsi"}, {"hodnota", "1"}}));
      krok.push_back(cas("kluc", {{"kluc", "ArrowLeft"}}));
      cas("akcia", {{"akcia", "spat"}});
    }
    vypis("open a detail", detail);
    vypis("step in the detail", krok);
    std::vector<double> skok;
    for (const std::size_t od : {nHladanie / 2, nHladanie / 5, nHladanie - 60})
      skok.push_back(cas("riadky", {{"od", od}, {"do", od + 60}}));
    vypis("rows of a scroll jump", skok);
  }
  std::printf("peak memory of the process (server and this client): %.0f MB\n", maxRssMb());
  server.zastav();
}
