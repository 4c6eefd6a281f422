/*
 * Reads a FORM studio nusk form in two steps. First it collects the child values of the first
 * VALUES element into a name-to-text map (`Polia`), then it builds the document from named fields.
 * Parties come from fields sharing a prefix (DOD, ODB, PRIJ), and lines from numbered fields such
 * as POLOZKAR3, grouped by their number. VAT rows, totals, the account and the payment way use
 * fixed field names, and a few leftovers go to `extra`.
 */
#include "reader/nusk.h"

#include <map>

#include "reader/operacie.h"
#include "reader/text.h"

namespace kvadrel {

namespace {

class Polia {
 public:
  // Only the first VALUES element among the descendants is used. Its children without text stay
  // out of the map, and a repeated name keeps the last value.
  explicit Polia(Prvok koren) {
    Prvok hodnoty;
    for (const auto& p : koren.potomkovia())
      if (p.lokalneMeno() == "VALUES") {
        hodnoty = p;
        break;
      }
    for (const auto& p : hodnoty.deti())
      if (auto t = p.text()) mapa_[std::string(p.lokalneMeno())] = *t;
  }
  Text hodnota(const std::string& meno) const {
    const auto it = mapa_.find(meno);
    return it == mapa_.end() ? std::nullopt : Text(it->second);
  }
  Text normalizovana(const std::string& meno) const { return normalizuj(hodnota(meno)); }
  // Removes all white space, so a value written in groups reads as one token; a value of only
  // white space counts as absent.
  Text kompaktna(const std::string& meno) const {
    const auto h = hodnota(meno);
    if (!h) return std::nullopt;
    auto k = text::bezMedzier(*h);
    return k.empty() ? std::nullopt : Text(k);
  }
  Cislo cislo(const std::string& meno) const { return parsujCislo(hodnota(meno)); }
  const std::map<std::string, std::string>& mapa() const { return mapa_; }

  // Drops leading and trailing white space and collapses each inner run to one space, stepping by
  // the lengths `text::dlzkaMedzery` reports: "  A \n B " gives "A B". An empty result is absent.
  static Text normalizuj(const Text& h) {
    if (!h) return std::nullopt;
    std::string r;
    bool medzera = false;
    for (std::size_t i = 0; i < h->size();) {
      if (const auto n = text::dlzkaMedzery(*h, i)) {
        medzera = true;
        i += n;
        continue;
      }
      if (medzera && !r.empty()) r += ' ';
      medzera = false;
      r += (*h)[i++];
    }
    return r.empty() ? std::nullopt : Text(r);
  }

