// The anonymised copy: every public sample and fixture gives a copy of the same format, encoding,
// amounts and findings that holds none of the parties' names, identifiers, accounts or e-mails;
// identifiers keep their check digits (witnessed by the reference implementations below);
// attachments become small files that independent tools recognise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "checks/kontroly.h"
#include "export/anonymizacia.h"
#include "export/tabulky.h"
#include "intake/dekodovanie.h"
#include "intake/nacitanie.h"
#include "intake/ukazka.h"
#include "pomocky.h"
#include "reader/text.h"
#include "zaklad/base64.h"

using namespace kvadrel;
namespace fs = std::filesystem;

namespace {
using kvadrel::test::obsah;

// Collects invoice files under the corpus and the fixtures, skipping a root that does not exist.
// The list is sorted so that every run walks the files in the same order.
std::vector<fs::path> faktury() {
  std::vector<fs::path> r;
  for (const fs::path koren : {fs::path(KVADREL_CORPUS), fs::path(KVADREL_FIXTURES)})
    if (fs::exists(koren))
      for (const auto& e : fs::recursive_directory_iterator(koren))
        if (e.is_regular_file() && jeSuborFaktury(e.path().filename().string())) r.push_back(e.path());
  std::sort(r.begin(), r.end());
  return r;
}

struct Precitane {
  std::vector<Doklad> doklady;
  // Each finding is written as "key code", so two readings compare as plain string vectors.
  std::vector<std::string> nalezy;  // key and rule code of the checks and the Peppol rules, sorted
  std::string text, kodovanie;
};

// Decodes the bytes, detecting their encoding, and recognises the documents under the Peppol rule
// set. Every document is then checked as of the fixed date 2026-01-01, so that date-dependent
// checks do not drift between runs.
Precitane precitaj(std::string_view bajty) {
  auto d = dekoduj(bajty);
  auto r = rozpoznaj(d.text, SadaPravidiel::peppol);
  Precitane p{std::move(r.doklady), {}, std::move(d.text), d.kodovanie};
  for (const auto& u : r.pravidla) p.nalezy.push_back(u.kluc + " " + u.kod);
  for (const auto& dok : p.doklady)
    for (const auto& u : skontrolujDoklad(dok, "2026-01-01")) p.nalezy.push_back(u.kluc + " " + u.kod);
  std::sort(p.nalezy.begin(), p.nalezy.end());
  return p;
}

// The values of the parties that must not survive: names, identifiers, accounts and e-mails (the
// short ones, which could turn up inside any number, left out).
std::set<std::string> citlive(const Doklad& d) {
  std::set<std::string> r;
  // Values are trimmed first; those under 5 characters are skipped.
  auto pridaj = [&](const std::optional<std::string>& t) {
    // The phrase Norwegian companies write as their tax registration is a fixed text, not data.
    if (t && text::orez(*t).size() >= 5 && *t != "Foretaksregisteret") r.insert(std::string(text::orez(*t)));
  };
  // Collects a party's names, IČO, DIČ, IČ DPH, other identifiers, endpoint and contact e-mail.
  auto strana = [&](const Strana& s) {
    for (const auto* t : {&s.nazov, &s.obchodnyNazov, &s.ico, &s.dic, &s.icDph}) pridaj(*t);
    for (const auto& i : s.identifikatory) pridaj(i.hodnota);
    if (s.endpoint) pridaj(s.endpoint->hodnota);
    if (s.kontakt) pridaj(s.kontakt->email);
  };
  strana(d.dodavatel);
  strana(d.odberatel);
  if (d.prijemcaPlatby) strana(*d.prijemcaPlatby);
  if (d.danovyZastupca) strana(*d.danovyZastupca);
  // Account IBANs are sensitive too, wherever the payment block lists them.
  for (const auto& u : d.platba.ucty) pridaj(u.iban);
  return r;
}

// Each file that yields a document is anonymised without the amounts option and read again. The
// copy must keep the format fields, date, item count, amounts, encoding and findings, with no
// recorded differences. None of the original parties' values may remain anywhere in its decoded
// text.
TEST(Anonymizacia, KazdaFakturaDavaRovnakyDokladBezUdajovStran) {
  const auto cesty = faktury();
  if (cesty.size() < 20) GTEST_SKIP() << "no corpus at " << KVADREL_CORPUS;
  std::size_t dokladov = 0;
  for (const auto& c : cesty) {
    SCOPED_TRACE(c.string());
    const auto bajty = obsah(c);
    const auto povodny = precitaj(bajty);
    // Files that yield no document are not expected to produce a copy and are skipped.
    if (povodny.doklady.empty()) continue;
    const auto kopia = anonymizuj(bajty);
    ASSERT_FALSE(kopia.chyba) << *kopia.chyba;
    EXPECT_TRUE(kopia.rozdiely.empty());
    const auto nova = precitaj(kopia.bajty);
    EXPECT_EQ(nova.kodovanie, povodny.kodovanie);
    ASSERT_EQ(nova.doklady.size(), povodny.doklady.size());
    EXPECT_EQ(nova.nalezy, povodny.nalezy);
    for (std::size_t i = 0; i < nova.doklady.size(); ++i) {
      const auto &a = povodny.doklady[i], &b = nova.doklady[i];
      EXPECT_EQ(b.format, a.format);
      EXPECT_EQ(b.syntax, a.syntax);
      EXPECT_EQ(b.profil, a.profil);
      EXPECT_EQ(b.datumVystavenia, a.datumVystavenia);
      EXPECT_EQ(b.polozky.size(), a.polozky.size());
      EXPECT_EQ(b.sumy.sDph, a.sumy.sDph);
      EXPECT_EQ(b.sumy.naUhradu, a.sumy.naUhradu);
      for (const auto& h : citlive(a)) EXPECT_EQ(nova.text.find(h), std::string::npos) << h;
      ++dokladov;
    }
    // The bytes before the first element (declaration, encoding, byte-order mark) stay as they were.
    const auto prolog = [](std::string_view b) {
      // Cuts the bytes up to and including the first "?>" when "<?xml" starts within the first 8
      // bytes, which leaves room for a byte-order mark. Otherwise the prefix is empty.
      const auto konec = b.find("?>");
      return b.substr(0, b.substr(0, 8).find("<?xml") == std::string_view::npos || konec == std::string_view::npos ? 0 : konec + 2);
    };
    EXPECT_EQ(prolog(kopia.bajty), prolog(bajty));
  }
  // A floor on the documents compared keeps a corpus that shrank quietly from passing.
  EXPECT_GT(dokladov, 150u);
}

// With the amounts option, the copy scales amounts by one factor above 1 and must keep every
// finding. A file may be refused with the error "sumy" instead, but refusals must stay under a
// tenth of the copies made.
TEST(Anonymizacia, SumyJednymNasobkomSuctySedia) {
  const auto cesty = faktury();
  if (cesty.size() < 20) GTEST_SKIP() << "no corpus at " << KVADREL_CORPUS;
  std::size_t nahradene = 0, odmietnute = 0;
  for (const auto& c : cesty) {
    SCOPED_TRACE(c.string());
    const auto bajty = obsah(c);
    const auto povodny = precitaj(bajty);
    if (povodny.doklady.empty()) continue;
    const auto kopia = anonymizuj(bajty, {.sumy = true});
    if (kopia.chyba == "sumy") {  // refused rather than changing the totals' findings
      ++odmietnute;
      continue;
    }
    ASSERT_FALSE(kopia.chyba) << *kopia.chyba;
    ASSERT_GT(kopia.nasobok, 1);
    const auto nova = precitaj(kopia.bajty);
    EXPECT_EQ(nova.nalezy, povodny.nalezy);
    ASSERT_EQ(nova.doklady.size(), povodny.doklady.size());
    for (std::size_t i = 0; i < nova.doklady.size(); ++i) {
      const auto &a = povodny.doklady[i].sumy, &b = nova.doklady[i].sumy;
      // Each present sDph and naUhradu must equal the original times the factor, within 1e-6.
      if (a.sDph) EXPECT_NEAR(*b.sDph, *a.sDph * kopia.nasobok, 1e-6);
      if (a.naUhradu) EXPECT_NEAR(*b.naUhradu, *a.naUhradu * kopia.nasobok, 1e-6);
    }
    ++nahradene;
  }
  EXPECT_GT(nahradene, 10 * odmietnute);
}

// Reference implementations, written apart from the checks: IBAN ISO 7064 MOD 97-10 over the digits
// of the rearranged text, IČO weights 8..2 MOD 11.
bool ibanRef(std::string s) {
  // Drops spaces and moves the first four characters to the end. Letters then become numbers from
  // 10 (A) to 35 (Z). The remainder is taken digit by digit, so it stays under 97 and the int
  // cannot overflow. Valid when it ends at 1.
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  if (s.size() < 5) return false;
  const auto p = s.substr(4) + s.substr(0, 4);
  std::string cislice;
  for (char c : p) cislice += std::isdigit(static_cast<unsigned char>(c)) ? std::string(1, c) : std::to_string(std::toupper(c) - 'A' + 10);
  int zvysok = 0;
  for (char c : cislice) zvysok = (zvysok * 10 + (c - '0')) % 97;
  return zvysok == 1;
}
// Needs exactly 8 digits. Weights 8 down to 2 on the first seven; the check digit is (11 - sum %
// 11) % 10. For 12345679 the sum is 112, 112 % 11 = 2, and (11 - 2) % 10 = 9, the last digit, so
// it is valid.
bool icoRef(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  if (s.size() != 8 || !std::all_of(s.begin(), s.end(), ::isdigit)) return false;
  int sucet = 0;
  for (int i = 0; i < 7; ++i) sucet += (s[i] - '0') * (8 - i);
  return (11 - sucet % 11) % 10 == s[7] - '0';
}
// Digits where digits were, the letters and the rest as they were.
std::string tvar(const std::string& s) {
  // Every digit becomes 9: "SK31 12" gives "SK99 99".
  std::string r;
  for (char c : s) r += std::isdigit(static_cast<unsigned char>(c)) ? '9' : c;
  return r;
}

// A minimal UBL invoice taking the supplier's IČ DPH, DIČ and IČO, the payee IBAN and the buyer's
// IČO. It has a fixed supplier name, the city Trnava, the number FA-2026-7 and a payable amount of
// 0.
std::string ublFaktura(const std::string& ico, const std::string& icDph, const std::string& dic, const std::string& iban,
                       const std::string& icoOdberatela) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2" xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2" xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
  <cbc:CustomizationID>urn:cen.eu:en16931:2017</cbc:CustomizationID>
  <cbc:ID>FA-2026-7</cbc:ID><cbc:IssueDate>2026-03-01</cbc:IssueDate><cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>
  <cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>
  <cac:AccountingSupplierParty><cac:Party>
    <cac:PostalAddress><cbc:StreetName>Hlavná 5</cbc:StreetName><cbc:CityName>Trnava</cbc:CityName><cac:Country><cbc:IdentificationCode>SK</cbc:IdentificationCode></cac:Country></cac:PostalAddress>
    <cac:PartyTaxScheme><cbc:CompanyID>)" + icDph + R"(</cbc:CompanyID><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>
    <cac:PartyTaxScheme><cbc:CompanyID>)" + dic + R"(</cbc:CompanyID><cac:TaxScheme><cbc:ID>TAX</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>
    <cac:PartyLegalEntity><cbc:RegistrationName>Dodávateľ s.r.o.</cbc:RegistrationName><cbc:CompanyID>)" + ico + R"(</cbc:CompanyID></cac:PartyLegalEntity>
  </cac:Party></cac:AccountingSupplierParty>
  <cac:AccountingCustomerParty><cac:Party>
    <cac:PostalAddress><cbc:CityName>Nitra</cbc:CityName><cac:Country><cbc:IdentificationCode>SK</cbc:IdentificationCode></cac:Country></cac:PostalAddress>
    <cac:PartyLegalEntity><cbc:RegistrationName>Odberateľ a.s.</cbc:RegistrationName><cbc:CompanyID>)" + icoOdberatela + R"(</cbc:CompanyID></cac:PartyLegalEntity>
  </cac:Party></cac:AccountingCustomerParty>
  <cac:PaymentMeans><cbc:PaymentMeansCode>30</cbc:PaymentMeansCode><cac:PayeeFinancialAccount><cbc:ID>)" + iban + R"(</cbc:ID></cac:PayeeFinancialAccount></cac:PaymentMeans>
  <cac:LegalMonetaryTotal><cbc:PayableAmount currencyID="EUR">0</cbc:PayableAmount></cac:LegalMonetaryTotal>
</Invoice>
)";
}

