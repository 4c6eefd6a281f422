// The second level of checks against the official unit tests: every expectation of an implemented
// rule is met (the rules that must fire fire, those that must not do not). CII, which has no official
// unit tests, against crafted files whose expected findings the official XSLT gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "checks/pravidla.h"
#include "checks/pravidla/spolocne.h"
#include "intake/nacitanie.h"
#include "present/jazyk.h"
#include "present/slovnik.h"
#include "reader/xml.h"
#include "zaklad/cisla.h"

using namespace kvadrel;
namespace fs = std::filesystem;

namespace {

// The validation artefacts sit beside the corpus directory named by KVADREL_CORPUS. Tests that
// need them skip when the directory does not exist.
const fs::path kValidacia = fs::path(KVADREL_CORPUS) / ".." / "validation";

// Reads the whole file as bytes and drops a leading XML declaration up to its "?>". Without the
// declaration, the text can be placed inside another element, as the envelope in KdeSaCiiPosudzuje
// does.
std::string citaj(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  auto t = s.str();
  if (t.starts_with("<?xml")) t.erase(0, t.find("?>") + 2);
  return t;
}

// Counts for one run over the unit-test files. spolu counts every in-scope expectation, splnene
// those that were met. neimplementovane counts expectations whose rule has no UBL implementation;
// these are tallied but not treated as failures.
struct Vysledok {
  std::size_t splnene = 0, spolu = 0;
  std::map<std::string, std::size_t> neimplementovane;  // rule id -> expectations
  std::vector<std::string> chyby;                       // unmet expectations of implemented rules
};

// Walks one folder of unit-test files, sorted by name so that reports and failure messages come
// out in a stable order.
void prejdi(const fs::path& priecinok, SadaPravidiel sada, Vysledok& v) {
  std::vector<fs::path> subory;
  for (const auto& e : fs::directory_iterator(priecinok))
    if (e.path().extension() == ".xml") subory.push_back(e.path());
  std::sort(subory.begin(), subory.end());
  for (const auto& subor : subory) {
    const auto text = citaj(subor);
    auto strom = parsujXml(text);
    auto* s = std::get_if<std::shared_ptr<XmlStrom>>(&strom);
    // A file that does not parse stops this folder walk, because ASSERT returns from the void
    // function; the failure names that file.
    ASSERT_NE(s, nullptr) << subor;
    const auto koren = (*s)->koren();
    // The rule ids listed under assert/scope decide which expectations a file contributes. An id
    // named in success, error or warning but outside the scope is ignored.
    std::set<std::string> rozsah;
    for (const auto& x : koren.vsetky("assert/scope")) rozsah.insert(std::string(x.text().value_or("")));
    // Tests are numbered from 1 in file order, including those skipped for lacking a document. The
    // "#n" in a message therefore points at the n-th test element.
    int cislo = 0;
    for (const auto& test : koren.deti("test")) {
      ++cislo;
      Prvok doklad;
      // The document is the test's Invoice or CreditNote child; if there are several, the last one
      // wins.
      for (const auto& d : test.deti())
        if (d.lokalneMeno() == "Invoice" || d.lokalneMeno() == "CreditNote") doklad = d;
      if (!doklad) continue;
      std::set<std::string> vystrelene;
      // Only the codes of the fired findings matter here; a rule firing twice counts once.
      for (const auto& u : skontrolujPravidla(doklad, sada)) vystrelene.insert(u.kod);
      auto posud = [&](const std::string& id, bool maVystrelit) {
        if (!rozsah.contains(id)) return;
        ++v.spolu;
        const auto* p = najdiPravidlo(id);
        // A rule that is unknown, or known but not judged on UBL, goes to neimplementovane instead
        // of being compared.
        if (!p || !p->naUbl) {
          ++v.neimplementovane[id];
          return;
        }
        // Met when the rule fired exactly as expected: fired for an error or warning, silent for a
        // success.
        if (vystrelene.contains(id) == maVystrelit) {
          ++v.splnene;
        } else {
          v.chyby.push_back(subor.filename().string() + " #" + std::to_string(cislo) + ": " + id +
                               (maVystrelit ? " should fire" : " should not fire"));
        }
      };
      for (const auto& a : test.deti("assert")) {
        // A success entry means the rule must stay silent. Error and warning entries both mean it
        // must fire, since only the fired ids are compared and not their level.
        for (const auto& x : a.deti("success")) posud(std::string(x.text().value_or("")), false);
        for (const auto& x : a.deti("error")) posud(std::string(x.text().value_or("")), true);
        for (const auto& x : a.deti("warning")) posud(std::string(x.text().value_or("")), true);
      }
    }
  }
}

// Prints the tally to standard output. The not-implemented figure counts expectations, not rules;
// the ids that follow are listed once each, in sorted map order.
void vypis(const char* nazov, const Vysledok& v) {
  std::size_t neimpl = 0;
  for (const auto& [id, n] : v.neimplementovane) neimpl += n;
  std::cout << nazov << ": expectations met " << v.splnene << " of " << v.spolu << " (" << neimpl
            << " of rules not implemented)\n";
  if (!v.neimplementovane.empty()) {
    std::cout << "  not implemented:";
    for (const auto& [id, n] : v.neimplementovane) std::cout << ' ' << id;
    std::cout << '\n';
  }
  for (const auto& c : v.chyby) std::cout << "  UNMET " << c << '\n';
}

}  // namespace

TEST(Pravidla, OficialneTestyEn16931) {
  // Without the validation artefacts the test is skipped, not failed.
  if (!fs::exists(kValidacia)) GTEST_SKIP() << "no validation artefacts";
  Vysledok v;
  prejdi(kValidacia / "en16931/test/Invoice-unit-UBL", SadaPravidiel::en16931, v);
  prejdi(kValidacia / "en16931/test/CreditNote-unit-UBL", SadaPravidiel::en16931, v);
  vypis("EN 16931 UBL", v);
  // More than 1000 judged expectations shows that both folders were found and read. An empty or
  // misplaced folder would otherwise pass with no unmet expectations.
  EXPECT_GT(v.spolu, 1000u);
  EXPECT_TRUE(v.chyby.empty()) << v.chyby.size() << " unmet expectations";
}

TEST(Pravidla, OficialneTestyPeppol) {
  if (!fs::exists(kValidacia)) GTEST_SKIP() << "no validation artefacts";
  Vysledok v;
  // Every folder whose name starts with "unit-UBL-" is walked into the same tally, so the summary
  // covers all Peppol and national UBL unit tests together.
  for (const auto& e : fs::directory_iterator(kValidacia / "peppol-bis3/rules"))
    if (e.path().filename().string().starts_with("unit-UBL-")) prejdi(e.path(), SadaPravidiel::peppol, v);
  vypis("Peppol BIS 3.0 UBL", v);
  EXPECT_TRUE(v.chyby.empty()) << v.chyby.size() << " unmet expectations";
  // Every Peppol and national rule the unit tests scope is judged on UBL.
  EXPECT_TRUE(v.neimplementovane.empty()) << v.neimplementovane.size() << " rules not implemented";
}

// Every implemented fatal rule has a message in both languages; warnings at least in English.
TEST(Pravidla, TextyPravidiel) {
  // Every rule needs an English text. Implemented fatal rules also need a Slovak one. Messages are
  // looked up under "k." plus klucPravidla of the id, and the Slovak lookup is expected to fall
  // back to English when the rule has no Slovak text.
  std::size_t impl = 0;
  for (const auto& p : vsetkyPravidla()) {
    EXPECT_FALSE(p.en.empty()) << p.id;
    if (!p.implementovane) continue;
    ++impl;
    if (p.fatalne) {
      EXPECT_FALSE(p.sk.empty()) << p.id;
    }
    const auto kluc = "k." + klucPravidla(p.id);
    EXPECT_EQ(preklad(Jazyk::en, kluc), p.en) << p.id;
    EXPECT_EQ(preklad(Jazyk::sk, kluc), p.sk.empty() ? p.en : p.sk) << p.id;
  }
  // More than 900 implemented rules guards against a rule table that came out nearly empty.
  EXPECT_GT(impl, 900u);
}

// Every rule bound to CII, of both sets, is judged on CII.
TEST(Pravidla, PravidlaCii) {
  // For every rule, being judged on CII (naCii) must equal being bound to CII (cii). Rules outside
  // the peppol set that are judged on CII must number exactly 806, and the peppol ones at least
  // 80.
  std::size_t cii = 0, peppol = 0;
  for (const auto& p : vsetkyPravidla()) {
    EXPECT_EQ(p.naCii, p.cii) << p.id;
    cii += p.naCii;
    peppol += p.naCii && p.sada == "peppol";
  }
  EXPECT_EQ(cii, 806u + peppol);
  EXPECT_GE(peppol, 80u);
}

