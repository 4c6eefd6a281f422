/*
 * Tests the UBL reader on its own. XML is parsed into a tree and citajUbl reads the root into a
 * Doklad, without the file-level pipeline. A fixed header opens an Invoice root with the cac and
 * cbc prefixes bound, and helpers append a body and close the root, or wrap party content as the
 * supplier. A parse failure is recorded as a non-fatal failure, and the test goes on with a
 * default Doklad.
 */
#include <gtest/gtest.h>

#include "intake/nacitanie.h"
#include "intake/ukazka.h"
#include "reader/operacie.h"
#include "reader/ubl.h"
#include "reader/xml.h"

using namespace kvadrel;

namespace {
// The root is left open, so faktura must append the closing tag after the body.
constexpr const char* kHlavicka =
    R"(<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2" )"
    R"(xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2" )"
    R"(xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">)";

// parsujXml returns either an error string or a shared tree. The error path returns an empty
// Doklad, so later expectations report their own failures instead of crashing on an absent tree.
Doklad citaj(const std::string& xml) {
  auto r = parsujXml(xml);
  if (auto* e = std::get_if<std::string>(&r)) {
    ADD_FAILURE() << *e;
    return {};
  }
  return citajUbl(std::get<std::shared_ptr<XmlStrom>>(r)->koren());
}

Doklad faktura(const std::string& telo) { return citaj(std::string(kHlavicka) + telo + "</Invoice>"); }

// Wraps party content as the supplier, so the tests read it back through d.dodavatel.
std::string strana(const std::string& telo) {
  return "<cac:AccountingSupplierParty><cac:Party>" + telo + "</cac:Party></cac:AccountingSupplierParty>";
}
}  // namespace

// The built-in sample invoice is read with the Peppol profile. Every supplier identifier maps to
// the IČO, DIČ or IČ DPH, which leaves the further identifiers empty. The payment reference also
// yields the VS.
TEST(Ubl, UkazkovaFaktura) {
  const auto d = citaj(std::string(ukazkaXml()));
  EXPECT_EQ(nazovFormatu(d), "Peppol BIS Billing 3.0 (UBL Invoice)");
  EXPECT_EQ(d.druh, "faktura");
  EXPECT_EQ(d.typKod, "380");
  EXPECT_EQ(d.mena, "EUR");
  EXPECT_EQ(d.cislo, "2026045");
  EXPECT_EQ(d.datumSplatnosti, "2026-10-29");
  EXPECT_EQ(d.dodavatel.icDph, "SK2020123456");
  EXPECT_EQ(d.dodavatel.ico, "12345679");
  EXPECT_EQ(d.dodavatel.dic, "2020123456");
  EXPECT_EQ(d.dodavatel.nazov, "Vzorový dodávateľ s.r.o.");
  EXPECT_FALSE(d.dodavatel.obchodnyNazov);
  EXPECT_TRUE(d.dodavatel.identifikatory.empty());
  EXPECT_EQ(d.odberatel.dic, "2120987654");
  EXPECT_EQ(d.platba.sposobKod, "30");
  EXPECT_EQ(d.platba.referencia, "2026045");
  EXPECT_EQ(d.platba.vs, "2026045");
  ASSERT_EQ(d.platba.ucty.size(), 1u);
  EXPECT_EQ(d.platba.ucty[0].iban, "SK3112000000198742637541");
  ASSERT_EQ(d.rozpisDph.size(), 2u);
  EXPECT_EQ(d.rozpisDph[0].sadzba, 23.0);
  EXPECT_EQ(d.rozpisDph[1].sadzba, 5.0);
  ASSERT_EQ(d.polozky.size(), 3u);
  EXPECT_EQ(d.polozky[1].jednotka, "HUR");
  EXPECT_EQ(d.polozky[1].mnozstvo, 12.5);
  EXPECT_EQ(d.polozky[0].popis, "Návrh a nasadenie");
  EXPECT_EQ(d.sumy.naUhradu, 1702.29);
  EXPECT_EQ(d.sumy.dph, 312.49);
  EXPECT_EQ(d.poznamky, std::vector<std::string>{"Ďakujeme za objednávku."});
  EXPECT_EQ(d.dodavatel.adresa->riadky, std::vector<std::string>{"Ukážková 12"});
  EXPECT_EQ(d.dodavatel.adresa->krajina, "SK");
}

