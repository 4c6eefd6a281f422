// The local HTTP mode end to end over 127.0.0.1: the time from uploading N generated invoices to
// the first rows of the list, and a search keystroke's round trip (`hladaj`) over the loaded
// collection. Prints milliseconds.
//   bench_server [N_FIRST_ROWS=10000] [N_SEARCH=100000]
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
  Klient(int port, std::string t) : http("127.0.0.1", port), token(std::move(t)) {
    http.set_read_timeout(600, 0);
    relacia = J::parse(http.Post("/api/relacia", {{"X-Kvadrel-Token", token}}, "", "application/json")->body)["relacia"];
  }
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
      }
      const auto cesta = "/api/nahraj?davka=b&koniec=" + std::string(i >= n ? "1" : "0");
      http.Post(cesta.c_str(), hlavicky(), casti);
    }
  }
  void pockajNaNacitanie() {
    while (!prikaz("stav")["data"]["nacitavanie"].is_null()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
};

double ms(Hodiny::time_point a) { return std::chrono::duration<double, std::milli>(Hodiny::now() - a).count(); }

}  // namespace

int main(int argc, char** argv) {
  const std::size_t nRiadky = argc > 1 ? std::stoul(argv[1]) : 10000;
  const std::size_t nHladanie = argc > 2 ? std::stoul(argv[2]) : 100000;
  server::Server server({});
  if (!server.spusti()) return 1;

  {
    Klient k(server.port(), server.token());
    k.prikaz("zaciatok", {{"jazyk", "sk"}});
    const auto a = Hodiny::now();
    k.nahraj(nRiadky);
    const double nahrate = ms(a);
    k.pockajNaNacitanie();
    const auto o = k.prikaz("riadky", {{"od", 0}, {"do", 40}});
    std::printf("first rows after uploading %zu files: %.0f ms (upload %.0f ms; %zu bytes of rows)\n", nRiadky, ms(a), nahrate,
                o["riadky"]["html"].get<std::string>().size());
  }
  {
    Klient k(server.port(), server.token());
    k.prikaz("zaciatok", {{"jazyk", "sk"}});
    k.nahraj(nHladanie);
    k.pockajNaNacitanie();
    std::vector<double> casy;
    std::string text;
    for (const char* c : {"A", "l", "f", "a", " ", "B", "e", "t", "a"}) {
      text += c;
      const auto a = Hodiny::now();
      k.prikaz("hladaj", {{"text", text}});
      casy.push_back(ms(a));
    }
    std::sort(casy.begin(), casy.end());
    std::printf("search keystroke over %zu entries through the API: median %.1f ms, worst %.1f ms\n", nHladanie,
                casy[casy.size() / 2], casy.back());
  }
  server.zastav();
}