// A valid CEN example with one thing changed per row (every occurrence of the text replaced): the
// findings, fatal and warnings, are exactly the rule ids the official XSLT gives on the same file
// (Saxon-HE). The rows reach what the corpus does not: each VAT category, allowances and charges,
// totals, code lists, the syntax binding, and contexts that an earlier rule takes over (the listID of
// the type code, the breakdown of category L, M or O).
namespace {

// One crafted variant of a CII file. nazov names it in messages. zmeny holds text pairs applied in
// order. ocakavane lists the expected rule ids separated by spaces, where an empty string means no
// finding.
struct UpravaCii {
  const char* nazov;
  std::vector<std::pair<std::string, std::string>> zmeny;
  const char* ocakavane;
};

// Each pair replaces every occurrence of its text, so a date pair changes every date with that
// value, and "kategoria O" changes the category in every CategoryCode it reaches. Several rows
// rename an element to ram:X to take it out of the structure while its content stays. Rows with an
// empty expectation check that no EN 16931 rule fires, for example a type code carrying a listID,
// or a charge indicator of 1.
const UpravaCii kUpravyCii[] = {
    {"kod typu s listID", {{"<ram:TypeCode>380</ram:TypeCode>", "<ram:TypeCode listID=\"UNCL1001\">380</ram:TypeCode>"}}, ""},
    {"kod typu mimo ciselnika", {{"<ram:TypeCode>380</ram:TypeCode>", "<ram:TypeCode>999</ram:TypeCode>"}}, "BR-CL-01"},
    {"cislo faktury prazdne", {{"<ram:ID>TOSL108</ram:ID>", "<ram:ID> </ram:ID>"}}, "BR-02"},
    {"datum mimo formatu 102", {{"20130410", "2013-04-10"}}, "CII-DT-097"},
    {"cislo faktury so schemou", {{"<ram:ID>TOSL108</ram:ID>", "<ram:ID schemeID=\"0088\">TOSL108</ram:ID>"}}, "CII-DT-005"},
    {"specifikacia s nazvom schemy", {{"<ram:ID>urn:cen.eu:en16931:2017</ram:ID>", "<ram:ID schemeName=\"x\">urn:cen.eu:en16931:2017</ram:ID>"}}, "CII-DT-001"},
    {"jazyk na koreni", {{"<rsm:CrossIndustryInvoice xmlns:xsi", "<rsm:CrossIndustryInvoice languageID=\"en\" xmlns:xsi"}}, "CII-DT-013"},
    {"mena mimo ciselnika", {{"DKK</ram:InvoiceCurrencyCode>", "XXX</ram:InvoiceCurrencyCode>"}}, "BR-CO-15"},
    {"kategoria O", {{"<ram:CategoryCode>S</ram:CategoryCode>", "<ram:CategoryCode>O</ram:CategoryCode>"}, {"<ram:RateApplicablePercent>25</ram:RateApplicablePercent>", ""}, {"<ram:CalculatedAmount>225</ram:CalculatedAmount>", "<ram:CalculatedAmount>0</ram:CalculatedAmount>"}}, "BR-CO-14 BR-O-02 BR-O-04 BR-O-10"},
    {"kategoria E", {{"<ram:CategoryCode>S</ram:CategoryCode>", "<ram:CategoryCode>E</ram:CategoryCode>"}, {"<ram:RateApplicablePercent>25</ram:RateApplicablePercent>", "<ram:RateApplicablePercent>0</ram:RateApplicablePercent>"}, {"<ram:CalculatedAmount>225</ram:CalculatedAmount>", "<ram:CalculatedAmount>0</ram:CalculatedAmount>"}}, "BR-CO-14 BR-E-10"},
    {"kategoria E s kodom oslobodenia", {{"<ram:CategoryCode>S</ram:CategoryCode>", "<ram:CategoryCode>E</ram:CategoryCode>"}, {"<ram:RateApplicablePercent>25</ram:RateApplicablePercent>", "<ram:RateApplicablePercent>0</ram:RateApplicablePercent>"}, {"<ram:CalculatedAmount>225</ram:CalculatedAmount>", "<ram:CalculatedAmount>0</ram:CalculatedAmount>"}, {"<ram:BasisAmount>900</ram:BasisAmount>", "<ram:BasisAmount>900</ram:BasisAmount><ram:ExemptionReasonCode>vatex-eu-79-c</ram:ExemptionReasonCode>"}}, "BR-CO-14"},
    {"kategoria AE", {{"<ram:CategoryCode>S</ram:CategoryCode>", "<ram:CategoryCode>AE</ram:CategoryCode>"}, {"<ram:RateApplicablePercent>25</ram:RateApplicablePercent>", "<ram:RateApplicablePercent>0</ram:RateApplicablePercent>"}, {"<ram:CalculatedAmount>225</ram:CalculatedAmount>", "<ram:CalculatedAmount>0</ram:CalculatedAmount>"}}, "BR-AE-02 BR-AE-04 BR-AE-10 BR-CO-14"},
    {"kategoria K", {{"<ram:CategoryCode>S</ram:CategoryCode>", "<ram:CategoryCode>K</ram:CategoryCode>"}, {"<ram:RateApplicablePercent>25</ram:RateApplicablePercent>", "<ram:RateApplicablePercent>0</ram:RateApplicablePercent>"}, {"<ram:CalculatedAmount>225</ram:CalculatedAmount>", "<ram:CalculatedAmount>0</ram:CalculatedAmount>"}}, "BR-CO-14 BR-IC-02 BR-IC-04 BR-IC-10 BR-IC-12"},
    {"kategoria G", {{"<ram:CategoryCode>S</ram:CategoryCode>", "<ram:CategoryCode>G</ram:CategoryCode>"}, {"<ram:RateApplicablePercent>25</ram:RateApplicablePercent>", "<ram:RateApplicablePercent>0</ram:RateApplicablePercent>"}, {"<ram:CalculatedAmount>225</ram:CalculatedAmount>", "<ram:CalculatedAmount>0</ram:CalculatedAmount>"}}, "BR-CO-14 BR-G-10"},
    {"kategoria Z so sadzbou", {{"<ram:CategoryCode>S</ram:CategoryCode>", "<ram:CategoryCode>Z</ram:CategoryCode>"}}, "BR-Z-05 BR-Z-07 BR-Z-09"},
    {"kategoria L", {{"<ram:CategoryCode>S</ram:CategoryCode>", "<ram:CategoryCode>L</ram:CategoryCode>"}}, ""},
    {"kategoria M", {{"<ram:CategoryCode>S</ram:CategoryCode>", "<ram:CategoryCode>M</ram:CategoryCode>"}, {"<ram:RateApplicablePercent>25</ram:RateApplicablePercent>", "<ram:RateApplicablePercent>0</ram:RateApplicablePercent>"}}, ""},
    {"kategoria B", {{"<ram:CategoryCode>S</ram:CategoryCode>", "<ram:CategoryCode>B</ram:CategoryCode>"}}, "BR-B-01"},
    {"S s dovodom oslobodenia", {{"<ram:BasisAmount>900</ram:BasisAmount>", "<ram:BasisAmount>900</ram:BasisAmount><ram:ExemptionReason>x</ram:ExemptionReason>"}}, "BR-S-10"},
    {"S bez sadzby v rozpise", {{"<ram:CategoryCode>S</ram:CategoryCode>\n                <ram:RateApplicablePercent>25</ram:RateApplicablePercent>\n            </ram:ApplicableTradeTax>", "<ram:CategoryCode>S</ram:CategoryCode>\n            </ram:ApplicableTradeTax>"}}, "BR-48 BR-CO-17 BR-S-09"},
    {"typ dane malymi pismenami", {{"<ram:TypeCode>VAT</ram:TypeCode>", "<ram:TypeCode>vat</ram:TypeCode>"}}, "CII-DT-037"},
    {"prirazka ako zlava", {{"<udt:Indicator>true</udt:Indicator>", "<udt:Indicator>false</udt:Indicator>"}}, "BR-CL-19 BR-CO-11 BR-CO-12 BR-S-08"},
    {"indikator prirazky 1", {{"<udt:Indicator>true</udt:Indicator>", "<udt:Indicator>1</udt:Indicator>"}}, ""},
    {"prirazka bez dovodu", {{"<ram:ReasonCode>FC</ram:ReasonCode>", ""}, {"<ram:Reason>Freight charge</ram:Reason>", ""}}, "BR-38 BR-CO-22"},
    {"prirazka s tromi desatinnymi miestami", {{"<ram:ActualAmount>100</ram:ActualAmount>", "<ram:ActualAmount>100.001</ram:ActualAmount>"}}, "BR-DEC-05"},
    {"bez suctu prirazok", {{"<ram:ChargeTotalAmount>100</ram:ChargeTotalAmount>", ""}}, "BR-CO-12 BR-CO-13"},
    {"uhradene vopred", {{"<ram:DuePayableAmount>1125</ram:DuePayableAmount>", "<ram:TotalPrepaidAmount>25</ram:TotalPrepaidAmount><ram:DuePayableAmount>1101</ram:DuePayableAmount>"}}, "BR-CO-16"},
    {"zaokruhlenie", {{"<ram:DuePayableAmount>1125</ram:DuePayableAmount>", "<ram:RoundingAmount>0.4</ram:RoundingAmount><ram:DuePayableAmount>1125.4</ram:DuePayableAmount>"}}, ""},
    {"dan v mene uctovania", {{"DKK</ram:InvoiceCurrencyCode>", "DKK</ram:InvoiceCurrencyCode><ram:TaxCurrencyCode>EUR</ram:TaxCurrencyCode>"}, {"<ram:TaxTotalAmount currencyID=\"DKK\">225</ram:TaxTotalAmount>", "<ram:TaxTotalAmount currencyID=\"DKK\">225</ram:TaxTotalAmount><ram:TaxTotalAmount currencyID=\"EUR\">30.123</ram:TaxTotalAmount>"}}, "BR-DEC-15"},
    {"mena uctovania rovnaka", {{"DKK</ram:InvoiceCurrencyCode>", "DKK</ram:InvoiceCurrencyCode><ram:TaxCurrencyCode>DKK</ram:TaxCurrencyCode>"}}, "BR-53"},
    {"dan s tromi desatinnymi miestami", {{"<ram:TaxTotalAmount currencyID=\"DKK\">225</ram:TaxTotalAmount>", "<ram:TaxTotalAmount currencyID=\"DKK\">225.001</ram:TaxTotalAmount>"}, {"<ram:CalculatedAmount>225</ram:CalculatedAmount>", "<ram:CalculatedAmount>225.001</ram:CalculatedAmount>"}}, "BR-CO-14 BR-DEC-13 BR-DEC-20"},
    {"ucet bez iban", {{"<ram:IBANID>DK1212341234123412</ram:IBANID>", "<ram:ProprietaryID> </ram:ProprietaryID>"}}, "BR-50"},
    {"ucet prazdny", {{"<ram:IBANID>DK1212341234123412</ram:IBANID>", ""}}, "BR-50 BR-61 CII-SR-470"},
    {"dva rozne sposoby platby", {{"<ram:SpecifiedTradeSettlementPaymentMeans>", "<ram:SpecifiedTradeSettlementPaymentMeans><ram:TypeCode>58</ram:TypeCode><ram:Information>a</ram:Information></ram:SpecifiedTradeSettlementPaymentMeans><ram:SpecifiedTradeSettlementPaymentMeans>"}}, "CII-SR-467 CII-SR-470"},
    {"karta s dlhym cislom", {{"<ram:TypeCode>30</ram:TypeCode>", "<ram:TypeCode>30</ram:TypeCode><ram:ApplicableTradeSettlementFinancialCard><ram:ID>12345678901</ram:ID></ram:ApplicableTradeSettlementFinancialCard>"}}, "BR-51"},
    {"obdobie konci pred zaciatkom", {{"20130401", "20121231"}}, "BR-29"},
    {"prazdne obdobie riadku", {{"<ram:SpecifiedTradeSettlementLineMonetarySummation>", "<ram:BillingSpecifiedPeriod/><ram:SpecifiedTradeSettlementLineMonetarySummation>"}}, "BR-CO-20"},
    {"datum plnenia aj kod", {{"<ram:BasisAmount>900</ram:BasisAmount>", "<ram:BasisAmount>900</ram:BasisAmount><ram:TaxPointDate><udt:DateString format=\"102\">20130410</udt:DateString></ram:TaxPointDate><ram:DueDateTypeCode>5</ram:DueDateTypeCode>"}}, "BR-CO-03"},
    {"kod datumu na riadku", {{"<ram:TypeCode>VAT</ram:TypeCode>\n                    <ram:CategoryCode>S</ram:CategoryCode>\n                    <ram:RateApplicablePercent>25</ram:RateApplicablePercent>\n                </ram:ApplicableTradeTax>\n                <ram:SpecifiedTradeSettlementLineMonetarySummation>", "<ram:TypeCode>VAT</ram:TypeCode><ram:BasisAmount>1</ram:BasisAmount><ram:ExemptionReasonCode>x</ram:ExemptionReasonCode><ram:DueDateTypeCode>29</ram:DueDateTypeCode>\n                    <ram:CategoryCode>S</ram:CategoryCode>\n                    <ram:RateApplicablePercent>25</ram:RateApplicablePercent>\n                </ram:ApplicableTradeTax>\n                <ram:SpecifiedTradeSettlementLineMonetarySummation>"}}, "BR-CL-22 CII-DT-041 CII-DT-058"},
    {"ic dph s neznamou krajinou", {{"schemeID=\"VA\">DK", "schemeID=\"VA\">XX"}}, "BR-CO-09"},
    {"globalne id s neznamou schemou", {{"schemeID=\"0088\"", "schemeID=\"9999\""}}, "BR-CL-10"},
    {"merna jednotka mimo ciselnika", {{"unitCode=\"C62\"", "unitCode=\"XYZ\""}}, ""},
    {"mnozstvo bez jednotky", {{"<ram:BilledQuantity unitCode=\"C62\">", "<ram:BilledQuantity>"}}, "BR-23"},
    {"zaporna cena", {{"<ram:ChargeAmount>800</ram:ChargeAmount>", "<ram:ChargeAmount>-800</ram:ChargeAmount>"}}, "BR-27"},
    {"polozka bez nazvu", {{"<ram:Name>Paper subscription</ram:Name>", ""}}, "BR-25"},
    {"hruba cena so zlavou", {{"<ram:NetPriceProductTradePrice>", "<ram:GrossPriceProductTradePrice><ram:ChargeAmount>-900</ram:ChargeAmount><ram:AppliedTradeAllowanceCharge><ram:ChargeIndicator><udt:Indicator>true</udt:Indicator></ram:ChargeIndicator><ram:ActualAmount>100</ram:ActualAmount><ram:ActualAmount>1</ram:ActualAmount></ram:AppliedTradeAllowanceCharge></ram:GrossPriceProductTradePrice><ram:NetPriceProductTradePrice>"}}, "BR-28 CII-SR-119 CII-SR-440"},
    {"vlastnost bez hodnoty", {{"<ram:Description>Subscription fee 1st quarter</ram:Description>", "<ram:Description>Subscription fee 1st quarter</ram:Description><ram:ApplicableProductCharacteristic><ram:Description>Farba</ram:Description><ram:Description>Druha</ram:Description></ram:ApplicableProductCharacteristic><ram:OriginTradeCountry><ram:ID>XX</ram:ID></ram:OriginTradeCountry>"}}, "BR-54 BR-CL-15 CII-SR-069 CII-SR-072"},
    {"dva platobne odkazy", {{"<ram:PaymentReference>Payref1</ram:PaymentReference>", "<ram:PaymentReference>Payref1</ram:PaymentReference><ram:PaymentReference>Payref2</ram:PaymentReference>"}}, "CII-SR-469"},
    {"prijemca platby ako predavajuci", {{"<ram:PaymentReference>Payref1</ram:PaymentReference>", "<ram:PaymentReference>Payref1</ram:PaymentReference><ram:PayeeTradeParty><ram:ID>1</ram:ID><ram:GlobalID schemeID=\"0088\">1</ram:GlobalID><ram:Name>SubscriptionSeller</ram:Name></ram:PayeeTradeParty>"}}, "BR-17 CII-SR-451"},
    {"danovy zastupca bez udajov", {{"</ram:BuyerTradeParty>", "</ram:BuyerTradeParty><ram:SellerTaxRepresentativeTradeParty><ram:Name>Rep</ram:Name></ram:SellerTaxRepresentativeTradeParty>"}}, "BR-19 BR-20 BR-56"},
    {"dva procesy", {{"<ram:GuidelineSpecifiedDocumentContextParameter>", "<ram:BusinessProcessSpecifiedDocumentContextParameter><ram:ID>A1</ram:ID></ram:BusinessProcessSpecifiedDocumentContextParameter><ram:BusinessProcessSpecifiedDocumentContextParameter><ram:ID>A2</ram:ID></ram:BusinessProcessSpecifiedDocumentContextParameter><ram:TestIndicator><udt:Indicator>true</udt:Indicator></ram:TestIndicator><ram:GuidelineSpecifiedDocumentContextParameter>"}}, "CII-SR-002 CII-SR-003"},
    {"zmluva s kodom typu", {{"<ram:IssuerAssignedID>SUBSCR571</ram:IssuerAssignedID>", "<ram:IssuerAssignedID>SUBSCR571</ram:IssuerAssignedID><ram:TypeCode>50</ram:TypeCode><ram:FormattedIssueDateTime><qdt:DateTimeString format=\"102\">20130101</qdt:DateTimeString></ram:FormattedIssueDateTime>"}}, "CII-DT-018 CII-DT-027"},
    {"objekt s neznamym kodom", {{"</ram:ContractReferencedDocument>", "</ram:ContractReferencedDocument><ram:AdditionalReferencedDocument><ram:IssuerAssignedID>X</ram:IssuerAssignedID><ram:TypeCode>130</ram:TypeCode><ram:ReferenceTypeCode>ZZZ</ram:ReferenceTypeCode><ram:Name>n</ram:Name></ram:AdditionalReferencedDocument><ram:AdditionalReferencedDocument><ram:IssuerAssignedID>Y</ram:IssuerAssignedID><ram:TypeCode>130</ram:TypeCode></ram:AdditionalReferencedDocument>"}}, "CII-DT-021 CII-SR-458"},
    {"priloha s nepovolenym typom", {{"</ram:ContractReferencedDocument>", "</ram:ContractReferencedDocument><ram:AdditionalReferencedDocument><ram:IssuerAssignedID> </ram:IssuerAssignedID><ram:TypeCode>916</ram:TypeCode><ram:AttachmentBinaryObject mimeCode=\"text/plain\" filename=\"a.txt\">QQ==</ram:AttachmentBinaryObject></ram:AdditionalReferencedDocument>"}}, "BR-52 BR-CL-24"},
    {"poznamka s neznamym predmetom", {{"<ram:Content>Contract was established through our website</ram:Content>", "<ram:Content>Contract was established through our website</ram:Content><ram:SubjectCode>XXX</ram:SubjectCode>"}}, "BR-CL-08"},
    {"sumy riadku s tromi desatinnymi miestami", {{"<ram:LineTotalAmount>800</ram:LineTotalAmount>", "<ram:LineTotalAmount>800.004</ram:LineTotalAmount>"}}, "BR-CO-10 BR-DEC-09 BR-DEC-23"},
    {"krajina mimo ciselnika", {{"<ram:CountryID>DK</ram:CountryID>", "<ram:CountryID>XX</ram:CountryID>"}}, "BR-CL-14"},
    {"zlava na riadku", {{"<ram:SpecifiedTradeSettlementLineMonetarySummation>", "<ram:SpecifiedTradeAllowanceCharge><ram:ChargeIndicator><udt:Indicator>false</udt:Indicator></ram:ChargeIndicator><ram:ActualAmount>1.001</ram:ActualAmount><ram:ReasonCode>999</ram:ReasonCode></ram:SpecifiedTradeAllowanceCharge><ram:SpecifiedTradeAllowanceCharge><ram:ActualAmount>1</ram:ActualAmount></ram:SpecifiedTradeAllowanceCharge><ram:SpecifiedTradeSettlementLineMonetarySummation>"}}, "BR-CL-19 BR-DEC-24 CII-SR-463"},
    {"miesto dodania", {{"<ram:ApplicableHeaderTradeDelivery/>", "<ram:ApplicableHeaderTradeDelivery><ram:ShipToTradeParty><ram:ID>1</ram:ID><ram:GlobalID schemeID=\"0088\">5790000435975</ram:GlobalID><ram:PostalTradeAddress><ram:CityName>X</ram:CityName><ram:CountryName>Y</ram:CountryName></ram:PostalTradeAddress></ram:ShipToTradeParty></ram:ApplicableHeaderTradeDelivery>"}}, "BR-57 CII-DT-090 CII-SR-449"},
    {"elektronicka adresa bez schemy", {{"<ram:SpecifiedTaxRegistration>", "<ram:URIUniversalCommunication><ram:URIID>a@b.c</ram:URIID></ram:URIUniversalCommunication><ram:SpecifiedTaxRegistration>"}}, "BR-62"},
    {"predavajuci bez identifikatorov", {{"<ram:ID>DK16356706</ram:ID>", ""}, {"<ram:ID schemeID=\"VA\">DK16356706</ram:ID>", "<ram:ID schemeID=\"FC\">DK16356706</ram:ID>"}}, "BR-CO-26"},
    {"kontakty s menom aj oddelenim", {{"<ram:EmailURIUniversalCommunication>", "<ram:PersonName>A</ram:PersonName><ram:DepartmentName>B</ram:DepartmentName><ram:EmailURIUniversalCommunication>"}}, "CII-SR-465"},
    {"bez riadkov", {{"<ram:IncludedSupplyChainTradeLineItem>", "<ram:X>"}, {"</ram:IncludedSupplyChainTradeLineItem>", "</ram:X>"}}, "BR-16 BR-CO-10 BR-S-08 CII-DT-033"},
    {"riadok bez dane a udajov", {{"<ram:LineID>1</ram:LineID>", ""}, {"<ram:BilledQuantity unitCode=\"C62\">1</ram:BilledQuantity>", ""}, {"<ram:LineTotalAmount>800</ram:LineTotalAmount>\n                </ram:SpecifiedTradeSettlementLineMonetarySummation>", "</ram:SpecifiedTradeSettlementLineMonetarySummation>"}, {"<ram:TypeCode>VAT</ram:TypeCode>\n                    <ram:CategoryCode>S</ram:CategoryCode>\n                    <ram:RateApplicablePercent>25</ram:RateApplicablePercent>\n                </ram:ApplicableTradeTax>\n                <ram:SpecifiedTradeSettlementLineMonetarySummation>", "<ram:TypeCode>VAT</ram:TypeCode>\n                </ram:ApplicableTradeTax><ram:ApplicableTradeTax/>\n                <ram:SpecifiedTradeSettlementLineMonetarySummation>"}}, "BR-21 BR-22 BR-23 BR-24 BR-CO-04 BR-CO-10 BR-S-08 CII-SR-454"},
    {"riadok bez ceny", {{"<ram:NetPriceProductTradePrice>\n                    <ram:ChargeAmount>800</ram:ChargeAmount>\n                </ram:NetPriceProductTradePrice>", "<ram:NetPriceProductTradePrice><ram:BasisQuantity>1</ram:BasisQuantity></ram:NetPriceProductTradePrice><ram:NetPriceProductTradePrice><ram:ChargeAmount>1</ram:ChargeAmount><ram:ChargeAmount>2</ram:ChargeAmount></ram:NetPriceProductTradePrice>"}}, "CII-SR-439 CII-SR-441"},
    {"hlavicka bez povinnych udajov", {{"<ram:ID>urn:cen.eu:en16931:2017</ram:ID>", ""}, {"<ram:TypeCode>380</ram:TypeCode>", ""}, {"<ram:InvoiceCurrencyCode>DKK</ram:InvoiceCurrencyCode>", ""}, {"<ram:Name>SubscriptionSeller</ram:Name>", ""}, {"<ram:Name>Buyercompany ltd</ram:Name>", ""}}, "BR-01 BR-04 BR-05 BR-06 BR-07 CII-SR-010 CII-SR-014"},
    {"bez kontextu a adries", {{"<ram:GuidelineSpecifiedDocumentContextParameter>\n            <ram:ID>urn:cen.eu:en16931:2017</ram:ID>\n        </ram:GuidelineSpecifiedDocumentContextParameter>", ""}, {"<ram:PostalTradeAddress>", "<ram:X>"}, {"</ram:PostalTradeAddress>", "</ram:X>"}}, "BR-01 BR-08 BR-09 BR-10 BR-11 CII-SR-009 CII-SR-010"},
    {"adresy bez krajiny", {{"<ram:CountryID>DK</ram:CountryID>", "<ram:CountryID> </ram:CountryID>"}}, "BR-09 BR-11 BR-CL-14"},
    {"rozpis bez sum a kategorie", {{"<ram:CalculatedAmount>225</ram:CalculatedAmount>", ""}, {"<ram:BasisAmount>900</ram:BasisAmount>", ""}, {"<ram:CategoryCode>S</ram:CategoryCode>\n                <ram:RateApplicablePercent>25</ram:RateApplicablePercent>\n            </ram:ApplicableTradeTax>", "<ram:RateApplicablePercent>25</ram:RateApplicablePercent>\n            </ram:ApplicableTradeTax>"}}, "BR-45 BR-46 BR-47 BR-CO-14 BR-CO-17 BR-S-01"},
    {"rozpis s inym typom dane", {{"<ram:CalculatedAmount>225</ram:CalculatedAmount>\n                <ram:TypeCode>VAT</ram:TypeCode>", "<ram:CalculatedAmount>225</ram:CalculatedAmount>\n                <ram:TypeCode>GST</ram:TypeCode>"}}, "BR-47 BR-48 BR-CO-17 CII-DT-037"},
    {"prirazka bez sumy a kategorie", {{"<ram:ActualAmount>100</ram:ActualAmount>", ""}, {"<ram:CategoryTradeTax>\n                    <ram:TypeCode>VAT</ram:TypeCode>", "<ram:CategoryTradeTax>\n                    <ram:TypeCode>XXX</ram:TypeCode>"}}, "BR-36 BR-37 BR-CO-12 BR-S-08 CII-DT-037"},
    {"zlava bez dovodu s dvoma danami", {{"<ram:SpecifiedTradeAllowanceCharge>", "<ram:SpecifiedTradeAllowanceCharge><ram:ChargeIndicator><udt:Indicator>false</udt:Indicator></ram:ChargeIndicator><ram:BasisAmount>1.234</ram:BasisAmount><ram:CategoryTradeTax><ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>25</ram:RateApplicablePercent></ram:CategoryTradeTax><ram:CategoryTradeTax/></ram:SpecifiedTradeAllowanceCharge><ram:SpecifiedTradeAllowanceCharge>"}}, "BR-31 BR-33 BR-CO-11 BR-CO-21 BR-DEC-02 CII-SR-472"},
    {"platba bez kodu", {{"<ram:TypeCode>30</ram:TypeCode>", "<ram:Information>a</ram:Information>"}}, "BR-49"},
    {"odkaz na fakturu bez cisla", {{"<ram:InvoiceCurrencyCode>DKK</ram:InvoiceCurrencyCode>", "<ram:InvoiceCurrencyCode>DKK</ram:InvoiceCurrencyCode><ram:InvoiceReferencedDocument><ram:IssuerAssignedID/><ram:FormattedIssueDateTime><qdt:DateTimeString format=\"102\">20130101</qdt:DateTimeString></ram:FormattedIssueDateTime></ram:InvoiceReferencedDocument>"}}, "BR-55"},
    {"kupujuci s adresou bez schemy a dvoma kontaktmi", {{"<ram:Name>Buyercompany ltd</ram:Name>", "<ram:Name>Buyercompany ltd</ram:Name><ram:DefinedTradeContact><ram:PersonName>A</ram:PersonName></ram:DefinedTradeContact><ram:DefinedTradeContact><ram:PersonName>B</ram:PersonName></ram:DefinedTradeContact>"}, {"</ram:BuyerTradeParty>", "<ram:URIUniversalCommunication><ram:URIID>x</ram:URIID></ram:URIUniversalCommunication><ram:URIUniversalCommunication><ram:URIID schemeID=\"0088\">y</ram:URIID></ram:URIUniversalCommunication></ram:BuyerTradeParty>"}}, "BR-63 CII-SR-456 CII-SR-460"},
    {"kupujuci s id aj globalnym id", {{"<ram:GlobalID schemeID=\"0088\">5790000435975</ram:GlobalID>", "<ram:ID>1</ram:ID><ram:GlobalID schemeID=\"0088\">5790000435975</ram:GlobalID>"}}, "CII-SR-450"},
    {"polozka s id bez schemy a klasifikaciou", {{"<ram:Name>Paper subscription</ram:Name>", "<ram:GlobalID>1</ram:GlobalID><ram:Name>Paper subscription</ram:Name><ram:DesignatedProductClassification><ram:ClassCode>1</ram:ClassCode></ram:DesignatedProductClassification><ram:DesignatedProductClassification><ram:ClassCode listID=\"ZZ\">1</ram:ClassCode></ram:DesignatedProductClassification><ram:OriginTradeCountry><ram:ID>DK</ram:ID><ram:ID>SE</ram:ID></ram:OriginTradeCountry>"}}, "BR-64 BR-65 BR-CL-13 CII-SR-046 CII-SR-090"},
    {"obdobie bez datumov a v inom formate", {{"<udt:DateTimeString format=\"102\">20130401</udt:DateTimeString>", "<udt:DateTimeString format=\"610\">201304</udt:DateTimeString>"}}, "BR-29"},
    {"obdobie riadku v opacnom poradi", {{"<ram:SpecifiedTradeSettlementLineMonetarySummation>", "<ram:BillingSpecifiedPeriod><ram:StartDateTime><udt:DateTimeString format=\"102\">20130201</udt:DateTimeString></ram:StartDateTime><ram:EndDateTime><udt:DateTimeString format=\"102\">20130101</udt:DateTimeString></ram:EndDateTime></ram:BillingSpecifiedPeriod><ram:SpecifiedTradeSettlementLineMonetarySummation>"}}, "BR-30"},
    {"dalsie doklady s typmi", {{"</ram:ContractReferencedDocument>", "</ram:ContractReferencedDocument><ram:AdditionalReferencedDocument><ram:IssuerAssignedID>A</ram:IssuerAssignedID><ram:URIID>http://a</ram:URIID><ram:TypeCode>50</ram:TypeCode></ram:AdditionalReferencedDocument><ram:AdditionalReferencedDocument><ram:IssuerAssignedID>B</ram:IssuerAssignedID><ram:TypeCode>50</ram:TypeCode></ram:AdditionalReferencedDocument><ram:AdditionalReferencedDocument><ram:IssuerAssignedID>C</ram:IssuerAssignedID><ram:TypeCode>916</ram:TypeCode><ram:Name>a</ram:Name><ram:Name>b</ram:Name><ram:AttachmentBinaryObject mimeCode=\"application/pdf\" filename=\"a\">QQ==</ram:AttachmentBinaryObject><ram:AttachmentBinaryObject mimeCode=\"application/pdf\" filename=\"b\">QQ==</ram:AttachmentBinaryObject></ram:AdditionalReferencedDocument>"}}, "CII-DT-015 CII-SR-457 CII-SR-475 CII-SR-476"},
    {"objekt na riadku dvakrat", {{"<ram:SpecifiedTradeSettlementLineMonetarySummation>", "<ram:AdditionalReferencedDocument><ram:IssuerAssignedID>A</ram:IssuerAssignedID><ram:TypeCode>130</ram:TypeCode></ram:AdditionalReferencedDocument><ram:AdditionalReferencedDocument><ram:IssuerAssignedID>B</ram:IssuerAssignedID><ram:TypeCode> 130 </ram:TypeCode></ram:AdditionalReferencedDocument><ram:SpecifiedTradeSettlementLineMonetarySummation>"}}, "CII-DT-018 CII-SR-474"},
    {"dve dane na riadku a kody datumu", {{"<ram:RateApplicablePercent>25</ram:RateApplicablePercent>\n                </ram:ApplicableTradeTax>\n                <ram:SpecifiedTradeSettlementLineMonetarySummation>", "<ram:RateApplicablePercent>25</ram:RateApplicablePercent>\n                </ram:ApplicableTradeTax><ram:ApplicableTradeTax><ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>25</ram:RateApplicablePercent></ram:ApplicableTradeTax>\n                <ram:SpecifiedTradeSettlementLineMonetarySummation>"}, {"<ram:BasisAmount>900</ram:BasisAmount>", "<ram:BasisAmount>900</ram:BasisAmount><ram:DueDateTypeCode>5</ram:DueDateTypeCode><ram:DueDateTypeCode>29</ram:DueDateTypeCode>"}}, "CII-SR-454 CII-SR-462"},
    {"mnozstvo s jednotkou inde", {{"<ram:BilledQuantity unitCode=\"C62\">1</ram:BilledQuantity>", "<ram:BilledQuantity>1</ram:BilledQuantity><ram:ChargeFreeQuantity unitCode=\"C62\">1</ram:ChargeFreeQuantity>"}}, "BR-23 CII-DT-033 CII-SR-153"},
    {"zastupca s ic dph", {{"</ram:BuyerTradeParty>", "</ram:BuyerTradeParty><ram:SellerTaxRepresentativeTradeParty><ram:Name>Rep</ram:Name><ram:PostalTradeAddress><ram:CountryID>DK</ram:CountryID></ram:PostalTradeAddress><ram:SpecifiedTaxRegistration><ram:ID schemeID=\"VA\">ZZ123</ram:ID></ram:SpecifiedTaxRegistration></ram:SellerTaxRepresentativeTradeParty>"}}, "BR-CO-09"},
    {"sumy dane v roznych menach", {{"<ram:TaxTotalAmount currencyID=\"DKK\">225</ram:TaxTotalAmount>", "<ram:TaxTotalAmount currencyID=\"DKK\">225</ram:TaxTotalAmount><ram:TaxTotalAmount currencyID=\"DKK\">225</ram:TaxTotalAmount><ram:TaxTotalAmount currencyID=\"XYZ\">1</ram:TaxTotalAmount>"}}, "BR-CL-03 BR-CO-15"},
    {"kategoria K s dodanim", {{"<ram:CategoryCode>S</ram:CategoryCode>", "<ram:CategoryCode>K</ram:CategoryCode>"}, {"<ram:RateApplicablePercent>25</ram:RateApplicablePercent>", "<ram:RateApplicablePercent>0</ram:RateApplicablePercent>"}, {"<ram:CalculatedAmount>225</ram:CalculatedAmount>", "<ram:CalculatedAmount>0</ram:CalculatedAmount>"}, {"<ram:ApplicableHeaderTradeDelivery/>", "<ram:ApplicableHeaderTradeDelivery><ram:ShipToTradeParty><ram:PostalTradeAddress><ram:CountryID>SE</ram:CountryID></ram:PostalTradeAddress></ram:ShipToTradeParty></ram:ApplicableHeaderTradeDelivery>"}, {"<ram:BasisAmount>900</ram:BasisAmount>", "<ram:BasisAmount>900</ram:BasisAmount><ram:ExemptionReason>Intra</ram:ExemptionReason>"}}, "BR-CO-14 BR-IC-02 BR-IC-04"},
    {"kategoria O s kupujucim", {{"<ram:CategoryCode>S</ram:CategoryCode>", "<ram:CategoryCode>O</ram:CategoryCode>"}, {"<ram:RateApplicablePercent>25</ram:RateApplicablePercent>", ""}, {"<ram:CalculatedAmount>225</ram:CalculatedAmount>", "<ram:CalculatedAmount>0</ram:CalculatedAmount>"}, {"<ram:SpecifiedTaxRegistration>\n                    <ram:ID schemeID=\"VA\">DK16356706</ram:ID>\n                </ram:SpecifiedTaxRegistration>", ""}, {"<ram:BasisAmount>900</ram:BasisAmount>", "<ram:BasisAmount>899</ram:BasisAmount><ram:ExemptionReason>Mimo</ram:ExemptionReason>"}}, "BR-CO-14 BR-O-08"},
    {"kategoria Z so zakladom mimo", {{"<ram:CategoryCode>S</ram:CategoryCode>", "<ram:CategoryCode>Z</ram:CategoryCode>"}, {"<ram:RateApplicablePercent>25</ram:RateApplicablePercent>", "<ram:RateApplicablePercent>0</ram:RateApplicablePercent>"}, {"<ram:CalculatedAmount>225</ram:CalculatedAmount>", "<ram:CalculatedAmount>0</ram:CalculatedAmount>"}, {"<ram:BasisAmount>900</ram:BasisAmount>", "<ram:BasisAmount>898</ram:BasisAmount>"}}, "BR-CO-14 BR-Z-08"},
    {"S s inou sadzbou v rozpise", {{"<ram:CalculatedAmount>225</ram:CalculatedAmount>\n                <ram:TypeCode>VAT</ram:TypeCode>\n                <ram:BasisAmount>900</ram:BasisAmount>\n                <ram:CategoryCode>S</ram:CategoryCode>\n                <ram:RateApplicablePercent>25</ram:RateApplicablePercent>", "<ram:CalculatedAmount>180</ram:CalculatedAmount>\n                <ram:TypeCode>VAT</ram:TypeCode>\n                <ram:BasisAmount>900</ram:BasisAmount>\n                <ram:CategoryCode>S</ram:CategoryCode>\n                <ram:RateApplicablePercent>20</ram:RateApplicablePercent>"}}, "BR-CO-14 BR-S-08"},
    {"kategoria L zmiesana s S", {{"<ram:CategoryCode>S</ram:CategoryCode>\n                    <ram:RateApplicablePercent>25</ram:RateApplicablePercent>\n                </ram:CategoryTradeTax>", "<ram:CategoryCode>L</ram:CategoryCode>\n                    <ram:RateApplicablePercent>-1</ram:RateApplicablePercent>\n                </ram:CategoryTradeTax>"}}, "BR-AF-01 BR-AF-07 BR-S-08"},
    {"kategoria E na prirazke bez rozpisu", {{"<ram:CategoryCode>S</ram:CategoryCode>\n                    <ram:RateApplicablePercent>25</ram:RateApplicablePercent>\n                </ram:CategoryTradeTax>", "<ram:CategoryCode>E</ram:CategoryCode>\n                    <ram:RateApplicablePercent>1</ram:RateApplicablePercent>\n                </ram:CategoryTradeTax>"}}, "BR-E-01 BR-E-07 BR-S-08"},
    {"zlava na riadku s indikatorom 0", {{"<ram:SpecifiedTradeSettlementLineMonetarySummation>", "<ram:SpecifiedTradeAllowanceCharge><ram:ChargeIndicator><udt:Indicator>0</udt:Indicator></ram:ChargeIndicator><ram:ActualAmount>1</ram:ActualAmount><ram:ReasonCode>ZZZ</ram:ReasonCode><ram:CategoryTradeTax><ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>AE</ram:CategoryCode></ram:CategoryTradeTax></ram:SpecifiedTradeAllowanceCharge><ram:SpecifiedTradeSettlementLineMonetarySummation>"}}, "BR-AE-01 BR-AE-03 BR-AE-06 BR-CL-19 CII-SR-191"},
    {"prirazka na riadku bez dovodu", {{"<ram:SpecifiedTradeSettlementLineMonetarySummation>", "<ram:SpecifiedTradeAllowanceCharge><ram:ChargeIndicator><udt:Indicator>true</udt:Indicator></ram:ChargeIndicator><ram:BasisAmount>1.001</ram:BasisAmount></ram:SpecifiedTradeAllowanceCharge><ram:SpecifiedTradeSettlementLineMonetarySummation>"}}, "BR-43 BR-44 BR-CO-24 BR-DEC-28"},
};

// The text with every occurrence of each row's texts replaced, in order.
std::string uprav(std::string t, const std::vector<std::pair<std::string, std::string>>& zmeny, const char* nazov) {
  // Every old text must occur at least once. A row that no longer matches the example then fails
  // loudly instead of silently testing an unchanged file. Later pairs see the text left by earlier
  // ones.
  for (const auto& [stare, nove] : zmeny) {
    EXPECT_NE(t.find(stare), std::string::npos) << nazov << ": " << stare;
    // The search resumes after the inserted text. This matters when the new text contains the old
    // one, as when a BasisAmount gets an exemption code appended: searching from the replacement's
    // start would find it again without end.
    for (auto i = t.find(stare); i != std::string::npos; i = t.find(stare, i + nove.size())) t.replace(i, stare.size(), nove);
  }
  return t;
}

// Splits the expected ids on whitespace into a set; an empty string gives an empty set, which
// means no findings.
std::set<std::string> slova(std::string_view s) {
  std::set<std::string> r;
  std::istringstream in{std::string(s)};
  for (std::string w; in >> w;) r.insert(w);
  return r;
}

}  // namespace