// One TaxTotal is in the document currency and has a subtotal, and it gives the breakdown and the
// VAT of 23. The other is only in the CZK tax currency and becomes the accounting-currency amount
// of 575 CZK. The result must be the same in both orders.
TEST(Ubl, DaneVDvochMenach) {
  const std::string eur =
      R"(<cac:TaxTotal><cbc:TaxAmount currencyID="EUR">23</cbc:TaxAmount><cac:TaxSubtotal>)"
      R"(<cbc:TaxableAmount>100</cbc:TaxableAmount><cbc:TaxAmount>23</cbc:TaxAmount>)"
      R"(<cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>23</cbc:Percent></cac:TaxCategory></cac:TaxSubtotal></cac:TaxTotal>)";
  const std::string czk = R"(<cac:TaxTotal><cbc:TaxAmount currencyID="CZK">575</cbc:TaxAmount></cac:TaxTotal>)";
  const std::string meny = "<cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode><cbc:TaxCurrencyCode>CZK</cbc:TaxCurrencyCode>";
  for (const auto& poradie : {eur + czk, czk + eur}) {
    const auto d = faktura(meny + poradie);
    ASSERT_EQ(d.rozpisDph.size(), 1u);
    EXPECT_EQ(d.sumy.dph, 23.0);
    ASSERT_TRUE(d.sumy.dphMenaUctovania);
    EXPECT_EQ(d.sumy.dphMenaUctovania->suma, 575.0);
    EXPECT_EQ(d.sumy.dphMenaUctovania->mena, "CZK");
  }
  // With no currencies declared, the only TaxTotal gives the VAT of 5 and no accounting-currency
  // amount.
  const auto bezMeny = faktura("<cac:TaxTotal><cbc:TaxAmount>5</cbc:TaxAmount></cac:TaxTotal>");
  EXPECT_EQ(bezMeny.sumy.dph, 5.0);
  EXPECT_FALSE(bezMeny.sumy.dphMenaUctovania);
}

// The code from the first PaymentMeans, 58, is kept, while the text comes from the name attribute
// on the second one. Each PayeeFinancialAccount gives an account, and spaces are removed from the
// IBAN.
TEST(Ubl, Platba) {
  const auto d = faktura(
      "<cac:PaymentMeans><cbc:PaymentMeansCode>58</cbc:PaymentMeansCode></cac:PaymentMeans>"
      "<cac:PaymentMeans><cbc:PaymentMeansCode name=\"Prevod\">30</cbc:PaymentMeansCode>"
      "<cbc:PaymentID>VS 123 KS 0308</cbc:PaymentID>"
      "<cac:PayeeFinancialAccount><cbc:ID>SK31 1200 0000 1987 4263 7541</cbc:ID>"
      "<cac:FinancialInstitutionBranch><cbc:ID>TATRSKBX</cbc:ID></cac:FinancialInstitutionBranch></cac:PayeeFinancialAccount>"
      "<cac:CardAccount><cbc:PrimaryAccountNumberID>1234</cbc:PrimaryAccountNumberID></cac:CardAccount>"
      "<cac:PaymentMandate><cbc:ID>M1</cbc:ID><cac:PayerFinancialAccount><cbc:ID>DE02</cbc:ID></cac:PayerFinancialAccount></cac:PaymentMandate>"
      "</cac:PaymentMeans>"
      "<cac:PaymentMeans><cac:PayeeFinancialAccount><cbc:ID>19-2000145399/0800</cbc:ID></cac:PayeeFinancialAccount></cac:PaymentMeans>"
      "<cac:PaymentMeans><cac:PayeeFinancialAccount><cbc:Name>bez čísla</cbc:Name></cac:PayeeFinancialAccount></cac:PaymentMeans>"
      "<cac:PaymentTerms><cbc:Note>14 dní</cbc:Note></cac:PaymentTerms><cac:PaymentTerms><cbc:Note>2 % skonto</cbc:Note></cac:PaymentTerms>");
  // The means with code 30 does not replace code 58, but its name fills the text.
  EXPECT_EQ(d.platba.sposobKod, "58");
  EXPECT_EQ(d.platba.sposobText, "Prevod");
  ASSERT_EQ(d.platba.ucty.size(), 3u);
  EXPECT_EQ(d.platba.ucty[0].iban, "SK3112000000198742637541");
  EXPECT_EQ(d.platba.ucty[0].bic, "TATRSKBX");
  // A number that is not an IBAN is kept as written, including the bank code after the slash.
  EXPECT_EQ(d.platba.ucty[1].cislo, "19-2000145399/0800");
  EXPECT_FALSE(d.platba.ucty[1].iban);
  // An account with only a name is still listed, with neither an IBAN nor a number.
  EXPECT_FALSE(d.platba.ucty[2].iban || d.platba.ucty[2].cislo);
  EXPECT_EQ(d.platba.karta, "1234");
  EXPECT_EQ(d.platba.inkaso->mandat, "M1");
  EXPECT_EQ(d.platba.inkaso->ucetPlatitela, "DE02");
  // The notes from both PaymentTerms are joined with a newline.
  EXPECT_EQ(d.platba.podmienky, "14 dní\n2 % skonto");
  // The VS and KS come from the labelled PaymentID "VS 123 KS 0308".
  EXPECT_EQ(d.platba.vs, "123");
  EXPECT_EQ(d.platba.ks, "0308");
}