struct PripadIdentifikatorov {
  const char* nazov;
  std::string ico, icDph, dic, iban;
};

TEST(Anonymizacia, IdentifikatoryDrziaTvarAKontrolneCislice) {
  // Valid values, a changed check digit, spaces inside, short shapes, and identifiers of other
  // countries.
  const std::vector<PripadIdentifikatorov> pripady = {
      {"platné", "12345679", "SK2020123456", "2020123456", "SK3112000000198742637541"},
      {"neplatné kontrolné číslice", "12345678", "SK2020123456", "2020123456", "SK3112000000198742637542"},
      {"s medzerami", "123 456 79", "SK 2020 123 456", "20 20 12 34 56", "SK31 1200 0000 1987 4263 7541"},
      {"zlé tvary", "1234567", "SK12345", "12345", "SK31 12"},
      {"iné krajiny", "0025448", "CZ699000899", "DE123456789", "DE89370400440532013000"},
  };
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.nazov);
    // The buyer's IČO 87654326 is valid: the weighted sum is 203, 203 % 11 = 5, and (11 - 5) % 10
    // = 6.
    const auto povodne = precitaj(ublFaktura(p.ico, p.icDph, p.dic, p.iban, "87654326"));
    ASSERT_EQ(povodne.doklady.size(), 1u);
    const auto kopia = anonymizuj(ublFaktura(p.ico, p.icDph, p.dic, p.iban, "87654326"));
    ASSERT_FALSE(kopia.chyba);
    const auto nove = precitaj(kopia.bajty);
    ASSERT_EQ(nove.doklady.size(), 1u);
    EXPECT_EQ(nove.nalezy, povodne.nalezy);
    const auto &a = povodne.doklady[0], &b = nove.doklady[0];
    // Read back as the same kind of identifier, with the same shape, another value, the same verdicts.
    auto rovnakyTvar = [](const std::optional<std::string>& x, const std::optional<std::string>& y) {
      // ASSERT inside this lambda returns only from the lambda, so the remaining identifiers are
      // still compared.
      ASSERT_EQ(x.has_value(), y.has_value());
      if (!x) return;
      EXPECT_EQ(tvar(*y), tvar(*x));
      EXPECT_NE(*y, *x);
    };
    rovnakyTvar(a.dodavatel.ico, b.dodavatel.ico);
    rovnakyTvar(a.dodavatel.icDph, b.dodavatel.icDph);
    rovnakyTvar(a.dodavatel.dic, b.dodavatel.dic);
    ASSERT_EQ(b.platba.ucty.size(), 1u);
    // The IBAN if present, else the account number, else empty.
    const auto ucet = [](const Ucet& u) { return u.iban.value_or(u.cislo.value_or("")); };
    EXPECT_EQ(tvar(ucet(b.platba.ucty[0])), tvar(ucet(a.platba.ucty[0])));
    // The reference checks must give the same verdict on copy and original: a valid IČO or IBAN
    // stays valid and an invalid one stays invalid.
    EXPECT_EQ(icoRef(b.dodavatel.ico.value_or("")), icoRef(a.dodavatel.ico.value_or("")));
    EXPECT_EQ(ibanRef(ucet(b.platba.ucty[0])), ibanRef(ucet(a.platba.ucty[0])));
    EXPECT_EQ(icoRef(b.odberatel.ico.value_or("")), true);
    const auto text = dekoduj(kopia.bajty).text;
    // Besides the identifiers, the supplier name, its city and the invoice number must be gone
    // from the copy.
    for (const auto& h : {p.ico, p.icDph, p.dic, p.iban, std::string("Dodávateľ"), std::string("Trnava"), std::string("FA-2026-7")})
      EXPECT_EQ(text.find(h), std::string::npos) << h;
  }
}

