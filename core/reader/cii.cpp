/*
 * Reads a Cross Industry Invoice element tree into a Doklad for two schema generations that differ
 * only in certain element names. Nazvy holds those names, and kD16b and kZugferd1 fill them in.
 * citaj takes one set and walks the header context, the transaction's agreement, delivery and
 * settlement, the lines and the totals, handing parties, addresses, allowances, lines and payment
 * to the helpers above it. Lookups are chained without checks: a missing element gives an empty
 * Prvok that yields nothing, so fields the document lacks stay unset.
 */
#include "reader/cii.h"

#include <algorithm>

#include "reader/operacie.h"
#include "reader/text.h"

namespace kvadrel {

namespace {

// The element names in which the two syntaxes differ; everything else is named alike.
struct Nazvy {
  // kontext, hlavicka and transakcia are children of the root, the next three are children of
  // transakcia, and suhrn is a child of vyrovnanie.
  std::string_view kontext, hlavicka, transakcia, dohoda, dodanie, vyrovnanie, suhrn;
  // The same containers within one line item; riadkovySuhrn sits inside riadkoveVyrovnanie.
  std::string_view riadkovaDohoda, riadkoveDodanie, riadkoveVyrovnanie, riadkovySuhrn;
  std::string_view sadzba;      // the rate of a tax element
  std::string_view idDokladu;   // the identifier of a referenced document
  std::string_view datumDokladu;  // the date of a referenced document
  std::string_view dodaciList;  // the referenced despatch advice
};

// The initializers are positional, so they must follow Nazvy's declaration order. Some values are
// slash paths passed to the same lookups.
constexpr Nazvy kD16b{"ExchangedDocumentContext", "ExchangedDocument", "SupplyChainTradeTransaction",
                      "ApplicableHeaderTradeAgreement", "ApplicableHeaderTradeDelivery",
                      "ApplicableHeaderTradeSettlement", "SpecifiedTradeSettlementHeaderMonetarySummation",
                      "SpecifiedLineTradeAgreement", "SpecifiedLineTradeDelivery", "SpecifiedLineTradeSettlement",
                      "SpecifiedTradeSettlementLineMonetarySummation", "RateApplicablePercent", "IssuerAssignedID",
                      "FormattedIssueDateTime/DateTimeString", "DespatchAdviceReferencedDocument"};

// ZUGFeRD 1.0 (`CrossIndustryDocument`, 2014–2019): the older CII schema of the same structure.
constexpr Nazvy kZugferd1{"SpecifiedExchangedDocumentContext", "HeaderExchangedDocument",
                          "SpecifiedSupplyChainTradeTransaction", "ApplicableSupplyChainTradeAgreement",
                          "ApplicableSupplyChainTradeDelivery", "ApplicableSupplyChainTradeSettlement",
                          "SpecifiedTradeSettlementMonetarySummation", "SpecifiedSupplyChainTradeAgreement",
                          "SpecifiedSupplyChainTradeDelivery", "SpecifiedSupplyChainTradeSettlement",
                          "SpecifiedTradeSettlementMonetarySummation", "ApplicablePercent", "ID",
                          "IssueDateTime", "DeliveryNoteReferencedDocument"};

// Reads up to three address lines, the city, postcode and subdivision, and the country
// upper-cased. An address with only a subdivision counts as empty and gives nullopt, and so does a
// missing element.
std::optional<Adresa> citajAdresu(Prvok p) {
  if (!p) return std::nullopt;
  Adresa a;
  for (const char* riadok : {"LineOne", "LineTwo", "LineThree"})
    if (auto t = p.text(riadok)) a.riadky.push_back(*t);
  a.mesto = p.text("CityName");
  a.psc = p.text("PostcodeCode");
  a.oblast = p.text("CountrySubDivisionName");
  if (auto k = p.text("CountryID")) a.krajina = text::velkeAscii(*k);
  if (a.riadky.empty() && !a.mesto && !a.psc && !a.krajina) return std::nullopt;
  return a;
}

// Identifiers from ID and GlobalID, the legal organization's ID and the URI endpoint all go
// through priradIdentifikator. The legal one passes holeCisloJeIco and the endpoint passes
// endpoint. A missing element gives nullopt, but a present one always gives a Strana, even an
// empty one.
std::optional<Strana> citajStranu(Prvok p) {
  if (!p) return std::nullopt;
  Strana s;
  for (const char* meno : {"ID", "GlobalID"})
    for (const auto& id : p.deti(meno))
      if (auto t = id.text()) priradIdentifikator(s, id.atribut("schemeID"), *t);
  s.nazov = p.text("Name");
  if (auto org = p.prvy("SpecifiedLegalOrganization")) {
    const auto id = org.prvy("ID");
    if (auto t = id.text()) priradIdentifikator(s, id.atribut("schemeID"), *t, {.holeCisloJeIco = true});
    s.obchodnyNazov = org.text("TradingBusinessName");
  }
  s.registracia = p.text("Description");
  if (auto k = p.prvy("DefinedTradeContact")) {
    Kontakt c;
    c.meno = k.text("PersonName");
    // DepartmentName is used only when PersonName is absent.
    if (!c.meno) c.meno = k.text("DepartmentName");
    c.telefon = k.text("TelephoneUniversalCommunication/CompleteNumber");
    c.email = k.text("EmailURIUniversalCommunication/URIID");
    c.fax = k.text("FaxUniversalCommunication/CompleteNumber");
    // The contact is kept only when at least one of its four fields was found.
    if (c.meno || c.telefon || c.email || c.fax) s.kontakt = std::move(c);
  }
  s.adresa = citajAdresu(p.prvy("PostalTradeAddress"));
  const auto uri = p.prvy("URIUniversalCommunication/URIID");
  if (auto t = uri.text()) {
    s.endpoint = Identifikator{uri.atribut("schemeID"), *t};
    priradIdentifikator(s, s.endpoint->schema, *t, {.endpoint = true});
  }
  for (const auto& reg : p.deti("SpecifiedTaxRegistration")) {
    const auto id = reg.prvy("ID");
    const auto cislo = id.text();
    if (!cislo) continue;
    // A registration with scheme FC, compared case-insensitively, gives dic after bezPredponySk;
    // any other scheme gives icDph. For each of the two, the first match wins and later ones are
    // ignored.
    if (text::velkeAscii(id.atribut("schemeID").value_or("")) == "FC") {
      if (!s.dic) s.dic = bezPredponySk(*cislo);
    } else if (!s.icDph) {
      s.icDph = cislo;
    }
  }
  // Dropped when equal to the name, so only a distinct trading name remains.
  if (s.obchodnyNazov == s.nazov) s.obchodnyNazov.reset();
  return s;
}

// The indicator may be nested in Indicator or be direct text. Only "true", in any case, makes the
// entry a charge, so an absent indicator means an allowance. A missing ActualAmount reads as 0.
ZlavaPrirazka citajZlavu(Prvok p, const Nazvy& n) {
  ZlavaPrirazka z;
  auto ind = p.text("ChargeIndicator/Indicator");
  if (!ind) ind = p.text("ChargeIndicator");
  z.prirazka = text::maleAscii(ind.value_or("")) == "true";
  z.suma = p.cislo("ActualAmount").value_or(0);
  z.zaklad = p.cislo("BasisAmount");
  z.percento = p.cislo("CalculationPercent");
  z.dovod = p.text("Reason");
  z.dovodKod = p.text("ReasonCode");
  z.dphKategoria = p.text("CategoryTradeTax/CategoryCode");
  z.dphSadzba = p.prvy("CategoryTradeTax").cislo(n.sadzba);
  return z;
}

// Built whenever the period element exists, even if one or both dates are absent.
std::optional<Obdobie> obdobie(Prvok nadradeny) {
  const auto o = nadradeny.prvy("BillingSpecifiedPeriod");
  if (!o) return std::nullopt;
  return Obdobie{o.datum("StartDateTime/DateTimeString"), o.datum("EndDateTime/DateTimeString")};
}

// Each field comes from its own element path, and absent parts stay unset; the name defaults to an
// empty string.
Polozka citajPolozku(Prvok p, const Nazvy& n) {
  Polozka l;
  const auto produkt = p.prvy("SpecifiedTradeProduct");
  const auto dohoda = p.prvy(n.riadkovaDohoda);
  const auto cistaCena = dohoda.prvy("NetPriceProductTradePrice");
  const auto hrubaCena = dohoda.prvy("GrossPriceProductTradePrice");
  const auto mnozstvo = p.prvy(n.riadkoveDodanie).prvy("BilledQuantity");
  const auto vyrovnanie = p.prvy(n.riadkoveVyrovnanie);
  const auto dan = vyrovnanie.prvy("ApplicableTradeTax");
  const auto dokument = p.prvy("AssociatedDocumentLineDocument");
  l.nadradeny = dokument.text("ParentLineID");
  l.cislo = dokument.text("LineID");
  l.nazov = produkt.text("Name").value_or("");
  l.popis = produkt.text("Description");
  l.mnozstvo = mnozstvo.cislo();
  l.jednotka = mnozstvo.atributAkoJe("unitCode");
  l.jednCena = cistaCena.cislo("ChargeAmount");
  l.zakladMnozstva = cistaCena.cislo("BasisQuantity");
  // The basis quantity falls back from the net price to the gross price.
  if (!l.zakladMnozstva) l.zakladMnozstva = hrubaCena.cislo("BasisQuantity");
  l.hrubaCena = hrubaCena.cislo("ChargeAmount");
  l.zlavaZCeny = hrubaCena.cislo("AppliedTradeAllowanceCharge/ActualAmount");
  l.suma = vyrovnanie.prvy(n.riadkovySuhrn).cislo("LineTotalAmount");
  l.dphKategoria = dan.text("CategoryCode");
  l.dphSadzba = dan.cislo(n.sadzba);
  for (const auto& z : vyrovnanie.deti("SpecifiedTradeAllowanceCharge")) l.zlavyPrirazky.push_back(citajZlavu(z, n));
  l.kodPredavajuci = produkt.text("SellerAssignedID");
  l.kodKupujuci = produkt.text("BuyerAssignedID");
  // The if-initializer binds g, so the scheme and the text come from the same GlobalID element.
  if (auto g = produkt.prvy("GlobalID"); auto t = g.text()) l.kodStandard = Identifikator{g.atribut("schemeID"), *t};
  l.klasifikacia = klasifikacie(produkt.vsetky("DesignatedProductClassification/ClassCode"));
  l.krajinaPovodu = produkt.text("OriginTradeCountry/ID");
  l.poznamka = spojeneTexty(dokument.vsetky("IncludedNote/Content"));
  l.obdobie = obdobie(vyrovnanie);
  l.objednavkaRiadok = dohoda.text("BuyerOrderReferencedDocument/LineID");
  for (const auto& a : produkt.deti("ApplicableProductCharacteristic"))
    l.atributy.push_back({a.text("Description").value_or(""), a.text("Value").value_or("")});
  return l;
}

// The type code and information come from the first payment means that has each. Every means with
// a creditor account adds one Ucet, with spaces removed from the IBAN and the BIC taken from the
// same means. A later card ID overwrites an earlier one.
void citajPlatbu(Prvok vyrovnanie, const std::vector<Prvok>& podmienky, Platba& pl) {
  pl.referencia = vyrovnanie.text("PaymentReference");
  for (const auto& pm : vyrovnanie.deti("SpecifiedTradeSettlementPaymentMeans")) {
    if (!pl.sposobKod) pl.sposobKod = pm.text("TypeCode");
    if (!pl.sposobText) pl.sposobText = pm.text("Information");
    if (auto ucet = pm.prvy("PayeePartyCreditorFinancialAccount")) {
      Ucet u;
      if (auto iban = ucet.text("IBANID")) u.iban = text::bezMedzier(*iban);
      u.cislo = ucet.text("ProprietaryID");
      u.nazov = ucet.text("AccountName");
      u.bic = pm.text("PayeeSpecifiedCreditorFinancialInstitution/BICID");
      pl.ucty.push_back(std::move(u));
    }
    if (auto karta = pm.prvy("ApplicableTradeSettlementFinancialCard")) pl.karta = karta.text("ID");
    if (auto platitel = pm.text("PayerPartyDebtorFinancialAccount/IBANID")) {
      // The Inkaso is created on demand, and only the payer's account is set here; the mandate and
      // creditor are added below.
      if (!pl.inkaso) pl.inkaso = Inkaso{};
      pl.inkaso->ucetPlatitela = platitel;
    }
  }
  std::vector<Prvok> popisy;
  for (const auto& t : podmienky) popisy.push_back(t.prvy("Description"));
  pl.podmienky = spojeneTexty(popisy);
  Text mandat;
  // The mandate comes from the first payment terms element that has one.
  for (const auto& t : podmienky)
    if ((mandat = t.text("DirectDebitMandateID"))) break;
  const auto veritel = vyrovnanie.text("CreditorReferenceID");
  // Whether the Inkaso was created above or is created here, both mandat and veritel are assigned,
  // even when one of them is absent.
  if (mandat || veritel) {
    if (!pl.inkaso) pl.inkaso = Inkaso{};
    pl.inkaso->mandat = mandat;
    pl.inkaso->veritel = veritel;
  }
  // Called last, once the reference, accounts, terms and direct debit are set.
  platobneSymboly(pl);
}

// k is the root and n picks the element names. The due date and the tax point date come from the
// first terms or tax element that has one.
Doklad citaj(Prvok k, const Nazvy& n) {
  Doklad d;
  const auto kontext = k.prvy(n.kontext);
  const auto hlavicka = k.prvy(n.hlavicka);
  const auto transakcia = k.prvy(n.transakcia);
  const auto dohoda = transakcia.prvy(n.dohoda);
  const auto dodanie = transakcia.prvy(n.dodanie);
  const auto vyrovnanie = transakcia.prvy(n.vyrovnanie);
  const auto suhrn = vyrovnanie.prvy(n.suhrn);
  const auto podmienky = vyrovnanie.deti("SpecifiedTradePaymentTerms");

  d.profil = kontext.text("GuidelineSpecifiedDocumentContextParameter/ID");
  d.proces = kontext.text("BusinessProcessSpecifiedDocumentContextParameter/ID");
  d.typKod = hlavicka.text("TypeCode");
  d.druh = druhZTypu(d.typKod, false);
  d.cislo = hlavicka.text("ID").value_or("");
  d.datumVystavenia = hlavicka.datum("IssueDateTime/DateTimeString");
  for (const auto& t : podmienky)
    if ((d.datumSplatnosti = t.datum("DueDateDateTime/DateTimeString"))) break;
  d.datumDodania = dodanie.datum("ActualDeliverySupplyChainEvent/OccurrenceDateTime/DateTimeString");
  for (const auto& dan : vyrovnanie.deti("ApplicableTradeTax"))
    if ((d.datumDanovy = dan.datum("TaxPointDate/DateString"))) break;
  d.obdobie = obdobie(vyrovnanie);
  // EUR is assumed when no invoice currency is given.
  d.mena = vyrovnanie.text("InvoiceCurrencyCode").value_or("EUR");
  d.menaDph = vyrovnanie.text("TaxCurrencyCode");
  for (const auto& n : hlavicka.deti("IncludedNote")) {
    const auto obsah = n.text("Content");
    if (!obsah) continue;
    const auto predmet = n.text("SubjectCode");
    // A subject code becomes a "#code# " prefix: SubjectCode REG with Content X gives "#REG# X".
    // Notes without content are skipped.
    d.poznamky.push_back(predmet ? "#" + *predmet + "# " + *obsah : *obsah);
  }
  // Seller and buyer are replaced only when their elements exist. The payee and the tax
  // representative are optional and are assigned directly.
  if (auto s = citajStranu(dohoda.prvy("SellerTradeParty"))) d.dodavatel = std::move(*s);
  if (auto s = citajStranu(dohoda.prvy("BuyerTradeParty"))) d.odberatel = std::move(*s);
  d.prijemcaPlatby = citajStranu(vyrovnanie.prvy("PayeeTradeParty"));
  d.danovyZastupca = citajStranu(dohoda.prvy("SellerTaxRepresentativeTradeParty"));
  // Dodanie is created only when a ship-to party element exists, and it holds the party read from
  // that element.
  if (auto ship = dodanie.prvy("ShipToTradeParty")) d.dodanie = Dodanie{citajStranu(ship)};

  const auto riadky = transakcia.deti("IncludedSupplyChainTradeLineItem");
  d.polozky.reserve(riadky.size());
  for (const auto& l : riadky) d.polozky.push_back(citajPolozku(l, n));
  // When any line names a parent line, every such sub-line is marked mimoSuctu; lines without a
  // parent stay unmarked.
  const bool podriadky = std::any_of(d.polozky.begin(), d.polozky.end(), [](const Polozka& l) { return l.nadradeny.has_value(); });
  if (podriadky)
    for (auto& l : d.polozky)
      if (l.nadradeny) l.mimoSuctu = true;

  // One VAT breakdown row per tax element, in document order, with any missing field left unset.
  for (const auto& t : vyrovnanie.deti("ApplicableTradeTax")) {
    RiadokDph r;
    r.zaklad = t.cislo("BasisAmount");
    r.dan = t.cislo("CalculatedAmount");
    r.kategoria = t.text("CategoryCode");
    r.sadzba = t.cislo(n.sadzba);
    r.dovod = t.text("ExemptionReason");
    r.dovodKod = t.text("ExemptionReasonCode");
    d.rozpisDph.push_back(std::move(r));
  }

  // The main VAT total is the first TaxTotalAmount whose currency is absent or equal to the
  // invoice currency, otherwise the first one. For totals in CZK and EUR on an EUR invoice, the
  // EUR one is picked. With no totals, hlavna stays empty.
  const auto totals = suhrn.deti("TaxTotalAmount");
  Prvok hlavna;
  for (const auto& t : totals) {
    const auto mena = t.atributAkoJe("currencyID");
    if (!mena || *mena == d.mena) {
      hlavna = t;
      break;
    }
  }
  if (!hlavna && !totals.empty()) hlavna = totals.front();
  d.sumy.dph = hlavna.cislo();
  // A tax-currency total is recorded only when the tax currency differs from the invoice currency
  // and a total in it exists; a missing amount defaults to 0.
  if (d.menaDph && *d.menaDph != d.mena)
    for (const auto& t : totals)
      if (t.atributAkoJe("currencyID") == d.menaDph) {
        d.sumy.dphMenaUctovania = SumaVMene{t.cislo().value_or(0), std::string(*d.menaDph)};
        break;
      }
  d.sumy.riadky = suhrn.cislo("LineTotalAmount");
  d.sumy.zlavy = suhrn.cislo("AllowanceTotalAmount");
  d.sumy.prirazky = suhrn.cislo("ChargeTotalAmount");
  d.sumy.bezDph = suhrn.cislo("TaxBasisTotalAmount");
  d.sumy.sDph = suhrn.cislo("GrandTotalAmount");
  d.sumy.uhradene = suhrn.cislo("TotalPrepaidAmount");
  d.sumy.zaokruhlenie = suhrn.cislo("RoundingAmount");
  d.sumy.naUhradu = suhrn.cislo("DuePayableAmount");

  for (const auto& z : vyrovnanie.deti("SpecifiedTradeAllowanceCharge")) d.zlavyPrirazky.push_back(citajZlavu(z, n));
  // Logistics service charges are appended as charges after the header allowances and charges,
  // with their rate read through the name set.
  for (const auto& c : vyrovnanie.deti("SpecifiedLogisticsServiceCharge")) {
    ZlavaPrirazka z;
    z.prirazka = true;
    z.suma = c.cislo("AppliedAmount").value_or(0);
    z.dovod = c.text("Description");
    z.dphKategoria = c.text("AppliedTradeTax/CategoryCode");
    z.dphSadzba = c.prvy("AppliedTradeTax").cislo(n.sadzba);
    d.zlavyPrirazky.push_back(std::move(z));
  }

  citajPlatbu(vyrovnanie, podmienky, d.platba);

  auto& r = d.referencie;
  r.kupujuci = dohoda.text("BuyerReference");
  r.objednavka = dohoda.prvy("BuyerOrderReferencedDocument").text(n.idDokladu);
  r.predajnaObjednavka = dohoda.prvy("SellerOrderReferencedDocument").text(n.idDokladu);
  r.zmluva = dohoda.prvy("ContractReferencedDocument").text(n.idDokladu);
  r.projekt = dohoda.text("SpecifiedProcuringProject/ID");
  r.dodaciList = dodanie.prvy(n.dodaciList).text(n.idDokladu);
  r.prijemka = dodanie.prvy("ReceivingAdviceReferencedDocument").text(n.idDokladu);
  r.nakladoveStredisko = vyrovnanie.text("ReceivableSpecifiedTradeAccountingAccount/ID");
  // A previous invoice with no ID gets an empty string.
  for (const auto& i : vyrovnanie.deti("InvoiceReferencedDocument"))
    r.predchadzajuce.push_back({i.text(n.idDokladu).value_or(""), i.datum(n.datumDokladu)});
  for (const auto& a : dohoda.deti("AdditionalReferencedDocument")) {
    const auto typ = a.text("TypeCode");
    // Type 50 sets the tender reference, and a later one replaces an earlier one. Type 130 adds an
    // "objekt" entry to ine. Any other type, or a missing one, becomes an attachment.
    if (typ == "50") {
      r.tender = a.text(n.idDokladu);
    } else if (typ == "130") {
      r.ine.push_back({"objekt", a.text(n.idDokladu).value_or("")});
    } else {
      Priloha p;
      p.id = a.text(n.idDokladu);
      p.popis = a.text("Name");
      if (auto b = a.prvy("AttachmentBinaryObject")) {
        p.nazovSuboru = b.atributAkoJe("filename");
        p.mime = b.atributAkoJe("mimeCode");
        // The Base64 is stored with white space removed, together with its source range from
        // zdrojObsahu, so that DataPrilohy can later give up the copy. Empty content leaves data
        // unset.
        auto data = text::bezMedzier(b.surovyText());
        const auto [od, po] = b.zdrojObsahu();
        if (!data.empty()) p.data = DataPrilohy(std::move(data), od, po);
      }
      p.url = a.text("URIID");
      d.prilohy.push_back(std::move(p));
    }
  }
  return d;
}

}  // namespace

// The two readers differ only in the name set passed to citaj and the format and syntax labels set
// afterwards.
Doklad citajCii(Prvok koren) {
  auto d = citaj(koren, kD16b);
  d.format = "cii";
  d.syntax = "UN/CEFACT CII D16B";
  return d;
}

Doklad citajZugferd1(Prvok koren) {
  auto d = citaj(koren, kZugferd1);
  d.format = "zugferd1";
  d.syntax = "ZUGFeRD 1.0 (CrossIndustryDocument)";
  return d;
}

}  // namespace kvadrel
