/*
 * Builds the JSON that front ends print: entries, backup summaries, per-currency totals, overview
 * groups and exported tables. Every object is an ordered_json filled field by field, so keys keep
 * the order they are written in.
 */
#include "app/json.h"

#include "app/detail.h"
#include "intake/json.h"
#include "present/xmlpohlady.h"
#include "present/paybysquare.h"

namespace kvadrel::app {

Json zaznamJson(const Zaznam& z, const VolbyZaznamu& volby) {
  auto j = zaznamNaJson(z, false, volby.dataPriloh);
  if (z.doklad) {
    // The payload only: drawing the QR symbol is not needed for it.
    const auto payload = payloadPlatobnehoKodu(*z.doklad);
    // Only entries with a document get the key. It is null when the document yields no payload.
    j["platobnyKod"] = payload ? Json(*payload) : Json();
  }
  if (volby.texty) {
    if (z.chyba) j["chybaText"] = textChyby(*volby.texty, *z.chyba);
    auto& u = j["upozornenia"];
    // Findings are addressed by position, so array element i gets the text of the entry's finding
    // i.
    for (std::size_t i = 0; i < z.upozornenia.size(); ++i) u[i]["text"] = textUpozornenia(*volby.texty, z.upozornenia[i]);
  }
  return j;
}

Json suhrnJson(const SuhrnZalohy& s) {
  Json j = {{"firma", s.firma}};
  // Absent optional dates are left out rather than written as null.
  if (s.od) j["od"] = *s.od;
  if (s.do_) j["do"] = *s.do_;
  if (s.vytvorene) j["vytvorene"] = *s.vytvorene;
  j["dokladov"] = s.dokladov;
  j["suborov"] = s.suborov;
  j["ok"] = s.ok;
  j["zmenene"] = s.zmenene;
  j["chybajuce"] = s.chybajuce;
  j["mimoIndexu"] = s.mimoIndexu;
  return j;
}

Json suctyJson(const Sucty& sucty) {
  Json j = Json::object();
  for (const auto& [mena, s] : sucty) j[mena] = {{"pocet", s.pocet}, {"bezDph", s.bezDph}, {"dph", s.dph}, {"sDph", s.sDph}};
  return j;
}

Json skupinyJson(const std::vector<Skupina>& skupiny) {
  auto pole = Json::array();
  for (const auto& s : skupiny) {
    Json j = {{"kluc", s.kluc}, {"nazov", s.nazov}, {"pocet", s.polozky.size()}, {"sucty", suctyJson(s.sucty)}};
    // Unlike the summary's dates, a missing first or last value is written as null.
    j["prva"] = s.prva ? Json(*s.prva) : Json();
    j["posledna"] = s.posledna ? Json(*s.posledna) : Json();
    pole.push_back(j);
  }
  return pole;
}

Json tabulkaJson(const Tabulka& t) {
  auto pole = Json::array();
  // Row 0 is the header, so an empty or header-only table gives [].
  for (std::size_t i = 1; i < t.size(); ++i) {
    Json j = Json::object();
    for (std::size_t k = 0; k < t[0].size(); ++k)
      std::visit(
          [&](const auto& h) {
            using T = std::decay_t<decltype(h)>;
            // std::get throws bad_variant_access if a header cell is not a string.
            auto& bunka = j[std::get<std::string>(t[0][k])];
            if constexpr (std::is_same_v<T, std::monostate>) {
              bunka = "";
            } else if constexpr (std::is_same_v<T, double>) {
              // A whole value is stored as an integer: 12.0 becomes 12, while 12.5 stays a double.
              if (h == static_cast<double>(static_cast<long long>(h))) bunka = static_cast<long long>(h);
              else bunka = h;
            } else {
              bunka = h;
            }
          },
          t[i][k]);
    pole.push_back(j);
  }
  return pole;
}

}  // namespace kvadrel::app