TEST(Anonymizacia, RovnakaHodnotaRovnakaNahrada) {
  // The buyer shares the supplier's IČO: the copy keeps them equal (and so the note about it);
  // another IČO gets another stand-in; the same file gives the same copy.
  const auto spolocne = ublFaktura("12345679", "SK2020123456", "2020123456", "SK3112000000198742637541", "12345679");
  // Anonymising is deterministic: the same file twice gives identical bytes.
  const auto kopia = anonymizuj(spolocne);
  ASSERT_FALSE(kopia.chyba);
  EXPECT_EQ(anonymizuj(spolocne).bajty, kopia.bajty);
  const auto a = precitaj(spolocne), b = precitaj(kopia.bajty);
  ASSERT_EQ(b.doklady.size(), 1u);
  EXPECT_EQ(b.doklady[0].dodavatel.ico, b.doklady[0].odberatel.ico);
  // The shared IČO yields the finding with key "rovnakeIco" and an empty code, which the copy has
  // to keep.
  EXPECT_NE(std::find(b.nalezy.begin(), b.nalezy.end(), "rovnakeIco "), b.nalezy.end());
  EXPECT_EQ(b.nalezy, a.nalezy);

  const auto ine = precitaj(anonymizuj(ublFaktura("12345679", "SK2020123456", "2020123456", "SK3112000000198742637541", "87654326")).bajty);
  ASSERT_EQ(ine.doklady.size(), 1u);
  EXPECT_NE(ine.doklady[0].dodavatel.ico, ine.doklady[0].odberatel.ico);
}