TEST(Pravidla, UpraveneCiiAkoOficialne) {
  const auto zaklad = fs::path(KVADREL_CORPUS) / "cii/en16931/examples/CII_example3.xml";
  if (!fs::exists(zaklad)) GTEST_SKIP() << "no corpus";
  const auto text = citaj(zaklad);
  {
    // The unmodified example must be clean. Any finding there would show up in every row's result
    // and hide which change caused it.
    const auto n = skontrolujPravidlaTextu(text, SadaPravidiel::en16931);
    ASSERT_TRUE(n.has_value());
    EXPECT_TRUE(n->nalezy.empty());
  }
  // For each row: a result must exist and be judged under EN 16931. Each finding must belong to
  // the "en16931" set, name a known rule, and be an error exactly when the rule is fatal. The set
  // of ids must equal the expectation, so duplicates and order do not count.
  for (const auto& u : kUpravyCii) {
    const auto t = uprav(text, u.zmeny, u.nazov);
    const auto n = skontrolujPravidlaTextu(t, SadaPravidiel::en16931);
    ASSERT_TRUE(n.has_value()) << u.nazov;
    EXPECT_EQ(n->sada, SadaPravidiel::en16931);
    std::set<std::string> ids;
    for (const auto& x : n->nalezy) {
      ids.insert(x.kod);
      EXPECT_EQ(x.sada, "en16931") << u.nazov;
      const auto* p = najdiPravidlo(x.kod);
      ASSERT_NE(p, nullptr) << x.kod;
      EXPECT_EQ(x.uroven, p->fatalne ? Uroven::chyba : Uroven::varovanie) << x.kod;
    }
    EXPECT_EQ(ids, slova(u.ocakavane)) << u.nazov;
  }
}

