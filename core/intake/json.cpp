/*
 * Writes Doklad and Zaznam through the JsonCiel calls (objekt or pole, kluc, a value, koniec),
 * which describe a JSON value in document order. JsonText appends pretty-printed text with
 * two-space indentation to ciel_, and JsonStrom builds an nlohmann::ordered_json tree, which
 * jsonStrom runs any writer against. Every objekt or pole needs a matching koniec, and inside an
 * object each value needs a kluc first. The zapis functions fix the key order: pis always writes,
 * daj skips absent values.
 */
#include "intake/json.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

namespace kvadrel {

using J = nlohmann::ordered_json;

// ---- text ----

void JsonText::odsad(std::size_t uroven) { ciel_.append(2 * uroven, ' '); }

// Inside an array each element gets its separator and indent here; inside an object kluc has
// already written them. The indent depth is hlbka_ plus the open containers, so with hlbka_ 0 an
// element of a top-level array is indented 2 spaces.
void JsonText::predHodnotou() {
  if (otvorene_.empty() || otvorene_.back().first != ']') return;  // in an object the key came first
  auto& prazdne = otvorene_.back().second;
  ciel_ += prazdne ? "\n" : ",\n";
  prazdne = false;
  odsad(hlbka_ + otvorene_.size());
}

// The closing bracket and an "empty so far" flag are kept; the separator of the first member is
// decided when that member arrives.
void JsonText::otvor(char zatvorka) {
  predHodnotou();
  ciel_ += zatvorka;
  otvorene_.emplace_back(zatvorka == '{' ? '}' : ']', true);
}

// An empty container closes on its own line as "{}" or "[]"; otherwise the bracket goes on a new
// line at its parent's depth, counted after the pop.
void JsonText::koniec() {
  const auto [zatvorka, prazdne] = otvorene_.back();
  otvorene_.pop_back();
  if (!prazdne) {
    ciel_ += '\n';
    odsad(hlbka_ + otvorene_.size());
  }
  ciel_ += zatvorka;
}

// Uses the innermost open container, so it may only be called inside an object.
void JsonText::kluc(std::string_view k) {
  auto& prazdne = otvorene_.back().second;
  ciel_ += prazdne ? "\n" : ",\n";
  prazdne = false;
  odsad(hlbka_ + otvorene_.size());
  retazec(k);
  ciel_ += ": ";
}

void JsonText::text(std::string_view s) {
  predHodnotou();
  retazec(s);
}

void JsonText::cislo(double d) {
  predHodnotou();
  // JSON has no NaN or infinity, so those become null.
  if (!std::isfinite(d)) {
    ciel_ += "null";
    return;
  }
  char b[64];
  ciel_.append(b, nlohmann::detail::to_chars(b, b + sizeof b, d));  // nlohmann's own shortest form
}

void JsonText::cele(std::uint64_t n) {
  predHodnotou();
  // 24 bytes hold the 20 digits of the largest 64-bit value.
  char b[24];
  ciel_.append(b, std::to_chars(b, b + sizeof b, n).ptr);
}

void JsonText::logicka(bool b) {
  predHodnotou();
  ciel_ += b ? "true" : "false";
}

void JsonText::nic() {
  predHodnotou();
  ciel_ += "null";
}

namespace {
// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool jePlatneUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* koniec = p + s.size();
  while (p < koniec) {
    // When none of eight bytes has its high bit set, all eight are ASCII and are skipped at once.
    if (koniec - p >= 8) {  // eight ASCII bytes at a time
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      if (!(w & 0x8080808080808080ull)) {
        p += 8;
        continue;
      }
    }
    const unsigned c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int n;
    unsigned min, max = 0xBF;
    // The lead byte sets the count of continuation bytes and the allowed range of the second: C0,
    // C1, F5..FF and lone continuation bytes are rejected, E0 and F0 exclude overlong forms, ED
    // excludes surrogates and F4 stops at U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) n = 1, min = 0x80;
    else if (c == 0xE0) n = 2, min = 0xA0;
    else if (c == 0xED) n = 2, min = 0x80, max = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF) n = 2, min = 0x80;
    else if (c == 0xF0) n = 3, min = 0x90;
    else if (c == 0xF4) n = 3, min = 0x80, max = 0x8F;
    else if (c >= 0xF1 && c <= 0xF3) n = 3, min = 0x80;
    else return false;
    // The lead needs n bytes after it; "E2 82" at the very end gives 2 <= 2 and fails.
    if (koniec - p <= n) return false;
    // Only the second byte has a narrowed range; later bytes need only the 10xxxxxx pattern.
    if (p[1] < min || p[1] > max) return false;
    for (int i = 2; i <= n; ++i)
      if ((p[i] & 0xC0) != 0x80) return false;
    p += n + 1;
  }
  return true;
}
}  // namespace