TEST(Ubl, Strany) {
  // A tax scheme other than VAT fills dic without SK; a second one does not overwrite it.
  auto d = faktura(strana(
      "<cac:PartyTaxScheme><cbc:CompanyID>SK2020123456</cbc:CompanyID><cac:TaxScheme><cbc:ID>TAX</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>"
      "<cac:PartyTaxScheme><cbc:CompanyID>999</cbc:CompanyID><cac:TaxScheme><cbc:ID>fc</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>"
      "<cac:PartyName><cbc:Name>Obchod</cbc:Name></cac:PartyName>"));
  EXPECT_EQ(d.dodavatel.dic, "2020123456");
  EXPECT_EQ(d.dodavatel.nazov, "Obchod");
  // With only a PartyName, it becomes the name and there is no trade name.
  EXPECT_FALSE(d.dodavatel.obchodnyNazov);

  d = faktura(strana("<cac:PartyName><cbc:Name>Značka</cbc:Name></cac:PartyName>"
                     "<cac:PartyLegalEntity><cbc:RegistrationName>Firma s.r.o.</cbc:RegistrationName>"
                     "<cbc:CompanyID>12345678</cbc:CompanyID></cac:PartyLegalEntity>"));
  // A legal registration name takes the name slot and moves the PartyName into the trade name. Its
  // eight-digit CompanyID becomes the IČO.
  EXPECT_EQ(d.dodavatel.nazov, "Firma s.r.o.");
  EXPECT_EQ(d.dodavatel.obchodnyNazov, "Značka");
  EXPECT_EQ(d.dodavatel.ico, "12345678");

  // A nine-digit legal CompanyID is not an IČO. It is kept as a further identifier.
  d = faktura(strana("<cac:PartyLegalEntity><cbc:CompanyID>123456789</cbc:CompanyID></cac:PartyLegalEntity>"));
  EXPECT_FALSE(d.dodavatel.ico);
  ASSERT_EQ(d.dodavatel.identifikatory.size(), 1u);
  EXPECT_EQ(d.dodavatel.identifikatory[0].hodnota, "123456789");

  // The party identification wins over the endpoint, which is assigned last.
  d = faktura(strana("<cbc:EndpointID schemeID=\"0158\">11111111</cbc:EndpointID>"
                     "<cac:PartyIdentification><cbc:ID schemeID=\"0158\">22222222</cbc:ID></cac:PartyIdentification>"
                     "<cac:PostalAddress><cbc:StreetName>Hlavná</cbc:StreetName><cbc:BuildingNumber>5</cbc:BuildingNumber>"
                     "<cac:AddressLine><cbc:Line>2. poschodie</cbc:Line></cac:AddressLine><cac:Country><cbc:IdentificationCode>sk</cbc:IdentificationCode></cac:Country></cac:PostalAddress>"
                     "<cac:Contact><cbc:ElectronicMail>a@b.sk</cbc:ElectronicMail></cac:Contact>"));
  EXPECT_EQ(d.dodavatel.ico, "22222222");
  EXPECT_EQ(d.dodavatel.endpoint->hodnota, "11111111");
  // The street and building number are joined with a space, and the extra address line follows.
  // The country code is turned to upper case.
  EXPECT_EQ(d.dodavatel.adresa->riadky, (std::vector<std::string>{"Hlavná 5", "2. poschodie"}));
  EXPECT_EQ(d.dodavatel.adresa->krajina, "SK");
  EXPECT_EQ(d.dodavatel.kontakt->email, "a@b.sk");

  // A region alone makes no address; an absent party is an empty one.
  d = faktura(strana("<cac:PostalAddress><cbc:CountrySubentity>BA</cbc:CountrySubentity></cac:PostalAddress>"));
  EXPECT_FALSE(d.dodavatel.adresa);
  EXPECT_FALSE(d.odberatel.nazov);
}

