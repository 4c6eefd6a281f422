// ISDOC, POHODA and FORM (nusk) documents, read through the pipeline.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "intake/nacitanie.h"
#include "reader/operacie.h"

using namespace kvadrel;

namespace {
// Reads one input through the shared reader and returns its records in the order the reader gives
// them. The name goes into the input together with the bytes. Every test in this file reuses the
// single static reader, which is built once with the same date argument.
std::vector<Zaznam> citaj(const std::string& nazov, const std::string& bajty) {
  static Nacitavac n("2020-01-01");
  return n.citajSubor(bajty, Vstup::zBajtov(nazov, bajty));
}
// Loads a fixture from the KVADREL_FIXTURES directory in binary mode, so the reader sees the raw
// bytes, such as the windows-1250 POHODA pack, with no newline translation. The relative path also
// serves as the input name.
std::vector<Zaznam> citajFixture(const std::string& cesta) {
  std::ifstream f(std::string(KVADREL_FIXTURES) + "/" + cesta, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return citaj(cesta, s.str());
}
// Turns a record's warnings into "level:key" strings and appends "/code" only when the code is
// non-empty. For example, a chyba warning with key nesediNaUhradu and no code becomes
// "chyba:nesediNaUhradu". Tests can then count or compare warnings as plain strings.
std::vector<std::string> kluce(const Zaznam& z) {
  std::vector<std::string> r;
  for (const auto& u : z.upozornenia) r.push_back(std::string(nazovUrovne(u.uroven)) + ":" + u.kluc + (u.kod.empty() ? "" : "/" + u.kod));
  return r;
}

// Wraps the body in an Invoice root with the given namespace and a version attribute. With the
// default namespace this gives the syntax "ISDOC 6.0.1". The roots written out by hand further
// down carry no version, so their syntax is plain "ISDOC".
std::string isdoc(const std::string& telo, const std::string& ns = "http://isdoc.cz/namespace/2013") {
  return "<Invoice xmlns=\"" + ns + "\" version=\"6.0.1\">" + telo + "</Invoice>";
}
}  // namespace

TEST(Isdoc, HlavickaTypyAMeny) {
  auto z = citaj("a.isdoc", isdoc("<DocumentType>2</DocumentType><ID>D1</ID><ForeignCurrencyCode>EUR</ForeignCurrencyCode>"
                                  "<CurrRate>25.2</CurrRate><UUID>U-1</UUID>"));
  ASSERT_TRUE(z[0].doklad);
  const auto& d = *z[0].doklad;
  EXPECT_EQ(d.format, "isdoc");
  EXPECT_EQ(d.syntax, "ISDOC 6.0.1");
  EXPECT_EQ(nazovFormatu(d), "ISDOC 6.0.1");
  EXPECT_EQ(d.druh, "dobropis");
  EXPECT_EQ(d.typKod, "381");
  EXPECT_EQ(d.mena, "CZK");
  EXPECT_EQ(d.kurz, 25.2);
  ASSERT_EQ(d.extra.size(), 2u);
  EXPECT_EQ(d.extra[0].hodnota, "EUR (kurz 25.2 / 1)");
  EXPECT_EQ(d.extra[1].kluc, "uuid");
  // This namespace has no year and the root has no version. The syntax is then just "ISDOC", and
  // with no document type the kind defaults to faktura with no type code.
  z = citaj("b.xml", "<Invoice xmlns=\"http://isdoc.cz/namespace/invoice\"><ID>1</ID></Invoice>");
  EXPECT_EQ(z[0].doklad->druh, "faktura");
  EXPECT_FALSE(z[0].doklad->typKod);
  EXPECT_EQ(z[0].doklad->syntax, "ISDOC");
  // A namespace under the same ISDOC prefix, with a year and path the reader does not otherwise
  // use, is still read as a document.
  z = citaj("c.xml", "<Invoice xmlns=\"http://isdoc.cz/namespace/2099/x\"><ID>1</ID></Invoice>");
  EXPECT_TRUE(z[0].doklad);
}

TEST(Isdoc, PlatbaRiadkyADane) {
  const auto z = citaj("a.isdoc", isdoc(
      "<AccountingSupplierParty><Party><PartyIdentification><ID>123 456 79</ID><UserID>U7</UserID></PartyIdentification>"
      "<PartyName><Name>Dodavatel</Name></PartyName><PostalAddress><Country><IdentificationCode>cz</IdentificationCode></Country>"
      "</PostalAddress><PartyTaxScheme><CompanyID>CZ12345678</CompanyID><TaxScheme>VAT</TaxScheme></PartyTaxScheme>"
      "<PartyTaxScheme><CompanyID>CZ99</CompanyID><TaxScheme>VAT</TaxScheme></PartyTaxScheme>"
      "<RegisterIdentification><RegisterKeptAt>KS Brno</RegisterKeptAt><RegisterFileRef>C 1</RegisterFileRef></RegisterIdentification>"
      "</Party></AccountingSupplierParty>"
      "<BuyerCustomerParty><Party><PartyName><Name>Kupujuci</Name></PartyName></Party></BuyerCustomerParty>"
      "<InvoiceLines><InvoiceLine><ID>1</ID><InvoicedQuantity unitCode=\"ks\">1</InvoicedQuantity><LineExtensionAmount>120</LineExtensionAmount>"
      "<UnitPrice>120</UnitPrice><ClassifiedTaxCategory><Percent>21</Percent><VATApplicable>false</VATApplicable></ClassifiedTaxCategory>"
      "<Item><Description>A</Description></Item></InvoiceLine><InvoiceLine><ID>2</ID><LineExtensionAmount>30</LineExtensionAmount>"
      "<ClassifiedTaxCategory><Percent>0</Percent></ClassifiedTaxCategory></InvoiceLine></InvoiceLines>"
      "<TaxTotal><TaxSubTotal><TaxAmount>120</TaxAmount><TaxCategory><Percent>21</Percent></TaxCategory></TaxSubTotal>"
      "<TaxSubTotal><TaxAmount>30</TaxAmount></TaxSubTotal><TaxAmount>999</TaxAmount></TaxTotal>"
      "<LegalMonetaryTotal><TaxInclusiveAmount>396.58</TaxInclusiveAmount><AlreadyClaimedTaxInclusiveAmount>368.97</AlreadyClaimedTaxInclusiveAmount>"
      "<PaidDepositsAmount>-25.10</PaidDepositsAmount><PayableRoundingAmount>-2.51</PayableRoundingAmount><PayableAmount>0</PayableAmount></LegalMonetaryTotal>"
      "<PaymentMeans><Payment><PaymentMeansCode>50</PaymentMeansCode><Details><VariableSymbol>77</VariableSymbol></Details></Payment>"
      "<AlternateBankAccounts><AlternateBankAccount><ID>19-2000145399</ID><BankCode>0800</BankCode></AlternateBankAccount></AlternateBankAccounts></PaymentMeans>"
      "<SupplementsList><Supplement><Filename>priloha.pdf</Filename></Supplement></SupplementsList>"));
  const auto& d = *z[0].doklad;
  // Spaces are removed from the party ID, so "123 456 79" becomes the IČO "12345679". The UserID
  // is kept as a further identifier under the scheme "UserID".
  EXPECT_EQ(d.dodavatel.ico, "12345679");
  // There are two VAT tax schemes. Only the first fills IČ DPH, and the second, CZ99, does not
  // overwrite it.
  EXPECT_EQ(d.dodavatel.icDph, "CZ12345678");
  EXPECT_EQ(d.dodavatel.identifikatory[0].schema, "UserID");
  // The register place and the file reference are joined with ", ".
  EXPECT_EQ(d.dodavatel.registracia, "KS Brno, C 1");
  EXPECT_FALSE(d.dodavatel.adresa);  // a country alone makes no address
  EXPECT_EQ(d.odberatel.nazov, "Kupujuci");
  // Payment code 50 is not kept as a code. It appears only as the text "Dobierka".
  EXPECT_FALSE(d.platba.sposobKod);
  EXPECT_EQ(d.platba.sposobText, "Dobierka");
  ASSERT_EQ(d.platba.ucty.size(), 1u);  // details with only a symbol give no account
  // The single account comes from AlternateBankAccounts, with its bank code kept apart from the
  // number.
  EXPECT_EQ(d.platba.ucty[0].kodBanky, "0800");
  EXPECT_EQ(d.platba.vs, "77");
  // The rate of 21 is kept even though VATApplicable is false. Neither line gets a category: the
  // first because VAT does not apply, the second because it has only a 0 % rate.
  EXPECT_EQ(d.polozky[0].dphSadzba, 21.0);
  EXPECT_FALSE(d.polozky[0].dphKategoria);
  EXPECT_FALSE(d.polozky[1].dphKategoria);
  // The 21 % breakdown row gets category S. The second subtotal has no percent.
  EXPECT_EQ(d.rozpisDph[0].kategoria, "S");
  // The VAT total is 120 + 30 = 150, summed from the subtotals. The TaxAmount of 999 at the
  // TaxTotal level is not used. The line total is also 120 + 30 = 150.
  EXPECT_EQ(d.sumy.dph, 150.0);
  EXPECT_EQ(d.sumy.riadky, 150.0);
  // Worked example: 368.97 + |−25.10| = 394.07.
  EXPECT_DOUBLE_EQ(*d.sumy.uhradene, 394.07);  // claimed advances plus the deposits' magnitude
  ASSERT_EQ(d.prilohy.size(), 1u);
  EXPECT_EQ(d.prilohy[0].nazovSuboru, "priloha.pdf");
  // A supplement that has only a filename carries no data.
  EXPECT_FALSE(d.prilohy[0].data);
  const auto k = kluce(z[0]);
  // The totals balance, 396.58 − 394.07 − 2.51 = 0, which matches PayableAmount 0. So no
  // nesediNaUhradu error is expected. The two lines without a category give exactly one
  // bezKategorie info.
  EXPECT_EQ(std::count(k.begin(), k.end(), "chyba:nesediNaUhradu"), 0);
  EXPECT_EQ(std::count(k.begin(), k.end(), "info:bezKategorie"), 1);
  // Code 31 becomes 30; 42 stays and, without an account, is a transfer without account.
  auto t = citaj("t.isdoc", isdoc("<PaymentMeans><Payment><PaymentMeansCode>31</PaymentMeansCode></Payment></PaymentMeans>"));
  EXPECT_EQ(t[0].doklad->platba.sposobKod, "30");
  t = citaj("t.isdoc", isdoc("<PaymentMeans><Payment><PaymentMeansCode>42</PaymentMeansCode><Details><VariableSymbol>1</VariableSymbol>"
                             "</Details></Payment></PaymentMeans>"));
  const auto tk = kluce(t[0]);
  // Code 42 with only a variable symbol and no account raises the prevodBezUctu error.
  EXPECT_NE(std::find(tk.begin(), tk.end(), "chyba:prevodBezUctu"), tk.end());
}

// A POHODA pack of three invoices in windows-1250 gives three records. Their ids are consecutive,
// and the first and last share the same stored XML. Each document's last extra entry gives its
// position in the pack.
TEST(Pohoda, BalikTrochFaktur) {
  const auto z = citajFixture("pohoda/balik-3-faktury-cp1250.xml");
  ASSERT_EQ(z.size(), 3u);
  // The detected encoding is reported in upper case.
  EXPECT_EQ(z[0].zdroj->kodovanie, "WINDOWS-1250");
  EXPECT_EQ(z[0].id + 1, z[1].id);
  EXPECT_EQ(z[1].id + 1, z[2].id);
  EXPECT_EQ(z[0].xml, z[2].xml);
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(z[i].doklad);
    // For example, the second document (i = 1) ends with the extra value "2 / 3".
    EXPECT_EQ(z[i].doklad->extra.back().hodnota, std::to_string(i + 1) + " / 3");
  }
  const auto& a = *z[0].doklad;
  EXPECT_EQ(a.syntax, "POHODA XML 2.0");
  EXPECT_EQ(a.mena, "EUR");
  EXPECT_EQ(a.cislo, "2026001");
  EXPECT_EQ(a.dodavatel.nazov, "Dodávateľ Žilina s.r.o.");
  EXPECT_EQ(a.dodavatel.icDph, "SK2020123456");  // a DIČ with a country prefix moves to IČ DPH
  EXPECT_FALSE(a.dodavatel.dic);
  EXPECT_EQ(a.odberatel.obchodnyNazov, "Ján Novák");
  EXPECT_EQ(a.platba.sposobKod, "30");
  EXPECT_EQ(a.platba.ucty[0].cislo, "2000145399");
  ASSERT_EQ(a.polozky.size(), 2u);
  // The second line has a sum of 18.9 and no VAT category.
  EXPECT_DOUBLE_EQ(*a.polozky[1].suma, 18.9);
  EXPECT_FALSE(a.polozky[1].dphKategoria);
  ASSERT_EQ(a.rozpisDph.size(), 2u);
  // The breakdown is ordered with the zero rate first. That zero-rate row carries no category.
  EXPECT_EQ(a.rozpisDph[0].sadzba, 0.0);
  EXPECT_FALSE(a.rozpisDph[0].kategoria);
  EXPECT_EQ(a.rozpisDph[1].sadzba, 20.0);
  EXPECT_DOUBLE_EQ(*a.sumy.sDph, 138.9);
  // With no advances, the amount payable equals the total including VAT.
  EXPECT_EQ(a.sumy.naUhradu, a.sumy.sDph);
  // No chyba-level warning is expected. gtest evaluates the streamed first key only when the check
  // fails, and then the list is non-empty.
  EXPECT_TRUE(std::none_of(z[0].upozornenia.begin(), z[0].upozornenia.end(),
                           [](const auto& u) { return u.uroven == Uroven::chyba; }))
      << kluce(z[0])[0];