void JsonText::retazec(std::string_view s) {
  if (!jePlatneUtf8(s)) {  // nlohmann's replacement of invalid bytes, as it does it
    ciel_ += J(std::string(s)).dump(-1, ' ', false, J::error_handler_t::replace);
    return;
  }
  ciel_ += '"';
  std::size_t od = 0;
  // Unchanged runs are copied in one append; only bytes below 0x20, '"' and '\\' are escaped, and
  // bytes from 0x80 pass through as UTF-8.
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    ciel_.append(s.data() + od, i - od);
    od = i + 1;
    switch (c) {
      case '"': ciel_ += "\\\""; break;
      case '\\': ciel_ += "\\\\"; break;
      case '\b': ciel_ += "\\b"; break;
      case '\t': ciel_ += "\\t"; break;
      case '\n': ciel_ += "\\n"; break;
      case '\f': ciel_ += "\\f"; break;
      case '\r': ciel_ += "\\r"; break;
      default: {
        static constexpr char kHex[] = "0123456789abcdef";
        ciel_ += "\\u00";
        ciel_ += kHex[c >> 4];
        ciel_ += kHex[c & 0xF];
      }
    }
  }
  ciel_.append(s.data() + od, s.size() - od);
  ciel_ += '"';
}

// ---- tree ----

namespace {
// otvorene_ points at the open containers inside `vysledok`; the pointers stay valid because a
// container gains children only while it is the innermost one open.
class JsonStrom final : public JsonCiel {
 public:
  J vysledok;
  void objekt() override { vloz(J::object()); }
  void pole() override { vloz(J::array()); }
  // Closing only forgets the container; its contents are already in place.
  void koniec() override { otvorene_.pop_back(); }
  // The key is held until the next value.
  void kluc(std::string_view k) override { kluc_.assign(k); }
  void text(std::string_view s) override { vloz(J(std::string(s))); }
  void cislo(double d) override { vloz(J(d)); }
  void cele(std::uint64_t n) override { vloz(J(n)); }
  void logicka(bool b) override { vloz(J(b)); }
  void nic() override { vloz(J()); }