TEST(Anonymizacia, GreckeCisloFakturyTinAZnacky) {
  // A Greek seller: its VAT number repeats in the invoice number's first segment, an endpoint of the
  // TIN scheme, a "##M.AR.K##" reference. The copy keeps the TIN verdicts valid or not, the date, branch
  // and type code of the number, the marker; the VAT digits are the VAT number's stand-in's.
  struct Pripad {
    // Each case gives the VAT number, the TIN endpoint and the Greek rules the original is
    // expected to break.
    const char* nazov;
    std::string vat, endpoint;
    std::set<std::string> porusene;  // of the rules below, those the original breaks
  };
  const std::vector<Pripad> pripady = {
      {"platné TIN", "EL061828591", "801399030", {}},
      {"neplatné DIČ", "EL061828592", "801399030", {"GR-R-001-2", "GR-R-003"}},
      {"neplatný endpoint, DIČ s cifrou navyše", "EL0618285912", "801399031", {"GR-R-009"}},
  };
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.nazov);
    auto xml = ublFaktura("12345679", p.vat, "2020123456", "SK3112000000198742637541", "87654326");
    // The number starts with the nine characters after the VAT prefix, followed by
    // "|01/03/2026|0|1.1|" (18 characters, from offset 9) and the tail "7|123" from offset 27.
    const auto cislo = p.vat.substr(2, 9) + "|01/03/2026|0|1.1|7|123";
    // Replaces "FA-2026-7", 9 characters, with the Greek-style number.
    xml.replace(xml.find("FA-2026-7"), 9, cislo);
    // The first ">SK<" and the first "<cac:Party>" both belong to the supplier, whose block
    // precedes the buyer's.
    xml.replace(xml.find(">SK<"), 4, ">GR<");
    xml.replace(xml.find("<cac:Party>"), 11, "<cac:Party><cbc:EndpointID schemeID=\"9933\">" + p.endpoint + "</cbc:EndpointID>");
    xml.insert(xml.find("  <cac:AccountingSupplierParty>"),
               "<cac:AdditionalDocumentReference><cbc:ID>400001</cbc:ID><cbc:DocumentDescription>##M.AR.K##</cbc:DocumentDescription></cac:AdditionalDocumentReference>\n");
    const auto a = precitaj(xml);
    ASSERT_EQ(a.doklady.size(), 1u);
    auto porusene = [](const Precitane& x, const std::string& id) {
      return std::any_of(x.nalezy.begin(), x.nalezy.end(), [&](const std::string& n) { return n.ends_with(" " + id); });
    };
    // First confirms that the original breaks exactly the listed rules, so the copy's equal
    // findings prove that each verdict was kept.
    for (const char* id : {"GR-R-001-2", "GR-R-001-3", "GR-R-001-5", "GR-R-003", "GR-R-004-1", "GR-R-009"})
      EXPECT_EQ(porusene(a, id), p.porusene.contains(id)) << id;
    const auto kopia = anonymizuj(xml);
    ASSERT_FALSE(kopia.chyba);
    EXPECT_TRUE(kopia.rozdiely.empty());
    const auto b = precitaj(kopia.bajty);
    ASSERT_EQ(b.doklady.size(), 1u);
    EXPECT_EQ(b.nalezy, a.nalezy);
    // The VAT number, the endpoint and the VAT digits inside the invoice number must all be gone.
    for (const auto& h : {p.vat, p.endpoint, p.vat.substr(2, 9)}) EXPECT_EQ(b.text.find(h), std::string::npos) << h;
    EXPECT_NE(b.text.find("<cbc:DocumentDescription>##M.AR.K##</cbc:DocumentDescription>"), std::string::npos);
    const auto& n = b.doklady[0].cislo;
    const auto vat = b.doklady[0].dodavatel.icDph.value_or("");
    ASSERT_EQ(n.size(), cislo.size());
    // The number keeps its length and now starts with the digits of the copy's own VAT number.
    EXPECT_EQ(n.substr(0, 9), vat.substr(2, 9));
    EXPECT_EQ(n.substr(9, 18), cislo.substr(9, 18));  // date, branch and type code
    // The tail after the fixed fields is replaced by a value of the same shape.
    EXPECT_NE(n.substr(27), cislo.substr(27));
    EXPECT_EQ(tvar(n.substr(27)), tvar(cislo.substr(27)));
  }
}

