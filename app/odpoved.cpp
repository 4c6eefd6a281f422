/*
 * Serialises an answer to the protocol's JSON. It carries the HTML fragments by target id, the
 * optional list rows, the state summary with the scroll flag and the effects. Data and error are
 * added only when they are set.
 */
#include "app/odpoved.h"

#include "present/slovnik.h"

namespace kvadrel::app {

Json suhrnStavu(Stav& s) {
  Json j = Json::object();
  // An empty collection always reports "uvod", whatever view is stored.
  j["pohlad"] = s.zbierka.empty() ? std::string("uvod") : s.pohlad;
  j["jazyk"] = std::string(kodJazyka(s.jazyk));
  j["tema"] = s.tema ? Json(*s.tema) : Json(nullptr);
  j["titul"] = preklad(s.jazyk, "appNazov");
  j["polozky"] = s.zbierka.size();
  j["pocet"] = s.zobrazene().size();
  j["nacitava"] = s.nacitavanie.has_value();
  j["dialog"] = s.dialogOtvoreny;
  return j;
}

Json odpovedJson(const Odpoved& o, Stav& s) {
  Json j = Json::object();
  Json html = Json::object();
  for (const auto& [id, h] : o.html) html[id] = h.text();
  j["html"] = std::move(html);
  if (o.riadky) j["riadky"] = {{"od", o.riadky->od}, {"do", o.riadky->do_}, {"spolu", o.riadky->spolu}, {"html", o.riadky->html.text()}};
  auto stav = suhrnStavu(s);
  stav["hore"] = o.hore;
  j["stav"] = std::move(stav);
  // Effects are always sent as an array, even when there are none.
  j["efekty"] = o.efekty.empty() ? Json::array() : Json(o.efekty);
  if (!o.data.is_null()) j["data"] = o.data;
  if (o.chyba) j["chyba"] = *o.chyba;
  return j;
}

}  // namespace kvadrel::app