// Peppol on CII: the CEN example made a valid Peppol invoice (process, specification, buyer reference,
// electronic addresses, the Danish legal identifier's scheme, a Danish payment means), then one thing
// changed per row; the Peppol findings, fatal and warnings, are exactly the rule ids the binding's
// Schematron gives on the same file (turned into a stylesheet by tests/pravidla/sch_xslt.py, run by
// Saxon-HE). The rows reach every rule family: the first matching context of a pattern (a percentage
// without a base amount is not judged by R040/R043), the dead context of P0100, the tolerances, each
// scheme's identifier test, and the national rules by the countries of seller and buyer, also where
// the binding's country expression fails (two country codes or VAT registrations: no national rule).
namespace {

// Applied once, in order, to the CEN example before any Peppol row. Several anchors include the
// example's line breaks and indentation, so a layout change in the example trips uprav's
// occurrence check instead of producing a different file. Each Peppol row's texts refer to the
// example as changed here, such as payment means code 58.
const std::pair<std::string, std::string> kPeppolZaklad[] = {
    {"<ram:GuidelineSpecifiedDocumentContextParameter>\n            <ram:ID>urn:cen.eu:en16931:2017</ram:ID>", "<ram:BusinessProcessSpecifiedDocumentContextParameter><ram:ID>urn:fdc:peppol.eu:2017:poacc:billing:01:1.0</ram:ID></ram:BusinessProcessSpecifiedDocumentContextParameter><ram:GuidelineSpecifiedDocumentContextParameter>\n            <ram:ID>urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0</ram:ID>"},
    {"<ram:ApplicableHeaderTradeAgreement>", "<ram:ApplicableHeaderTradeAgreement><ram:BuyerReference>REF</ram:BuyerReference>"},
    {"<ram:ID>DK16356706</ram:ID>\n                </ram:SpecifiedLegalOrganization>", "<ram:ID schemeID=\"0184\">16356706</ram:ID>\n                </ram:SpecifiedLegalOrganization>"},
    {"</ram:PostalTradeAddress>\n                <ram:SpecifiedTaxRegistration>", "</ram:PostalTradeAddress><ram:URIUniversalCommunication><ram:URIID schemeID=\"0184\">16356706</ram:URIID></ram:URIUniversalCommunication>\n                <ram:SpecifiedTaxRegistration>"},
    {"</ram:PostalTradeAddress>\n            </ram:BuyerTradeParty>", "</ram:PostalTradeAddress><ram:URIUniversalCommunication><ram:URIID schemeID=\"0088\">5790000435975</ram:URIID></ram:URIUniversalCommunication>\n            </ram:BuyerTradeParty>"},
    {"<ram:TypeCode>30</ram:TypeCode>", "<ram:TypeCode>58</ram:TypeCode>"},
};

// Each row changes the Peppol base once more. A row with an empty expectation states that no
// Peppol or national rule fires. Cases include an issue date with surrounding spaces, a line
// period exactly on the invoice period's bounds, and a national identifier in a valid form.
const UpravaCii kUpravyPeppolCii[] = {
    {"proces chyba", {{"<ram:BusinessProcessSpecifiedDocumentContextParameter><ram:ID>urn:fdc:peppol.eu:2017:poacc:billing:01:1.0</ram:ID></ram:BusinessProcessSpecifiedDocumentContextParameter>", ""}}, "PEPPOL-EN16931-R001 PEPPOL-EN16931-R007"},
    {"proces bez cisla", {{"billing:01:1.0", "billing:1:1.0"}}, "PEPPOL-EN16931-R007"},
    {"proces s inym znakom za bodkou a typ mimo profilu 01", {{"peppol.eu:2017:poacc:billing:01:1.0", "peppolXeu:2017:poacc:billing:05:1x0"}, {"<ram:TypeCode>380</ram:TypeCode>", "<ram:TypeCode>999</ram:TypeCode>"}}, ""},
    {"typ mimo profilu 01 (kontext ram:ExchangedDocument sa nenajde)", {{"<ram:TypeCode>380</ram:TypeCode>", "<ram:TypeCode> 999 </ram:TypeCode>"}}, ""},
    {"specifikacia bez peppol", {{"#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0", ""}}, "PEPPOL-EN16931-R004"},
    {"referencia len objednavkou", {{"<ram:BuyerReference>REF</ram:BuyerReference>", "<ram:BuyerOrderReferencedDocument><ram:IssuerAssignedID>PO1</ram:IssuerAssignedID></ram:BuyerOrderReferencedDocument>"}}, ""},
    {"bez referencie kupujuceho", {{"<ram:BuyerReference>REF</ram:BuyerReference>", "<ram:BuyerOrderReferencedDocument/>"}}, "PEPPOL-EN16931-R003"},
    {"poznamka s predmetom", {{"<ram:Content>Contract", "<ram:SubjectCode>AAI</ram:SubjectCode><ram:Content>Contract"}}, "PEPPOL-EN16931-R002"},
    {"dve poznamky", {{"</ram:IncludedNote>", "</ram:IncludedNote><ram:IncludedNote><ram:Content>B</ram:Content></ram:IncludedNote>"}}, "PEPPOL-EN16931-R002"},
    {"mena DPH rovnaka ako faktury", {{"<ram:InvoiceCurrencyCode>DKK</ram:InvoiceCurrencyCode>", "<ram:InvoiceCurrencyCode>DKK</ram:InvoiceCurrencyCode><ram:TaxCurrencyCode> DKK</ram:TaxCurrencyCode>"}}, "PEPPOL-EN16931-R005 PEPPOL-EN16931-R054 PEPPOL-EN16931-R055"},
    {"mena DPH s opacnym znamienkom", {{"<ram:InvoiceCurrencyCode>DKK</ram:InvoiceCurrencyCode>", "<ram:InvoiceCurrencyCode>DKK</ram:InvoiceCurrencyCode><ram:TaxCurrencyCode>EUR</ram:TaxCurrencyCode>"}, {"<ram:TaxTotalAmount currencyID=\"DKK\">225</ram:TaxTotalAmount>", "<ram:TaxTotalAmount currencyID=\"DKK\">225</ram:TaxTotalAmount><ram:TaxTotalAmount currencyID=\"EUR\">-30</ram:TaxTotalAmount>"}}, "PEPPOL-EN16931-R055"},
    {"mena DPH bez sumy", {{"<ram:InvoiceCurrencyCode>DKK</ram:InvoiceCurrencyCode>", "<ram:InvoiceCurrencyCode>DKK</ram:InvoiceCurrencyCode><ram:TaxCurrencyCode>EUR</ram:TaxCurrencyCode>"}}, "PEPPOL-EN16931-R054 PEPPOL-EN16931-R055"},
    {"dve sumy DPH a neznama mena", {{"<ram:TaxTotalAmount currencyID=\"DKK\">225</ram:TaxTotalAmount>", "<ram:TaxTotalAmount currencyID=\"DKK\">225</ram:TaxTotalAmount><ram:TaxTotalAmount currencyID=\"DKK\">225</ram:TaxTotalAmount><ram:TaxTotalAmount currencyID=\"ABC\">1</ram:TaxTotalAmount><ram:TaxTotalAmount>1</ram:TaxTotalAmount>"}}, "PEPPOL-EN16931-CL007 PEPPOL-EN16931-R053 PEPPOL-EN16931-R054"},
    {"bez elektronickych adries", {{"<ram:URIUniversalCommunication><ram:URIID schemeID=\"0088\">5790000435975</ram:URIID></ram:URIUniversalCommunication>", ""}, {"<ram:URIUniversalCommunication><ram:URIID schemeID=\"0184\">16356706</ram:URIID></ram:URIUniversalCommunication>", "<ram:URIUniversalCommunication/>"}}, "PEPPOL-EN16931-R010 PEPPOL-EN16931-R020"},
    {"adresy bez schemy a so zlym GLN", {{"<ram:URIID schemeID=\"0184\">16356706</ram:URIID>", "<ram:URIID>16356706</ram:URIID>"}, {"<ram:URIID schemeID=\"0088\">5790000435975</ram:URIID>", "<ram:URIID schemeID=\"0088\">5790000435976</ram:URIID>"}}, "PEPPOL-COMMON-R040 PEPPOL-EN16931-CL008"},
    {"identifikatory podla schem", {{"<ram:GlobalID schemeID=\"0088\">5790000435975</ram:GlobalID>", "<ram:ID schemeID=\"0192\">123456789</ram:ID><ram:ID schemeID=\"0208\">0123456789</ram:ID><ram:ID schemeID=\"0007\">5560360793</ram:ID><ram:ID schemeID=\"0151\">51824753556</ram:ID><ram:ID schemeID=\"0201\">AB-123</ram:ID><ram:ID schemeID=\"9907\">RSSMRA85T10A562S</ram:ID><ram:ID schemeID=\"0184\">DK1234567</ram:ID>"}}, "PEPPOL-COMMON-R041 PEPPOL-COMMON-R042 PEPPOL-COMMON-R043 PEPPOL-COMMON-R044"},
    {"talianske kody na adrese", {{"<ram:URIID schemeID=\"0088\">5790000435975</ram:URIID>", "<ram:URIID schemeID=\"9906\">IT12345678901</ram:URIID>"}, {"<ram:URIID schemeID=\"0184\">16356706</ram:URIID>", "<ram:URIID schemeID=\"9907\">RSSMRA85T10A56</ram:URIID>"}}, "PEPPOL-COMMON-R046 PEPPOL-COMMON-R048 PEPPOL-EN16931-CL008"},
    {"percento bez zakladu a zly indikator", {{"<ram:ActualAmount>100</ram:ActualAmount>", "<ram:ActualAmount>100</ram:ActualAmount><ram:CalculationPercent>10</ram:CalculationPercent>"}, {"<udt:Indicator>true</udt:Indicator>", "<udt:Indicator>1</udt:Indicator>"}}, "PEPPOL-EN16931-R041"},
    {"zaklad bez percenta", {{"<ram:ActualAmount>100</ram:ActualAmount>", "<ram:ActualAmount>100</ram:ActualAmount><ram:BasisAmount>1000</ram:BasisAmount>"}}, "PEPPOL-EN16931-R042"},
    {"zaklad a percento nesedia so sumou", {{"<ram:ActualAmount>100</ram:ActualAmount>", "<ram:CalculationPercent>10</ram:CalculationPercent><ram:BasisAmount>1000.3</ram:BasisAmount><ram:ActualAmount>100</ram:ActualAmount>"}}, "PEPPOL-EN16931-R040"},
    {"zaklad a percento v tolerancii", {{"<ram:ActualAmount>100</ram:ActualAmount>", "<ram:CalculationPercent>10</ram:CalculationPercent><ram:BasisAmount>1000.2</ram:BasisAmount><ram:ActualAmount>100</ram:ActualAmount>"}}, ""},
    {"indikator 1", {{"<udt:Indicator>true</udt:Indicator>", "<udt:Indicator>1</udt:Indicator>"}}, "PEPPOL-EN16931-R043"},
    {"dovody zliav a prirazok mimo zoznamov", {{"<ram:ReasonCode>FC</ram:ReasonCode>", "<ram:ReasonCode>XX</ram:ReasonCode>"}, {"<ram:SpecifiedTradeSettlementLineMonetarySummation>", "<ram:SpecifiedTradeAllowanceCharge><ram:ChargeIndicator><udt:Indicator>false</udt:Indicator></ram:ChargeIndicator><ram:ActualAmount>0</ram:ActualAmount><ram:ReasonCode> 95 </ram:ReasonCode><ram:ReasonCode>FC</ram:ReasonCode></ram:SpecifiedTradeAllowanceCharge><ram:SpecifiedTradeSettlementLineMonetarySummation>"}}, "PEPPOL-EN16931-CL002 PEPPOL-EN16931-CL003"},
    {"suma riadku nesedi", {{"<ram:ChargeAmount>800</ram:ChargeAmount>", "<ram:ChargeAmount>800.03</ram:ChargeAmount>"}}, "PEPPOL-EN16931-R120"},
    {"suma riadku so zlavou a zakladnym mnozstvom", {{"<ram:ChargeAmount>800</ram:ChargeAmount>", "<ram:ChargeAmount>1610</ram:ChargeAmount><ram:BasisQuantity unitCode=\"C62\">2</ram:BasisQuantity>"}, {"<ram:SpecifiedTradeSettlementLineMonetarySummation>", "<ram:SpecifiedTradeAllowanceCharge><ram:ChargeIndicator><udt:Indicator>false</udt:Indicator></ram:ChargeIndicator><ram:ActualAmount>2.004</ram:ActualAmount><ram:ActualAmount>3</ram:ActualAmount><ram:ReasonCode>95</ram:ReasonCode></ram:SpecifiedTradeAllowanceCharge><ram:SpecifiedTradeSettlementLineMonetarySummation>"}}, ""},
    {"zakladne mnozstvo nulove a v inej jednotke", {{"<ram:ChargeAmount>800</ram:ChargeAmount>", "<ram:ChargeAmount>800</ram:ChargeAmount><ram:BasisQuantity unitCode=\"H87\">0</ram:BasisQuantity>"}}, "PEPPOL-EN16931-R121 PEPPOL-EN16931-R130"},
    {"hruba cena so zapornym mnozstvom", {{"<ram:NetPriceProductTradePrice>", "<ram:GrossPriceProductTradePrice><ram:ChargeAmount>800</ram:ChargeAmount><ram:BasisQuantity unitCode=\"C62\">-1</ram:BasisQuantity></ram:GrossPriceProductTradePrice><ram:NetPriceProductTradePrice>"}}, "PEPPOL-EN16931-R121"},
    {"obdobie riadku mimo obdobia faktury", {{"<ram:SpecifiedTradeSettlementLineMonetarySummation>", "<ram:BillingSpecifiedPeriod><ram:StartDateTime><udt:DateTimeString format=\"102\">20121231</udt:DateTimeString></ram:StartDateTime><ram:EndDateTime><udt:DateTimeString format=\"102\">20130402</udt:DateTimeString></ram:EndDateTime></ram:BillingSpecifiedPeriod><ram:SpecifiedTradeSettlementLineMonetarySummation>"}}, "PEPPOL-EN16931-R110 PEPPOL-EN16931-R111"},
    {"obdobie riadku na hraniciach", {{"<ram:SpecifiedTradeSettlementLineMonetarySummation>", "<ram:BillingSpecifiedPeriod><ram:StartDateTime><udt:DateTimeString format=\"102\">20130101</udt:DateTimeString></ram:StartDateTime><ram:EndDateTime><udt:DateTimeString format=\"102\">20130401</udt:DateTimeString></ram:EndDateTime></ram:BillingSpecifiedPeriod><ram:SpecifiedTradeSettlementLineMonetarySummation>"}}, ""},
    {"obdobie riadku bez datumu", {{"<ram:SpecifiedTradeSettlementLineMonetarySummation>", "<ram:BillingSpecifiedPeriod><ram:StartDateTime/></ram:BillingSpecifiedPeriod><ram:SpecifiedTradeSettlementLineMonetarySummation>"}}, "PEPPOL-EN16931-R110"},
    {"doklady riadku", {{"<ram:SpecifiedTradeSettlementLineMonetarySummation>", "<ram:AdditionalReferencedDocument><ram:IssuerAssignedID>A</ram:IssuerAssignedID><ram:TypeCode>130</ram:TypeCode></ram:AdditionalReferencedDocument><ram:AdditionalReferencedDocument><ram:IssuerAssignedID>B</ram:IssuerAssignedID><ram:TypeCode>130</ram:TypeCode></ram:AdditionalReferencedDocument><ram:SpecifiedTradeSettlementLineMonetarySummation>"}}, "PEPPOL-EN16931-R100"},
    {"doklad riadku iny ako objekt", {{"<ram:SpecifiedTradeSettlementLineMonetarySummation>", "<ram:AdditionalReferencedDocument><ram:IssuerAssignedID>A</ram:IssuerAssignedID><ram:TypeCode>916</ram:TypeCode></ram:AdditionalReferencedDocument><ram:SpecifiedTradeSettlementLineMonetarySummation>"}}, "PEPPOL-EN16931-R101"},
    {"dva objekty a dva projekty", {{"</ram:ContractReferencedDocument>", "</ram:ContractReferencedDocument><ram:AdditionalReferencedDocument><ram:IssuerAssignedID>A</ram:IssuerAssignedID><ram:TypeCode>130</ram:TypeCode></ram:AdditionalReferencedDocument><ram:AdditionalReferencedDocument><ram:IssuerAssignedID>B</ram:IssuerAssignedID><ram:TypeCode>130</ram:TypeCode></ram:AdditionalReferencedDocument><ram:AdditionalReferencedDocument><ram:IssuerAssignedID>C</ram:IssuerAssignedID><ram:TypeCode>50</ram:TypeCode></ram:AdditionalReferencedDocument><ram:AdditionalReferencedDocument><ram:IssuerAssignedID>D</ram:IssuerAssignedID><ram:TypeCode>50</ram:TypeCode><ram:AttachmentBinaryObject mimeCode=\"application/xml\" filename=\"d.xml\">QQ==</ram:AttachmentBinaryObject></ram:AdditionalReferencedDocument>"}}, "PEPPOL-EN16931-CL001 PEPPOL-EN16931-R006 PEPPOL-EN16931-R080"},
    {"inkaso bez mandatu", {{"<ram:TypeCode>58</ram:TypeCode>", "<ram:TypeCode>59</ram:TypeCode>"}}, "PEPPOL-EN16931-R061"},
    {"inkaso s mandatom", {{"<ram:TypeCode>58</ram:TypeCode>", "<ram:TypeCode>49</ram:TypeCode>"}, {"<ram:SpecifiedTradePaymentTerms>", "<ram:SpecifiedTradePaymentTerms><ram:DirectDebitMandateID>M1</ram:DirectDebitMandateID>"}}, "DK-R-007"},
    {"datumy v zlom tvare", {{"20130410", "2013041"}, {"<udt:DateTimeString format=\"102\">20130101</udt:DateTimeString>", "<udt:DateTimeString format=\"102\">19991231</udt:DateTimeString>"}, {"<udt:DateTimeString format=\"102\">20130510</udt:DateTimeString>", "<udt:DateTimeString format=\"610\">20130510</udt:DateTimeString>"}}, "PEPPOL-EN16931-F001"},
    {"dansky dobropis so zapornou sumou a platbami", {{"<ram:TypeCode>380</ram:TypeCode>", "<ram:TypeCode>381</ram:TypeCode>"}, {"<ram:DuePayableAmount>1125</ram:DuePayableAmount>", "<ram:DuePayableAmount>-1</ram:DuePayableAmount>"}, {"<ram:TypeCode>58</ram:TypeCode>", "<ram:TypeCode>31</ram:TypeCode>"}, {"</ram:SpecifiedTradeSettlementPaymentMeans>", "</ram:SpecifiedTradeSettlementPaymentMeans><ram:SpecifiedTradeSettlementPaymentMeans><ram:TypeCode>50</ram:TypeCode><ram:PayeePartyCreditorFinancialAccount><ram:IBANID>1234567</ram:IBANID></ram:PayeePartyCreditorFinancialAccount></ram:SpecifiedTradeSettlementPaymentMeans><ram:SpecifiedTradeSettlementPaymentMeans><ram:TypeCode>93</ram:TypeCode></ram:SpecifiedTradeSettlementPaymentMeans><ram:SpecifiedTradeSettlementPaymentMeans><ram:TypeCode>30</ram:TypeCode></ram:SpecifiedTradeSettlementPaymentMeans>"}, {"<ram:PaymentReference>Payref1</ram:PaymentReference>", "<ram:PaymentReference>04#123</ram:PaymentReference>"}}, "DK-R-005 DK-R-006 DK-R-009 DK-R-010 DK-R-016"},
    {"dansky predavajuci bez schemy a s dovodom dane", {{"<ram:ID schemeID=\"0184\">16356706</ram:ID>", "<ram:ID>16356706</ram:ID>"}, {"<ram:GlobalID schemeID=\"0088\">5790000435975</ram:GlobalID>", "<ram:GlobalID>5790000435975</ram:GlobalID>"}, {"<ram:ReasonCode>FC</ram:ReasonCode>\n                <ram:Reason>Freight charge</ram:Reason>", "<ram:ReasonCode>ZZZ</ram:ReasonCode>\n                <ram:Reason>#Freight</ram:Reason>"}, {"<ram:Name>Paper subscription</ram:Name>", "<ram:Name>Paper subscription</ram:Name><ram:DesignatedProductClassification><ram:ClassCode listID=\"TST\" listVersionID=\"19.0\">1</ram:ClassCode></ram:DesignatedProductClassification>"}}, "DK-R-003 DK-R-004 DK-R-013 DK-R-014"},
    {"dansky dovod dane styri cifry", {{"<ram:ReasonCode>FC</ram:ReasonCode>\n                <ram:Reason>Freight charge</ram:Reason>", "<ram:ReasonCode>ZZZ</ram:ReasonCode>\n                <ram:Reason> 0123 </ram:Reason>"}}, ""},
    {"norsky predavajuci", {{"<ram:ID schemeID=\"VA\">DK16356706</ram:ID>", "<ram:ID schemeID=\"VAT\">NO123456789MVA</ram:ID>"}}, "NO-R-001 NO-R-002"},
    {"norsky predavajuci s registrom", {{"<ram:ID schemeID=\"VA\">DK16356706</ram:ID>", "<ram:ID schemeID=\"VAT\">NO974760673MVA</ram:ID></ram:SpecifiedTaxRegistration><ram:SpecifiedTaxRegistration><ram:ID schemeID=\"FC\"> Foretaksregisteret </ram:ID>"}}, ""},
    {"norsky podla zastupcu", {{"<ram:ID schemeID=\"VA\">DK16356706</ram:ID>\n                </ram:SpecifiedTaxRegistration>\n            </ram:SellerTradeParty>", "<ram:ID schemeID=\"VA\">DK16356706</ram:ID>\n                </ram:SpecifiedTaxRegistration>\n            </ram:SellerTradeParty><ram:SellerTaxRepresentativeTradeParty><ram:Name>R</ram:Name><ram:SpecifiedTaxRegistration><ram:ID schemeID=\"VAT\">no1</ram:ID></ram:SpecifiedTaxRegistration></ram:SellerTaxRepresentativeTradeParty>"}}, "NO-R-002"},
    {"taliansky predavajuci", {{"<ram:ID schemeID=\"VA\">DK16356706</ram:ID>", "<ram:ID schemeID=\"VAT\">IT12345678901</ram:ID></ram:SpecifiedTaxRegistration><ram:SpecifiedTaxRegistration><ram:ID schemeID=\"FC\">abc</ram:ID>"}, {"<ram:LineOne>Main street 2, Building 4</ram:LineOne>", ""}, {"<ram:CityName>Big city</ram:CityName>", ""}, {"<ram:PostcodeCode>54321</ram:PostcodeCode>", ""}}, "IT-R-001 IT-R-002 IT-R-003 IT-R-004"},
    {"taliansky predavajuci s kodom FC a inym identifikatorom", {{"<ram:ID schemeID=\"VA\">DK16356706</ram:ID>", "<ram:ID schemeID=\"VAT\">it12345678901</ram:ID></ram:SpecifiedTaxRegistration><ram:SpecifiedTaxRegistration><ram:ID schemeID=\"FC\">abc</ram:ID><ram:ID>X</ram:ID>"}}, ""},
    {"svedsky predavajuci", {{"<ram:CountryID>DK</ram:CountryID>\n                </ram:PostalTradeAddress><ram:URIUniversalCommunication><ram:URIID schemeID=\"0184\">", "<ram:CountryID>SE</ram:CountryID>\n                </ram:PostalTradeAddress><ram:URIUniversalCommunication><ram:URIID schemeID=\"0184\">"}, {"<ram:ID schemeID=\"VA\">DK16356706</ram:ID>", "<ram:ID schemeID=\"VAT\">SE55603607930</ram:ID></ram:SpecifiedTaxRegistration><ram:SpecifiedTaxRegistration><ram:ID schemeID=\"FC\">Godkänd för F-skatt</ram:ID>"}, {"<ram:ID schemeID=\"0184\">16356706</ram:ID>\n                </ram:SpecifiedLegalOrganization>", "<ram:ID>5560360794</ram:ID>\n                </ram:SpecifiedLegalOrganization>"}, {"<ram:RateApplicablePercent>25</ram:RateApplicablePercent>\n                </ram:CategoryTradeTax>", "<ram:RateApplicablePercent>20</ram:RateApplicablePercent>\n                </ram:CategoryTradeTax>"}}, "SE-R-001 SE-R-006 SE-R-013"},
    {"svedske platby", {{"<ram:CountryID>DK</ram:CountryID>\n                </ram:PostalTradeAddress><ram:URIUniversalCommunication><ram:URIID schemeID=\"0184\">", "<ram:CountryID>SE</ram:CountryID>\n                </ram:PostalTradeAddress><ram:URIUniversalCommunication><ram:URIID schemeID=\"0184\">"}, {"</ram:SpecifiedTradeSettlementPaymentMeans>", "</ram:SpecifiedTradeSettlementPaymentMeans><ram:SpecifiedTradeSettlementPaymentMeans><ram:TypeCode>30</ram:TypeCode><ram:PayeePartyCreditorFinancialAccount><ram:ProprietaryID>12A</ram:ProprietaryID></ram:PayeePartyCreditorFinancialAccount><ram:PayeeSpecifiedCreditorFinancialInstitution><ram:BICID>SE:BANKGIRO</ram:BICID></ram:PayeeSpecifiedCreditorFinancialInstitution></ram:SpecifiedTradeSettlementPaymentMeans><ram:SpecifiedTradeSettlementPaymentMeans><ram:TypeCode>30</ram:TypeCode><ram:PayeePartyCreditorFinancialAccount><ram:ProprietaryID>1</ram:ProprietaryID></ram:PayeePartyCreditorFinancialAccount><ram:PayeeSpecifiedCreditorFinancialInstitution><ram:BICID>SE:PLUSGIRO</ram:BICID></ram:PayeeSpecifiedCreditorFinancialInstitution></ram:SpecifiedTradeSettlementPaymentMeans><ram:SpecifiedTradeSettlementPaymentMeans><ram:TypeCode>56</ram:TypeCode></ram:SpecifiedTradeSettlementPaymentMeans>"}}, "SE-R-004 SE-R-008 SE-R-009 SE-R-010 SE-R-011 SE-R-013"},
    {"holandsky predavajuci a kupujuci", {{"<ram:CountryID>DK</ram:CountryID>", "<ram:CountryID>nl</ram:CountryID>"}, {"<ram:TypeCode>380</ram:TypeCode>", "<ram:TypeCode>381</ram:TypeCode>"}, {"<ram:CityName>Anytown</ram:CityName>", ""}, {"<ram:NetPriceProductTradePrice>", "<ram:BuyerOrderReferencedDocument><ram:LineID>1</ram:LineID></ram:BuyerOrderReferencedDocument><ram:NetPriceProductTradePrice>"}, {"<ram:TypeCode>58</ram:TypeCode>", "<ram:TypeCode>31</ram:TypeCode>"}}, "NL-R-001 NL-R-003 NL-R-004 NL-R-008 NL-R-009"},
    {"holandsky bez platby", {{"<ram:CountryID>DK</ram:CountryID>\n                </ram:PostalTradeAddress><ram:URIUniversalCommunication><ram:URIID schemeID=\"0184\">", "<ram:CountryID>NL</ram:CountryID>\n                </ram:PostalTradeAddress><ram:URIUniversalCommunication><ram:URIID schemeID=\"0184\">"}, {"<ram:ID schemeID=\"0184\">16356706</ram:ID>\n                </ram:SpecifiedLegalOrganization>", "<ram:ID schemeID=\"x 0106\">16356706</ram:ID>\n                </ram:SpecifiedLegalOrganization>"}, {"<ram:SpecifiedTradeSettlementPaymentMeans>\n                <ram:TypeCode>58</ram:TypeCode>\n                <ram:PayeePartyCreditorFinancialAccount>\n                    <ram:IBANID>DK1212341234123412</ram:IBANID>\n                </ram:PayeePartyCreditorFinancialAccount>\n            </ram:SpecifiedTradeSettlementPaymentMeans>", ""}}, "NL-R-007"},
    {"holandsky predavajuci s dvoma kodmi krajiny", {{"<ram:CountryID>DK</ram:CountryID>\n                </ram:PostalTradeAddress><ram:URIUniversalCommunication><ram:URIID schemeID=\"0184\">", "<ram:CountryID>NL</ram:CountryID><ram:CountryID>NL</ram:CountryID>\n                </ram:PostalTradeAddress><ram:URIUniversalCommunication><ram:URIID schemeID=\"0184\">"}}, ""},
    {"norsky predavajuci s dvoma registraciami DPH", {{"<ram:ID schemeID=\"VA\">DK16356706</ram:ID>", "<ram:ID schemeID=\"VAT\">NO123456789MVA</ram:ID></ram:SpecifiedTaxRegistration><ram:SpecifiedTaxRegistration><ram:ID schemeID=\"VAT\">NO1</ram:ID>"}}, ""},
    {"neplatne identifikatory podla schem", {{"<ram:GlobalID schemeID=\"0088\">5790000435975</ram:GlobalID>", "<ram:ID schemeID=\"0007\">5560360794</ram:ID><ram:ID schemeID=\"0151\">5182475355</ram:ID><ram:ID schemeID=\"0210\">RSSMRA85T10A56</ram:ID><ram:ID schemeID=\"0211\">IT1234</ram:ID><ram:ID schemeID=\"0211\">DE1234</ram:ID>"}}, "PEPPOL-COMMON-R045 PEPPOL-COMMON-R047 PEPPOL-COMMON-R049 PEPPOL-COMMON-R050"},
    {"ABN s pismenom za jedenastym znakom", {{"<ram:GlobalID schemeID=\"0088\">5790000435975</ram:GlobalID>", "<ram:ID schemeID=\"0151\">51824753556X</ram:ID>"}}, ""},
    {"dansky predavajuci bez pravnickej osoby a platby 50 a 93", {{"<ram:ID schemeID=\"0184\">16356706</ram:ID>\n                </ram:SpecifiedLegalOrganization>", "<ram:ID> </ram:ID>\n                </ram:SpecifiedLegalOrganization>"}, {"<ram:TypeCode>58</ram:TypeCode>", "<ram:TypeCode>50</ram:TypeCode>"}, {"</ram:SpecifiedTradeSettlementPaymentMeans>", "</ram:SpecifiedTradeSettlementPaymentMeans><ram:SpecifiedTradeSettlementPaymentMeans><ram:TypeCode>93</ram:TypeCode><ram:PayeePartyCreditorFinancialAccount><ram:IBANID>12345678</ram:IBANID></ram:PayeePartyCreditorFinancialAccount></ram:SpecifiedTradeSettlementPaymentMeans>"}, {"<ram:PaymentReference>Payref1</ram:PaymentReference>", "<ram:PaymentReference>71#12345</ram:PaymentReference>"}}, "DK-R-002 DK-R-008 DK-R-011 DK-R-014"},
    {"holandske adresy a zastupca", {{"<ram:CountryID>DK</ram:CountryID>", "<ram:CountryID>NL</ram:CountryID>"}, {"<ram:LineOne>Main street 2, Building 4</ram:LineOne>", ""}, {"<ram:Name>Buyercompany ltd</ram:Name>", "<ram:Name>Buyercompany ltd</ram:Name><ram:SpecifiedLegalOrganization><ram:ID schemeID=\"0190\"> </ram:ID></ram:SpecifiedLegalOrganization>"}, {"<ram:ID schemeID=\"VA\">DK16356706</ram:ID>\n                </ram:SpecifiedTaxRegistration>\n            </ram:SellerTradeParty>", "<ram:ID schemeID=\"VA\">DK16356706</ram:ID>\n                </ram:SpecifiedTaxRegistration>\n            </ram:SellerTradeParty><ram:SellerTaxRepresentativeTradeParty><ram:Name>R</ram:Name><ram:PostalTradeAddress><ram:CountryID>NL</ram:CountryID></ram:PostalTradeAddress></ram:SellerTaxRepresentativeTradeParty>"}, {"<ram:TypeCode>58</ram:TypeCode>", "<ram:TypeCode>30</ram:TypeCode>"}}, "NL-R-002 NL-R-003 NL-R-005 NL-R-006"},
    {"svedsky predavajuci a kupujuci s chybnymi udajmi", {{"<ram:CountryID>DK</ram:CountryID>", "<ram:CountryID>SE</ram:CountryID>"}, {"<ram:ID schemeID=\"VA\">DK16356706</ram:ID>", "<ram:ID schemeID=\"VAT\">SE12345678901A</ram:ID></ram:SpecifiedTaxRegistration><ram:SpecifiedTaxRegistration><ram:ID schemeID=\"FC\">Godkand for F-skatt</ram:ID>"}, {"<ram:ID schemeID=\"0184\">16356706</ram:ID>\n                </ram:SpecifiedLegalOrganization>", "<ram:ID>55603607A3</ram:ID>\n                </ram:SpecifiedLegalOrganization>"}, {"<ram:TypeCode>58</ram:TypeCode>", "<ram:TypeCode>31</ram:TypeCode>"}, {"</ram:SpecifiedTradeSettlementPaymentMeans>", "</ram:SpecifiedTradeSettlementPaymentMeans><ram:SpecifiedTradeSettlementPaymentMeans><ram:TypeCode>30</ram:TypeCode><ram:PayeePartyCreditorFinancialAccount><ram:ProprietaryID>A</ram:ProprietaryID></ram:PayeePartyCreditorFinancialAccount><ram:PayeeSpecifiedCreditorFinancialInstitution><ram:BICID>SE:PLUSGIRO</ram:BICID></ram:PayeeSpecifiedCreditorFinancialInstitution></ram:SpecifiedTradeSettlementPaymentMeans>"}}, "SE-R-002 SE-R-003 SE-R-005 SE-R-007 SE-R-010 SE-R-012 SE-R-013"},
};

}  // namespace

