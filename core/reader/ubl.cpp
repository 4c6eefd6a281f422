/*
 * Builds a Doklad from a UBL Invoice or CreditNote root: header, parties, lines, VAT breakdown,
 * monetary totals, payment, delivery, references and attachments. citajUbl sets the currencies
 * before citajDane, which picks the main tax total by currency. citajPlatbu sets the payment
 * reference before platobneSymboly derives the symbols from it. citajStranu routes every party
 * identifier through priradIdentifikator, leaving the electronic address for last. One line
 * routine serves both document kinds and picks the quantity element by kind.
 */
#include "reader/ubl.h"

#include "reader/operacie.h"
#include "reader/text.h"

namespace kvadrel {

namespace {

// An absent party gives an empty Strana, not an absent one.
Strana citajStranu(Prvok p) {
  Strana s;
  if (!p) return s;
  // The endpoint is kept raw here and classified only at the end, after all explicit identifiers.
  if (auto e = p.prvy("EndpointID")) s.endpoint = Identifikator{e.atribut("schemeID"), e.text().value_or("")};
  for (const auto& id : p.vsetky("PartyIdentification/ID"))
    if (auto t = id.text()) priradIdentifikator(s, id.atribut("schemeID"), *t);
  s.obchodnyNazov = p.text("PartyName/Name");
  s.adresa = citajUblAdresu(p.prvy("PostalAddress"));
  // The scheme is upper-cased, so "vat" counts. The first VAT or scheme-less CompanyID becomes
  // icDph. Another scheme sets the DIČ, without an "SK" prefix, only while it is absent or empty.
  for (const auto& ts : p.deti("PartyTaxScheme")) {
    const auto cislo = ts.text("CompanyID");
    if (!cislo) continue;
    auto schema = ts.text("TaxScheme/ID");
    if (schema) schema = text::velkeAscii(*schema);
    if (!schema || *schema == "VAT") {
      if (!s.icDph) s.icDph = cislo;
    } else if (!s.dic || s.dic->empty()) {
      s.dic = bezPredponySk(*cislo);
    }
  }
  if (auto le = p.prvy("PartyLegalEntity")) {
    s.nazov = le.text("RegistrationName");
    const auto cid = le.prvy("CompanyID");
    // Here scheme-less bare digits may be read as an IČO.
    if (auto t = cid.text()) priradIdentifikator(s, cid.atribut("schemeID"), *t, {.holeCisloJeIco = true});
    s.registracia = le.text("CompanyLegalForm");
  }
  // Without a RegistrationName the trade name becomes the name. A trade name equal to the name is
  // dropped.
  if (!s.nazov) {
    s.nazov = std::move(s.obchodnyNazov);
    s.obchodnyNazov.reset();
  }
  if (s.obchodnyNazov == s.nazov) s.obchodnyNazov.reset();
  if (auto k = p.prvy("Contact")) {
    Kontakt c{k.text("Name"), k.text("Telephone"), k.text("ElectronicMail"), k.text("Telefax")};
    if (c.meno || c.telefon || c.email || c.fax) s.kontakt = std::move(c);
  }
  s.web = p.text("WebsiteURI");
  // The endpoint is copied first, so the arguments stay valid even if the call changes s.endpoint.
  if (s.endpoint && !s.endpoint->hodnota.empty()) {
    const auto e = *s.endpoint;
    priradIdentifikator(s, e.schema, e.hodnota, {.endpoint = true});
  }
  return s;
}

// Only "true" in any ASCII case marks a charge. A missing amount becomes 0.
ZlavaPrirazka citajZlavu(Prvok p) {
  ZlavaPrirazka z;
  z.prirazka = text::maleAscii(p.text("ChargeIndicator").value_or("")) == "true";
  z.suma = p.cislo("Amount").value_or(0);
  z.zaklad = p.cislo("BaseAmount");
  z.percento = p.cislo("MultiplierFactorNumeric");
  z.dovod = p.text("AllowanceChargeReason");
  z.dovodKod = p.text("AllowanceChargeReasonCode");
  z.dphKategoria = p.text("TaxCategory/ID");
  z.dphSadzba = p.cislo("TaxCategory/Percent");
  return z;
}

// Absent without InvoicePeriod; either date inside may still be absent.
std::optional<Obdobie> citajObdobie(Prvok p) {
  const auto o = p.prvy("InvoicePeriod");
  if (!o) return std::nullopt;
  return Obdobie{o.datum("StartDate"), o.datum("EndDate")};
}

// Prefers the quantity element for the document kind, then the other name. A credit note using
// InvoicedQuantity still gets its quantity.
Polozka citajPolozku(Prvok p, bool dobropis) {
  Polozka l;
  Prvok mnozstvo = p.prvy(dobropis ? "CreditedQuantity" : "InvoicedQuantity");
  if (!mnozstvo) mnozstvo = p.prvy("InvoicedQuantity");
  if (!mnozstvo) mnozstvo = p.prvy("CreditedQuantity");
  const auto item = p.prvy("Item");
  const auto cena = p.prvy("Price");
  const auto zlavaCeny = cena.prvy("AllowanceCharge");
  l.cislo = p.text("ID");
  l.nazov = item.text("Name").value_or("");
  l.popis = spojeneTexty(item.deti("Description"));
  l.mnozstvo = mnozstvo.cislo();
  l.jednotka = mnozstvo.atributAkoJe("unitCode");
  l.suma = p.cislo("LineExtensionAmount");
  l.jednCena = cena.cislo("PriceAmount");
  l.zakladMnozstva = cena.cislo("BaseQuantity");
  // An allowance on the price gives the gross price and its discount.
  if (zlavaCeny) {
    l.hrubaCena = zlavaCeny.cislo("BaseAmount");
    l.zlavaZCeny = zlavaCeny.cislo("Amount");
  }
  l.dphKategoria = item.text("ClassifiedTaxCategory/ID");
  l.dphSadzba = item.cislo("ClassifiedTaxCategory/Percent");
  for (const auto& z : p.deti("AllowanceCharge")) l.zlavyPrirazky.push_back(citajZlavu(z));
  l.kodPredavajuci = item.text("SellersItemIdentification/ID");
  l.kodKupujuci = item.text("BuyersItemIdentification/ID");
  // The standard identifier is kept only when it has text.
  if (auto s = item.prvy("StandardItemIdentification/ID"); auto t = s.text())
    l.kodStandard = Identifikator{s.atribut("schemeID"), *t};
  l.klasifikacia = klasifikacie(item.vsetky("CommodityClassification/ItemClassificationCode"));
  l.krajinaPovodu = item.text("OriginCountry/IdentificationCode");
  l.poznamka = spojeneTexty(p.deti("Note"));
  l.obdobie = citajObdobie(p);
  l.objednavkaRiadok = p.text("OrderLineReference/LineID");
  for (const auto& a : item.deti("AdditionalItemProperty"))
    l.atributy.push_back({a.text("Name").value_or(""), a.text("Value").value_or("")});
  return l;
}

// The description falls back to DocumentType.
Priloha citajPrilohu(Prvok p) {
  Priloha a;
  a.id = p.text("ID");
  a.popis = p.text("DocumentDescription");
  if (!a.popis) a.popis = p.text("DocumentType");
  if (auto b = p.prvy("Attachment/EmbeddedDocumentBinaryObject")) {
    a.nazovSuboru = b.atributAkoJe("filename");
    a.mime = b.atributAkoJe("mimeCode");
    // Base64 line breaks are removed. The source range is kept with the data, and empty data
    // leaves a.data unset.
    auto data = text::bezMedzier(b.surovyText());
    const auto [od, po] = b.zdrojObsahu();
    if (!data.empty()) a.data = DataPrilohy(std::move(data), od, po);
  }
  a.url = p.text("Attachment/ExternalReference/URI");
  return a;
}

// The main TaxTotal is the first whose TaxAmount currency equals the document currency. Failing
// that, it is the first with subtotals, and failing that, the first one.
void citajDane(Prvok koren, Doklad& d) {
  const auto totals = koren.deti("TaxTotal");
  Prvok hlavny;
  for (const auto& t : totals)
    if (t.prvy("TaxAmount").atributAkoJe("currencyID") == d.mena) { hlavny = t; break; }
  if (!hlavny)
    for (const auto& t : totals)
      if (t.prvy("TaxSubtotal")) { hlavny = t; break; }
  if (!hlavny && !totals.empty()) hlavny = totals.front();
  for (const auto& st : hlavny.deti("TaxSubtotal")) {
    RiadokDph r;
    r.zaklad = st.cislo("TaxableAmount");
    r.dan = st.cislo("TaxAmount");
    r.kategoria = st.text("TaxCategory/ID");
    r.sadzba = st.cislo("TaxCategory/Percent");
    r.dovod = st.text("TaxCategory/TaxExemptionReason");
    r.dovodKod = st.text("TaxCategory/TaxExemptionReasonCode");
    d.rozpisDph.push_back(std::move(r));
  }
  d.sumy.dph = hlavny.cislo("TaxAmount");
  // With a different tax currency, the matching total is also kept, with a missing amount recorded
  // as 0.
  if (d.menaDph && *d.menaDph != d.mena) {
    for (const auto& t : totals) {
      if (t.prvy("TaxAmount").atributAkoJe("currencyID") == d.menaDph) {
        d.sumy.dphMenaUctovania = SumaVMene{t.cislo("TaxAmount").value_or(0), std::string(*d.menaDph)};
        break;
      }
    }
  }
}

// Across several PaymentMeans, the first code, name and payment ID win and every account is
// collected. A later card or mandate replaces an earlier one.
void citajPlatbu(Prvok koren, Doklad& d) {
  auto& pl = d.platba;
  for (const auto& pm : koren.deti("PaymentMeans")) {
    const auto kod = pm.prvy("PaymentMeansCode");
    if (!pl.sposobKod) pl.sposobKod = kod.text();
    if (!pl.sposobText) pl.sposobText = kod.atribut("name");
    if (!pl.referencia) pl.referencia = pm.text("PaymentID");
    if (auto acc = pm.prvy("PayeeFinancialAccount")) {
      Ucet u;
      if (auto id = acc.text("ID")) {
        // An IBAN-like ID is stored without white space; other IDs go to cislo unchanged.
        if (vyzeraAkoIban(*id)) u.iban = text::bezMedzier(*id);
        else u.cislo = id;
      }
      u.nazov = acc.text("Name");
      u.bic = acc.text("FinancialInstitutionBranch/ID");
      if (!u.bic) u.bic = acc.text("FinancialInstitutionBranch/FinancialInstitution/ID");
      pl.ucty.push_back(std::move(u));
    }
    if (auto karta = pm.prvy("CardAccount")) {
      // Trimming drops the separating space when either part is missing.
      const auto k = karta.text("NetworkID").value_or("") + " " + karta.text("PrimaryAccountNumberID").value_or("");
      pl.karta = std::string(text::orez(k));
    }
    if (auto m = pm.prvy("PaymentMandate"))
      pl.inkaso = Inkaso{m.text("ID"), m.text("PayerFinancialAccount/ID"), std::nullopt};
  }
  pl.podmienky = spojeneTexty(koren.vsetky("PaymentTerms/Note"));
  // Runs after referencia is set, since the symbols are taken from it.
  platobneSymboly(pl);
}

}  // namespace

// Lines keep their order: street, additional street, then address lines. The building number is
// appended to the first line unless already in it: "Hlavná" and "12" give "Hlavná 12". A region
// alone does not make an address.
std::optional<Adresa> citajUblAdresu(Prvok p) {
  if (!p) return std::nullopt;
  Adresa a;
  if (auto t = p.text("StreetName")) a.riadky.push_back(*t);
  if (auto t = p.text("AdditionalStreetName")) a.riadky.push_back(*t);
  for (auto& t : texty(p.vsetky("AddressLine/Line"))) a.riadky.push_back(std::move(t));
  if (auto cislo = p.text("BuildingNumber"); cislo && !a.riadky.empty() &&
                                             a.riadky.front().find(*cislo) == std::string::npos)
    a.riadky.front() += " " + *cislo;
  a.mesto = p.text("CityName");
  a.psc = p.text("PostalZone");
  a.oblast = p.text("CountrySubentity");
  if (auto k = p.text("Country/IdentificationCode")) a.krajina = text::velkeAscii(*k);
  if (a.riadky.empty() && !a.mesto && !a.psc && !a.krajina) return std::nullopt;
  return a;
}

// The kind comes from the root's local name and decides which type code and quantity elements are
// read.
Doklad citajUbl(Prvok k) {
  Doklad d;
  const bool dobropis = k.lokalneMeno() == "CreditNote";
  d.format = "ubl";
  d.syntax = "UBL 2.1 " + std::string(k.lokalneMeno());
  d.profil = k.text("CustomizationID");
  d.proces = k.text("ProfileID");
  d.typKod = dobropis ? k.text("CreditNoteTypeCode") : k.text("InvoiceTypeCode");
  d.druh = druhZTypu(d.typKod, dobropis);
  d.cislo = k.text("ID").value_or("");
  d.datumVystavenia = k.datum("IssueDate");
  d.datumSplatnosti = k.datum("DueDate");
  // A missing due date falls back to the first PaymentMeans' PaymentDueDate.
  if (!d.datumSplatnosti) d.datumSplatnosti = k.prvy("PaymentMeans").datum("PaymentDueDate");
  d.datumDodania = k.prvy("Delivery").datum("ActualDeliveryDate");
  d.datumDanovy = k.datum("TaxPointDate");
  d.obdobie = citajObdobie(k);
  d.mena = k.text("DocumentCurrencyCode").value_or("EUR");
  d.menaDph = k.text("TaxCurrencyCode");
  d.poznamky = texty(k.deti("Note"));
  d.dodavatel = citajStranu(k.prvy("AccountingSupplierParty/Party"));
  d.odberatel = citajStranu(k.prvy("AccountingCustomerParty/Party"));
  if (auto p = k.prvy("PayeeParty")) d.prijemcaPlatby = citajStranu(p);
  if (auto p = k.prvy("TaxRepresentativeParty")) d.danovyZastupca = citajStranu(p);
  for (const auto& z : k.deti("AllowanceCharge")) d.zlavyPrirazky.push_back(citajZlavu(z));
  // Both line kinds are read whatever the root is: invoice lines first, then credit-note lines.
  const auto riadky = k.deti("InvoiceLine"), riadkyDobropisu = k.deti("CreditNoteLine");
  d.polozky.reserve(riadky.size() + riadkyDobropisu.size());
  for (const auto& l : riadky) d.polozky.push_back(citajPolozku(l, dobropis));
  for (const auto& l : riadkyDobropisu) d.polozky.push_back(citajPolozku(l, dobropis));

  citajDane(k, d);
  const auto m = k.prvy("LegalMonetaryTotal");
  d.sumy.riadky = m.cislo("LineExtensionAmount");
  d.sumy.zlavy = m.cislo("AllowanceTotalAmount");
  d.sumy.prirazky = m.cislo("ChargeTotalAmount");
  d.sumy.bezDph = m.cislo("TaxExclusiveAmount");
  d.sumy.sDph = m.cislo("TaxInclusiveAmount");
  d.sumy.uhradene = m.cislo("PrepaidAmount");
  d.sumy.zaokruhlenie = m.cislo("PayableRoundingAmount");
  d.sumy.naUhradu = m.cislo("PayableAmount");

  citajPlatbu(k, d);

  // A Delivery element always yields d.dodanie, even with no party name or address.
  if (auto dl = k.prvy("Delivery")) {
    Dodanie dod;
    Strana s;
    s.nazov = dl.text("DeliveryParty/PartyName/Name");
    s.adresa = citajUblAdresu(dl.prvy("DeliveryLocation/Address"));
    if (s.nazov || s.adresa) dod.strana = std::move(s);
    d.dodanie = std::move(dod);
  }

  auto& r = d.referencie;
  r.kupujuci = k.text("BuyerReference");
  r.objednavka = k.text("OrderReference/ID");
  r.predajnaObjednavka = k.text("OrderReference/SalesOrderID");
  r.zmluva = k.text("ContractDocumentReference/ID");
  r.projekt = k.text("ProjectReference/ID");
  r.dodaciList = k.text("DespatchDocumentReference/ID");
  r.prijemka = k.text("ReceiptDocumentReference/ID");
  r.tender = k.text("OriginatorDocumentReference/ID");
  r.nakladoveStredisko = k.text("AccountingCost");
  for (const auto& b : k.vsetky("BillingReference/InvoiceDocumentReference"))
    r.predchadzajuce.push_back({b.text("ID").value_or(""), b.datum("IssueDate")});
  // References with type code "130" become an "objekt" reference; all others are read as
  // attachments.
  for (const auto& a : k.deti("AdditionalDocumentReference")) {
    if (a.text("DocumentTypeCode") == "130") r.ine.push_back({"objekt", a.text("ID").value_or("")});
    else d.prilohy.push_back(citajPrilohu(a));
  }
  return d;
}

}  // namespace kvadrel