TEST(Anonymizacia, PrilohyMaleSuboryRovnakehoTypu) {
  struct Priloha {
    // ocakavanyTyp is a prefix of the type file reports; an empty one skips that check.
    std::string mime, subor, ocakavanyTyp;  // the type file(1) gives the stand-in
  };
  const std::vector<Priloha> prilohy = {
      {"application/pdf", "zmluva Novák.pdf", "application/pdf"},
      {"image/png", "podpis.png", "image/png"},
      {"image/jpeg", "foto.jpg", "image/jpeg"},
      {"text/csv", "rozpis.csv", "text/"},
      {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "rozpis.xlsx", ""},
      {"application/vnd.oasis.opendocument.spreadsheet", "rozpis.ods", "application/vnd.oasis.opendocument.spreadsheet"},
  };
  // Each attachment holds a short secret text, base64-encoded, and the PDF's file name carries a
  // person's name.
  std::string referencie;
  for (std::size_t i = 0; i < prilohy.size(); ++i)
    referencie += "<cac:AdditionalDocumentReference><cbc:ID>P" + std::to_string(i) +
                  "</cbc:ID><cac:Attachment><cbc:EmbeddedDocumentBinaryObject mimeCode=\"" + prilohy[i].mime +
                  "\" filename=\"" + prilohy[i].subor + "\">" + kodujBase64("Tajomstvo firmy " + std::to_string(i)) +
                  "</cbc:EmbeddedDocumentBinaryObject></cac:Attachment></cac:AdditionalDocumentReference>\n";
  auto xml = ublFaktura("12345679", "SK2020123456", "2020123456", "SK3112000000198742637541", "87654326");
  xml.insert(xml.find("  <cac:AccountingSupplierParty>"), referencie);
  const auto kopia = anonymizuj(xml);
  ASSERT_FALSE(kopia.chyba);
  const auto nove = precitaj(kopia.bajty);
  ASSERT_EQ(nove.doklady.size(), 1u);
  const auto& p = nove.doklady[0].prilohy;
  ASSERT_EQ(p.size(), prilohy.size());
  // file, qpdf and unzip are optional; a check that needs a missing tool is skipped.
  const bool file = test::maNastroj("file");
  const test::DocasnyPriecinok d;
  for (std::size_t i = 0; i < p.size(); ++i) {
    SCOPED_TRACE(prilohy[i].mime);
    EXPECT_EQ(p[i].mime, prilohy[i].mime);
    ASSERT_TRUE(p[i].nazovSuboru);
    EXPECT_EQ(p[i].nazovSuboru->substr(p[i].nazovSuboru->rfind('.')), prilohy[i].subor.substr(prilohy[i].subor.rfind('.')));
    EXPECT_EQ(p[i].nazovSuboru->find("Novák"), std::string::npos);
    const auto data = dekodujBase64(p[i].data.text());
    // Alternative 0 holds the decoded bytes.
    ASSERT_EQ(data.index(), 0u);
    const auto& bajty = std::get<0>(data);
    EXPECT_EQ(bajty.find("Tajomstvo"), std::string::npos);
    EXPECT_LT(bajty.size(), 4000u);
    const auto cesta = d.s("p" + std::to_string(i));
    std::ofstream(cesta, std::ios::binary) << bajty;
    if (file && !prilohy[i].ocakavanyTyp.empty())
      EXPECT_TRUE(test::spusti("file -b --mime-type " + cesta, "").value_or("").starts_with(prilohy[i].ocakavanyTyp));
    if (prilohy[i].mime == "application/pdf" && test::maNastroj("qpdf")) EXPECT_TRUE(test::spusti("qpdf --check " + cesta, ""));
    // The spreadsheet is checked through its zip listing instead of file: it must contain
    // xl/workbook.xml.
    if (prilohy[i].subor.ends_with(".xlsx") && test::maNastroj("unzip"))
      EXPECT_NE(test::spusti("unzip -l " + cesta, "").value_or("").find("xl/workbook.xml"), std::string::npos);
  }
}