  const auto& b = *z[1].doklad;  // Czech partner, foreign currency
  EXPECT_EQ(b.mena, "EUR");
  EXPECT_EQ(b.kurz, 25.2);
  EXPECT_EQ(b.polozky[0].suma, 100.0);
  EXPECT_EQ(b.rozpisDph[0].zaklad, 100.0);
  EXPECT_EQ(b.rozpisDph[0].sadzba, 21.0);
  EXPECT_EQ(b.odberatel.icDph, "CZ12345678");
  // The Czech partner's address carries the country code CZ.
  EXPECT_EQ(b.odberatel.adresa->krajina, "CZ");

  const auto& c = *z[2].doklad;  // credit note: derived base and rate
  EXPECT_EQ(c.druh, "dobropis");
  EXPECT_EQ(c.cislo, "2026003");
  EXPECT_EQ(c.mena, "EUR");
  EXPECT_FALSE(c.platba.sposobKod);
  // The credit note's way of payment has no code and keeps only its text, "delivery".
  EXPECT_EQ(c.platba.sposobText, "delivery");
  EXPECT_EQ(c.odberatel.nazov, "Peter Malý");
  // Both a name and a separate trade name are read.
  EXPECT_EQ(c.odberatel.obchodnyNazov, "Sklad");
  ASSERT_EQ(c.rozpisDph.size(), 2u);
  EXPECT_EQ(c.rozpisDph[0].zaklad, 100.0);
  EXPECT_EQ(c.rozpisDph[0].sadzba, 21.0);
  EXPECT_EQ(c.rozpisDph[1].sadzba, 21.0);  // 70 / 333 = 21.02 %, one decimal: 21
  // The credit note has no line total.
  EXPECT_FALSE(c.sumy.riadky);
}