 private:
  std::map<std::string, std::string> mapa_;
};

// Reads one party from the fields named by the prefix plus a suffix, for example "DOD" + "ICO",
// and JMENO stands in for a missing NAZEV. The address and the contact are set only when at least
// one of their fields is present.
Strana strana(const Polia& p, const std::string& prefix) {
  Strana s;
  s.nazov = p.normalizovana(prefix + "NAZEV");
  if (!s.nazov) s.nazov = p.normalizovana(prefix + "JMENO");
  s.obchodnyNazov = p.normalizovana(prefix + "ODDELENI");
  s.ico = p.kompaktna(prefix + "ICO");
  s.dic = p.kompaktna(prefix + "DIC");
  s.icDph = p.kompaktna(prefix + "ICDPH");
  s.registracia = p.normalizovana(prefix + "ZAPSAN");
  const auto ulica = p.normalizovana(prefix + "ULICE");
  const auto mesto = p.normalizovana(prefix + "MISTO");
  const auto psc = p.normalizovana(prefix + "PSC");
  if (ulica || mesto || psc) {
    Adresa a;
    if (ulica) a.riadky.push_back(*ulica);
    a.mesto = mesto;
    a.psc = psc;
    s.adresa = std::move(a);
  }
  Kontakt k;
  k.telefon = p.normalizovana(prefix + "TELEFON");
  k.fax = p.normalizovana(prefix + "FAX");
  k.email = p.normalizovana(prefix + "EMAIL");
  if (k.telefon || k.fax || k.email) s.kontakt = std::move(k);
  return s;
}

// "POLOZKAR12" -> ("POLOZKA", 12) for the line fields; nothing otherwise.
std::optional<std::pair<std::string, unsigned long>> poleRiadku(const std::string& meno) {
  // None of the seven field names contains R, so the last R is the separator; an R at the start or
  // with nothing after it is rejected.
  const auto r = meno.rfind('R');
  if (r == std::string::npos || r == 0 || r + 1 >= meno.size()) return std::nullopt;
  const auto pole = meno.substr(0, r);
  const auto cislo = meno.substr(r + 1);
  if (!text::suCislice(cislo)) return std::nullopt;
  for (char c : pole)
    if (c < 'A' || c > 'Z') return std::nullopt;
  static const char* polia[] = {"POLOZKA", "MNOZSTVI", "JEDN", "JEDNCENA", "CENA", "DPH", "SLEVA"};
  for (const char* x : polia)
    if (pole == x) {
      // At most nine digits, so `std::stoul` cannot overflow.
      if (cislo.size() > 9) return std::nullopt;
      return std::pair{pole, std::stoul(cislo)};
    }
  return std::nullopt;
}

}  // namespace

Doklad citajNusk(Prvok k) {
  const Polia p(k);
  Doklad d;
  const std::string formular = k.text("FORMHEAD/DefID").value_or("");
  d.format = "nusk";
  d.syntax = "FORM " + formular;
  // PROFORMA "True" makes an advance invoice whatever the form; an unknown form gives "ine".
  if (p.hodnota("PROFORMA") == "True") d.druh = "zalohova";
  else if (formular == "nusk_10Faktura") d.druh = "faktura";
  else if (formular == "nusk_03DodList") d.druh = "dodaci";
  else d.druh = "ine";
  d.cislo = p.hodnota("CISLO").value_or("");
  d.datumVystavenia = parsujDatum(p.hodnota("OKAMZIKVYSTAVEN"));
  if (!d.datumVystavenia) d.datumVystavenia = parsujDatum(p.hodnota("DNE"));
  d.datumDodania = parsujDatum(p.hodnota("DATUMUSKUTZDPLN"));
  d.datumSplatnosti = parsujDatum(p.hodnota("DATUMSP"));
  std::string mena;
  // Only the ASCII letters of the currency are kept and upper-cased: "eur." gives "EUR", and a
  // field with no letters falls back to EUR.
  for (char c : p.hodnota("MENA").value_or("EUR"))
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) mena += c;
  d.mena = mena.empty() ? "EUR" : text::velkeAscii(mena);
  d.kurz = p.cislo("KURZ");
  // A rate of exactly 1 is treated as no rate.
  if (d.kurz == 1.0) d.kurz.reset();

  d.referencie.objednavka = p.normalizovana("OBJEDNAVKA");
  if (auto s = p.normalizovana("SOUVDOK")) d.referencie.ine.push_back({"suvisiaci", *s});
  for (const char* n : {"TEXTNAD", "TEXTPOD"})
    if (auto t = p.normalizovana(n)) d.poznamky.push_back(*t);
  for (const char* n : {"COMMENT", "NOTES"})
    if (auto t = Polia::normalizuj(k.text(n))) d.poznamky.push_back(*t);

  d.dodavatel = strana(p, "DOD");
  d.odberatel = strana(p, "ODB");
  auto prijemca = strana(p, "PRIJ");
  // A customer without a name takes its department text as the name, or else the recipient's name.
  // The department is then cleared so it does not appear twice.
  if (!d.odberatel.nazov) {
    d.odberatel.nazov = d.odberatel.obchodnyNazov ? d.odberatel.obchodnyNazov : prijemca.nazov;
    if (d.odberatel.obchodnyNazov == d.odberatel.nazov) d.odberatel.obchodnyNazov.reset();
  }
  if (prijemca.nazov || prijemca.adresa) d.dodanie = Dodanie{std::move(prijemca)};