TEST(Anonymizacia, ObalkaAKomentareVPovodnomKodovani) {
  // A Peppol envelope around the invoice, a comment with a name, windows-1250: the participant ids of
  // the header take the stand-in of the endpoint they name, the comment keeps its place and lines.
  auto faktura = ublFaktura("12345679", "SK2020123456", "2020123456", "SK3112000000198742637541", "87654326");
  // Drops the XML declaration so the invoice can sit inside the envelope.
  faktura.erase(0, faktura.find("<Invoice"));
  // Gives the supplier an endpoint that the envelope's sender id repeats.
  faktura.replace(faktura.find("<cac:Party>"), 11, "<cac:Party><cbc:EndpointID schemeID=\"0088\">7300010000001</cbc:EndpointID>");
  const std::string xml = R"(<?xml version="1.0" encoding="windows-1250"?>
<!-- Vybavuje: Ján Novák,
     tel. 0905 123 456 -->
<StandardBusinessDocument xmlns="http://www.unece.org/cefact/namespaces/StandardBusinessDocumentHeader">
  <StandardBusinessDocumentHeader>
    <Sender><Identifier Authority="iso6523-actorid-upis">0088:7300010000001</Identifier></Sender>
    <DocumentIdentification><InstanceIdentifier>a7d3c1e2-5b9f</InstanceIdentifier><CreationDateAndTime>2026-03-01T10:00:00</CreationDateAndTime></DocumentIdentification>
    <BusinessScope><Scope><Type>PROCESSID</Type><InstanceIdentifier>urn:fdc:peppol.eu:2017:poacc:billing:01:1.0</InstanceIdentifier></Scope></BusinessScope>
  </StandardBusinessDocumentHeader>
  )" + faktura + "</StandardBusinessDocument>\n";
  // The bytes are in windows-1250, and the copy must be read back in the same encoding.
  const auto bajty = kodujWin1250(xml);
  const auto kopia = anonymizuj(bajty);
  ASSERT_FALSE(kopia.chyba);
  const auto a = precitaj(bajty), b = precitaj(kopia.bajty);
  EXPECT_EQ(b.kodovanie, "WINDOWS-1250");
  ASSERT_EQ(b.doklady.size(), 1u);
  EXPECT_EQ(b.nalezy, a.nalezy);
  ASSERT_TRUE(b.doklady[0].dodavatel.endpoint);
  const auto endpoint = b.doklady[0].dodavatel.endpoint->hodnota;
  EXPECT_NE(endpoint, "7300010000001");
  EXPECT_NE(b.text.find(">0088:" + endpoint + "</Identifier>"), std::string::npos);
  EXPECT_NE(b.text.find("urn:fdc:peppol.eu:2017:poacc:billing:01:1.0"), std::string::npos);
  // The envelope's instance id is replaced, while the process id above is kept.
  EXPECT_EQ(b.text.find("a7d3c1e2"), std::string::npos);
  for (const char* h : {"Novák", "Vybavuje", "tel.", "7300010000001", "Dodávateľ"}) EXPECT_EQ(b.text.find(h), std::string::npos) << h;
  EXPECT_NE(b.text.find("<!--"), std::string::npos);
  // The two-line comment keeps its line break, so the line counts match.
  EXPECT_EQ(std::count(b.text.begin(), b.text.end(), '\n'), std::count(a.text.begin(), a.text.end(), '\n'));
}