// A pack with no invoices gives a single record whose error names the unknown root element,
// "neznamy:dataPack".
TEST(Pohoda, BalikBezFaktur) {
  const auto z = citajFixture("pohoda/balik-bez-faktur.xml");
  ASSERT_EQ(z.size(), 1u);
  EXPECT_EQ(z[0].chyba, "neznamy:dataPack");
}

// Reads a FORM invoice whose DefID is nusk_10Faktura. The format name and the syntax both come
// from that form id.
TEST(Nusk, Faktura) {
  const auto z = citajFixture("nusk/faktura.xml");
  ASSERT_TRUE(z[0].doklad);
  const auto& d = *z[0].doklad;
  EXPECT_EQ(nazovFormatu(d), "FORM studio – faktúra (nusk)");
  EXPECT_EQ(d.syntax, "FORM nusk_10Faktura");
  EXPECT_EQ(d.druh, "faktura");
  EXPECT_EQ(d.cislo, "FA-2026/17");
  EXPECT_EQ(d.datumVystavenia, "2026-10-15");
  EXPECT_EQ(d.mena, "EUR");
  // The document currency is EUR and no rate is read.
  EXPECT_FALSE(d.kurz);
  EXPECT_EQ(d.dodavatel.nazov, "Dodávateľ s.r.o.");
  EXPECT_EQ(d.dodavatel.ico, "12345679");
  EXPECT_EQ(d.dodavatel.icDph, "SK2020123456");
  EXPECT_EQ(d.odberatel.nazov, "Nákup");  // the department stands in for the missing name
  EXPECT_FALSE(d.odberatel.obchodnyNazov);
  // The delivery has its own party, the recipient, which is separate from the buyer.
  ASSERT_TRUE(d.dodanie && d.dodanie->strana);
  EXPECT_EQ(d.dodanie->strana->nazov, "Príjemca a.s.");
  ASSERT_EQ(d.platba.ucty.size(), 1u);
  EXPECT_EQ(d.platba.ucty[0].iban, "SK3112000000198742637541");
  // The account keeps both its IBAN and its own name.
  EXPECT_EQ(d.platba.ucty[0].nazov, "Hlavný účet");
  EXPECT_EQ(d.platba.sposobKod, "30");
  EXPECT_FALSE(d.platba.sposobText);
  EXPECT_EQ(d.platba.vs, "2026017");
  std::vector<std::string> cisla;
  for (const auto& l : d.polozky) cisla.emplace_back(*l.cislo);
  // Line numbers come back in numeric order, 9 before 10. Text order would put "10" before "2".
  // The gap from 3 to 9 is kept.
  EXPECT_EQ(cisla, (std::vector<std::string>{"1", "2", "3", "9", "10"}));
  EXPECT_EQ(d.polozky[0].dphKategoria, "S");
  // The second line has an empty name, not an absent one.
  EXPECT_EQ(d.polozky[1].nazov, "");
  // The third line is text only and carries no amounts.
  EXPECT_EQ(d.polozky[2].textovyRiadok, true);
  EXPECT_FALSE(d.polozky[0].textovyRiadok);
  ASSERT_EQ(d.rozpisDph.size(), 1u);
  EXPECT_EQ(d.rozpisDph[0].sadzba, 23.0);
  EXPECT_EQ(d.rozpisDph[0].kategoria, "S");
  EXPECT_EQ(d.referencie.ine[0].typ, "suvisiaci");
  EXPECT_EQ(d.poznamky, std::vector<std::string>{"Fakturujeme Vám"});
  ASSERT_EQ(d.extra.size(), 2u);  // DNE equals the issue moment: no "dna"
  EXPECT_EQ(d.extra[0].hodnota, "Ján Novák");
  // The "formular" entry joins the form id and its version.
  EXPECT_EQ(d.extra[1].kluc, "formular");
  EXPECT_EQ(d.extra[1].hodnota, "nusk_10Faktura v3");
  const auto k = kluce(z[0]);
  // No chyba-level warnings are expected. The first key is printed only if the check fails.
  EXPECT_TRUE(std::none_of(k.begin(), k.end(), [](const std::string& x) { return x.starts_with("chyba:"); })) << k[0];
}