 private:
  // A value goes into the innermost open array or under the last key; an object or array stays open.
  void vloz(J&& h) {
    const bool otvor = h.is_structured();
    J* miesto = &vysledok;
    if (otvorene_.empty()) {
      // A value written at the top replaces the whole result.
      vysledok = std::move(h);
    } else if (auto& rodic = *otvorene_.back(); rodic.is_array()) {
      rodic.push_back(std::move(h));
      miesto = &rodic.back();
    } else {
      // A repeated key in the same object replaces the earlier value.
      miesto = &(rodic[kluc_] = std::move(h));
    }
    if (otvor) otvorene_.push_back(miesto);  // its parent takes nothing else while it is open
  }
  std::vector<J*> otvorene_;
  std::string kluc_;
};

// pis and the visit over warning parameters dispatch here, so each type they pass needs an
// overload.
void hodnota(JsonCiel& c, const std::string& s) { c.text(s); }
void hodnota(JsonCiel& c, double d) { c.cislo(d); }
void hodnota(JsonCiel& c, bool b) { c.logicka(b); }
void hodnota(JsonCiel& c, std::uint64_t n) { c.cele(n); }
void hodnota(JsonCiel& c, const std::vector<std::string>& v) {
  c.pole();
  for (const auto& s : v) c.text(s);
  c.koniec();
}

// Writes the key even for an empty string or list.
template <class T>
void pis(JsonCiel& c, const char* k, const T& v) {
  c.kluc(k);
  hodnota(c, v);
}
template <class T>
void daj(JsonCiel& c, const char* k, const std::optional<T>& v) {
  if (v) pis(c, k, *v);
}
// The compact line values: an inline or heap text, a number with a presence flag.
void daj(JsonCiel& c, const char* k, const KratkyText& v) {
  // The comma operator runs both calls only when a value is present.
  if (v) c.kluc(k), c.text(*v);
}
void daj(JsonCiel& c, const char* k, const KratkeCislo& v) {
  if (v) c.kluc(k), c.cislo(*v);
}

void id(JsonCiel& c, const Identifikator& i) {
  c.objekt();
  daj(c, "schema", i.schema);
  pis(c, "hodnota", i.hodnota);
  c.koniec();
}

void adresa(JsonCiel& c, const Adresa& a) {
  c.objekt();
  pis(c, "riadky", a.riadky);
  daj(c, "mesto", a.mesto);
  daj(c, "psc", a.psc);
  daj(c, "oblast", a.oblast);
  daj(c, "krajina", a.krajina);
  c.koniec();
}

void strana(JsonCiel& c, const Strana& s) {
  c.objekt();
  daj(c, "nazov", s.nazov);
  daj(c, "obchodnyNazov", s.obchodnyNazov);
  daj(c, "ico", s.ico);
  daj(c, "dic", s.dic);
  daj(c, "icDph", s.icDph);
  // The identifier list is written even when empty.
  c.kluc("identifikatory");
  c.pole();
  for (const auto& i : s.identifikatory) id(c, i);
  c.koniec();
  if (s.endpoint) c.kluc("endpoint"), id(c, *s.endpoint);
  if (s.adresa) c.kluc("adresa"), adresa(c, *s.adresa);
  daj(c, "registracia", s.registracia);
  if (s.kontakt) {
    c.kluc("kontakt");
    c.objekt();
    daj(c, "meno", s.kontakt->meno);
    daj(c, "telefon", s.kontakt->telefon);
    daj(c, "email", s.kontakt->email);
    daj(c, "fax", s.kontakt->fax);
    c.koniec();
  }
  daj(c, "web", s.web);
  c.koniec();
}

void obdobie(JsonCiel& c, const Obdobie& o) {
  c.objekt();
  daj(c, "od", o.od);
  daj(c, "do", o.do_);
  c.koniec();
}

void zlava(JsonCiel& c, const ZlavaPrirazka& z) {
  c.objekt();
  pis(c, "prirazka", z.prirazka);
  pis(c, "suma", z.suma);
  daj(c, "zaklad", z.zaklad);
  daj(c, "percento", z.percento);
  daj(c, "dovod", z.dovod);
  daj(c, "dovodKod", z.dovodKod);
  daj(c, "dphKategoria", z.dphKategoria);
  daj(c, "dphSadzba", z.dphSadzba);
  c.koniec();
}

void zlavy(JsonCiel& c, const std::vector<ZlavaPrirazka>& v) {
  c.kluc("zlavyPrirazky");
  c.pole();
  for (const auto& z : v) zlava(c, z);
  c.koniec();
}

void polozka(JsonCiel& c, const Polozka& l) {
  c.objekt();
  daj(c, "cislo", l.cislo);
  pis(c, "nazov", l.nazov);
  daj(c, "popis", l.popis);
  daj(c, "mnozstvo", l.mnozstvo);
  daj(c, "jednotka", l.jednotka);
  daj(c, "jednCena", l.jednCena);
  daj(c, "zakladMnozstva", l.zakladMnozstva);
  daj(c, "hrubaCena", l.hrubaCena);
  daj(c, "zlavaZCeny", l.zlavaZCeny);
  daj(c, "suma", l.suma);
  daj(c, "dphKategoria", l.dphKategoria);
  daj(c, "dphSadzba", l.dphSadzba);
  daj(c, "zlavaPercento", l.zlavaPercento);
  zlavy(c, l.zlavyPrirazky);
  daj(c, "kodPredavajuci", l.kodPredavajuci);
  daj(c, "kodKupujuci", l.kodKupujuci);
  if (l.kodStandard) c.kluc("kodStandard"), id(c, *l.kodStandard);
  pis(c, "klasifikacia", l.klasifikacia);
  daj(c, "krajinaPovodu", l.krajinaPovodu);
  daj(c, "poznamka", l.poznamka);
  if (l.obdobie) c.kluc("obdobie"), obdobie(c, *l.obdobie);
  daj(c, "objednavkaRiadok", l.objednavkaRiadok);
  c.kluc("atributy");
  c.pole();
  for (const auto& a : l.atributy) {
    c.objekt();
    pis(c, "nazov", a.nazov);
    pis(c, "hodnota", a.hodnota);
    c.koniec();
  }
  c.koniec();
  daj(c, "nadradeny", l.nadradeny);
  daj(c, "mimoSuctu", l.mimoSuctu);
  daj(c, "textovyRiadok", l.textovyRiadok);
  c.koniec();
}
}  // namespace