TEST(Pravidla, UpraveneCiiAkoPeppol) {
  const auto subor = fs::path(KVADREL_CORPUS) / "cii/en16931/examples/CII_example3.xml";
  if (!fs::exists(subor)) GTEST_SKIP() << "no corpus";
  // The array of base pairs is copied into the vector that uprav takes; its occurrence messages
  // are labelled "zaklad".
  const auto zaklad = uprav(citaj(subor), {std::begin(kPeppolZaklad), std::end(kPeppolZaklad)}, "zaklad");
  {
    // The Peppol base itself must give no findings from either set. Only then can each row's
    // findings be attributed to its own change.
    const auto n = skontrolujPravidlaTextu(zaklad, SadaPravidiel::peppol);
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(n->sada, SadaPravidiel::peppol);
    EXPECT_TRUE(n->nalezy.empty());
  }
  for (const auto& u : kUpravyPeppolCii) {
    const auto n = skontrolujPravidlaTextu(uprav(zaklad, u.zmeny, u.nazov), SadaPravidiel::peppol);
    ASSERT_TRUE(n.has_value()) << u.nazov;
    EXPECT_EQ(n->sada, SadaPravidiel::peppol);
    std::set<std::string> ids;
    for (const auto& x : n->nalezy) {
      // Findings outside the peppol set, such as EN 16931 ones, are skipped, so each row lists
      // only Peppol and national ids. Each of those must be a known rule judged on CII, with its
      // level following fatalne.
      if (x.sada != "peppol") continue;
      ids.insert(x.kod);
      const auto* p = najdiPravidlo(x.kod);
      ASSERT_NE(p, nullptr) << x.kod;
      EXPECT_TRUE(p->naCii) << x.kod;
      EXPECT_EQ(x.uroven, p->fatalne ? Uroven::chyba : Uroven::varovanie) << x.kod;
    }
    EXPECT_EQ(ids, slova(u.ocakavane)) << u.nazov;
  }
}