TEST(Anonymizacia, KodovanieAZnackaPoradiaOstavaju) {
  if (!test::maNastroj("iconv")) GTEST_SKIP() << "no iconv";
  // Each case gives the label written in the declaration, the iconv target, the byte-order mark
  // put in front, and the encoding expected to be detected.
  struct Pripad {
    const char *oznacenie, *iconv, *bom, *kodovanie;
  };
  const std::vector<Pripad> pripady = {
      {"UTF-8", "UTF-8", "\xEF\xBB\xBF", "UTF-8"},
      {"UTF-16", "UTF-16LE", "\xFF\xFE", "UTF-16LE"},
      {"UTF-16", "UTF-16BE", "\xFE\xFF", "UTF-16BE"},
      {"ISO-8859-2", "ISO-8859-2", "", "ISO-8859-2"},
  };
  std::string text(ukazkaXml());
  // The placeholder stands in the sample's declaration, and each case writes its own label there.
  text.replace(text.find("UTF-8"), 5, "%KOD%");
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.iconv);
    auto t = text;
    t.replace(t.find("%KOD%"), 5, p.oznacenie);
    // When iconv fails, only the mark is left and the assertions that follow fail.
    const auto bajty = std::string(p.bom) + test::spusti(std::string("iconv -f UTF-8 -t ") + p.iconv, t).value_or("");
    const auto a = precitaj(bajty);
    ASSERT_EQ(a.kodovanie, p.kodovanie);
    ASSERT_EQ(a.doklady.size(), 1u);
    const auto kopia = anonymizuj(bajty);
    ASSERT_FALSE(kopia.chyba);
    // The copy keeps the original mark; for ISO-8859-2 there is none, and the check holds
    // trivially.
    EXPECT_TRUE(kopia.bajty.starts_with(p.bom));
    const auto b = precitaj(kopia.bajty);
    EXPECT_EQ(b.kodovanie, p.kodovanie);
    ASSERT_EQ(b.doklady.size(), 1u);
    EXPECT_EQ(b.nalezy, a.nalezy);
    EXPECT_EQ(b.text.find(*a.doklady[0].dodavatel.nazov), std::string::npos);
    // Only the replaced values differ: the copy has as many lines and the same markup around them.
    EXPECT_EQ(std::count(b.text.begin(), b.text.end(), '\n'), std::count(a.text.begin(), a.text.end(), '\n'));
    // The copy is also expected to have as many '<' as the original.
    EXPECT_EQ(std::count(b.text.begin(), b.text.end(), '<'), std::count(a.text.begin(), a.text.end(), '<'));
  }
}

}  // namespace