TEST(Ubl, DicBezPredponyAMedzier) {
  // "SK" comes off first, then the value is trimmed: a space after the prefix is no part of the number.
  const std::vector<std::string> pripady{
      "<cac:PartyIdentification><cbc:ID schemeID=\"0245\">SK 2020123456</cbc:ID></cac:PartyIdentification>",
      "<cac:PartyIdentification><cbc:ID schemeID=\"0245\"> sk\t2020123456 </cbc:ID></cac:PartyIdentification>",
      "<cac:PartyTaxScheme><cbc:CompanyID>SK 2020123456</cbc:CompanyID>"
      "<cac:TaxScheme><cbc:ID>TAX</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>"};
  // All three forms, with a space, a lower-case prefix with a tab, or a tax scheme, give the same
  // ten digits.
  for (const auto& p : pripady) EXPECT_EQ(faktura(strana(p)).dodavatel.dic, "2020123456") << p;
}

// The root is a CreditNote, so type code 380 still gives dobropis. Lines are read whether the
// quantity is CreditedQuantity or InvoicedQuantity.
TEST(Ubl, DobropisAMnozstva) {
  const std::string hlava =
      R"(<CreditNote xmlns="urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2" )"
      R"(xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2" )"
      R"(xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">)"
      "<cbc:CreditNoteTypeCode>380</cbc:CreditNoteTypeCode>";
  const auto d = citaj(hlava +
                       "<cac:CreditNoteLine><cbc:CreditedQuantity unitCode=\"C62\">-2</cbc:CreditedQuantity>"
                       "<cbc:LineExtensionAmount>-20</cbc:LineExtensionAmount></cac:CreditNoteLine>"
                       "<cac:CreditNoteLine><cbc:InvoicedQuantity unitCode=\"H87\">3</cbc:InvoicedQuantity></cac:CreditNoteLine>"
                       "</CreditNote>");
  EXPECT_EQ(d.druh, "dobropis");
  EXPECT_EQ(d.syntax, "UBL 2.1 CreditNote");
  ASSERT_EQ(d.polozky.size(), 2u);
  EXPECT_EQ(d.polozky[0].mnozstvo, -2.0);
  EXPECT_EQ(d.polozky[0].suma, -20.0);  // never re-signed
  EXPECT_EQ(d.polozky[1].mnozstvo, 3.0);
  EXPECT_EQ(d.polozky[1].jednotka, "H87");
}

// The InvoiceDocumentReference goes into the preceding documents together with its date. The
// reference with code 130 becomes an "objekt" reference. The one with an attachment becomes an
// attachment instead, and the white space inside its embedded data is removed.
TEST(Ubl, PrilohyAReferencie) {
  const auto d = faktura(
      "<cac:BillingReference><cac:InvoiceDocumentReference><cbc:ID>F1</cbc:ID><cbc:IssueDate>2026-01-02</cbc:IssueDate>"
      "</cac:InvoiceDocumentReference></cac:BillingReference>"
      "<cac:AdditionalDocumentReference><cbc:ID>OBJ-1</cbc:ID><cbc:DocumentTypeCode>130</cbc:DocumentTypeCode></cac:AdditionalDocumentReference>"
      "<cac:AdditionalDocumentReference><cbc:ID>A1</cbc:ID><cbc:DocumentType>Výkaz</cbc:DocumentType>"
      "<cac:Attachment><cbc:EmbeddedDocumentBinaryObject mimeCode=\"application/pdf\" filename=\"v.pdf\">\n  QUJD\r\n  REVG\n"
      "</cbc:EmbeddedDocumentBinaryObject></cac:Attachment></cac:AdditionalDocumentReference>");
  ASSERT_EQ(d.referencie.ine.size(), 1u);
  EXPECT_EQ(d.referencie.ine[0].typ, "objekt");
  EXPECT_EQ(d.referencie.ine[0].hodnota, "OBJ-1");
  ASSERT_EQ(d.prilohy.size(), 1u);
  EXPECT_EQ(d.prilohy[0].data, "QUJDREVG");
  EXPECT_EQ(d.prilohy[0].popis, "Výkaz");
  EXPECT_EQ(d.prilohy[0].nazovSuboru, "v.pdf");
  ASSERT_EQ(d.referencie.predchadzajuce.size(), 1u);
  EXPECT_EQ(d.referencie.predchadzajuce[0].datum, "2026-01-02");
}