// CII is judged where the loader reads it: as the document, inside an envelope (as a UBL document
// is), never as ZUGFeRD 1.0, which predates the rules.
TEST(Pravidla, KdeSaCiiPosudzuje) {
  // Needs both the CEN example and the older CII file from the corpus, and skips otherwise.
  const auto zaklad = fs::path(KVADREL_CORPUS) / "cii/en16931/examples/CII_example3.xml";
  const auto zugferd = fs::path(KVADREL_CORPUS) / "cii/zugferd-1.0/ZUGFeRD-invoice.xml";
  if (!fs::exists(zaklad) || !fs::exists(zugferd)) GTEST_SKIP() << "no corpus";
  auto chybna = citaj(zaklad);
  // Replaces only the first occurrence; the 17 characters are exactly "<ram:TypeCode>380". The
  // result carries one known fault: a document type code outside the code list, BR-CL-01.
  chybna.replace(chybna.find("<ram:TypeCode>380"), 17, "<ram:TypeCode>999");
  const std::set<std::string> ocakavane = {"BR-CL-01"};
  auto kody = [](const std::vector<Upozornenie>& v) {
    std::set<std::string> r;
    for (const auto& u : v) r.insert(u.kod);
    return r;
  };
  // The faulty document goes inside an element of another namespace. This works because citaj
  // removed the XML declaration, which may not stand inside an element.
  const auto obalka = "<Obalka xmlns=\"urn:priklad:obalka\"><Hlavicka/><Telo>" + chybna + "</Telo></Obalka>";
  // The bare document and the wrapped one must give the same single EN 16931 finding.
  for (const auto& t : {chybna, obalka}) {
    const auto n = skontrolujPravidlaTextu(t, SadaPravidiel::en16931);
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(kody(n->nalezy), ocakavane);
    // Peppol asked: the loader says Peppol judged it, with the EN 16931 finding and the Peppol and
    // Danish rules the CEN example does not meet, each finding of its own set.
    const auto r = rozpoznaj(t, SadaPravidiel::peppol);
    ASSERT_EQ(r.doklady.size(), 1u);
    EXPECT_EQ(r.sada, SadaPravidiel::peppol);
    std::set<std::string> en, peppol;
    // Loader findings are split by their set. The EN 16931 part must be exactly the planted fault,
    // and the Peppol part the Peppol and Danish rules the unchanged example does not meet.
    for (const auto& u : r.pravidla) (u.sada == "peppol" ? peppol : en).insert(u.kod);
    EXPECT_EQ(en, ocakavane);
    EXPECT_EQ(peppol, (std::set<std::string>{"DK-R-005", "DK-R-014", "PEPPOL-EN16931-R001", "PEPPOL-EN16931-R003", "PEPPOL-EN16931-R004",
                                             "PEPPOL-EN16931-R007", "PEPPOL-EN16931-R010", "PEPPOL-EN16931-R020"}));
  }
  const auto z = citaj(zugferd);
  // The older CII file gets no rule result at all from skontrolujPravidlaTextu. The loader still
  // reads its one document, but reports the set as ziadna and gives no rule findings.
  EXPECT_FALSE(skontrolujPravidlaTextu(z, SadaPravidiel::en16931).has_value());
  const auto r = rozpoznaj(z, SadaPravidiel::en16931);
  ASSERT_EQ(r.doklady.size(), 1u);
  EXPECT_EQ(r.sada, SadaPravidiel::ziadna);
  EXPECT_TRUE(r.pravidla.empty());
}