// Reads a FORM delivery note, which gives a different format name and shows how payment codes,
// dates and currency letters are handled.
TEST(Nusk, DodaciListAKody) {
  const auto z = citajFixture("nusk/dodaci-list.xml");
  ASSERT_TRUE(z[0].doklad);
  const auto& d = *z[0].doklad;
  EXPECT_EQ(nazovFormatu(d), "FORM studio – dodací list (nusk)");
  EXPECT_EQ(d.datumVystavenia, "2026-02-01");
  EXPECT_EQ(d.mena, "K");  // letters outside A-Z are dropped
  // This payment way maps to code 10, and its Czech text is kept as well.
  EXPECT_EQ(d.platba.sposobKod, "10");
  EXPECT_EQ(d.platba.sposobText, "Hotově");
  // Here the DNE field differs from the issue moment, so a "dna" entry comes first among the
  // extras.
  EXPECT_EQ(d.extra[0].kluc, "dna");
  // When the form version is unknown it is written as "v?".
  EXPECT_EQ(d.extra.back().hodnota, "nusk_03DodList v?");
  EXPECT_FALSE(d.polozky[0].textovyRiadok);

  // The upper-case DefID NUSK_05Objednavka is still recognised. PROFORMA True makes the kind
  // zalohova. The comma-decimal rate "25,3" reads as 25.3, and the currency "$$", which has no
  // letters, falls back to EUR.
  auto x = citaj("f.xml", "<FORM><FORMHEAD><DefID>NUSK_05Objednavka</DefID></FORMHEAD><VALUES><PROFORMA>True</PROFORMA>"
                          "<KURZ>25,3</KURZ><MENA>$$</MENA><CISLO>1</CISLO><DODNAZEV>D</DODNAZEV><ODBNAZEV>O</ODBNAZEV></VALUES></FORM>");
  ASSERT_TRUE(x[0].doklad);
  EXPECT_EQ(x[0].doklad->druh, "zalohova");
  EXPECT_EQ(x[0].doklad->kurz, 25.3);
  EXPECT_EQ(x[0].doklad->mena, "EUR");
  // Non-EN documents: missing lines only warn, codes beginning BR- are stripped.
  const auto k = kluce(x[0]);
  // Exactly two warnings are expected, in this order: the error for the missing date and the
  // warning for a document with no lines.
  EXPECT_EQ(k, (std::vector<std::string>{"chyba:chybaDatum", "varovanie:ziadnePolozky"}));
  // A FORM whose DefID is not one the reader knows gives no document. Its record error is
  // "neznamy:FORM".
  x = citaj("g.xml", "<FORM><FORMHEAD><DefID>iny</DefID></FORMHEAD></FORM>");
  EXPECT_EQ(x[0].chyba, "neznamy:FORM");
}