// An empty body gives the defaults: an empty number rather than an absent one, EUR, faktura, no
// delivery and no lines.
TEST(Ubl, PrazdnyKoren) {
  const auto d = faktura("");
  EXPECT_EQ(d.cislo, "");
  EXPECT_EQ(d.mena, "EUR");
  EXPECT_EQ(d.druh, "faktura");
  EXPECT_FALSE(d.dodanie);
  EXPECT_TRUE(d.polozky.empty());
}

// The line's two notes are joined with a newline. The price allowance gives the gross price from
// its BaseAmount, 11, and the price discount of 1. This stays separate from the line allowance of
// 2.
TEST(Ubl, Polozka) {
  const auto d = faktura(
      "<cac:InvoiceLine><cbc:ID>1</cbc:ID><cbc:Note>a</cbc:Note><cbc:Note>b</cbc:Note>"
      "<cbc:InvoicedQuantity unitCode=\"KGM\">2</cbc:InvoicedQuantity><cbc:LineExtensionAmount>18</cbc:LineExtensionAmount>"
      "<cac:InvoicePeriod><cbc:StartDate>2026-01-01</cbc:StartDate></cac:InvoicePeriod>"
      "<cac:OrderLineReference><cbc:LineID>7</cbc:LineID></cac:OrderLineReference>"
      "<cac:AllowanceCharge><cbc:ChargeIndicator>false</cbc:ChargeIndicator><cbc:Amount>2</cbc:Amount></cac:AllowanceCharge>"
      "<cac:Item><cbc:Name>Jablká</cbc:Name><cac:StandardItemIdentification><cbc:ID schemeID=\"0160\">123</cbc:ID></cac:StandardItemIdentification>"
      "<cac:CommodityClassification><cbc:ItemClassificationCode listID=\"STI\">9</cbc:ItemClassificationCode></cac:CommodityClassification>"
      "<cac:CommodityClassification><cbc:ItemClassificationCode>8</cbc:ItemClassificationCode></cac:CommodityClassification>"
      "<cac:AdditionalItemProperty><cbc:Name>Farba</cbc:Name></cac:AdditionalItemProperty></cac:Item>"
      "<cac:Price><cbc:PriceAmount>10</cbc:PriceAmount><cbc:BaseQuantity>1</cbc:BaseQuantity>"
      "<cac:AllowanceCharge><cbc:ChargeIndicator>false</cbc:ChargeIndicator><cbc:Amount>1</cbc:Amount><cbc:BaseAmount>11</cbc:BaseAmount></cac:AllowanceCharge></cac:Price>"
      "</cac:InvoiceLine>");
  ASSERT_EQ(d.polozky.size(), 1u);
  const auto& l = d.polozky[0];
  EXPECT_EQ(l.poznamka, "a\nb");
  EXPECT_EQ(l.hrubaCena, 11.0);
  EXPECT_EQ(l.zlavaZCeny, 1.0);
  ASSERT_EQ(l.zlavyPrirazky.size(), 1u);  // the price allowance is not a line allowance
  EXPECT_EQ(l.zlavyPrirazky[0].suma, 2.0);
  EXPECT_EQ(l.kodStandard->schema, "0160");
  // A classification code with a listID is written as "listID: code". One without a listID is
  // written as the code alone.
  EXPECT_EQ(l.klasifikacia, (std::vector<std::string>{"STI: 9", "8"}));
  // A property without a value keeps an empty value, and a period with only a start date has no
  // end date.
  EXPECT_EQ(l.atributy[0].hodnota, "");
  EXPECT_EQ(l.obdobie->od, "2026-01-01");
  EXPECT_FALSE(l.obdobie->do_);
  EXPECT_EQ(l.objednavkaRiadok, "7");
}
