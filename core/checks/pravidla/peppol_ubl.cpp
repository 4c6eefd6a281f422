// Peppol BIS Billing 3.0 transaction rules (PEPPOL-EN16931-R*, PEPPOL-COMMON-R*) on a UBL document.
#include <cctype>
#include <set>
#include <string>

#include "checks/pravidla/spolocne.h"

namespace kvadrel::pravidla {

const std::set<std::string, std::less<>>& implementovanePeppol() {
  static const std::set<std::string, std::less<>> s = {
      "PEPPOL-EN16931-R001", "PEPPOL-EN16931-R002", "PEPPOL-EN16931-R003", "PEPPOL-EN16931-R004",
      "PEPPOL-EN16931-R005", "PEPPOL-EN16931-R007", "PEPPOL-EN16931-R008", "PEPPOL-EN16931-R010",
      "PEPPOL-EN16931-R020", "PEPPOL-EN16931-R040", "PEPPOL-EN16931-R041", "PEPPOL-EN16931-R042",
      "PEPPOL-EN16931-R043", "PEPPOL-EN16931-R044", "PEPPOL-EN16931-R046", "PEPPOL-EN16931-R051",
      "PEPPOL-EN16931-R053", "PEPPOL-EN16931-R054", "PEPPOL-EN16931-R061", "PEPPOL-EN16931-R080",
      "PEPPOL-EN16931-R100", "PEPPOL-EN16931-R101", "PEPPOL-EN16931-R110", "PEPPOL-EN16931-R111",
      "PEPPOL-EN16931-R120", "PEPPOL-EN16931-R121", "PEPPOL-EN16931-R130", "PEPPOL-COMMON-R040",
  };
  return s;
}

namespace {

// GS1 check digit (GLN).
bool gln(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  int sucet = 0;
  const auto n = s.size() - 1;
  for (std::size_t i = 0; i < n; ++i) {
    const int cifra = s[n - 1 - i] - '0';
    sucet += cifra * (i % 2 == 0 ? 3 : 1);
  }
  return (10 - sucet % 10) % 10 == s[n] - '0';
}

bool slack(double ocakavane, double hodnota, double tolerancia) {
  return ocakavane + tolerancia >= hodnota - 1e-9 && ocakavane - tolerancia <= hodnota + 1e-9;
}

std::string krajinaDe(Prvok r, std::string_view strana) {
  return velke(t(r.prvy(std::string(strana) + "/Party/PostalAddress/Country/IdentificationCode")));
}

}  // namespace

void peppolUbl(const Dokument& d, Porusenia& v) {
  const Prvok r = d.koren;
  const bool dobropis = r.lokalneMeno() == "CreditNote";
  // Empty elements.
  for (const auto& u : d.uzly)
    if (u.p.pocetDeti() == 0 && nsp(u.p.surovyText()).empty()) v.pridaj("PEPPOL-EN16931-R008");
  if (dobropis) {
    std::size_t n = 0;
    for (const auto& a : r.deti("AdditionalDocumentReference")) n += t(a, "DocumentTypeCode") == "50";
    v.over(n <= 1, "PEPPOL-EN16931-R080");
  }
  v.over(ex(r, "ProfileID"), "PEPPOL-EN16931-R001");
  {
    // "urn:fdc:peppol.eu:2017:poacc:billing:NN:1.0" anywhere in the profile.
    const auto p = t(r, "ProfileID");
    constexpr std::string_view kZaciatok = "urn:fdc:peppol.eu:2017:poacc:billing:";
    bool ok = false;
    for (auto i = p.find(kZaciatok); i != std::string::npos && !ok; i = p.find(kZaciatok, i + 1)) {
      const auto z = std::string_view(p).substr(i + kZaciatok.size());
      ok = z.size() >= 6 && std::isdigit(static_cast<unsigned char>(z[0])) && std::isdigit(static_cast<unsigned char>(z[1])) &&
           z.substr(2, 4) == ":1.0";
    }
    v.over(ok, "PEPPOL-EN16931-R007");
  }
  v.over(pocet(r, "Note") <= 1 || (krajinaDe(r, "AccountingSupplierParty") == "DE" && krajinaDe(r, "AccountingCustomerParty") == "DE"),
         "PEPPOL-EN16931-R002");
  v.over(ex(r, "BuyerReference") || ex(r, "OrderReference/ID"), "PEPPOL-EN16931-R003");
  v.over(t(r, "CustomizationID").starts_with("urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0"),
         "PEPPOL-EN16931-R004");
  {
    std::size_t s = 0, bez = 0;
    for (const auto& tt : r.deti("TaxTotal")) (ex(tt, "TaxSubtotal") ? s : bez)++;
    v.over(s == 1, "PEPPOL-EN16931-R053");
    v.over(bez == (ex(r, "TaxCurrencyCode") ? 1u : 0u), "PEPPOL-EN16931-R054");
  }
  for (const auto& m : r.deti("TaxCurrencyCode")) v.over(t(m) != t(r, "DocumentCurrencyCode"), "PEPPOL-EN16931-R005");
  for (const auto& p : r.vsetky("AccountingCustomerParty/Party")) v.over(ex(p, "EndpointID"), "PEPPOL-EN16931-R010");
  for (const auto& p : r.vsetky("AccountingSupplierParty/Party")) v.over(ex(p, "EndpointID"), "PEPPOL-EN16931-R020");

  // Allowances and charges on the document and its lines.
  std::vector<Prvok> zp = r.deti("AllowanceCharge");
  const auto riadky = r.deti(dobropis ? "CreditNoteLine" : "InvoiceLine");
  for (const auto& l : riadky)
    for (const auto& a : l.deti("AllowanceCharge")) zp.push_back(a);
  for (const auto& a : zp) {
    const bool f = ex(a, "MultiplierFactorNumeric"), z = ex(a, "BaseAmount");
    v.ak(f && !z, "PEPPOL-EN16931-R041");
    v.ak(!f && z, "PEPPOL-EN16931-R042");
    if (f && z) {
      const double suma = ex(a, "Amount") ? dec(a, "Amount").value_or(0) : 0;
      v.over(slack(suma, dec(a, "BaseAmount").value_or(0) * dec(a, "MultiplierFactorNumeric").value_or(0) / 100, 0.02),
             "PEPPOL-EN16931-R040");
    }
    const auto ind = nsp(a.prvy("ChargeIndicator") ? a.prvy("ChargeIndicator").surovyText() : "");
    v.over(ind == "true" || ind == "false", "PEPPOL-EN16931-R043");
  }
  for (int i : d.podlaMena("PaymentMeans")) {
    const auto kod = t(d.uzly[i].p, "PaymentMeansCode");
    if (kod == "49" || kod == "59") v.over(ex(d.uzly[i].p, "PaymentMandate/ID"), "PEPPOL-EN16931-R061");
  }
  // Amounts in the document currency (except the VAT total in accounting currency).
  {
    const auto mena = r.prvy("DocumentCurrencyCode");
    for (int i = 0; i < static_cast<int>(d.uzly.size()); ++i) {
      const auto m = d.uzly[i].meno;
      const auto rodic = d.menoRodica(i);
      bool sumy = m == "Amount" || m == "BaseAmount" || m == "PriceAmount" || m == "TaxableAmount" ||
                  m == "LineExtensionAmount" || m == "TaxExclusiveAmount" || m == "TaxInclusiveAmount" ||
                  m == "AllowanceTotalAmount" || m == "ChargeTotalAmount" || m == "PrepaidAmount" ||
                  m == "PayableRoundingAmount" || m == "PayableAmount";
      if (m == "TaxAmount") sumy = rodic == "TaxSubtotal" || (rodic == "TaxTotal" && ex(d.rodic(i), "TaxSubtotal"));
      if (!sumy) continue;
      const auto a = d.uzly[i].p.atributAkoJe("currencyID");
      v.over(mena && a && *a == mena.surovyText(), "PEPPOL-EN16931-R051");
    }
  }
  // Lines.
  const auto zaciatok = r.prvy("InvoicePeriod/StartDate"), koniec = r.prvy("InvoicePeriod/EndDate");
  for (const auto& l : riadky) {
    if (zaciatok)
      for (const auto& s : l.vsetky("InvoicePeriod/StartDate")) v.over(t(s) >= t(zaciatok), "PEPPOL-EN16931-R110");
    if (koniec)
      for (const auto& s : l.vsetky("InvoicePeriod/EndDate")) v.over(t(s) <= t(koniec), "PEPPOL-EN16931-R111");
    const double suma = dec(l, "LineExtensionAmount").value_or(0);
    const auto qElem = dobropis ? "CreditedQuantity" : "InvoicedQuantity";
    const double mnozstvo = ex(l, qElem) ? dec(l, qElem).value_or(0) : 1;
    const double cena = dec(l, "Price/PriceAmount").value_or(0);
    const auto bq = dec(l, "Price/BaseQuantity");
    const double zakladMnozstva = bq && *bq != 0 ? *bq : 1;
    double zlavy = 0, prirazky = 0;
    for (const auto& a : l.deti("AllowanceCharge")) {
      const auto ind = nsp(a.prvy("ChargeIndicator") ? a.prvy("ChargeIndicator").surovyText() : "");
      if (ind == "false") zlavy += dec(a, "Amount").value_or(0);
      if (ind == "true") prirazky += dec(a, "Amount").value_or(0);
    }
    v.over(slack(suma, mnozstvo * (cena / zakladMnozstva) + r2(prirazky) - r2(zlavy), 0.02), "PEPPOL-EN16931-R120");
    v.over(!ex(l, "Price/BaseQuantity") || (bq && *bq > 0), "PEPPOL-EN16931-R121");
    v.over(pocet(l, "DocumentReference") <= 1, "PEPPOL-EN16931-R100");
    {
      bool objekt = false;
      for (const auto& x : l.vsetky("DocumentReference/DocumentTypeCode")) objekt = objekt || x.surovyText() == "130";
      v.over(!ex(l, "DocumentReference") || objekt, "PEPPOL-EN16931-R101");
    }
    for (const auto& bqe : l.vsetky("Price/BaseQuantity"))
      if (const auto j = bqe.atributAkoJe("unitCode")) {
        const auto q = l.prvy(qElem);
        const bool maMnozstvo = ex(l, "InvoicedQuantity") || ex(l, "CreditedQuantity");
        v.over(!maMnozstvo || (q && q.atributAkoJe("unitCode") == j), "PEPPOL-EN16931-R130");
      }
  }
  for (int i : d.podlaMena("AllowanceCharge", "Price")) {
    const Prvok a = d.uzly[i].p;
    v.over(t(a, "ChargeIndicator") == "false", "PEPPOL-EN16931-R044");
    if (ex(a, "BaseAmount")) {
      const auto c = dec(d.rodic(i), "PriceAmount"), z = dec(a, "BaseAmount"), s = dec(a, "Amount");
      v.over(c && z && s && rovne(*c, *z - *s), "PEPPOL-EN16931-R046");
    }
  }
  // GLN identifiers.
  for (int i = 0; i < static_cast<int>(d.uzly.size()); ++i) {
    const auto m = d.uzly[i].meno;
    const bool sem = m == "EndpointID" || m == "CompanyID" || (m == "ID" && d.menoRodica(i) == "PartyIdentification");
    if (sem && d.uzly[i].p.atributAkoJe("schemeID").value_or("") == "0088")
      v.over(gln(t(d.uzly[i].p)), "PEPPOL-COMMON-R040");
  }
}

}  // namespace kvadrel::pravidla