// The rule level's index answers as the tree does: every path read from the document element
// through the index, and every walk without a list, equals the plain tree operations on the UBL
// samples of the corpus and the Peppol unit tests.
TEST(Pravidla, IndexDokumentuAkoStrom) {
  if (!fs::exists(kValidacia)) GTEST_SKIP() << "no validation artefacts";
  // The paths cover lines, deep party and tax paths, repeated elements and an attachment. They
  // include a path that never matches, to check the empty case against the tree too.
  const char* cesty[] = {"InvoiceLine", "CreditNoteLine", "AccountingSupplierParty/Party/PostalAddress/Country/IdentificationCode",
                         "TaxTotal/TaxSubtotal/TaxCategory/ID", "AllowanceCharge/TaxCategory", "PaymentMeans/PaymentMeansCode",
                         "InvoiceLine/Item/ClassifiedTaxCategory/ID", "Note", "LegalMonetaryTotal/PayableAmount", "Neexistuje/ID",
                         "AdditionalDocumentReference/Attachment/EmbeddedDocumentBinaryObject"};
  std::size_t dokladov = 0;
  // The UBL corpus is walked recursively, together with every Peppol "unit-UBL-" folder; files
  // that do not parse are skipped.
  std::vector<fs::path> priecinky = {fs::path(KVADREL_CORPUS) / "ubl"};
  for (const auto& e : fs::directory_iterator(kValidacia / "peppol-bis3/rules"))
    if (e.path().filename().string().starts_with("unit-UBL-")) priecinky.push_back(e.path());
  for (const auto& priecinok : priecinky)
    for (const auto& e : fs::recursive_directory_iterator(priecinok)) {
      if (e.path().extension() != ".xml") continue;
      const auto text = citaj(e.path());
      auto strom = parsujXml(text);
      auto* s = std::get_if<std::shared_ptr<XmlStrom>>(&strom);
      if (!s) continue;
      std::vector<Prvok> doklady;
      // Documents may sit anywhere below the root, as in the unit-test files, or be the root
      // itself, which potomkovia does not include and is therefore added separately.
      for (const auto& p : (*s)->koren().potomkovia())
        if (p.lokalneMeno() == "Invoice" || p.lokalneMeno() == "CreditNote") doklady.push_back(p);
      if ((*s)->koren().lokalneMeno() == "Invoice" || (*s)->koren().lokalneMeno() == "CreditNote") doklady.push_back((*s)->koren());
      for (const auto& k : doklady) {
        ++dokladov;
        const pravidla::Dokument d(k);
        const auto vsetkyUzly = k.potomkovia();
        // The index holds the element itself in slot 0 and then every descendant in tree order, so
        // its size is the descendant count plus one.
        ASSERT_EQ(d.uzly.size(), vsetkyUzly.size() + 1) << e.path();
        for (std::size_t i = 0; i < vsetkyUzly.size(); ++i) {
          const auto& u = d.uzly[i + 1];
          ASSERT_TRUE(u.p == vsetkyUzly[i]);
          // Each entry's rodic index must lead to the entry for its tree parent. Each entry must
          // appear among the indices that sMenom returns for its own name.
          ASSERT_TRUE(d.uzly[u.rodic].p == u.p.rodic());
          const auto rovnakoMenovane = d.sMenom(u.meno);
          ASSERT_NE(std::find(rovnakoMenovane.begin(), rovnakoMenovane.end(), static_cast<int>(i + 1)), rovnakoMenovane.end());
        }
        for (const auto* c : cesty) {
          // The tree's own vsetky is the reference: the index's vsetky, pocet and prvy must agree
          // with it, and so must the tree's pocet.
          const auto ocakavane = k.vsetky(c);
          EXPECT_EQ(d.vsetky(c), ocakavane) << e.path() << " " << c;
          EXPECT_EQ(d.pocet(c), ocakavane.size()) << c;
          EXPECT_EQ(k.pocet(c), ocakavane.size()) << c;
          EXPECT_TRUE(d.prvy(c) == k.prvy(c)) << c;
          std::vector<Prvok> navstivene;
          // The visitor returns false each time so nejaky keeps going. It must then visit exactly
          // the elements vsetky returns, in the same order.
          k.nejaky(c, [&](Prvok p) {
            navstivene.push_back(p);
            return false;
          });
          EXPECT_EQ(navstivene, ocakavane) << c;
          // deti is compared on the path's first step only, since it takes a single name rather
          // than a path.
          const auto meno = std::string_view(c).substr(0, std::string_view(c).find('/'));
          EXPECT_EQ(d.deti(meno), k.deti(meno)) << meno;
        }
      }
    }
  // More than 100 documents shows the corpus and unit folders were actually found and walked.
  EXPECT_GT(dokladov, 100u);
}

