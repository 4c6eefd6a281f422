// EN 16931 business rules (BR-, BR-CO-, BR-DEC-, BR-<VAT category>-) on a UBL invoice or credit note.
#include <algorithm>
#include <string>
#include <vector>

#include "checks/pravidla/spolocne.h"

namespace kvadrel::pravidla {

namespace {

constexpr SumyDokladu kSumyUbl = {"LineExtensionAmount", "AllowanceTotalAmount", "ChargeTotalAmount",
                                  "TaxExclusiveAmount",  "TaxInclusiveAmount",   "PrepaidAmount",
                                  "PayableRoundingAmount", "PayableAmount",        false, true};

std::vector<Prvok> riadky(const Dokument& d) {
  auto a = d.deti("InvoiceLine");
  for (const auto& c : d.deti("CreditNoteLine")) a.push_back(c);
  return a;
}

// Document-level allowances (false) or charges (true).
std::vector<Prvok> zlavyPrirazky(const Dokument& d, bool prirazka) {
  std::vector<Prvok> v;
  for (const auto& a : d.deti("AllowanceCharge"))
    if (indikator(a) == prirazka) v.push_back(a);
  return v;
}

// The VAT categories of the document in their three places.
struct Kategorie {
  std::vector<Prvok> rozpis;           // TaxTotal/TaxSubtotal/TaxCategory
  std::vector<Prvok> riadkov;          // every ClassifiedTaxCategory
  std::vector<Prvok> zliav, prirazok;  // every AllowanceCharge/TaxCategory by indicator
  std::vector<Prvok> vsetky;           // every TaxCategory anywhere
};

Kategorie kategorie(const Dokument& d) {
  Kategorie k;
  for (const auto& tt : d.koren.deti("TaxTotal"))
    for (const auto& st : tt.deti("TaxSubtotal"))
      for (const auto& c : st.deti("TaxCategory")) k.rozpis.push_back(c);
  for (int i : d.podlaMena("ClassifiedTaxCategory")) k.riadkov.push_back(d.uzly[i].p);
  for (int i : d.podlaMena("TaxCategory")) {
    k.vsetky.push_back(d.uzly[i].p);
    if (d.menoRodica(i) == "AllowanceCharge") {
      const auto ind = indikator(d.rodic(i));
      if (ind == false) k.zliav.push_back(d.uzly[i].p);
      if (ind == true) k.prirazok.push_back(d.uzly[i].p);
    }
  }
  return k;
}

std::size_t sKodom(const std::vector<Prvok>& v, std::string_view kod, bool lenVat) {
  std::size_t n = 0;
  for (const auto& c : v)
    if (maHodnotu(c, "ID", kod) && (!lenVat || jeVat(c))) ++n;
  return n;
}

bool vatIdPredavajuceho(Prvok r, bool lenVat) {
  for (const auto& s : r.vsetky("AccountingSupplierParty/Party/PartyTaxScheme"))
    if (ex(s, "CompanyID") && (!lenVat || jeVat(s))) return true;
  return false;
}
bool vatIdZastupcu(Prvok r) {
  for (const auto& s : r.vsetky("TaxRepresentativeParty/PartyTaxScheme"))
    if (ex(s, "CompanyID") && jeVat(s)) return true;
  return false;
}
bool vatIdKupujuceho(Prvok r) {
  for (const auto& s : r.vsetky("AccountingCustomerParty/Party/PartyTaxScheme"))
    if (ex(s, "CompanyID") && jeVat(s)) return true;
  return false;
}

void kategoriaDph(const Dokument& d, const Kategorie& k, const PravidlaKategorie& p, Porusenia& v) {
  const Prvok r = d.koren;
  const std::string kod = p.kod;
  // -01: a category used on a line, allowance or charge is in the breakdown.
  {
    std::size_t pouzite = 0;
    for (const auto& c : k.riadkov) pouzite += maHodnotu(c, "ID", kod) && jeVat(c);
    if (p.jedenRozpis) {
      pouzite += sKodom(k.vsetky, kod, true);
      const auto rozpis = sKodom(k.rozpis, kod, true);
      v.over(pouzite == 0 ? true : rozpis == 1, idKategorie(p, "01"));
    } else {
      pouzite = sKodom(k.zliav, kod, kod != "S") + sKodom(k.prirazok, kod, kod != "S") +
                sKodom(k.riadkov, kod, kod != "S");
      const auto rozpis = kod == "S" ? sKodom(k.rozpis, kod, false) : sKodom(k.rozpis, kod, true);
      v.over((pouzite > 0 && rozpis > 0) || (pouzite == 0 && rozpis == 0), idKategorie(p, "01"));
    }
  }
  // -02..04: identifiers where the category is used on a line, an allowance, a charge.
  const bool lenVatPredavajuci = kod == "G" || kod == "K";
  bool predavajuci = vatIdPredavajuceho(r, lenVatPredavajuci) || vatIdZastupcu(r);
  bool kupujuci = true;
  if (kod == "AE") kupujuci = vatIdKupujuceho(r) || ex(d, "AccountingCustomerParty/Party/PartyLegalEntity/CompanyID");
  if (kod == "K") kupujuci = vatIdKupujuceho(r);
  const bool ok = kod == "O" ? (!vatIdPredavajuceho(r, true) && !vatIdZastupcu(r) && !vatIdKupujuceho(r))
                             : predavajuci && kupujuci;
  const bool naRiadku = kod == "S" ? sKodom(k.riadkov, kod, false) > 0 : sKodom(k.riadkov, kod, true) > 0;
  v.over(!naRiadku || ok, idKategorie(p, "02"));
  std::size_t zliav = 0, prirazok = 0;
  if (kod == "O") {
    for (const auto& a : zlavyPrirazky(d, false)) zliav += sKodom(a.deti("TaxCategory"), kod, true);
    for (const auto& a : zlavyPrirazky(d, true)) prirazok += sKodom(a.deti("TaxCategory"), kod, true);
  } else {
    zliav = sKodom(k.zliav, kod, true);
    prirazok = sKodom(k.prirazok, kod, true);
  }
  v.over(zliav == 0 || ok, idKategorie(p, "03"));
  v.over(prirazok == 0 || ok, idKategorie(p, "04"));
  // -05..07: the rate on lines, allowances and charges.
  auto sadzba = [&](const std::vector<Prvok>& kat, const char* cislo) {
    for (const auto& c : kat) {
      if (!maHodnotu(c, "ID", kod) || !jeVat(c)) continue;
      const auto s = dec(c, "Percent");
      bool dobre = true;
      switch (p.sadzba) {
        case PravidlaKategorie::nula: dobre = s && rovne(*s, 0); break;
        case PravidlaKategorie::nezaporna: dobre = s && *s >= 0; break;
        case PravidlaKategorie::kladna: dobre = s && *s > 0; break;
        case PravidlaKategorie::ziadna: dobre = !ex(c, "Percent"); break;
      }
      v.over(dobre, idKategorie(p, cislo));
    }
  };
  std::vector<Prvok> riadkove;
  for (const auto& l : riadky(d))
    l.nejaky("Item/ClassifiedTaxCategory", [&](Prvok c) {
      riadkove.push_back(c);
      return false;
    });
  sadzba(riadkove, "05");
  sadzba(k.zliav, "06");
  sadzba(k.prirazok, "07");
  // -08..10 on each breakdown of the category. What they need of each line (its first item
  // category of the code, that category's rate, its net amount) and of each document-level
  // allowance or charge (its last category of the code, the rate, the signed amount) is read once.
  struct Podiel {
    std::optional<double> sadzba;
    double suma = 0;
  };
  std::vector<Podiel> podiely;
  bool precitane = false;
  auto nacitajPodiely = [&] {
    precitane = true;
    for (const auto& l : riadky(d)) {
      Prvok x;
      l.nejaky("Item/ClassifiedTaxCategory", [&](Prvok c) { return maHodnotu(c, "ID", kod) && (x = c, true); });
      if (x) podiely.push_back({dec(x, "Percent"), dec(l, "LineExtensionAmount").value_or(0)});
    }
    for (const auto& a : d.deti("AllowanceCharge")) {
      const auto ind = indikator(a);
      Prvok x;
      for (const auto& y : a.deti("TaxCategory"))
        if (maHodnotu(y, "ID", kod)) x = y;
      if (x && ind.has_value()) podiely.push_back({dec(x, "Percent"), (*ind ? 1 : -1) * dec(a, "Amount").value_or(0)});
    }
  };
  const bool maRiadky = ex(d, "InvoiceLine") || ex(d, "CreditNoteLine");
  for (const auto& tt : d.deti("TaxTotal"))
    for (const auto& st : tt.deti("TaxSubtotal"))
      for (const auto& c : st.deti("TaxCategory")) {
        if (!maHodnotu(c, "ID", kod) || !jeVat(c)) continue;
        if (!precitane) nacitajPodiely();
        const auto zaklad = dec(st, "TaxableAmount");
        const auto dan = dec(st, "TaxAmount");
        const auto rate = dec(c, "Percent");
        double suma = 0;
        bool niecoSadzby = false;
        for (const auto& x : podiely) {
          if (p.podlaSadzby && (!rate || !x.sadzba || !rovne(*x.sadzba, *rate))) continue;
          niecoSadzby = true;
          suma += x.suma;
        }
        if (p.podlaSadzby) {
          if (rate) {
            bool dobre = zaklad && *zaklad - 1 < r2(suma) && *zaklad + 1 > r2(suma);
            if (kod == "S") dobre = dobre && niecoSadzby;
            v.over(dobre, idKategorie(p, "08"));
            const double ocakavana = r2(std::fabs(zaklad.value_or(0)) * (*rate / 100));
            v.over(dan && zaklad && std::fabs(*dan) - 1 < ocakavana && std::fabs(*dan) + 1 > ocakavana,
                   idKategorie(p, "09"));
          } else {
            v.pridaj(idKategorie(p, "09"));
          }
          v.over(!ex(c, "TaxExemptionReason") && !ex(c, "TaxExemptionReasonCode"), idKategorie(p, "10"));
        } else {
          v.over(maRiadky && zaklad && rovne(*zaklad, suma), idKategorie(p, "08"));
          v.over(dan && rovne(*dan, 0), idKategorie(p, "09"));
          const bool maDovod = ex(c, "TaxExemptionReason") || ex(c, "TaxExemptionReasonCode");
          v.over(p.dovod ? maDovod : !maDovod, idKategorie(p, "10"));
        }
      }
}

}  // namespace

void en16931Ubl(const Dokument& d, Porusenia& v) {
  const auto lines = riadky(d);
  const auto k = kategorie(d);

  // The document.
  v.over(maText(d, "CustomizationID"), "BR-01");
  v.over(maText(d, "ID"), "BR-02");
  v.over(maText(d, "IssueDate"), "BR-03");
  v.over(maText(d, "InvoiceTypeCode") || maText(d, "CreditNoteTypeCode"), "BR-04");
  v.over(maText(d, "DocumentCurrencyCode"), "BR-05");
  v.over(maText(d, "AccountingSupplierParty/Party/PartyLegalEntity/RegistrationName"), "BR-06");
  v.over(maText(d, "AccountingCustomerParty/Party/PartyLegalEntity/RegistrationName"), "BR-07");
  v.over(ex(d, "AccountingSupplierParty/Party/PostalAddress"), "BR-08");
  v.over(ex(d, "AccountingCustomerParty/Party/PostalAddress"), "BR-10");
  v.over(!lines.empty(), "BR-16");
  for (const auto& mena : d.deti("TaxCurrencyCode")) {
    bool je = false;
    for (int i : d.podlaMena("TaxAmount", "TaxTotal"))
      if (d.uzly[i].p.atributPohlad("currencyID").value_or("") == mena.surovyText()) je = true;
    v.over(je, "BR-53");
  }
  v.over(!(ex(d, "TaxPointDate") && ex(d, "InvoicePeriod/DescriptionCode")), "BR-CO-03");
  for (const auto& mena : d.deti("DocumentCurrencyCode")) {
    std::vector<double> dane;
    for (const auto& tt : d.deti("TaxTotal"))
      for (const auto& a : tt.deti("TaxAmount"))
        if (a.atributPohlad("currencyID").value_or("") == mena.surovyText())
          if (auto x = dec(a)) dane.push_back(*x);
    const auto sDph = dec(d, "LegalMonetaryTotal/TaxInclusiveAmount");
    const auto bezDph = dec(d, "LegalMonetaryTotal/TaxExclusiveAmount");
    v.over(dane.size() == 1 && sDph && bezDph && rovne(*sDph, r2(*bezDph + dane[0])), "BR-CO-15");
  }
  v.over(ex(d, "TaxTotal/TaxSubtotal"), "BR-CO-18");
  {
    // A category no tax category of the document names passes all its rules: judge only those used.
    std::vector<std::string> pouzite;
    for (const auto* zoznam : {&k.vsetky, &k.riadkov})
      for (const auto& c : *zoznam)
        if (auto kod = t(c, "ID"); std::find(pouzite.begin(), pouzite.end(), kod) == pouzite.end()) pouzite.push_back(std::move(kod));
    for (const auto& p : kategorieDph())
      if (std::find(pouzite.begin(), pouzite.end(), p.kod) != pouzite.end()) kategoriaDph(d, k, p, v);
  }
  // Intra-community supply: delivery date or period, and the deliver-to country.
  if (sKodom(k.rozpis, "K", true) > 0) {
    v.over(t(d, "Delivery/ActualDeliveryDate").size() > 1 || d.prvy("InvoicePeriod").pocetDeti() > 0, "BR-IC-11");
    v.over(t(d, "Delivery/DeliveryLocation/Address/Country/IdentificationCode").size() > 1, "BR-IC-12");
  }
  // Not subject to VAT: no other category anywhere.
  if (sKodom(k.rozpis, "O", true) > 0) {
    auto ine = [](const std::vector<Prvok>& v) {
      for (const auto& c : v)
        if (!maHodnotu(c, "ID", "O") && jeVat(c)) return true;
      return false;
    };
    v.ak(ine(k.rozpis), "BR-O-11");
    v.ak(ine(k.riadkov), "BR-O-12");
    v.ak(ine(k.zliav), "BR-O-13");
    v.ak(ine(k.prirazok), "BR-O-14");
  }
  // Split payment (Italy).
  {
    auto jeB = [](const std::vector<Prvok>& v) {
      for (const auto& c : v)
        if (maHodnotu(c, "ID", "B")) return true;
      return false;
    };
    if (jeB(k.vsetky) || jeB(k.riadkov)) {
      bool ineAkoIt = false;
      for (int i : d.podlaMena("IdentificationCode"))
        if (d.uzly[i].p.surovyText() != "IT") ineAkoIt = true;
      v.ak(ineAkoIt, "BR-B-01");
    }
    std::vector<Prvok> dokladove = k.rozpis;
    for (const auto& a : d.deti("AllowanceCharge"))
      for (const auto& c : a.deti("TaxCategory")) dokladove.push_back(c);
    auto jeS = [](const std::vector<Prvok>& v) {
      for (const auto& c : v)
        if (maHodnotu(c, "ID", "S")) return true;
      return false;
    };
    if (jeB(dokladove) || jeB(k.riadkov)) v.ak(jeS(dokladove) || jeS(k.riadkov), "BR-B-02");
  }

  // Document-level allowances and charges.
  for (const auto& a : d.deti("AllowanceCharge")) {
    const auto ind = indikator(a);
    if (!ind) continue;
    bool kategoria = false;
    for (const auto& c : a.deti("TaxCategory")) kategoria = kategoria || (jeVat(c) && ex(c, "ID"));
    const bool dovod = ex(a, "AllowanceChargeReason") || ex(a, "AllowanceChargeReasonCode");
    zlavaDokladu(a, *ind, kategoria, dovod, "Amount", "BaseAmount", v);
  }

  // Totals.
  for (int i : d.podlaMena("LegalMonetaryTotal")) {
    const Prvok m = d.uzly[i].p;
    sumyUvedene(m, kSumyUbl, v);
    double sRiadkov = 0;
    for (const auto& l : lines) sRiadkov += dec(l, "LineExtensionAmount").value_or(0);
    const auto lea = dec(m, "LineExtensionAmount");
    v.over(lea && rovne(*lea, r2(sRiadkov)), "BR-CO-10");
    double zlavy = 0, prirazky = 0;
    const auto zl = zlavyPrirazky(d, false), pr = zlavyPrirazky(d, true);
    for (const auto& a : zl) zlavy += dec(a, "Amount").value_or(0);
    for (const auto& a : pr) prirazky += dec(a, "Amount").value_or(0);
    const auto ata = dec(m, "AllowanceTotalAmount"), cta = dec(m, "ChargeTotalAmount");
    v.over((ata && rovne(*ata, r2(zlavy))) || (!ex(m, "AllowanceTotalAmount") && zl.empty()), "BR-CO-11");
    v.over((cta && rovne(*cta, r2(prirazky))) || (!ex(m, "ChargeTotalAmount") && pr.empty()), "BR-CO-12");
    sumyVztahy(m, kSumyUbl, v);
    sumyDesatinne(m, kSumyUbl, v);
  }

  // VAT totals and breakdown.
  for (const auto& tt : d.deti("TaxTotal")) {
    if (!ex(tt, "TaxSubtotal")) continue;
    double s = 0;
    for (const auto& st : tt.deti("TaxSubtotal")) s += dec(st, "TaxAmount").value_or(0);
    const auto a = dec(tt, "TaxAmount");
    v.over(a && rovne(*a, r2(s)), "BR-CO-14");
  }
  for (int i : d.podlaMena("TaxSubtotal", "TaxTotal")) {
    const Prvok st = d.uzly[i].p;
    v.over(ex(st, "TaxableAmount"), "BR-45");
    v.over(ex(st, "TaxAmount"), "BR-46");
    Prvok kat;
    for (const auto& c : st.deti("TaxCategory"))
      if (jeVat(c)) kat = c;
    v.over(kat && ex(kat, "ID"), "BR-47");
    v.over((kat && ex(kat, "Percent")) || (kat && maHodnotu(kat, "ID", "O")), "BR-48");
    {
      const auto sadzba = kat ? dec(kat, "Percent") : std::nullopt;
      const auto dan = dec(st, "TaxAmount"), zaklad = dec(st, "TaxableAmount");
      bool ok = false;
      if (sadzba && rnd(*sadzba) == 0) ok = dan && rnd(*dan) == 0;
      else if (sadzba) {
        const double o = r2(std::fabs(zaklad.value_or(0)) * (*sadzba / 100));
        ok = dan && std::fabs(*dan) - 1 < o && std::fabs(*dan) + 1 > o;
      } else ok = dan && rnd(*dan) == 0;
      v.over(ok, "BR-CO-17");
    }
    v.over(desatinne(st, "TaxableAmount") <= 2, "BR-DEC-19");
    v.over(desatinne(st, "TaxAmount") <= 2, "BR-DEC-20");
  }
  // VAT identifiers start with a country code.
  for (int i : d.podlaMena("PartyTaxScheme")) {
    const Prvok s = d.uzly[i].p;
    if (!jeVat(s)) continue;
    const auto id = t(s, "CompanyID");
    const auto raw = s.prvy("CompanyID") ? std::string(s.prvy("CompanyID").surovyText()) : std::string();
    v.over(raw.size() >= 2 && kodyPravidla("BR-CO-09").obsahuje(raw.substr(0, 2)), "BR-CO-09");
  }

  // Lines.
  for (const auto& l : lines) {
    v.over(maText(l, "ID"), "BR-21");
    v.over(ex(l, "InvoicedQuantity") || ex(l, "CreditedQuantity"), "BR-22");
    v.over(l.prvy("InvoicedQuantity").atributPohlad("unitCode").has_value() ||
               l.prvy("CreditedQuantity").atributPohlad("unitCode").has_value(),
           "BR-23");
    v.over(ex(l, "LineExtensionAmount"), "BR-24");
    v.over(maText(l, "Item/Name"), "BR-25");
    v.over(ex(l, "Price/PriceAmount"), "BR-26");
    {
      const auto c = dec(l, "Price/PriceAmount");
      v.over(c && *c >= 0, "BR-27");
    }
    if (ex(l, "Price/AllowanceCharge/BaseAmount")) {
      const auto c = dec(l, "Price/AllowanceCharge/BaseAmount");
      v.over(c && *c >= 0, "BR-28");
    }
    v.over(l.nejaky("Item/ClassifiedTaxCategory", [](Prvok c) { return jeVat(c) && ex(c, "ID"); }), "BR-CO-04");
    v.over(desatinne(l, "LineExtensionAmount") <= 2, "BR-DEC-23");
    for (const auto& a : l.deti("AllowanceCharge")) {
      const auto ind = indikator(a);
      if (!ind) continue;
      const bool dovod = ex(a, "AllowanceChargeReason") || ex(a, "AllowanceChargeReasonCode");
      zlavaRiadku(a, *ind, dovod, "Amount", "BaseAmount", v);
    }
    for (const auto& o : l.deti("InvoicePeriod")) {
      const auto z = t(o, "StartDate"), k2 = t(o, "EndDate");
      v.over(!ex(o, "StartDate") || !ex(o, "EndDate") || k2 >= z, "BR-30");
      v.over(ex(o, "StartDate") || ex(o, "EndDate"), "BR-CO-20");
    }
  }
  for (int i : d.podlaMena("InvoicePeriod")) {
    const auto rodic = d.menoRodica(i);
    if (rodic == "InvoiceLine" || rodic == "CreditNoteLine") continue;
    const Prvok o = d.uzly[i].p;
    v.over(!ex(o, "StartDate") || !ex(o, "EndDate") || t(o, "EndDate") >= t(o, "StartDate"), "BR-29");
    v.over(ex(o, "StartDate") || ex(o, "EndDate") || ex(o, "DescriptionCode"), "BR-CO-19");
  }

  // Parties, references and payment.
  for (int i : d.podlaMena("AdditionalDocumentReference")) v.over(!t(d.uzly[i].p, "ID").empty(), "BR-52");
  for (const auto& e : d.vsetky("AccountingCustomerParty/Party/EndpointID"))
    v.over(e.atributPohlad("schemeID").has_value(), "BR-63");
  for (const auto& e : d.vsetky("AccountingSupplierParty/Party/EndpointID"))
    v.over(e.atributPohlad("schemeID").has_value(), "BR-62");
  for (const auto& a : d.vsetky("AccountingCustomerParty/Party/PostalAddress"))
    v.over(maText(a, "Country/IdentificationCode"), "BR-11");
  for (const auto& a : d.vsetky("AccountingSupplierParty/Party/PostalAddress"))
    v.over(maText(a, "Country/IdentificationCode"), "BR-09");
  for (int i : d.podlaMena("PrimaryAccountNumberID", "CardAccount")) v.over(t(d.uzly[i].p).size() <= 10, "BR-51");
  for (const auto& a : d.vsetky("Delivery/DeliveryLocation/Address"))
    v.over(ex(a, "Country/IdentificationCode"), "BR-57");
  for (int i : d.podlaMena("AdditionalItemProperty")) {
    const Prvok p = d.uzly[i].p;
    v.over(ex(p, "Name") && ex(p, "Value"), "BR-54");
  }
  for (const auto& l : lines) {
    l.nejaky("Item/CommodityClassification/ItemClassificationCode", [&](Prvok c) {
      v.over(c.atributPohlad("listID").has_value(), "BR-65");
      return false;
    });
    l.nejaky("Item/StandardItemIdentification/ID", [&](Prvok c) {
      v.over(c.atributPohlad("schemeID").has_value(), "BR-64");
      return false;
    });
  }
  for (const auto& p : d.deti("PayeeParty")) {
    auto rovnake = [](const std::vector<Prvok>& a, const std::vector<Prvok>& b) {
      for (const auto& x : a)
        for (const auto& y : b)
          if (x.surovyText() == y.surovyText()) return true;
      return false;
    };
    v.over(ex(p, "PartyName/Name") &&
               !rovnake(p.vsetky("PartyName/Name"), d.vsetky("AccountingSupplierParty/Party/PartyName/Name")) &&
               !rovnake(p.vsetky("PartyIdentification/ID"),
                        d.vsetky("AccountingSupplierParty/Party/PartyIdentification/ID")),
           "BR-17");
  }
  for (int i : d.podlaMena("PaymentMeans")) {
    const Prvok pm = d.uzly[i].p;
    bool prevod = false;
    for (const auto& c : pm.deti("PaymentMeansCode")) prevod = prevod || c.surovyText() == "30" || c.surovyText() == "58";
    if (prevod)
      for (const auto& u : pm.deti("PayeeFinancialAccount")) v.over(maText(u, "ID"), "BR-50");
    v.over(ex(pm, "PaymentMeansCode"), "BR-49");
    const auto kod = t(pm, "PaymentMeansCode");
    v.over((kod != "30" && kod != "58") || ex(pm, "PayeeFinancialAccount/ID"), "BR-61");
  }
  for (int i : d.podlaMena("BillingReference")) v.over(ex(d.uzly[i].p, "InvoiceDocumentReference/ID"), "BR-55");
  for (const auto& s : d.deti("AccountingSupplierParty")) {
    bool vat = false, id = false;
    for (const auto& x : s.vsetky("Party/PartyTaxScheme")) vat = vat || (jeVat(x) && ex(x, "CompanyID"));
    for (const auto& x : s.vsetky("Party/PartyIdentification/ID")) id = id || x.atributPohlad("schemeID").value_or("") != "SEPA";
    v.over(vat || id || ex(s, "Party/PartyLegalEntity/CompanyID"), "BR-CO-26");
  }
  for (const auto& z : d.deti("TaxRepresentativeParty")) {
    v.over(maText(z, "PartyName/Name"), "BR-18");
    v.over(ex(z, "PostalAddress"), "BR-19");
    bool vat = false;
    for (const auto& x : z.deti("PartyTaxScheme")) vat = vat || (jeVat(x) && ex(x, "CompanyID"));
    v.over(vat, "BR-56");
    for (const auto& a : z.deti("PostalAddress")) v.over(maText(a, "Country/IdentificationCode"), "BR-20");
  }
}

}  // namespace kvadrel::pravidla
