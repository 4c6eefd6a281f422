/*
 * Builds one Doklad from a POHODA invoice element. Header fields give the number, dates,
 * references, parties and payment data, each invoiceItem becomes a line, and the summary's
 * per-level amounts become the VAT breakdown. The summary block is foreignCurrency when present,
 * else homeCurrency, and the same choice picks each line's price block. The line loop records each
 * line's rateVAT text and percentage, and the breakdown then reuses them to label its rows, so
 * lines must be read first. Totals are filled only when at least one breakdown row exists.
 */
#include "reader/pohoda.h"

#include <cmath>

#include "reader/operacie.h"
#include "reader/text.h"

namespace kvadrel {

namespace {

// Absent element gives nullopt. The company name wins over the person name. When both exist, the
// person is appended to the division in the trade name: division "Sklad", company "A", name "Jan"
// gives obchodnyNazov "Sklad, Jan".
std::optional<Strana> citajAdresu(Prvok p) {
  if (!p) return std::nullopt;
  Strana s;
  const auto firma = p.text("company");
  const auto meno = p.text("name");
  s.nazov = firma ? firma : meno;
  std::string obch;
  if (auto t = p.text("division")) obch = *t;
  if (firma && meno) obch += (obch.empty() ? "" : ", ") + *meno;
  if (!obch.empty()) s.obchodnyNazov = obch;
  s.ico = p.text("ico");
  s.dic = p.text("dic");
  s.icDph = p.text("icDph");
  const auto ulica = p.text("street");
  const auto mesto = p.text("city");
  // An address is built only from a street or a city; zip or country alone leave it unset.
  if (ulica || mesto) {
    Adresa a;
    if (ulica) a.riadky.push_back(*ulica);
    a.mesto = mesto;
    a.psc = p.text("zip");
    a.krajina = p.text("country/ids");
    s.adresa = std::move(a);
  }
  Kontakt k;
  k.telefon = p.text("phone");
  // mobilPhone is used only when phone is missing.
  if (!k.telefon) k.telefon = p.text("mobilPhone");
  k.email = p.text("email");
  k.fax = p.text("fax");
  if (k.telefon || k.email || k.fax) s.kontakt = std::move(k);
  // A DIČ starting with two ASCII capitals, such as "SK1234567890", is a VAT number and moves to
  // icDph when that is empty. The <= 'Z' checks keep locale-dependent isupper to ASCII. reset is
  // needed because moving out of an optional leaves it engaged.
  if (s.dic && s.dic->size() >= 2 && std::isupper(static_cast<unsigned char>((*s.dic)[0])) &&
      std::isupper(static_cast<unsigned char>((*s.dic)[1])) && (*s.dic)[0] <= 'Z' && (*s.dic)[1] <= 'Z' && !s.icDph) {
    s.icDph = std::move(s.dic);
    s.dic.reset();
  }
  return s;
}

// Absent or unrecognised invoiceType falls through to "faktura".
std::string druh(const Text& typ) {
  const std::string t = typ.value_or("");
  if (t == "issuedCreditNotice" || t == "receivedCreditNotice") return "dobropis";
  if (t == "issuedDebitNote" || t == "receivedDebitNote") return "vrubopis";
  if (t == "issuedAdvanceInvoice" || t == "receivedAdvanceInvoice" || t == "issuedProformaInvoice" ||
      t == "receivedProformaInvoice")
    return "zalohova";
  if (t == "commitment" || t == "receivable") return "ine";
  return "faktura";
}

Text kodPlatby(const Text& typ) {
  if (typ == "draft" || typ == "postal") return std::string("30");
  if (typ == "cash") return std::string("10");
  if (typ == "creditcard") return std::string("48");
  return std::nullopt;
}

// x rounded to `desatinne` decimals, halves towards positive infinity.
double zaokruhliNahor(double x, int desatinne) {
  // Example: 1.125 to 2 decimals is floor(113.0)/100 = 1.13, while -1.125 is floor(-112.0)/100 =
  // -1.12.
  const double k = std::pow(10.0, desatinne);
  return std::floor(x * k + 0.5) / k;
}

}  // namespace

// poradie and pocet only feed the "dokladVBaliku" extra entry.
Doklad citajPohodu(Prvok f, std::size_t poradie, std::size_t pocet) {
  Doklad d;
  const auto h = f.prvy("invoiceHeader");
  const auto suhrn = f.prvy("invoiceSummary");
  const auto cudzi = suhrn.prvy("foreignCurrency");
  const auto domaci = suhrn.prvy("homeCurrency");
  const auto blok = cudzi ? cudzi : domaci;

  // The Czech check picks CZK over EUR as the currency when foreignCurrency yields no
  // currency/ids. The DIČ prefix is compared case-insensitively.
  const bool ceske = text::zacinaBezVelkosti(h.text("partnerIdentity/address/dic").value_or(""), "CZ") ||
                     h.text("myIdentity/address/country/ids") == "CZ";
  d.mena = cudzi.text("currency/ids").value_or(ceske ? "CZK" : "EUR");
  d.kurz = cudzi.cislo("rate");
  d.format = "pohoda";
  // Trimming keeps a missing version from leaving a trailing space.
  d.syntax = std::string(text::orez("POHODA XML " + f.atributAkoJe("version").value_or("")));
  d.druh = druh(h.text("invoiceType"));
  // The number falls back to number/ids, then to the variable symbol, then to empty text.
  auto cislo = h.text("number/numberRequested");
  if (!cislo) cislo = h.text("number/ids");
  if (!cislo) cislo = h.text("symVar");
  d.cislo = cislo.value_or("");
  d.datumVystavenia = h.datum("date");
  d.datumDanovy = h.datum("dateTax");
  d.datumSplatnosti = h.datum("dateDue");
  d.referencie.objednavka = h.text("numberOrder");
  d.referencie.zmluva = h.text("contract/ids");
  d.referencie.nakladoveStredisko = h.text("centre/ids");
  for (const char* n : {"text", "note", "intNote"})
    if (auto t = h.text(n)) d.poznamky.push_back(*t);
  if (auto s = citajAdresu(h.prvy("myIdentity/address"))) d.dodavatel = std::move(*s);
  if (auto s = citajAdresu(h.prvy("partnerIdentity/address"))) d.odberatel = std::move(*s);
  if (auto p = h.prvy("partnerIdentity/shipToAddress")) d.dodanie = Dodanie{citajAdresu(p)};
  // Only packs with several invoices get the extra, e.g. "2 / 5".
  if (pocet > 1) d.extra.push_back({"dokladVBaliku", std::to_string(poradie) + " / " + std::to_string(pocet)});

  const auto typ = h.text("paymentType/paymentType");
  d.platba.sposobKod = kodPlatby(typ);
  d.platba.sposobText = h.text("paymentType/ids");
  if (!d.platba.sposobText && typ && *typ != "draft" && *typ != "cash" && *typ != "creditcard" && *typ != "postal")
    d.platba.sposobText = typ;
  auto cisloUctu = h.text("account/accountNo");
  if (!cisloUctu) cisloUctu = h.text("account/ids");
  if (cisloUctu) {
    Ucet u;
    u.cislo = cisloUctu;
    u.kodBanky = h.text("account/bankCode");
    d.platba.ucty.push_back(std::move(u));
  }
  d.platba.vs = h.text("symVar");
  d.platba.ks = h.text("symConst");
  d.platba.ss = h.text("symSpec");

  // Parallel to d.polozky: one entry per line in the same order.
  std::vector<std::pair<std::string, Cislo>> sadzbyRiadkov;  // rateVAT text and rate of each line
  std::size_t k = 0;
  for (const auto& p : f.vsetky("invoiceDetail/invoiceItem")) {
    ++k;
    Polozka l;
    // A line without foreignCurrency falls back to homeCurrency even in a foreign-currency
    // invoice.
    auto ceny = cudzi ? p.prvy("foreignCurrency") : p.prvy("homeCurrency");
    if (!ceny) ceny = p.prvy("homeCurrency");
    const auto sadzba = p.cislo("percentVAT");
    const auto zlava = p.cislo("discountPercentage");
    l.cislo = std::to_string(k);
    auto nazov = p.text("text");
    if (!nazov) nazov = p.text("stockItem/stockItem/ids");
    l.nazov = nazov.value_or("");
    l.popis = p.text("note");
    l.mnozstvo = p.cislo("quantity");
    l.jednotka = p.text("unit");
    l.jednCena = ceny.cislo("unitPrice");
    l.suma = ceny.cislo("price");
    // Missing price is computed: quantity 2, unit price 9.99 and discount 10 give 17.982, which
    // rounds to 17.98.
    if (!l.suma && l.mnozstvo && l.jednCena)
      l.suma = zaokruhliNahor(*l.mnozstvo * *l.jednCena * (1 - zlava.value_or(0) / 100), 2);
    l.dphSadzba = sadzba;
    const auto rateVat = p.text("rateVAT").value_or("");
    // The category stays unset for "none" or a zero or absent rate.
    if (rateVat != "none" && sadzba && *sadzba != 0) l.dphKategoria = "S";
    l.zlavaPercento = zlava;
    l.kodPredavajuci = p.text("code");
    if (!l.kodPredavajuci) l.kodPredavajuci = p.text("stockItem/stockItem/ids");
    sadzbyRiadkov.emplace_back(rateVat, sadzba);
    d.polozky.push_back(std::move(l));
  }

  // One POHODA VAT level and its summary element names; the "none" level has no VAT or total
  // element.
  struct Uroven {
    const char* meno;
    const char* zaklad;
    const char* dph;
    const char* spolu;
  };
  static constexpr Uroven urovne[] = {{"none", "priceNone", nullptr, nullptr},
                                      {"low", "priceLow", "priceLowVAT", "priceLowSum"},
                                      {"third", "price3", "price3VAT", "price3Sum"},
                                      {"high", "priceHigh", "priceHighVAT", "priceHighSum"}};
  for (const auto& u : urovne) {
    Cislo zaklad = blok.cislo(u.zaklad);
    // The "none" level counts as zero VAT, so it is kept only for a nonzero base.
    Cislo dph = u.dph ? blok.cislo(u.dph) : Cislo(0);
    const Cislo spolu = u.spolu ? blok.cislo(u.spolu) : std::nullopt;
    // A missing base is derived, e.g. priceLowSum 121 minus priceLowVAT 21 gives 100.
    if (!zaklad && spolu && dph) zaklad = *spolu - *dph;
    if ((!zaklad || *zaklad == 0) && (!dph || *dph == 0)) continue;
    RiadokDph r;
    r.zaklad = zaklad;
    r.dan = dph;
    if (!u.dph) {
      r.sadzba = 0;
    } else {
      // The first line whose rateVAT text names this level and has a nonzero percentage supplies
      // the rate.
      for (const auto& [rate, s] : sadzbyRiadkov)
        if (rate == u.meno && s && *s != 0) {
          r.sadzba = s;
          break;
        }
      // Otherwise the rate comes from the amounts, to one decimal: VAT 19.5 on base 100 gives
      // floor(195.5)/10 = 19.5.
      if (!r.sadzba && zaklad && dph && *zaklad != 0 && *dph != 0) r.sadzba = std::floor(*dph / *zaklad * 1000 + 0.5) / 10;
      r.kategoria = "S";
    }
    d.rozpisDph.push_back(std::move(r));
  }

  if (!d.rozpisDph.empty()) {
    bool nejakaSuma = false;
    double riadky = 0;
    for (const auto& l : d.polozky) {
      nejakaSuma = nejakaSuma || l.suma.has_value();
      riadky += l.suma.value_or(0);
    }
    // Line total is set only if some line has an amount; lines without one count as 0.
    if (nejakaSuma) d.sumy.riadky = riadky;
    double bez = 0, dph = 0;
    for (const auto& r : d.rozpisDph) {
      bez += r.zaklad.value_or(0);
      dph += r.dan.value_or(0);
    }
    d.sumy.bezDph = bez;
    d.sumy.dph = dph;
    d.sumy.zaokruhlenie = blok.cislo("round/priceRound");
    // naUhradu equals the gross total; no prepayment is deducted here.
    d.sumy.sDph = bez + dph + d.sumy.zaokruhlenie.value_or(0);
    d.sumy.naUhradu = d.sumy.sDph;
  }
  return d;
}

}  // namespace kvadrel