// The key order of the output follows the order of these calls; lists such as polozky and
// rozpisDph are always written, even when empty.
void zapisDoklad(JsonCiel& c, const Doklad& d, const VolbyJson& volby) {
  c.objekt();
  pis(c, "format", d.format);
  pis(c, "syntax", d.syntax);
  daj(c, "profil", d.profil);
  daj(c, "proces", d.proces);
  pis(c, "druh", d.druh);
  daj(c, "typKod", d.typKod);
  pis(c, "cislo", d.cislo);
  daj(c, "datumVystavenia", d.datumVystavenia);
  daj(c, "datumSplatnosti", d.datumSplatnosti);
  daj(c, "datumDodania", d.datumDodania);
  daj(c, "datumDanovy", d.datumDanovy);
  if (d.obdobie) c.kluc("obdobie"), obdobie(c, *d.obdobie);
  pis(c, "mena", d.mena);
  daj(c, "menaDph", d.menaDph);
  daj(c, "kurz", d.kurz);

  const auto& r = d.referencie;
  // The referencie object and its two lists are always present.
  c.kluc("referencie");
  c.objekt();
  daj(c, "kupujuci", r.kupujuci);
  daj(c, "objednavka", r.objednavka);
  daj(c, "predajnaObjednavka", r.predajnaObjednavka);
  daj(c, "zmluva", r.zmluva);
  daj(c, "projekt", r.projekt);
  daj(c, "dodaciList", r.dodaciList);
  daj(c, "prijemka", r.prijemka);
  daj(c, "tender", r.tender);
  daj(c, "nakladoveStredisko", r.nakladoveStredisko);
  c.kluc("predchadzajuce");
  c.pole();
  for (const auto& p : r.predchadzajuce) {
    c.objekt();
    pis(c, "cislo", p.cislo);
    daj(c, "datum", p.datum);
    c.koniec();
  }
  c.koniec();
  c.kluc("ine");
  c.pole();
  for (const auto& i : r.ine) {
    c.objekt();
    pis(c, "typ", i.typ);
    pis(c, "hodnota", i.hodnota);
    c.koniec();
  }
  c.koniec();
  c.koniec();
  pis(c, "poznamky", d.poznamky);
  c.kluc("dodavatel"), strana(c, d.dodavatel);
  c.kluc("odberatel"), strana(c, d.odberatel);
  if (d.prijemcaPlatby) c.kluc("prijemcaPlatby"), strana(c, *d.prijemcaPlatby);
  if (d.danovyZastupca) c.kluc("danovyZastupca"), strana(c, *d.danovyZastupca);
  // Delivery is written as an object even when it has no party, giving "dodanie": {}.
  if (d.dodanie) {
    c.kluc("dodanie");
    c.objekt();
    if (d.dodanie->strana) c.kluc("strana"), strana(c, *d.dodanie->strana);
    c.koniec();
  }

  const auto& p = d.platba;
  c.kluc("platba");
  c.objekt();
  daj(c, "sposobKod", p.sposobKod);
  daj(c, "sposobText", p.sposobText);
  daj(c, "referencia", p.referencia);
  c.kluc("ucty");
  c.pole();
  for (const auto& u : p.ucty) {
    c.objekt();
    daj(c, "iban", u.iban);
    daj(c, "cislo", u.cislo);
    daj(c, "nazov", u.nazov);
    daj(c, "bic", u.bic);
    daj(c, "kodBanky", u.kodBanky);
    c.koniec();
  }
  c.koniec();
  daj(c, "karta", p.karta);
  if (p.inkaso) {
    c.kluc("inkaso");
    c.objekt();
    daj(c, "mandat", p.inkaso->mandat);
    daj(c, "ucetPlatitela", p.inkaso->ucetPlatitela);
    daj(c, "veritel", p.inkaso->veritel);
    c.koniec();
  }
  daj(c, "podmienky", p.podmienky);
  daj(c, "vs", p.vs);
  daj(c, "ks", p.ks);
  daj(c, "ss", p.ss);
  c.koniec();

  zlavy(c, d.zlavyPrirazky);
  c.kluc("polozky");
  c.pole();
  for (const auto& l : d.polozky) polozka(c, l);
  c.koniec();
  c.kluc("rozpisDph");
  c.pole();
  for (const auto& x : d.rozpisDph) {
    c.objekt();
    daj(c, "zaklad", x.zaklad);
    daj(c, "dan", x.dan);
    daj(c, "kategoria", x.kategoria);
    daj(c, "sadzba", x.sadzba);
    daj(c, "dovod", x.dovod);
    daj(c, "dovodKod", x.dovodKod);
    c.koniec();
  }
  c.koniec();
  const auto& s = d.sumy;
  c.kluc("sumy");
  c.objekt();
  daj(c, "riadky", s.riadky);
  daj(c, "zlavy", s.zlavy);
  daj(c, "prirazky", s.prirazky);
  daj(c, "bezDph", s.bezDph);
  daj(c, "dph", s.dph);
  if (s.dphMenaUctovania) {
    c.kluc("dphMenaUctovania");
    c.objekt();
    pis(c, "suma", s.dphMenaUctovania->suma);
    pis(c, "mena", s.dphMenaUctovania->mena);
    c.koniec();
  }
  daj(c, "sDph", s.sDph);
  daj(c, "uhradene", s.uhradene);
  daj(c, "zaokruhlenie", s.zaokruhlenie);
  daj(c, "naUhradu", s.naUhradu);
  c.koniec();
  c.kluc("prilohy");
  c.pole();
  for (const auto& a : d.prilohy) {
    c.objekt();
    daj(c, "id", a.id);
    daj(c, "popis", a.popis);
    daj(c, "nazovSuboru", a.nazovSuboru);
    daj(c, "mime", a.mime);
    // Attachment contents appear only when asked for and present.
    if (volby.dataPriloh && a.data) c.kluc("data"), c.text(a.data.text());
    daj(c, "url", a.url);
    c.koniec();
  }
  c.koniec();
  c.kluc("extra");
  c.pole();
  for (const auto& e : d.extra) {
    c.objekt();
    pis(c, "kluc", e.kluc);
    pis(c, "hodnota", e.hodnota);
    c.koniec();
  }
  c.koniec();
  daj(c, "neuplny", d.neuplny);
  c.koniec();
}

