/*
 * Reads invoices in the UN/CEFACT Cross Industry Invoice syntax and in ZUGFeRD 1.0 into the Doklad
 * model, then checks the resulting fields. cii() wraps the given fragments into the three
 * top-level sections of a CII document, parses them with parsujXml and passes the root to
 * citajCii. zugferd1() does the same for fixture files, using citajZugferd1. Each test then checks
 * one group of mapping rules: document kind, dates, notes, payment means, tax breakdown,
 * allowances and charges, parties, lines, references and attachments.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "reader/cii.h"
#include "reader/operacie.h"
#include "reader/xml.h"

using namespace kvadrel;

namespace {
// Fragments are pasted in as they are, so each one must be well-formed on its own and use the rsm,
// ram or udt prefixes declared here.
Doklad cii(const std::string& kontext, const std::string& hlavicka, const std::string& transakcia) {
  const std::string xml =
      "<rsm:CrossIndustryInvoice xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\" "
      "xmlns:ram=\"urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100\" "
      "xmlns:udt=\"urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100\">"
      "<rsm:ExchangedDocumentContext>" + kontext + "</rsm:ExchangedDocumentContext>"
      "<rsm:ExchangedDocument>" + hlavicka + "</rsm:ExchangedDocument>"
      "<rsm:SupplyChainTradeTransaction>" + transakcia + "</rsm:SupplyChainTradeTransaction></rsm:CrossIndustryInvoice>";
  auto r = parsujXml(xml);
  // A parse error is reported as a test failure, and an empty Doklad is returned so the checks
  // fail rather than the variant access throwing.
  if (auto* e = std::get_if<std::string>(&r)) {
    ADD_FAILURE() << *e;
    return {};
  }
  return citajCii(std::get<std::shared_ptr<XmlStrom>>(r)->koren());
}

std::string vyrovnanie(const std::string& telo) {
  return "<ram:ApplicableHeaderTradeSettlement>" + telo + "</ram:ApplicableHeaderTradeSettlement>";
}
}  // namespace

TEST(Cii, HlavickaAPoznamky) {
  const auto d = cii("<ram:GuidelineSpecifiedDocumentContextParameter><ram:ID>urn:factur-x.eu:1p0:minimum</ram:ID>"
                     "</ram:GuidelineSpecifiedDocumentContextParameter>",
                     "<ram:ID>R-1</ram:ID><ram:TypeCode>381</ram:TypeCode><ram:IssueDateTime><udt:DateTimeString format=\"102\">"
                     "20240115</udt:DateTimeString></ram:IssueDateTime><ram:IncludedNote><ram:Content>Text</ram:Content>"
                     "<ram:SubjectCode>AAI</ram:SubjectCode></ram:IncludedNote><ram:IncludedNote><ram:SubjectCode>X</ram:SubjectCode>"
                     "</ram:IncludedNote><ram:IncludedNote><ram:Content>Iba</ram:Content></ram:IncludedNote>",
                     vyrovnanie("<ram:SpecifiedTradeSettlementHeaderMonetarySummation><ram:DuePayableAmount>10</ram:DuePayableAmount>"
                                "</ram:SpecifiedTradeSettlementHeaderMonetarySummation>"));
  // Type code 381 is read as a credit note.
  EXPECT_EQ(d.druh, "dobropis");
  // A format 102 date, written as digits only, becomes an ISO date.
  EXPECT_EQ(d.datumVystavenia, "2024-01-15");
  // A note with a subject code is prefixed "#AAI# ". A note with a code but no content is dropped,
  // and content without a code is kept as it is.
  EXPECT_EQ(d.poznamky, (std::vector<std::string>{"#AAI# Text", "Iba"}));
  // The guideline ID that ends in "minimum" selects the MINIMUM profile label.
  EXPECT_EQ(nazovFormatu(d), "Factur-X / ZUGFeRD MINIMUM");
  EXPECT_TRUE(d.polozky.empty());
  EXPECT_EQ(d.sumy.naUhradu, 10.0);
  // No InvoiceCurrencyCode is given, and the currency still reads as EUR.
  EXPECT_EQ(d.mena, "EUR");
  // Empty sections give the defaults: an invoice with an empty number and no supplier name.
  const auto prazdny = cii("", "", "");
  EXPECT_EQ(prazdny.druh, "faktura");
  EXPECT_EQ(prazdny.cislo, "");
  EXPECT_FALSE(prazdny.dodavatel.nazov);
}

TEST(Cii, DaneAPlatba) {
  const auto d = cii("", "", vyrovnanie(
      "<ram:PaymentReference>VS 77</ram:PaymentReference><ram:TaxCurrencyCode>CZK</ram:TaxCurrencyCode>"
      "<ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode><ram:CreditorReferenceID>CRED</ram:CreditorReferenceID>"
      "<ram:SpecifiedTradeSettlementPaymentMeans><ram:TypeCode>59</ram:TypeCode>"
      "<ram:PayerPartyDebtorFinancialAccount><ram:IBANID>DE02 1203</ram:IBANID></ram:PayerPartyDebtorFinancialAccount>"
      "</ram:SpecifiedTradeSettlementPaymentMeans>"
      "<ram:SpecifiedTradeSettlementPaymentMeans><ram:TypeCode>30</ram:TypeCode><ram:Information>Prevod</ram:Information>"
      "<ram:PayeePartyCreditorFinancialAccount><ram:IBANID>SK31 1200 0000 1987 4263 7541</ram:IBANID></ram:PayeePartyCreditorFinancialAccount>"
      "<ram:PayeeSpecifiedCreditorFinancialInstitution><ram:BICID>TATRSKBX</ram:BICID></ram:PayeeSpecifiedCreditorFinancialInstitution>"
      "</ram:SpecifiedTradeSettlementPaymentMeans>"
      "<ram:ApplicableTradeTax><ram:CalculatedAmount>20</ram:CalculatedAmount><ram:BasisAmount>100</ram:BasisAmount>"
      "<ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>20</ram:RateApplicablePercent></ram:ApplicableTradeTax>"
      "<ram:ApplicableTradeTax><ram:TaxPointDate><udt:DateString>20240201</udt:DateString></ram:TaxPointDate></ram:ApplicableTradeTax>"
      "<ram:SpecifiedTradeAllowanceCharge><ram:ChargeIndicator><udt:Indicator>true</udt:Indicator></ram:ChargeIndicator>"
      "<ram:ActualAmount>5</ram:ActualAmount></ram:SpecifiedTradeAllowanceCharge>"
      "<ram:SpecifiedLogisticsServiceCharge><ram:Description>Doprava</ram:Description><ram:AppliedAmount>3</ram:AppliedAmount>"
      "</ram:SpecifiedLogisticsServiceCharge>"
      "<ram:SpecifiedTradeAllowanceCharge><ram:ChargeIndicator><udt:Indicator>false</udt:Indicator></ram:ChargeIndicator>"
      "<ram:ActualAmount>2</ram:ActualAmount></ram:SpecifiedTradeAllowanceCharge>"
      "<ram:SpecifiedTradePaymentTerms><ram:Description>A</ram:Description></ram:SpecifiedTradePaymentTerms>"
      "<ram:SpecifiedTradePaymentTerms><ram:Description>B</ram:Description><ram:DueDateDateTime><udt:DateTimeString>20240301"
      "</udt:DateTimeString></ram:DueDateDateTime><ram:DirectDebitMandateID>M-1</ram:DirectDebitMandateID></ram:SpecifiedTradePaymentTerms>"
      "<ram:SpecifiedTradeSettlementHeaderMonetarySummation><ram:TaxTotalAmount>20</ram:TaxTotalAmount>"
      "<ram:TaxTotalAmount currencyID=\"CZK\">500</ram:TaxTotalAmount></ram:SpecifiedTradeSettlementHeaderMonetarySummation>"));
  // The TaxTotalAmount without currencyID is the document's VAT. The one carrying CZK, the
  // TaxCurrencyCode, goes into dphMenaUctovania.
  EXPECT_EQ(d.sumy.dph, 20.0);
  ASSERT_TRUE(d.sumy.dphMenaUctovania);
  EXPECT_EQ(d.sumy.dphMenaUctovania->suma, 500.0);
  // The tax point date comes from a second ApplicableTradeTax that has no amounts, and that entry
  // still counts in rozpisDph, which therefore has 2 entries.
  EXPECT_EQ(d.datumDanovy, "2024-02-01");
  EXPECT_EQ(d.datumSplatnosti, "2024-03-01");
  // Descriptions from several payment terms are joined by a newline; the due date and the mandate
  // come from the term that has them.
  EXPECT_EQ(d.platba.podmienky, "A\nB");
  // The code comes from the first payment means. The text comes from the second, the only one with
  // Information.
  EXPECT_EQ(d.platba.sposobKod, "59");
  EXPECT_EQ(d.platba.sposobText, "Prevod");
  // Only payee accounts are listed, and their IBAN loses its spaces.
  ASSERT_EQ(d.platba.ucty.size(), 1u);
  EXPECT_EQ(d.platba.ucty[0].iban, "SK3112000000198742637541");
  EXPECT_EQ(d.platba.ucty[0].bic, "TATRSKBX");
  ASSERT_TRUE(d.platba.inkaso);
  // The payer's debit account goes into inkaso with its spaces kept.
  EXPECT_EQ(d.platba.inkaso->ucetPlatitela, "DE02 1203");
  EXPECT_EQ(d.platba.inkaso->mandat, "M-1");
  EXPECT_EQ(d.platba.inkaso->veritel, "CRED");
  // Only the number is kept from "VS 77".
  EXPECT_EQ(d.platba.vs, "77");
  // Allowances and charges keep their order from the document. The logistics charge is appended
  // after them, although it stands between them in the XML.
  ASSERT_EQ(d.zlavyPrirazky.size(), 3u);
  EXPECT_TRUE(d.zlavyPrirazky[0].prirazka);
  EXPECT_FALSE(d.zlavyPrirazky[1].prirazka);
  EXPECT_TRUE(d.zlavyPrirazky[2].prirazka);  // the logistics charge comes last
  EXPECT_EQ(d.zlavyPrirazky[2].dovod, "Doprava");
  // Two entries: the rate entry and the date-only one.
  ASSERT_EQ(d.rozpisDph.size(), 2u);
  EXPECT_EQ(d.rozpisDph[0].zaklad, 100.0);
}

TEST(Cii, StranyAPolozky) {
  const auto d = cii("", "",
      "<ram:IncludedSupplyChainTradeLineItem><ram:AssociatedDocumentLineDocument><ram:LineID>1</ram:LineID>"
      "</ram:AssociatedDocumentLineDocument><ram:SpecifiedTradeProduct><ram:Name>Sada</ram:Name></ram:SpecifiedTradeProduct>"
      "</ram:IncludedSupplyChainTradeLineItem>"
      "<ram:IncludedSupplyChainTradeLineItem><ram:AssociatedDocumentLineDocument><ram:LineID>1.1</ram:LineID>"
      "<ram:ParentLineID>1</ram:ParentLineID><ram:IncludedNote><ram:Content>n</ram:Content></ram:IncludedNote>"
      "</ram:AssociatedDocumentLineDocument><ram:SpecifiedLineTradeAgreement><ram:GrossPriceProductTradePrice>"
      "<ram:ChargeAmount>12</ram:ChargeAmount><ram:BasisQuantity>10</ram:BasisQuantity></ram:GrossPriceProductTradePrice>"
      "<ram:NetPriceProductTradePrice><ram:ChargeAmount>10</ram:ChargeAmount></ram:NetPriceProductTradePrice>"
      "</ram:SpecifiedLineTradeAgreement><ram:SpecifiedLineTradeDelivery><ram:BilledQuantity unitCode=\"C62\">2"
      "</ram:BilledQuantity></ram:SpecifiedLineTradeDelivery><ram:SpecifiedLineTradeSettlement><ram:ApplicableTradeTax>"
      "<ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>19</ram:RateApplicablePercent></ram:ApplicableTradeTax>"
      "<ram:SpecifiedTradeSettlementLineMonetarySummation><ram:LineTotalAmount>2</ram:LineTotalAmount>"
      "</ram:SpecifiedTradeSettlementLineMonetarySummation></ram:SpecifiedLineTradeSettlement></ram:IncludedSupplyChainTradeLineItem>"
      "<ram:ApplicableHeaderTradeAgreement><ram:SellerTradeParty><ram:SpecifiedLegalOrganization><ram:ID>12345678</ram:ID>"
      "<ram:TradingBusinessName>Značka</ram:TradingBusinessName></ram:SpecifiedLegalOrganization>"
      "<ram:URIUniversalCommunication><ram:URIID schemeID=\"0245\">2020123456</ram:URIID></ram:URIUniversalCommunication>"
      "<ram:SpecifiedTaxRegistration><ram:ID schemeID=\"FC\">SK2020999999</ram:ID></ram:SpecifiedTaxRegistration>"
      "<ram:SpecifiedTaxRegistration><ram:ID schemeID=\"VA\">SK2020123456</ram:ID></ram:SpecifiedTaxRegistration>"
      "</ram:SellerTradeParty><ram:AdditionalReferencedDocument><ram:IssuerAssignedID>T-1</ram:IssuerAssignedID>"
      "<ram:TypeCode>50</ram:TypeCode></ram:AdditionalReferencedDocument><ram:AdditionalReferencedDocument>"
      "<ram:IssuerAssignedID>A-1</ram:IssuerAssignedID><ram:TypeCode>916</ram:TypeCode><ram:AttachmentBinaryObject "
      "mimeCode=\"text/csv\" filename=\"a.csv\">QU\n JD</ram:AttachmentBinaryObject></ram:AdditionalReferencedDocument>"
      "</ram:ApplicableHeaderTradeAgreement>");
  // Trading name and legal organisation sit in SpecifiedLegalOrganization, with no Name element.
  EXPECT_FALSE(d.dodavatel.nazov);  // a trading name alone is not the name
  EXPECT_EQ(d.dodavatel.obchodnyNazov, "Značka");
  // The legal organisation ID becomes the IČO.
  EXPECT_EQ(d.dodavatel.ico, "12345678");
  // The FC tax registration SK2020999999 is not used for dic here.
  EXPECT_EQ(d.dodavatel.dic, "2020123456");  // the endpoint comes first
  // The VA tax registration becomes the IČ DPH.
  EXPECT_EQ(d.dodavatel.icDph, "SK2020123456");
  ASSERT_EQ(d.polozky.size(), 2u);
  // A line with a ParentLineID is marked as outside the total, while its parent line is not.
  EXPECT_FALSE(d.polozky[0].mimoSuctu);
  EXPECT_EQ(d.polozky[1].mimoSuctu, true);
  EXPECT_EQ(d.polozky[1].zakladMnozstva, 10.0);  // from the gross price when the net price has none
  // The unit is taken from the unitCode of BilledQuantity.
  EXPECT_EQ(d.polozky[1].jednotka, "C62");
  EXPECT_EQ(d.polozky[1].poznamka, "n");
  // A referenced document with type code 50 becomes the tender reference. Type 916 with binary
  // content becomes an attachment, so there is only one attachment.
  EXPECT_EQ(d.referencie.tender, "T-1");
  ASSERT_EQ(d.prilohy.size(), 1u);
  // Whitespace inside the binary content is removed.
  EXPECT_EQ(d.prilohy[0].data, "QUJD");
  EXPECT_EQ(d.prilohy[0].nazovSuboru, "a.csv");
}

namespace {
Doklad zugferd1(const char* subor) {
  // The fixture is read in binary mode so its bytes reach the parser unchanged. If the file cannot
  // be opened, the string is empty.
  std::ifstream f(std::string(KVADREL_FIXTURES) + "/zugferd1/" + subor, std::ios::binary);
  const std::string xml((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto r = parsujXml(xml);
  if (auto* e = std::get_if<std::string>(&r)) {
    ADD_FAILURE() << *e;
    return {};
  }
  return citajZugferd1(std::get<std::shared_ptr<XmlStrom>>(r)->koren());
}
}  // namespace

// ZUGFeRD 1.0 names its elements differently (HeaderExchangedDocument, ApplicableSupplyChainTrade…,
// ApplicablePercent, referenced documents by ID): the same fields arrive in the model.
TEST(Zugferd1, ComfortDoModelu) {
  const auto d = zugferd1("comfort.xml");
  // The format tag is "zugferd1", and the profile from the fixture appears in the label.
  EXPECT_EQ(d.format, "zugferd1");
  EXPECT_EQ(nazovFormatu(d), "ZUGFeRD 1.0 (COMFORT)");
  EXPECT_EQ(d.druh, "faktura");
  EXPECT_EQ(d.datumVystavenia, "2017-08-15");
  EXPECT_EQ(d.datumDodania, "2017-08-10");
  EXPECT_EQ(d.datumSplatnosti, "2017-09-14");
  // Notes keep the same "#code# text" form as CII notes.
  EXPECT_EQ(d.poznamky, std::vector<std::string>{"#AAI# Vielen Dank für Ihren Auftrag."});
  EXPECT_EQ(d.dodavatel.nazov, "Bürobedarf Nord GmbH");
  EXPECT_EQ(d.dodavatel.icDph, "DE987654321");
  EXPECT_EQ(d.dodavatel.dic, "22/815/04711");
  EXPECT_EQ(d.dodavatel.kontakt->email, "rechnung@buero-nord.example");
  EXPECT_EQ(d.odberatel.adresa->krajina, "SK");
  EXPECT_EQ(d.referencie.kupujuci, "KD-4711");
  EXPECT_EQ(d.referencie.objednavka, "BEST-2017-77");
  EXPECT_EQ(d.referencie.zmluva, "RV-2016-3");
  EXPECT_EQ(d.referencie.dodaciList, "LS-0815");
  // The tax breakdown keeps the fixture's order: 19 % first, then 7 %.
  ASSERT_EQ(d.rozpisDph.size(), 2u);
  EXPECT_EQ(d.rozpisDph[0].sadzba, 19);
  EXPECT_EQ(d.rozpisDph[1].sadzba, 7);
  EXPECT_EQ(d.rozpisDph[1].kategoria, "S");
  ASSERT_EQ(d.zlavyPrirazky.size(), 2u);
  EXPECT_FALSE(d.zlavyPrirazky[0].prirazka);
  // Document-level allowances and charges carry their VAT rate.
  EXPECT_EQ(d.zlavyPrirazky[0].dphSadzba, 19);
  EXPECT_TRUE(d.zlavyPrirazky[1].prirazka);
  EXPECT_EQ(d.zlavyPrirazky[1].dovod, "Versandkosten");
  EXPECT_EQ(d.zlavyPrirazky[1].dphSadzba, 19);
  ASSERT_EQ(d.polozky.size(), 2u);
  // The figures add up: gross price 21 minus discount 1 gives a net price of 20, and 10 × 20 = 200
  // is the line amount.
  EXPECT_EQ(d.polozky[0].mnozstvo, 10);
  EXPECT_EQ(d.polozky[0].jednCena, 20);
  EXPECT_EQ(d.polozky[0].hrubaCena, 21);
  EXPECT_EQ(d.polozky[0].zlavaZCeny, 1);
  EXPECT_EQ(d.polozky[0].suma, 200);
  EXPECT_EQ(d.polozky[0].dphSadzba, 19);
  EXPECT_EQ(d.polozky[1].dphSadzba, 7);
  ASSERT_EQ(d.platba.ucty.size(), 1u);
  EXPECT_EQ(d.platba.ucty[0].iban, "DE02120300000000202051");
  EXPECT_EQ(d.platba.ucty[0].bic, "BYLADEM1001");
  EXPECT_EQ(d.platba.sposobKod, "58");
  // The prepaid amount of 50 and the amount due of 241.5 are taken as given.
  EXPECT_EQ(d.sumy.uhradene, 50);
  EXPECT_EQ(d.sumy.naUhradu, 241.5);
}

TEST(Zugferd1, ExtendedDobropis) {
  // An EXTENDED fixture with a credit note type.
  const auto d = zugferd1("extended-dobropis.xml");
  EXPECT_EQ(nazovFormatu(d), "ZUGFeRD 1.0 (EXTENDED)");
  EXPECT_EQ(d.druh, "dobropis");
  ASSERT_TRUE(d.obdobie);
  // The billing period fills both od and do_.
  EXPECT_EQ(d.obdobie->od, "2018-01-01");
  EXPECT_EQ(d.obdobie->do_, "2018-01-31");
  ASSERT_EQ(d.referencie.predchadzajuce.size(), 1u);
  EXPECT_EQ(d.referencie.predchadzajuce[0].cislo, "RE-2017-0991");
  ASSERT_EQ(d.rozpisDph.size(), 1u);
  EXPECT_EQ(d.rozpisDph[0].kategoria, "E");
  // An exempt category keeps its exemption reason text.
  EXPECT_EQ(d.rozpisDph[0].dovod, "Umsatzsteuerbefreit nach § 6 Abs. 1 Z 11 UStG");
  ASSERT_EQ(d.polozky.size(), 1u);
  // The base quantity of 1 is read in this format too.
  EXPECT_EQ(d.polozky[0].zakladMnozstva, 1);
  EXPECT_EQ(d.polozky[0].poznamka, "Kurs abgesagt");
  // Without a known profile the label names the version alone.
  auto bez = d;
  bez.profil.reset();
  EXPECT_EQ(nazovFormatu(bez), "ZUGFeRD 1.0");
}