  // Lines from the numbered fields.
  const bool platca = p.hodnota("PLATCEDPH") == "True";
  // The map is keyed by line number, so lines come in numeric order (R2 before R10) whatever the
  // field order, and each number holds its fields by name.
  std::map<unsigned long, std::map<std::string, std::string>> riadky;
  for (const auto& [meno, hodnota] : p.mapa())
    if (auto x = poleRiadku(meno)) riadky[x->second][x->first] = hodnota;
  double sucet = 0;
  for (const auto& riadok : riadky) {
    const auto cislo = riadok.first;
    const auto& polia = riadok.second;
    auto h = [&](const char* m) -> Text {
      const auto it = polia.find(m);
      return it == polia.end() ? std::nullopt : Text(it->second);
    };
    Polozka l;
    l.cislo = std::to_string(cislo);
    l.nazov = h("POLOZKA").value_or("");
    l.mnozstvo = parsujCislo(h("MNOZSTVI"));
    l.jednotka = h("JEDN");
    l.jednCena = parsujCislo(h("JEDNCENA"));
    l.suma = parsujCislo(h("CENA"));
    // A line with an amount but no VAT field gets rate 0; category "S" needs both a positive rate
    // and a VAT payer.
    if (h("DPH")) l.dphSadzba = parsujCislo(h("DPH"));
    else if (l.suma) l.dphSadzba = 0;
    if (l.dphSadzba.value_or(0) > 0 && platca) l.dphKategoria = "S";
    l.zlavaPercento = parsujCislo(h("SLEVA"));
    // A line with no amount, quantity or unit price is a text line.
    if (!l.suma && !h("MNOZSTVI") && !h("JEDNCENA")) l.textovyRiadok = true;
    sucet += l.suma.value_or(0);
    d.polozky.push_back(std::move(l));
  }

  const auto zakladna = p.cislo("SAZBADPHZAKL");
  const auto znizena = p.cislo("SAZBADPHSN");
  auto riadok = [&](Cislo sadzba, Cislo zaklad, Cislo dan, bool kategoria) {
    // A row is added only when its base or its tax is non-zero.
    if (!(zaklad.value_or(0) != 0 || dan.value_or(0) != 0)) return;
    RiadokDph r;
    r.sadzba = sadzba;
    r.zaklad = zaklad;
    r.dan = dan;
    if (kategoria && platca) r.kategoria = "S";
    d.rozpisDph.push_back(std::move(r));
  };
  riadok(zakladna, p.cislo("ZAKLBEZDANE"), p.cislo("ZAKLDAN"), true);
  riadok(znizena, p.cislo("SNBEZDANE"), p.cislo("SNDAN"), true);
  // The third row carries the base without tax at rate 0 and never gets a category.
  riadok(0.0, p.cislo("BEZDANECELKEM"), 0.0, false);

  d.sumy.riadky = sucet;
  d.sumy.bezDph = p.cislo("CELKEMBEZDANE");
  d.sumy.dph = p.cislo("CELKEMDAN");
  d.sumy.sDph = p.cislo("CELKEMSDANI");
  d.sumy.uhradene = p.cislo("ZALOHYCELKEM");
  d.sumy.zaokruhlenie = p.cislo("ZAOKROUHLENI");
  d.sumy.naUhradu = p.cislo("CELKEMKUHRADE");

  const auto iban = p.kompaktna("DODIBAN");
  const auto ucet = p.normalizovana("DODUCET");
  // The IBAN is preferred; when both are present, the account text becomes the account name.
  if (iban || ucet) {
    Ucet u;
    u.iban = iban;
    if (!iban) u.cislo = ucet;
    if (iban && ucet) u.nazov = ucet;
    d.platba.ucty.push_back(std::move(u));
  }
  const auto sposob = p.hodnota("ZPUSOBUHRADY");
  // "BP" gives code 30 and no text; any other way keeps its text.
  if (sposob == "BP") d.platba.sposobKod = "30";
  if (sposob && sposob != "BP") {
    // "hotov" in any case, also with diacritics in the rest of the word (Hotově, HOTOVOSŤ)
    if (text::maleAscii(*sposob).find("hotov") != std::string::npos) d.platba.sposobKod = "10";
    d.platba.sposobText = sposob;
  }
  d.platba.vs = p.kompaktna("VARSYM");

  if (auto v = p.normalizovana("VYSTAVIL")) d.extra.push_back({"vystavil", *v});
  if (auto v = p.normalizovana("ZPUSOBDOPRAVY")) d.extra.push_back({"doprava", *v});
  // The DNE date is kept as text only when it differs from OKAMZIKVYSTAVEN, compared as written.
  if (auto dne = p.hodnota("DNE"); dne && dne != p.hodnota("OKAMZIKVYSTAVEN")) d.extra.push_back({"dna", *dne});
  d.extra.push_back({"formular", formular + " v" + k.text("FORMHEAD/DefVersion").value_or("?")});
  return d;
}

}  // namespace kvadrel