// The rules read decimals with a short path for few digits: the value is the library's to the bit.
TEST(Pravidla, DesatinneCislaAkoKniznica) {
  // A fixed seed keeps the random texts the same on every run. The hand-picked texts cover signed
  // zero, a leading plus, a leading or trailing dot, and leading zeros. They also cover integers
  // and fractions longer than a double holds exactly.
  std::mt19937_64 g(24);
  std::vector<std::string> texty = {"0", "-0", "+5", "5.", ".5", "0.1", "0.3", "123.45", "-0.005", "9007199254740993",
                                    "900719925474099.3", "1.0000000000000000000001", "00000000000000000000012.50",
                                    "0.1234567890123456789012", "0.12345678901234567890123", "79228162514264337593543950335"};
  for (int i = 0; i < 20000; ++i) {
    std::string t = std::to_string(g() % 1000000000000ULL);
    // A dot position equal to the length means no dot is inserted, so whole numbers occur too.
    // About one text in three gets a minus sign, which may give forms such as "-.5".
    const auto bodka = g() % (t.size() + 1);
    if (bodka < t.size()) t.insert(bodka, ".");
    if (g() % 3 == 0) t.insert(0, "-");
    texty.push_back(t);
  }
  for (const auto& t : texty) {
    const auto nase = pravidla::decTextu(t);
    // The library side gets the text without a leading plus, and both parses must succeed.
    const auto kniznica = cisla::zTextu(t.front() == '+' ? t.substr(1) : t);
    ASSERT_TRUE(nase.has_value()) << t;
    ASSERT_TRUE(kniznica.has_value()) << t;
    // The sign bit is compared separately because == treats 0 and -0 as equal, and "-0" must come
    // out negative from both parsers.
    EXPECT_EQ(std::signbit(*nase), std::signbit(*kniznica)) << t;
    EXPECT_EQ(*nase, *kniznica) << t;
  }
  // Each of these is expected to be rejected: an empty or blank text, an exponent, two dots, a
  // doubled minus, hex, NaN, an inner space and a lone dot.
  for (const auto* zle : {"", " ", "1e5", "1.2.3", "--1", "0x10", "NaN", "1 2", "."}) EXPECT_FALSE(pravidla::decTextu(zle)) << zle;
}
