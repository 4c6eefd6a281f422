// EN 16931 code-list rules (BR-CL-) on a CII invoice: each coded value in its official list. As in
// Schematron, a node is judged by the first rule that matches it (an origin country's ID with a
// scheme is judged as an identifier, BR-CL-11).
#include <string>

#include "checks/pravidla/spolocne.h"

namespace kvadrel::pravidla {

namespace {

// The value, normalised, is one code of the rule's CII list ("CII/BR-CL-..").
bool kod(std::string_view id, std::string_view hodnota) { return kodyPravidla(id).obsahuje(nsp(hodnota)); }

}  // namespace

void kodyCii(const Dokument& d, Porusenia& v) {
  auto predok = [&](int i, std::string_view meno) {
    for (int u = d.uzly[i].rodic; u >= 0; u = d.uzly[u].rodic)
      if (d.uzly[u].meno == meno) return true;
    return false;
  };
  auto atribut = [&](int i, std::string_view a) { return d.uzly[i].p.atributPohlad(a); };
  auto text = [&](int i) { return d.uzly[i].p.surovyText(); };
  // Each coded element by its name (the rules' order), its value in the list of the first rule
  // whose context takes it.
  for (int i : d.sMenom("TypeCode")) {
    if (d.menoRodica(i) == "ExchangedDocument") v.over(kod("CII/BR-CL-01", text(i)), "BR-CL-01");
    else if (d.menoRodica(i) == "SpecifiedTradeSettlementPaymentMeans") v.over(kod("CII/BR-CL-16", text(i)), "BR-CL-16");
  }
  for (int i : d.sMenom("TaxTotalAmount"))
    if (const auto s = atribut(i, "currencyID")) v.over(kod("CII/BR-CL-03", *s), "BR-CL-03");
  for (int i : d.sMenom("InvoiceCurrencyCode")) v.over(kod("CII/BR-CL-04", text(i)), "BR-CL-04");
  for (int i : d.sMenom("TaxCurrencyCode")) v.over(kod("CII/BR-CL-05", text(i)), "BR-CL-05");
  for (int i : d.sMenom("DueDateTypeCode")) v.over(kod("CII/BR-CL-06", text(i)), "BR-CL-06");
  for (int i : d.sMenom("ReferenceTypeCode")) v.over(kod("CII/BR-CL-07", text(i)), "BR-CL-07");
  for (int i : d.sMenom("SubjectCode")) v.over(kod("CII/BR-CL-08", text(i)), "BR-CL-08");
  for (int i : d.sMenom("GlobalID")) {
    const auto s = atribut(i, "schemeID");
    if (!s) continue;
    if (!predok(i, "SpecifiedTradeProduct") && !predok(i, "ShipToTradeParty")) v.over(kod("CII/BR-CL-10", *s), "BR-CL-10");
    else if (d.menoRodica(i) == "SpecifiedTradeProduct") v.over(kod("CII/BR-CL-21", *s), "BR-CL-21");
    else if (d.menoRodica(i) == "ShipToTradeParty" && d.menoRodica(d.uzly[i].rodic) == "ApplicableHeaderTradeDelivery")
      v.over(kod("CII/BR-CL-26", *s), "BR-CL-26");
  }
  for (int i : d.sMenom("ID")) {
    const auto s = atribut(i, "schemeID");
    if (s && !predok(i, "SpecifiedTaxRegistration")) v.over(kod("CII/BR-CL-11", *s), "BR-CL-11");
    else if (d.menoRodica(i) == "OriginTradeCountry") v.over(kod("CII/BR-CL-15", text(i)), "BR-CL-15");
  }
  for (int i : d.sMenom("ClassCode"))
    if (const auto s = atribut(i, "listID")) v.over(kod("CII/BR-CL-13", *s), "BR-CL-13");
  for (int i : d.sMenom("CountryID")) v.over(kod("CII/BR-CL-14", text(i)), "BR-CL-14");
  for (int i : d.sMenom("CategoryCode")) {
    if (d.menoRodica(i) == "CategoryTradeTax") v.over(kod("CII/BR-CL-17", text(i)), "BR-CL-17");
    else if (d.menoRodica(i) == "ApplicableTradeTax") v.over(kod("CII/BR-CL-18", text(i)), "BR-CL-18");
  }
  for (int i : d.podlaMena("ReasonCode", "SpecifiedTradeAllowanceCharge")) {
    const auto ind = indikator(d.rodic(i), "ChargeIndicator/Indicator");
    if (ind == false) v.over(kod("CII/BR-CL-19", text(i)), "BR-CL-19");
    if (ind == true) v.over(kod("CII/BR-CL-20", text(i)), "BR-CL-20");
  }
  for (int i : d.sMenom("ExemptionReasonCode")) {
    // The code is compared in upper case, after the check that it is one token.
    const auto s = nsp(text(i));
    v.over(kodyPravidla("CII/BR-CL-22").obsahuje(velke(s)), "BR-CL-22");
  }
  for (const char* meno : {"BasisQuantity", "BilledQuantity"})
    for (int i : d.sMenom(meno))
      if (const auto s = atribut(i, "unitCode")) v.over(kod("CII/BR-CL-23", *s), "BR-CL-23");
  for (int i : d.sMenom("AttachmentBinaryObject"))
    if (const auto s = atribut(i, "mimeCode")) v.over(jeMimeTyp(*s), "BR-CL-24");
  for (int i : d.podlaMena("URIID", "URIUniversalCommunication"))
    if (const auto s = atribut(i, "schemeID")) v.over(kod("CII/BR-CL-25", *s), "BR-CL-25");
}

}  // namespace kvadrel::pravidla
