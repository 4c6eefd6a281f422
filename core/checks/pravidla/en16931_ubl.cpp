// EN 16931 business rules (BR-, BR-CO-, BR-DEC-, BR-<VAT category>-) on a UBL invoice or credit note.
#include <string>
#include <vector>

#include "checks/pravidla/spolocne.h"

namespace kvadrel::pravidla {

namespace {

std::vector<Prvok> riadky(Prvok r) {
  auto a = r.deti("InvoiceLine");
  for (const auto& c : r.deti("CreditNoteLine")) a.push_back(c);
  return a;
}

// Document-level allowances (false) or charges (true).
std::vector<Prvok> zlavyPrirazky(Prvok r, bool prirazka) {
  std::vector<Prvok> v;
  for (const auto& a : r.deti("AllowanceCharge"))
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
    if (t(c, "ID") == kod && (!lenVat || jeVat(c))) ++n;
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

// How the rules of one VAT category differ.
struct PravidlaKategorie {
  const char* kod;
  const char* predpona;  // "BR-AE", ... ; "BR-IC" for K
  bool jedenRozpis;      // -01: exactly one breakdown (else at least one)
  bool kupujuci;         // -02..04 also need the buyer's identifier (AE: VAT or legal, K: VAT)
  enum Sadzba { nula, nezaporna, kladna, ziadna } sadzba;  // -05..07
  bool podlaSadzby;      // -08/-09: per rate with a tolerance of 1, tax = base x rate
  bool dovod;            // -10: exemption reason required (else forbidden)
};

constexpr PravidlaKategorie kKategorie[] = {
    {"AE", "BR-AE", true, true, PravidlaKategorie::nula, false, true},
    {"E", "BR-E", true, false, PravidlaKategorie::nula, false, true},
    {"G", "BR-G", true, false, PravidlaKategorie::nula, false, true},
    {"K", "BR-IC", true, true, PravidlaKategorie::nula, false, true},
    {"L", "BR-AF", false, false, PravidlaKategorie::nezaporna, true, false},
    {"M", "BR-AG", false, false, PravidlaKategorie::nezaporna, true, false},
    {"O", "BR-O", true, false, PravidlaKategorie::ziadna, false, true},
    {"S", "BR-S", false, false, PravidlaKategorie::kladna, true, false},
    {"Z", "BR-Z", true, false, PravidlaKategorie::nula, false, false},
};

std::string id(const char* predpona, const char* cislo) { return std::string(predpona) + "-" + cislo; }

void kategoriaDph(const Dokument& d, const Kategorie& k, const PravidlaKategorie& p, Porusenia& v) {
  const Prvok r = d.koren;
  const std::string kod = p.kod;
  // -01: a category used on a line, allowance or charge is in the breakdown.
  {
    std::size_t pouzite = 0;
    for (const auto& c : k.riadkov) pouzite += t(c, "ID") == kod && jeVat(c);
    if (p.jedenRozpis) {
      pouzite += sKodom(k.vsetky, kod, true);
      const auto rozpis = sKodom(k.rozpis, kod, true);
      v.over(pouzite == 0 ? true : rozpis == 1, id(p.predpona, "01"));
    } else {
      pouzite = sKodom(k.zliav, kod, kod != "S") + sKodom(k.prirazok, kod, kod != "S") +
                sKodom(k.riadkov, kod, kod != "S");
      const auto rozpis = kod == "S" ? sKodom(k.rozpis, kod, false) : sKodom(k.rozpis, kod, true);
      v.over((pouzite > 0 && rozpis > 0) || (pouzite == 0 && rozpis == 0), id(p.predpona, "01"));
    }
  }
  // -02..04: identifiers where the category is used on a line, an allowance, a charge.
  const bool lenVatPredavajuci = kod == "G" || kod == "K";
  bool predavajuci = vatIdPredavajuceho(r, lenVatPredavajuci) || vatIdZastupcu(r);
  bool kupujuci = true;
  if (kod == "AE") kupujuci = vatIdKupujuceho(r) || ex(r, "AccountingCustomerParty/Party/PartyLegalEntity/CompanyID");
  if (kod == "K") kupujuci = vatIdKupujuceho(r);
  const bool ok = kod == "O" ? (!vatIdPredavajuceho(r, true) && !vatIdZastupcu(r) && !vatIdKupujuceho(r))
                             : predavajuci && kupujuci;
  const bool naRiadku = kod == "S" ? sKodom(k.riadkov, kod, false) > 0 : sKodom(k.riadkov, kod, true) > 0;
  v.over(!naRiadku || ok, id(p.predpona, "02"));
  std::size_t zliav = 0, prirazok = 0;
  if (kod == "O") {
    for (const auto& a : zlavyPrirazky(r, false)) zliav += sKodom(a.deti("TaxCategory"), kod, true);
    for (const auto& a : zlavyPrirazky(r, true)) prirazok += sKodom(a.deti("TaxCategory"), kod, true);
  } else {
    zliav = sKodom(k.zliav, kod, true);
    prirazok = sKodom(k.prirazok, kod, true);
  }
  v.over(zliav == 0 || ok, id(p.predpona, "03"));
  v.over(prirazok == 0 || ok, id(p.predpona, "04"));
  // -05..07: the rate on lines, allowances and charges.
  auto sadzba = [&](const std::vector<Prvok>& kat, const char* cislo) {
    for (const auto& c : kat) {
      if (t(c, "ID") != kod || !jeVat(c)) continue;
      const auto s = dec(c, "Percent");
      bool dobre = true;
      switch (p.sadzba) {
        case PravidlaKategorie::nula: dobre = s && rovne(*s, 0); break;
        case PravidlaKategorie::nezaporna: dobre = s && *s >= 0; break;
        case PravidlaKategorie::kladna: dobre = s && *s > 0; break;
        case PravidlaKategorie::ziadna: dobre = !ex(c, "Percent"); break;
      }
      v.over(dobre, id(p.predpona, cislo));
    }
  };
  std::vector<Prvok> riadkove;
  for (const auto& l : riadky(r))
    for (const auto& c : l.vsetky("Item/ClassifiedTaxCategory")) riadkove.push_back(c);
  sadzba(riadkove, "05");
  sadzba(k.zliav, "06");
  sadzba(k.prirazok, "07");
  // -08..10 on each breakdown of the category.
  const auto lines = riadky(r);
  for (const auto& tt : r.deti("TaxTotal"))
    for (const auto& st : tt.deti("TaxSubtotal"))
      for (const auto& c : st.deti("TaxCategory")) {
        if (t(c, "ID") != kod || !jeVat(c)) continue;
        const auto zaklad = dec(st, "TaxableAmount");
        const auto dan = dec(st, "TaxAmount");
        const auto rate = dec(c, "Percent");
        auto kategoriaRiadku = [&](Prvok l) {
          for (const auto& x : l.vsetky("Item/ClassifiedTaxCategory"))
            if (t(x, "ID") == kod) return x;
          return Prvok{};
        };
        double suma = 0;
        bool niecoSadzby = false;
        for (const auto& l : lines) {
          const auto x = kategoriaRiadku(l);
          if (!x) continue;
          if (p.podlaSadzby) {
            const auto s = dec(x, "Percent");
            if (!rate || !s || !rovne(*s, *rate)) continue;
          }
          niecoSadzby = true;
          suma += dec(l, "LineExtensionAmount").value_or(0);
        }
        for (const auto& a : r.deti("AllowanceCharge")) {
          const auto ind = indikator(a);
          Prvok x;
          for (const auto& y : a.deti("TaxCategory"))
            if (t(y, "ID") == kod) x = y;
          if (!x || !ind.has_value()) continue;
          if (p.podlaSadzby) {
            const auto s = dec(x, "Percent");
            if (!rate || !s || !rovne(*s, *rate)) continue;
          }
          niecoSadzby = true;
          suma += (*ind ? 1 : -1) * dec(a, "Amount").value_or(0);
        }
        if (p.podlaSadzby) {
          if (rate) {
            bool dobre = zaklad && *zaklad - 1 < r2(suma) && *zaklad + 1 > r2(suma);
            if (kod == "S") dobre = dobre && niecoSadzby;
            v.over(dobre, id(p.predpona, "08"));
            const double ocakavana = r2(std::fabs(zaklad.value_or(0)) * (*rate / 100));
            v.over(dan && zaklad && std::fabs(*dan) - 1 < ocakavana && std::fabs(*dan) + 1 > ocakavana,
                   id(p.predpona, "09"));
          } else {
            v.pridaj(id(p.predpona, "09"));
          }
          v.over(!ex(c, "TaxExemptionReason") && !ex(c, "TaxExemptionReasonCode"), id(p.predpona, "10"));
        } else {
          v.over(!lines.empty() && zaklad && rovne(*zaklad, suma), id(p.predpona, "08"));
          v.over(dan && rovne(*dan, 0), id(p.predpona, "09"));
          const bool maDovod = ex(c, "TaxExemptionReason") || ex(c, "TaxExemptionReasonCode");
          v.over(p.dovod ? maDovod : !maDovod, id(p.predpona, "10"));
        }
      }
}

}  // namespace

void en16931Ubl(const Dokument& d, Porusenia& v) {
  const Prvok r = d.koren;
  const auto lines = riadky(r);
  const auto k = kategorie(d);

  // The document.
  v.over(!t(r, "CustomizationID").empty(), "BR-01");
  v.over(!t(r, "ID").empty(), "BR-02");
  v.over(!t(r, "IssueDate").empty(), "BR-03");
  v.over(!t(r, "InvoiceTypeCode").empty() || !t(r, "CreditNoteTypeCode").empty(), "BR-04");
  v.over(!t(r, "DocumentCurrencyCode").empty(), "BR-05");
  v.over(!t(r, "AccountingSupplierParty/Party/PartyLegalEntity/RegistrationName").empty(), "BR-06");
  v.over(!t(r, "AccountingCustomerParty/Party/PartyLegalEntity/RegistrationName").empty(), "BR-07");
  v.over(ex(r, "AccountingSupplierParty/Party/PostalAddress"), "BR-08");
  v.over(ex(r, "AccountingCustomerParty/Party/PostalAddress"), "BR-10");
  v.over(!lines.empty(), "BR-16");
  for (const auto& mena : r.deti("TaxCurrencyCode")) {
    bool je = false;
    for (int i : d.podlaMena("TaxAmount", "TaxTotal"))
      if (d.uzly[i].p.atributAkoJe("currencyID").value_or("") == mena.surovyText()) je = true;
    v.over(je, "BR-53");
  }
  v.over(!(ex(r, "TaxPointDate") && ex(r, "InvoicePeriod/DescriptionCode")), "BR-CO-03");
  for (const auto& mena : r.deti("DocumentCurrencyCode")) {
    std::vector<double> dane;
    for (const auto& tt : r.deti("TaxTotal"))
      for (const auto& a : tt.deti("TaxAmount"))
        if (a.atributAkoJe("currencyID").value_or("") == mena.surovyText())
          if (auto x = dec(a)) dane.push_back(*x);
    const auto sDph = dec(r, "LegalMonetaryTotal/TaxInclusiveAmount");
    const auto bezDph = dec(r, "LegalMonetaryTotal/TaxExclusiveAmount");
    v.over(dane.size() == 1 && sDph && bezDph && rovne(*sDph, r2(*bezDph + dane[0])), "BR-CO-15");
  }
  v.over(ex(r, "TaxTotal/TaxSubtotal"), "BR-CO-18");
  for (const auto& p : kKategorie) kategoriaDph(d, k, p, v);
  // Intra-community supply: delivery date or period, and the deliver-to country.
  if (sKodom(k.rozpis, "K", true) > 0) {
    v.over(t(r, "Delivery/ActualDeliveryDate").size() > 1 || r.prvy("InvoicePeriod").pocetDeti() > 0, "BR-IC-11");
    v.over(t(r, "Delivery/DeliveryLocation/Address/Country/IdentificationCode").size() > 1, "BR-IC-12");
  }
  // Not subject to VAT: no other category anywhere.
  if (sKodom(k.rozpis, "O", true) > 0) {
    auto ine = [](const std::vector<Prvok>& v) {
      for (const auto& c : v)
        if (t(c, "ID") != "O" && jeVat(c)) return true;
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
        if (t(c, "ID") == "B") return true;
      return false;
    };
    if (jeB(k.vsetky) || jeB(k.riadkov)) {
      bool ineAkoIt = false;
      for (int i : d.podlaMena("IdentificationCode"))
        if (d.uzly[i].p.surovyText() != "IT") ineAkoIt = true;
      v.ak(ineAkoIt, "BR-B-01");
    }
    std::vector<Prvok> dokladove = k.rozpis;
    for (const auto& a : r.deti("AllowanceCharge"))
      for (const auto& c : a.deti("TaxCategory")) dokladove.push_back(c);
    auto jeS = [](const std::vector<Prvok>& v) {
      for (const auto& c : v)
        if (t(c, "ID") == "S") return true;
      return false;
    };
    if (jeB(dokladove) || jeB(k.riadkov)) v.ak(jeS(dokladove) || jeS(k.riadkov), "BR-B-02");
  }

  // Document-level allowances and charges.
  for (const auto& a : r.deti("AllowanceCharge")) {
    const auto ind = indikator(a);
    if (!ind) continue;
    bool kategoria = false;
    for (const auto& c : a.deti("TaxCategory")) kategoria = kategoria || (jeVat(c) && ex(c, "ID"));
    const bool dovod = ex(a, "AllowanceChargeReason") || ex(a, "AllowanceChargeReasonCode");
    if (!*ind) {
      v.over(ex(a, "Amount"), "BR-31");
      v.over(kategoria, "BR-32");
      v.over(dovod, "BR-33");
      v.over(dovod, "BR-CO-21");
      v.over(desatinne(a, "Amount") <= 2, "BR-DEC-01");
      v.over(desatinne(a, "BaseAmount") <= 2, "BR-DEC-02");
    } else {
      v.over(ex(a, "Amount"), "BR-36");
      v.over(kategoria, "BR-37");
      v.over(dovod, "BR-38");
      v.over(dovod, "BR-CO-22");
      v.over(desatinne(a, "Amount") <= 2, "BR-DEC-05");
      v.over(desatinne(a, "BaseAmount") <= 2, "BR-DEC-06");
    }
  }

  // Totals.
  for (int i : d.podlaMena("LegalMonetaryTotal")) {
    const Prvok m = d.uzly[i].p;
    v.over(ex(m, "LineExtensionAmount"), "BR-12");
    v.over(ex(m, "TaxExclusiveAmount"), "BR-13");
    v.over(ex(m, "TaxInclusiveAmount"), "BR-14");
    v.over(ex(m, "PayableAmount"), "BR-15");
    double sRiadkov = 0;
    for (const auto& l : lines) sRiadkov += dec(l, "LineExtensionAmount").value_or(0);
    const auto lea = dec(m, "LineExtensionAmount");
    v.over(lea && rovne(*lea, r2(sRiadkov)), "BR-CO-10");
    double zlavy = 0, prirazky = 0;
    const auto zl = zlavyPrirazky(r, false), pr = zlavyPrirazky(r, true);
    for (const auto& a : zl) zlavy += dec(a, "Amount").value_or(0);
    for (const auto& a : pr) prirazky += dec(a, "Amount").value_or(0);
    const auto ata = dec(m, "AllowanceTotalAmount"), cta = dec(m, "ChargeTotalAmount");
    v.over((ata && rovne(*ata, r2(zlavy))) || (!ex(m, "AllowanceTotalAmount") && zl.empty()), "BR-CO-11");
    v.over((cta && rovne(*cta, r2(prirazky))) || (!ex(m, "ChargeTotalAmount") && pr.empty()), "BR-CO-12");
    const auto tea = dec(m, "TaxExclusiveAmount");
    {
      const bool c = ex(m, "ChargeTotalAmount"), a = ex(m, "AllowanceTotalAmount");
      bool ok = false;
      if (tea && lea) {
        if (c && a && cta && ata) ok = rovne(*tea, r2(*lea + *cta - *ata));
        else if (!c && a && ata) ok = rovne(*tea, r2(*lea - *ata));
        else if (c && !a && cta) ok = rovne(*tea, r2(*lea + *cta));
        else if (!c && !a) ok = rovne(*tea, *lea);
      }
      v.over(ok, "BR-CO-13");
    }
    {
      const auto pa = dec(m, "PayableAmount"), tia = dec(m, "TaxInclusiveAmount"), pp = dec(m, "PrepaidAmount"),
                 pra = dec(m, "PayableRoundingAmount");
      const bool p = ex(m, "PrepaidAmount"), z = ex(m, "PayableRoundingAmount");
      bool ok = false;
      if (pa && tia) {
        if (p && !z && pp) ok = rovne(*pa, r2(*tia - *pp));
        else if (!p && !z) ok = rovne(*pa, *tia);
        else if (p && z && pp && pra) ok = rovne(r2(*pa - *pra), r2(*tia - *pp));
        else if (!p && z && pra) ok = rovne(r2(*pa - *pra), *tia);
      }
      v.over(ok, "BR-CO-16");
    }
    v.over(desatinne(m, "LineExtensionAmount") <= 2, "BR-DEC-09");
    v.over(desatinne(m, "AllowanceTotalAmount") <= 2, "BR-DEC-10");
    v.over(desatinne(m, "ChargeTotalAmount") <= 2, "BR-DEC-11");
    v.over(desatinne(m, "TaxExclusiveAmount") <= 2, "BR-DEC-12");
    v.over(desatinne(m, "TaxInclusiveAmount") <= 2, "BR-DEC-14");
    v.over(desatinne(m, "PrepaidAmount") <= 2, "BR-DEC-16");
    v.over(desatinne(m, "PayableRoundingAmount") <= 2, "BR-DEC-17");
    v.over(desatinne(m, "PayableAmount") <= 2, "BR-DEC-18");
  }

  // VAT totals and breakdown.
  for (const auto& tt : r.deti("TaxTotal")) {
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
    v.over((kat && ex(kat, "Percent")) || (kat && t(kat, "ID") == "O"), "BR-48");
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
    v.over(raw.size() >= 2 && vZozname(kodyPravidla("BR-CO-09"), raw.substr(0, 2)), "BR-CO-09");
  }

  // Lines.
  for (const auto& l : lines) {
    v.over(!t(l, "ID").empty(), "BR-21");
    v.over(ex(l, "InvoicedQuantity") || ex(l, "CreditedQuantity"), "BR-22");
    v.over(l.prvy("InvoicedQuantity").atributAkoJe("unitCode").has_value() ||
               l.prvy("CreditedQuantity").atributAkoJe("unitCode").has_value(),
           "BR-23");
    v.over(ex(l, "LineExtensionAmount"), "BR-24");
    v.over(!t(l, "Item/Name").empty(), "BR-25");
    v.over(ex(l, "Price/PriceAmount"), "BR-26");
    {
      const auto c = dec(l, "Price/PriceAmount");
      v.over(c && *c >= 0, "BR-27");
    }
    if (ex(l, "Price/AllowanceCharge/BaseAmount")) {
      const auto c = dec(l, "Price/AllowanceCharge/BaseAmount");
      v.over(c && *c >= 0, "BR-28");
    }
    bool kat = false;
    for (const auto& c : l.vsetky("Item/ClassifiedTaxCategory")) kat = kat || (jeVat(c) && ex(c, "ID"));
    v.over(kat, "BR-CO-04");
    v.over(desatinne(l, "LineExtensionAmount") <= 2, "BR-DEC-23");
    for (const auto& a : l.deti("AllowanceCharge")) {
      const auto ind = indikator(a);
      if (!ind) continue;
      const bool dovod = ex(a, "AllowanceChargeReason") || ex(a, "AllowanceChargeReasonCode");
      v.over(ex(a, "Amount"), *ind ? "BR-43" : "BR-41");
      v.over(dovod, *ind ? "BR-44" : "BR-42");
      v.over(dovod, *ind ? "BR-CO-24" : "BR-CO-23");
      v.over(desatinne(a, "Amount") <= 2, *ind ? "BR-DEC-27" : "BR-DEC-24");
      v.over(desatinne(a, "BaseAmount") <= 2, *ind ? "BR-DEC-28" : "BR-DEC-25");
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
  for (const auto& e : r.vsetky("AccountingCustomerParty/Party/EndpointID"))
    v.over(e.atributAkoJe("schemeID").has_value(), "BR-63");
  for (const auto& e : r.vsetky("AccountingSupplierParty/Party/EndpointID"))
    v.over(e.atributAkoJe("schemeID").has_value(), "BR-62");
  for (const auto& a : r.vsetky("AccountingCustomerParty/Party/PostalAddress"))
    v.over(!t(a, "Country/IdentificationCode").empty(), "BR-11");
  for (const auto& a : r.vsetky("AccountingSupplierParty/Party/PostalAddress"))
    v.over(!t(a, "Country/IdentificationCode").empty(), "BR-09");
  for (int i : d.podlaMena("PrimaryAccountNumberID", "CardAccount")) v.over(t(d.uzly[i].p).size() <= 10, "BR-51");
  for (const auto& a : r.vsetky("Delivery/DeliveryLocation/Address"))
    v.over(ex(a, "Country/IdentificationCode"), "BR-57");
  for (int i : d.podlaMena("AdditionalItemProperty")) {
    const Prvok p = d.uzly[i].p;
    v.over(ex(p, "Name") && ex(p, "Value"), "BR-54");
  }
  for (const auto& l : lines) {
    for (const auto& c : l.vsetky("Item/CommodityClassification/ItemClassificationCode"))
      v.over(c.atributAkoJe("listID").has_value(), "BR-65");
    for (const auto& c : l.vsetky("Item/StandardItemIdentification/ID"))
      v.over(c.atributAkoJe("schemeID").has_value(), "BR-64");
  }
  for (const auto& p : r.deti("PayeeParty")) {
    auto rovnake = [](const std::vector<Prvok>& a, const std::vector<Prvok>& b) {
      for (const auto& x : a)
        for (const auto& y : b)
          if (x.surovyText() == y.surovyText()) return true;
      return false;
    };
    v.over(ex(p, "PartyName/Name") &&
               !rovnake(p.vsetky("PartyName/Name"), r.vsetky("AccountingSupplierParty/Party/PartyName/Name")) &&
               !rovnake(p.vsetky("PartyIdentification/ID"),
                        r.vsetky("AccountingSupplierParty/Party/PartyIdentification/ID")),
           "BR-17");
  }
  for (int i : d.podlaMena("PaymentMeans")) {
    const Prvok pm = d.uzly[i].p;
    bool prevod = false;
    for (const auto& c : pm.deti("PaymentMeansCode")) prevod = prevod || c.surovyText() == "30" || c.surovyText() == "58";
    if (prevod)
      for (const auto& u : pm.deti("PayeeFinancialAccount")) v.over(!t(u, "ID").empty(), "BR-50");
    v.over(ex(pm, "PaymentMeansCode"), "BR-49");
    const auto kod = t(pm, "PaymentMeansCode");
    v.over((kod != "30" && kod != "58") || ex(pm, "PayeeFinancialAccount/ID"), "BR-61");
  }
  for (int i : d.podlaMena("BillingReference")) v.over(ex(d.uzly[i].p, "InvoiceDocumentReference/ID"), "BR-55");
  for (const auto& s : r.deti("AccountingSupplierParty")) {
    bool vat = false, id = false;
    for (const auto& x : s.vsetky("Party/PartyTaxScheme")) vat = vat || (jeVat(x) && ex(x, "CompanyID"));
    for (const auto& x : s.vsetky("Party/PartyIdentification/ID")) id = id || x.atributAkoJe("schemeID").value_or("") != "SEPA";
    v.over(vat || id || ex(s, "Party/PartyLegalEntity/CompanyID"), "BR-CO-26");
  }
  for (const auto& z : r.deti("TaxRepresentativeParty")) {
    v.over(!t(z, "PartyName/Name").empty(), "BR-18");
    v.over(ex(z, "PostalAddress"), "BR-19");
    bool vat = false;
    for (const auto& x : z.deti("PartyTaxScheme")) vat = vat || (jeVat(x) && ex(x, "CompanyID"));
    v.over(vat, "BR-56");
    for (const auto& a : z.deti("PostalAddress")) v.over(!t(a, "Country/IdentificationCode").empty(), "BR-20");
  }
}

}  // namespace kvadrel::pravidla