// Writes the keys of a record without opening or closing an object, so the caller must have one
// open (zaznamNaJson does) and can add keys of its own.
void zapisPoliaZaznamu(JsonCiel& c, const Zaznam& z, const VolbyJson& volby) {
  pis(c, "id", z.id);
  c.kluc("zdroj");
  c.objekt();
  pis(c, "nazov", z.zdroj->nazov);
  daj(c, "relativna", z.zdroj->relativna);
  daj(c, "cesta", z.zdroj->cesta);
  pis(c, "velkost", z.zdroj->velkost);
  daj(c, "kodovanie", z.zdroj->kodovanie);
  daj(c, "vlozeny", z.zdroj->vlozeny);
  c.koniec();
  if (z.obalka) {
    const auto& o = *z.obalka;
    c.kluc("obalka");
    c.objekt();
    daj(c, "odosielatel", o.odosielatel);
    daj(c, "odosielatelSchema", o.odosielatelSchema);
    daj(c, "prijemca", o.prijemca);
    daj(c, "prijemcaSchema", o.prijemcaSchema);
    daj(c, "typDokumentu", o.typDokumentu);
    daj(c, "proces", o.proces);
    daj(c, "vytvorena", o.vytvorena);
    daj(c, "idSpravy", o.idSpravy);
    daj(c, "krajina", o.krajina);
    c.koniec();
  }
  // The source XML goes in only with sXml.
  if (volby.sXml) c.kluc("xml"), c.text(z.xml.text());
  if (z.doklad) c.kluc("doklad"), zapisDoklad(c, *z.doklad, volby);
  daj(c, "chyba", z.chyba);
  // Unlike the document's lists, the attachment list is left out entirely when empty.
  if (!z.prilohy.empty()) {
    c.kluc("prilohy");
    c.pole();
    for (const auto& a : z.prilohy) {
      c.objekt();
      daj(c, "nazovSuboru", a.nazovSuboru);
      daj(c, "mime", a.mime);
      // A size is given only when the attachment's bytes are held.
      if (a.bajty) pis(c, "velkost", static_cast<std::uint64_t>(a.bajty->size()));
      c.koniec();
    }
    c.koniec();
  }
  if (z.zaloha) {
    c.kluc("zaloha");
    c.objekt();
    daj(c, "smer", z.zaloha->smer);
    daj(c, "stav", z.zaloha->stav);
    daj(c, "sha256", z.zaloha->sha256);
    pis(c, "integrita", z.zaloha->integrita);
    if (z.zaloha->pdf) {
      c.kluc("pdf");
      c.objekt();
      pis(c, "cesta", z.zaloha->pdf->cesta);
      pis(c, "integrita", z.zaloha->pdf->integrita);
      c.koniec();
    }
    c.koniec();
  }
  if (z.pravidla != SadaPravidiel::ziadna) {
    // The second level's verdict: no fatal finding of the set.
    c.kluc("pravidla");
    c.objekt();
    // The name is turned into std::string because hodnota has no overload for other text types.
    pis(c, "sada", std::string(nazovSady(z.pravidla)));
    c.kluc("prechadza"), c.logicka(prechadzaPravidlami(z.upozornenia));
    c.koniec();
  }
  c.kluc("upozornenia");
  c.pole();
  for (const auto& u : z.upozornenia) {
    c.objekt();
    c.kluc("uroven"), c.text(nazovUrovne(u.uroven));
    pis(c, "kluc", u.kluc);
    // An empty code or set name is omitted.
    if (!u.kod.empty()) pis(c, "kod", u.kod);
    if (!u.sada.empty()) pis(c, "sada", u.sada);
    c.kluc("param");
    c.objekt();
    for (const auto& [k, h] : u.param) {
      c.kluc(k);
      std::visit([&](const auto& x) { hodnota(c, x); }, h);
    }
    c.koniec();
    // The readable text is added only when textUpozornenia is set.
    if (volby.textUpozornenia) pis(c, "text", volby.textUpozornenia(u));
    c.koniec();
  }
  c.koniec();
}

// A writer that writes nothing leaves the result null.
J jsonStrom(const std::function<void(JsonCiel&)>& zapis) {
  JsonStrom strom;
  zapis(strom);
  return std::move(strom.vysledok);
}

J dokladNaJson(const Doklad& d) {
  return jsonStrom([&](JsonCiel& c) { zapisDoklad(c, d); });
}

// Only sXml is set; every other option keeps its default.
J zaznamNaJson(const Zaznam& z, bool sXml) {
  return jsonStrom([&](JsonCiel& c) {
    c.objekt();
    VolbyJson v;
    v.sXml = sXml;
    zapisPoliaZaznamu(c, z, v);
    c.koniec();
  });
}

}  // namespace kvadrel
