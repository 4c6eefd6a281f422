#include "intake/json.h"

#include <nlohmann/json.hpp>

namespace kvadrel {

using J = nlohmann::ordered_json;

namespace {
template <class T>
void daj(J& j, const char* k, const std::optional<T>& v) {
  if (v) j[k] = *v;
}
void daj(J& j, const char* k, const KratkyText& v) {
  if (v) j[k] = *v;
}
void daj(J& j, const char* k, const KratkeCislo& v) {
  if (v) j[k] = *v;
}

J id(const Identifikator& i) {
  J j = J::object();
  daj(j, "schema", i.schema);
  j["hodnota"] = i.hodnota;
  return j;
}

J adresa(const Adresa& a) {
  J j = J::object();
  j["riadky"] = a.riadky;
  daj(j, "mesto", a.mesto);
  daj(j, "psc", a.psc);
  daj(j, "oblast", a.oblast);
  daj(j, "krajina", a.krajina);
  return j;
}

J strana(const Strana& s) {
  J j = J::object();
  daj(j, "nazov", s.nazov);
  daj(j, "obchodnyNazov", s.obchodnyNazov);
  daj(j, "ico", s.ico);
  daj(j, "dic", s.dic);
  daj(j, "icDph", s.icDph);
  j["identifikatory"] = J::array();
  for (const auto& i : s.identifikatory) j["identifikatory"].push_back(id(i));
  if (s.endpoint) j["endpoint"] = id(*s.endpoint);
  if (s.adresa) j["adresa"] = adresa(*s.adresa);
  daj(j, "registracia", s.registracia);
  if (s.kontakt) {
    J k = J::object();
    daj(k, "meno", s.kontakt->meno);
    daj(k, "telefon", s.kontakt->telefon);
    daj(k, "email", s.kontakt->email);
    daj(k, "fax", s.kontakt->fax);
    j["kontakt"] = k;
  }
  daj(j, "web", s.web);
  return j;
}

J obdobie(const Obdobie& o) {
  J j = J::object();
  daj(j, "od", o.od);
  daj(j, "do", o.do_);
  return j;
}

J zlava(const ZlavaPrirazka& z) {
  J j = J::object();
  j["prirazka"] = z.prirazka;
  j["suma"] = z.suma;
  daj(j, "zaklad", z.zaklad);
  daj(j, "percento", z.percento);
  daj(j, "dovod", z.dovod);
  daj(j, "dovodKod", z.dovodKod);
  daj(j, "dphKategoria", z.dphKategoria);
  daj(j, "dphSadzba", z.dphSadzba);
  return j;
}

J polozka(const Polozka& l) {
  J j = J::object();
  daj(j, "cislo", l.cislo);
  j["nazov"] = l.nazov;
  daj(j, "popis", l.popis);
  daj(j, "mnozstvo", l.mnozstvo);
  daj(j, "jednotka", l.jednotka);
  daj(j, "jednCena", l.jednCena);
  daj(j, "zakladMnozstva", l.zakladMnozstva);
  daj(j, "hrubaCena", l.hrubaCena);
  daj(j, "zlavaZCeny", l.zlavaZCeny);
  daj(j, "suma", l.suma);
  daj(j, "dphKategoria", l.dphKategoria);
  daj(j, "dphSadzba", l.dphSadzba);
  daj(j, "zlavaPercento", l.zlavaPercento);
  j["zlavyPrirazky"] = J::array();
  for (const auto& z : l.zlavyPrirazky) j["zlavyPrirazky"].push_back(zlava(z));
  daj(j, "kodPredavajuci", l.kodPredavajuci);
  daj(j, "kodKupujuci", l.kodKupujuci);
  if (l.kodStandard) j["kodStandard"] = id(*l.kodStandard);
  j["klasifikacia"] = l.klasifikacia;
  daj(j, "krajinaPovodu", l.krajinaPovodu);
  daj(j, "poznamka", l.poznamka);
  if (l.obdobie) j["obdobie"] = obdobie(*l.obdobie);
  daj(j, "objednavkaRiadok", l.objednavkaRiadok);
  j["atributy"] = J::array();
  for (const auto& a : l.atributy) j["atributy"].push_back({{"nazov", a.nazov}, {"hodnota", a.hodnota}});
  daj(j, "nadradeny", l.nadradeny);
  daj(j, "mimoSuctu", l.mimoSuctu);
  daj(j, "textovyRiadok", l.textovyRiadok);
  return j;
}
}  // namespace

J dokladNaJson(const Doklad& d, bool dataPriloh) {
  J j = J::object();
  j["format"] = d.format;
  j["syntax"] = d.syntax;
  daj(j, "profil", d.profil);
  daj(j, "proces", d.proces);
  j["druh"] = d.druh;
  daj(j, "typKod", d.typKod);
  j["cislo"] = d.cislo;
  daj(j, "datumVystavenia", d.datumVystavenia);
  daj(j, "datumSplatnosti", d.datumSplatnosti);
  daj(j, "datumDodania", d.datumDodania);
  daj(j, "datumDanovy", d.datumDanovy);
  if (d.obdobie) j["obdobie"] = obdobie(*d.obdobie);
  j["mena"] = d.mena;
  daj(j, "menaDph", d.menaDph);
  daj(j, "kurz", d.kurz);

  const auto& r = d.referencie;
  J ref = J::object();
  daj(ref, "kupujuci", r.kupujuci);
  daj(ref, "objednavka", r.objednavka);
  daj(ref, "predajnaObjednavka", r.predajnaObjednavka);
  daj(ref, "zmluva", r.zmluva);
  daj(ref, "projekt", r.projekt);
  daj(ref, "dodaciList", r.dodaciList);
  daj(ref, "prijemka", r.prijemka);
  daj(ref, "tender", r.tender);
  daj(ref, "nakladoveStredisko", r.nakladoveStredisko);
  ref["predchadzajuce"] = J::array();
  for (const auto& p : r.predchadzajuce) {
    J x = {{"cislo", p.cislo}};
    daj(x, "datum", p.datum);
    ref["predchadzajuce"].push_back(x);
  }
  ref["ine"] = J::array();
  for (const auto& i : r.ine) ref["ine"].push_back({{"typ", i.typ}, {"hodnota", i.hodnota}});
  j["referencie"] = ref;
  j["poznamky"] = d.poznamky;
  j["dodavatel"] = strana(d.dodavatel);
  j["odberatel"] = strana(d.odberatel);
  if (d.prijemcaPlatby) j["prijemcaPlatby"] = strana(*d.prijemcaPlatby);
  if (d.danovyZastupca) j["danovyZastupca"] = strana(*d.danovyZastupca);
  if (d.dodanie) {
    J dod = J::object();
    if (d.dodanie->strana) dod["strana"] = strana(*d.dodanie->strana);
    j["dodanie"] = dod;
  }

  const auto& p = d.platba;
  J pl = J::object();
  daj(pl, "sposobKod", p.sposobKod);
  daj(pl, "sposobText", p.sposobText);
  daj(pl, "referencia", p.referencia);
  pl["ucty"] = J::array();
  for (const auto& u : p.ucty) {
    J x = J::object();
    daj(x, "iban", u.iban);
    daj(x, "cislo", u.cislo);
    daj(x, "nazov", u.nazov);
    daj(x, "bic", u.bic);
    daj(x, "kodBanky", u.kodBanky);
    pl["ucty"].push_back(x);
  }
  daj(pl, "karta", p.karta);
  if (p.inkaso) {
    J x = J::object();
    daj(x, "mandat", p.inkaso->mandat);
    daj(x, "ucetPlatitela", p.inkaso->ucetPlatitela);
    daj(x, "veritel", p.inkaso->veritel);
    pl["inkaso"] = x;
  }
  daj(pl, "podmienky", p.podmienky);
  daj(pl, "vs", p.vs);
  daj(pl, "ks", p.ks);
  daj(pl, "ss", p.ss);
  j["platba"] = pl;

  j["zlavyPrirazky"] = J::array();
  for (const auto& z : d.zlavyPrirazky) j["zlavyPrirazky"].push_back(zlava(z));
  j["polozky"] = J::array();
  for (const auto& l : d.polozky) j["polozky"].push_back(polozka(l));
  j["rozpisDph"] = J::array();
  for (const auto& x : d.rozpisDph) {
    J y = J::object();
    daj(y, "zaklad", x.zaklad);
    daj(y, "dan", x.dan);
    daj(y, "kategoria", x.kategoria);
    daj(y, "sadzba", x.sadzba);
    daj(y, "dovod", x.dovod);
    daj(y, "dovodKod", x.dovodKod);
    j["rozpisDph"].push_back(y);
  }
  const auto& s = d.sumy;
  J su = J::object();
  daj(su, "riadky", s.riadky);
  daj(su, "zlavy", s.zlavy);
  daj(su, "prirazky", s.prirazky);
  daj(su, "bezDph", s.bezDph);
  daj(su, "dph", s.dph);
  if (s.dphMenaUctovania) su["dphMenaUctovania"] = {{"suma", s.dphMenaUctovania->suma}, {"mena", s.dphMenaUctovania->mena}};
  daj(su, "sDph", s.sDph);
  daj(su, "uhradene", s.uhradene);
  daj(su, "zaokruhlenie", s.zaokruhlenie);
  daj(su, "naUhradu", s.naUhradu);
  j["sumy"] = su;
  j["prilohy"] = J::array();
  for (const auto& a : d.prilohy) {
    J x = J::object();
    daj(x, "id", a.id);
    daj(x, "popis", a.popis);
    daj(x, "nazovSuboru", a.nazovSuboru);
    daj(x, "mime", a.mime);
    if (dataPriloh && a.data) x["data"] = a.data.text();
    daj(x, "url", a.url);
    j["prilohy"].push_back(x);
  }
  j["extra"] = J::array();
  for (const auto& e : d.extra) j["extra"].push_back({{"kluc", e.kluc}, {"hodnota", e.hodnota}});
  daj(j, "neuplny", d.neuplny);
  return j;
}

J zaznamNaJson(const Zaznam& z, bool sXml, bool dataPriloh) {
  J j = J::object();
  j["id"] = z.id;
  J zd = J::object();
  zd["nazov"] = z.zdroj->nazov;
  daj(zd, "relativna", z.zdroj->relativna);
  daj(zd, "cesta", z.zdroj->cesta);
  zd["velkost"] = z.zdroj->velkost;
  daj(zd, "kodovanie", z.zdroj->kodovanie);
  daj(zd, "vlozeny", z.zdroj->vlozeny);
  j["zdroj"] = zd;
  if (sXml) j["xml"] = z.xml.text();
  if (z.doklad) j["doklad"] = dokladNaJson(*z.doklad, dataPriloh);
  daj(j, "chyba", z.chyba);
  if (!z.prilohy.empty()) {
    j["prilohy"] = J::array();
    for (const auto& a : z.prilohy) {
      J x = J::object();
      daj(x, "nazovSuboru", a.nazovSuboru);
      daj(x, "mime", a.mime);
      if (a.bajty) x["velkost"] = a.bajty->size();
      j["prilohy"].push_back(x);
    }
  }
  if (z.zaloha) {
    J x = J::object();
    daj(x, "smer", z.zaloha->smer);
    daj(x, "stav", z.zaloha->stav);
    daj(x, "sha256", z.zaloha->sha256);
    x["integrita"] = z.zaloha->integrita;
    if (z.zaloha->pdf) x["pdf"] = {{"cesta", z.zaloha->pdf->cesta}, {"integrita", z.zaloha->pdf->integrita}};
    j["zaloha"] = x;
  }
  j["upozornenia"] = J::array();
  for (const auto& u : z.upozornenia) {
    J x = {{"uroven", nazovUrovne(u.uroven)}, {"kluc", u.kluc}};
    if (!u.kod.empty()) x["kod"] = u.kod;
    x["param"] = J::object();
    for (const auto& par : u.param) std::visit([&](const auto& h) { x["param"][par.first] = h; }, par.second);
    j["upozornenia"].push_back(x);
  }
  return j;
}

}  // namespace kvadrel
