// Peppol BIS Billing 3.0 transaction rules (PEPPOL-EN16931-R*, PEPPOL-COMMON-R*) on a UBL document.
#include <algorithm>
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
      "PEPPOL-EN16931-R055", "PEPPOL-COMMON-R041", "PEPPOL-COMMON-R042", "PEPPOL-COMMON-R043",
      "PEPPOL-COMMON-R044", "PEPPOL-COMMON-R045", "PEPPOL-COMMON-R046", "PEPPOL-COMMON-R047",
      "PEPPOL-COMMON-R049", "PEPPOL-COMMON-R050", "PEPPOL-EN16931-CL001", "PEPPOL-EN16931-CL002",
      "PEPPOL-EN16931-CL003", "PEPPOL-EN16931-CL006", "PEPPOL-EN16931-CL007", "PEPPOL-EN16931-CL008",
      "PEPPOL-EN16931-P0100", "PEPPOL-EN16931-P0101", "PEPPOL-EN16931-P0104", "PEPPOL-EN16931-P0105",
      "PEPPOL-EN16931-P0106", "PEPPOL-EN16931-P0107", "PEPPOL-EN16931-P0108", "PEPPOL-EN16931-P0109",
      "PEPPOL-EN16931-P0110", "PEPPOL-EN16931-P0111", "PEPPOL-EN16931-P0112", "PEPPOL-EN16931-F001",
      "NO-R-001", "NO-R-002", "IT-R-001", "IT-R-002", "IT-R-003", "IT-R-004",
      "SE-R-001", "SE-R-002", "SE-R-003", "SE-R-004", "SE-R-005", "SE-R-006", "SE-R-007", "SE-R-008",
      "SE-R-009", "SE-R-010", "SE-R-011", "SE-R-012", "SE-R-013",
      "DK-R-002", "DK-R-003", "DK-R-004", "DK-R-005", "DK-R-006", "DK-R-007", "DK-R-008", "DK-R-009",
      "DK-R-010", "DK-R-011", "DK-R-013", "DK-R-014", "DK-R-016",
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

bool cifry(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool pismena(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

// Norwegian organisation number: weights 2..7 from the right, MOD 11.
bool mod11(std::string_view s) {
  if (!cifry(s)) return false;
  const auto n = s.size() - 1;
  int sucet = 0;
  for (std::size_t i = 0; i < n; ++i) sucet += (s[n - 1 - i] - '0') * static_cast<int>(i % 6 + 2);
  return std::stoll(std::string(s)) > 0 && (11 - sucet % 11) % 11 == s[n] - '0';
}
// Belgian enterprise number: 97 - (first eight digits mod 97) are the last two.
bool mod97(std::string_view s) { return 97 - std::stoll(std::string(s.substr(0, 8))) % 97 == std::stoll(std::string(s.substr(8, 2))); }
// Swedish organisation number: Luhn over ten digits.
bool luhnSe(std::string_view s) {
  if (!cifry(s)) return false;
  const auto hlavna = s.substr(0, 9);
  int sucet = 0;
  for (std::size_t pos = 1; pos <= hlavna.size(); ++pos) {
    const int c = hlavna[hlavna.size() - pos] - '0';
    sucet += pos % 2 == 1 ? (c * 2) % 10 + (c * 2) / 10 : c;
  }
  return s.size() >= 10 && (10 - sucet % 10) % 10 == s[9] - '0';
}
// Australian Business Number: weighted sum with the first digit less one, MOD 89.
bool abn(std::string_view s) {
  static constexpr int vahy[] = {10, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19};
  int sucet = 0;
  for (int i = 0; i < 11; ++i) sucet += (s[i] - '0' - (i == 0 ? 1 : 0)) * vahy[i];
  return sucet % 89 == 0;
}
// Italian codes: IPA (six letters or digits), Codice Fiscale (16 in its pattern or 11 digits), Partita IVA.
bool ipa(std::string_view s) {
  return s.size() == 6 && std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}
bool celeCislo(std::string_view s) {
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
  return cifry(s);
}
bool codiceFiscale(std::string_view s) {
  if (s.size() == 11) return celeCislo(s);
  if (s.size() != 16) return false;
  return pismena(s.substr(0, 6)) && celeCislo(s.substr(6, 2)) && pismena(s.substr(8, 1)) && celeCislo(s.substr(9, 2)) &&
         celeCislo(s.substr(14, 1)) && pismena(s.substr(15, 1));
}
bool partitaIva(std::string_view s) {
  const auto krajina = s.substr(0, 2);
  if (krajina != "IT" && krajina != "it") return true;
  const auto kod = s.substr(2);
  if (kod.size() != 11 || !celeCislo(kod)) return false;
  int sucet = 0;
  bool parna = false;
  for (char c : kod) {
    if (c < '0' || c > '9') continue;
    const int x = c - '0';
    sucet += parna ? std::string_view("0246813579")[x] - '0' : x;
    parna = !parna;
  }
  return sucet % 10 == 0;
}
// xs:date: "YYYY-MM-DD" with a real day.
bool datum(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-' || !cifry(s.substr(0, 4)) || !cifry(s.substr(5, 2)) || !cifry(s.substr(8, 2)))
    return false;
  const int r = std::stoi(std::string(s.substr(0, 4))), m = std::stoi(std::string(s.substr(5, 2))),
            d = std::stoi(std::string(s.substr(8, 2)));
  static constexpr int dni[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1 || d > dni[m - 1]) return false;
  return !(m == 2 && d == 29 && !((r % 4 == 0 && r % 100 != 0) || r % 400 == 0));
}

bool slack(double ocakavane, double hodnota, double tolerancia) {
  return ocakavane + tolerancia >= hodnota - 1e-9 && ocakavane - tolerancia <= hodnota + 1e-9;
}

std::string krajinaDe(Prvok r, std::string_view strana) {
  return velke(t(r.prvy(std::string(strana) + "/Party/PostalAddress/Country/IdentificationCode")));
}

// The VAT identifier of a party's VAT scheme (TaxScheme/ID exactly "VAT").
std::string vatId(Prvok strana) {
  for (const auto& s : strana.deti("PartyTaxScheme"))
    if (t(s, "TaxScheme/ID") == "VAT" && ex(s, "CompanyID")) return std::string(s.prvy("CompanyID").surovyText());
  return {};
}

// The supplier's country as the national rules see it: the VAT prefix, the tax representative's,
// else the postal address.
std::string krajinaPredavajuceho(Prvok r) {
  if (const auto v = vatId(r.prvy("AccountingSupplierParty/Party")); v.size() >= 2) return velke(nsp(v.substr(0, 2)));
  if (const auto v = vatId(r.prvy("TaxRepresentativeParty")); v.size() >= 2) return velke(nsp(v.substr(0, 2)));
  if (ex(r, "AccountingSupplierParty/Party/PostalAddress/Country/IdentificationCode"))
    return velke(t(r, "AccountingSupplierParty/Party/PostalAddress/Country/IdentificationCode"));
  return "XX";
}

// XPath number(): a decimal or NaN (absent).
bool jeCislo(std::string_view s) { return decTextu(s).has_value(); }

// Norway, Italy, Sweden and Denmark: the national rules Peppol carries.
void narodne(const Dokument& d, Porusenia& v) {
  const Prvok r = d.koren;
  const bool dobropis = r.lokalneMeno() == "CreditNote";
  const auto krajina = krajinaPredavajuceho(r);
  const Prvok predavajuci = r.prvy("AccountingSupplierParty/Party");
  if (krajina == "NO" && predavajuci) {
    std::string tax;
    for (const auto& s : predavajuci.deti("PartyTaxScheme"))
      if (t(s, "TaxScheme/ID") == "TAX") tax = t(s, "CompanyID");
    v.over(tax == "Foretaksregisteret", "NO-R-002");
    const auto vat = vatId(predavajuci);
    if (vat.starts_with("NO")) {
      const auto zvysok = vat.substr(2);
      v.over(zvysok.size() == 12 && cifry(zvysok.substr(0, 9)) && zvysok.substr(9) == "MVA" && mod11(zvysok.substr(0, 9)),
             "NO-R-001");
    }
  }
  if (krajina == "IT" && predavajuci) {
    for (const auto& s : predavajuci.deti("PartyTaxScheme"))
      if (t(s, "TaxScheme/ID") != "VAT") {
        const auto id = t(s, "CompanyID");
        v.over(id.size() >= 11 && id.size() <= 16 &&
                   std::all_of(id.begin(), id.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }),
               "IT-R-001");
      }
    v.over(ex(predavajuci, "PostalAddress/StreetName"), "IT-R-002");
    v.over(ex(predavajuci, "PostalAddress/CityName"), "IT-R-003");
    v.over(ex(predavajuci, "PostalAddress/PostalZone"), "IT-R-004");
  }
  // Sweden: by the postal address (and the VAT prefix for the VAT rules).
  const bool se = t(predavajuci, "PostalAddress/Country/IdentificationCode") == "SE";
  const auto vatSe = vatId(predavajuci);
  const bool seVat = se && vatSe.starts_with("SE");
  if (seVat) {
    v.over(nsp(vatSe).size() == 14, "SE-R-001");
    v.over(jeCislo(vatSe.substr(2, 12)), "SE-R-002");
    for (int i : d.podlaMena("TaxCategory"))
      if (t(d.uzly[i].p, "ID") == "S") {
        const auto sadzba = dec(d.uzly[i].p, "Percent");
        v.over(sadzba && (*sadzba == 25 || *sadzba == 12 || *sadzba == 6), "SE-R-006");
      }
    for (int i : d.podlaMena("ClassifiedTaxCategory"))
      if (t(d.uzly[i].p, "ID") == "S") {
        const auto sadzba = dec(d.uzly[i].p, "Percent");
        v.over(sadzba && (*sadzba == 25 || *sadzba == 12 || *sadzba == 6), "SE-R-006");
      }
  }
  if (se) {
    for (const auto& e : predavajuci.deti("PartyLegalEntity"))
      if (ex(e, "CompanyID")) {
        const auto id = t(e, "CompanyID");
        v.over(jeCislo(e.prvy("CompanyID").surovyText()), "SE-R-003");
        v.over(id.size() == 10, "SE-R-004");
        v.over(luhnSe(id), "SE-R-013");
      }
    if (ex(predavajuci, "PartyLegalEntity/CompanyID"))
      for (const auto& s : predavajuci.deti("PartyTaxScheme"))
        if (velke(t(s, "TaxScheme/ID")) != "VAT")
          for (const auto& c : s.deti("CompanyID")) {
            // upper-case() of the text; ä and ö are the only letters beyond ASCII the phrase has.
            auto h = velke(t(c));
            for (auto i = h.find("\xC3\xA4"); i != std::string::npos; i = h.find("\xC3\xA4")) h.replace(i, 2, "\xC3\x84");
            for (auto i = h.find("\xC3\xB6"); i != std::string::npos; i = h.find("\xC3\xB6")) h.replace(i, 2, "\xC3\x96");
            v.over(h == "GODK\xC3\x84ND F\xC3\x96R F-SKATT", "SE-R-005");
          }
    const bool seKupujuci = t(r, "AccountingCustomerParty/Party/PostalAddress/Country/IdentificationCode") == "SE";
    for (int i : d.podlaMena("PaymentMeans")) {
      const Prvok pm = d.uzly[i].p;
      const auto kod = t(pm, "PaymentMeansCode");
      const auto pobocka = t(pm, "PayeeFinancialAccount/FinancialInstitutionBranch/ID");
      if (kod == "30")
        for (const auto& u : pm.vsetky("PayeeFinancialAccount/ID")) {
          const auto h = t(u);
          if (pobocka == "SE:PLUSGIRO") {
            v.over(jeCislo(h), "SE-R-007");
            v.over(h.size() >= 2 && h.size() <= 8, "SE-R-010");
          }
          if (pobocka == "SE:BANKGIRO") {
            v.over(jeCislo(h), "SE-R-008");
            v.over(h.size() == 7 || h.size() == 8, "SE-R-009");
          }
        }
      v.ak(kod == "50" || kod == "56", "SE-R-011");
      v.ak(seKupujuci && kod == "31", "SE-R-012");
    }
  }
  // Denmark: by the postal addresses.
  const auto dkPredavajuci = t(r, "AccountingSupplierParty/Party/PostalAddress/Country/IdentificationCode");
  const auto dkKupujuci = t(r, "AccountingCustomerParty/Party/PostalAddress/Country/IdentificationCode");
  if (dkPredavajuci == "DK") {
    const auto le = r.prvy("AccountingSupplierParty/Party/PartyLegalEntity/CompanyID");
    v.over(!t(le).empty(), "DK-R-002");
    v.ak(le && nsp(le.atributAkoJe("schemeID").value_or("")) != "0184", "DK-R-014");
    v.ak(dobropis && dkKupujuci == "DK" && dec(r, "LegalMonetaryTotal/PayableAmount").value_or(0) < 0, "DK-R-016");
  }
  if (dkPredavajuci == "DK" && dkKupujuci == "DK") {
    for (const auto& strana : {"AccountingSupplierParty/Party/PartyIdentification", "AccountingCustomerParty/Party/PartyIdentification"})
      for (const auto& pi : r.vsetky(strana))
        v.ak(ex(pi, "ID") && nsp(pi.prvy("ID").atributAkoJe("schemeID").value_or("")).empty(), "DK-R-013");
    if (!dobropis)
      for (const auto& pm : r.deti("PaymentMeans")) {
        const auto kod = t(pm, "PaymentMeansCode");
        const auto pid = t(pm, "PaymentID");
        const auto predpona = pid.substr(0, 3);
        const auto ucet = t(pm, "PayeeFinancialAccount/ID");
        v.over(vZozname("1 10 31 42 48 49 50 58 59 93 97", kod), "DK-R-005");
        v.ak((kod == "31" || kod == "42") && !(!ucet.empty() && !t(pm, "PayeeFinancialAccount/FinancialInstitutionBranch/ID").empty()),
             "DK-R-006");
        v.ak(kod == "49" && !(!t(pm, "PaymentMandate/ID").empty() && !t(pm, "PaymentMandate/PayerFinancialAccount/ID").empty()),
             "DK-R-007");
        v.ak(kod == "50" && !((predpona == "01#" || predpona == "04#" || predpona == "15#") && (ucet.size() == 7 || ucet.size() == 8) && cifry(ucet)),
             "DK-R-008");
        v.ak(kod == "50" && (predpona == "04#" || predpona == "15#") && pm.prvy("PaymentID").surovyText().size() != 19, "DK-R-009");
        v.ak(kod == "93" && !((predpona == "71#" || predpona == "73#" || predpona == "75#") && ucet.size() == 8), "DK-R-010");
        const auto dlzka = pm.prvy("PaymentID").surovyText().size();
        v.ak(kod == "93" && (predpona == "71#" || predpona == "75#") && !(dlzka == 18 || dlzka == 19), "DK-R-011");
      }
    for (const auto& l : r.deti(dobropis ? "CreditNoteLine" : "InvoiceLine"))
      for (const auto& c : l.vsetky("Item/CommodityClassification/ItemClassificationCode"))
        if (c.atributAkoJe("listID").value_or("") == "TST") {
          const auto verzia = std::string(c.atributAkoJe("listVersionID").value_or(""));
          v.over(verzia == "19.05.01" || verzia == "19.0501" || verzia == "26.08.01" || verzia == "26.0801", "DK-R-003");
        }
    for (int i : d.podlaMena("AllowanceCharge")) {
      const Prvok a = d.uzly[i].p;
      if (t(a, "AllowanceChargeReasonCode") != "ZZZ") continue;
      const auto dovod = std::string(a.prvy("AllowanceChargeReason") ? a.prvy("AllowanceChargeReason").surovyText() : "");
      const auto n = decTextu(dovod);
      const bool styri = nsp(dovod).size() == 4 && n && *n >= 0 && *n <= 9999;
      const bool mriezka = ex(a, "AllowanceChargeReason") && dovod.find('#') != std::string::npos && !dovod.starts_with("#") && !dovod.ends_with("#");
      v.over(styri || mriezka, "DK-R-004");
    }
  }
}

}  // namespace

void peppolUbl(const Dokument& d, Porusenia& v) {
  narodne(d, v);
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
  // Identifiers by their scheme, and the restricted code lists.
  const bool de = krajinaDe(r, "AccountingSupplierParty") == "DE" && krajinaDe(r, "AccountingCustomerParty") == "DE";
  std::string profil;
  {
    const auto p = t(r, "ProfileID");
    constexpr std::string_view kZaciatok = "urn:fdc:peppol.eu:2017:poacc:billing:";
    if (const auto i = p.find(kZaciatok); i != std::string::npos) profil = p.substr(i + kZaciatok.size(), 2);
  }
  for (int i = 0; i < static_cast<int>(d.uzly.size()); ++i) {
    const auto m = d.uzly[i].meno;
    const Prvok e = d.uzly[i].p;
    const auto rodic = d.menoRodica(i);
    const auto schema = e.atributAkoJe("schemeID");
    const bool sem = m == "EndpointID" || m == "CompanyID" || (m == "ID" && rodic == "PartyIdentification");
    if (sem && schema) {
      const auto h = t(e);
      const auto s = std::string(e.surovyText());
      if (*schema == "0088") v.over(cifry(h) && gln(h), "PEPPOL-COMMON-R040");
      if (*schema == "0192") v.over(h.size() == 9 && cifry(h) && mod11(h), "PEPPOL-COMMON-R041");
      if (*schema == "0184")
        v.over((s.size() == 10 && s.starts_with("DK") && cifry(s.substr(2))) || (s.size() == 8 && cifry(s)), "PEPPOL-COMMON-R042");
      if (*schema == "0208") v.over(h.size() == 10 && cifry(h) && mod97(h), "PEPPOL-COMMON-R043");
      if (*schema == "0201") v.over(ipa(h), "PEPPOL-COMMON-R044");
      if (*schema == "0210") v.over(codiceFiscale(h), "PEPPOL-COMMON-R045");
      if (*schema == "9907" && m == "EndpointID") v.over(codiceFiscale(h), "PEPPOL-COMMON-R046");
      if (*schema == "0211") v.over(partitaIva(h), "PEPPOL-COMMON-R047");
      if (*schema == "0007") v.over(h.size() == 10 && cifry(h) && luhnSe(h), "PEPPOL-COMMON-R049");
      if (*schema == "0151") v.over(h.size() == 11 && cifry(h) && abn(h), "PEPPOL-COMMON-R050");
    }
    if (m == "EmbeddedDocumentBinaryObject")
      if (const auto k = e.atributAkoJe("mimeCode")) v.over(vZozname(kodyPravidla("PEPPOL/MIMECODE"), *k), "PEPPOL-EN16931-CL001");
    if (m == "AllowanceChargeReasonCode" && rodic == "AllowanceCharge") {
      const auto ind = t(d.rodic(i), "ChargeIndicator");
      if (ind == "false") v.over(vZozname(kodyPravidla("PEPPOL/UNCL5189"), t(e)), "PEPPOL-EN16931-CL002");
      if (ind == "true") v.over(vZozname(kodyPravidla("PEPPOL/UNCL7161"), t(e)), "PEPPOL-EN16931-CL003");
    }
    if (m == "DescriptionCode" && rodic == "InvoicePeriod") v.over(vZozname(kodyPravidla("PEPPOL/UNCL2005"), t(e)), "PEPPOL-EN16931-CL006");
    if (m == "Amount" || m == "BaseAmount" || m == "PriceAmount" || m == "TaxAmount" || m == "TaxableAmount" ||
        m == "LineExtensionAmount" || m == "TaxExclusiveAmount" || m == "TaxInclusiveAmount" ||
        m == "AllowanceTotalAmount" || m == "ChargeTotalAmount" || m == "PrepaidAmount" ||
        m == "PayableRoundingAmount" || m == "PayableAmount")
      v.over(vZozname(kodyPravidla("PEPPOL/ISO4217"), e.atributAkoJe("currencyID").value_or("")), "PEPPOL-EN16931-CL007");
    if (m == "InvoiceTypeCode") {
      static constexpr std::string_view kTypy = "71 80 82 84 102 218 219 326 331 380 382 383 384 386 388 393 395 553 575 623 780 817 870 875 876 877";
      v.over(profil != "01" || vZozname(kTypy, t(e)), "PEPPOL-EN16931-P0100");
      v.over(!(t(e) == "326" || t(e) == "384") || de, "PEPPOL-EN16931-P0112");
    }
    if (m == "CreditNoteTypeCode") v.over(profil != "01" || vZozname("381 396 81 83 532", t(e)), "PEPPOL-EN16931-P0101");
    if (m == "IssueDate" || m == "DueDate" || m == "TaxPointDate" || m == "StartDate" || m == "EndDate" || m == "ActualDeliveryDate")
      v.over(datum(e.surovyText()), "PEPPOL-EN16931-F001");
    if (m == "EndpointID" && schema) v.over(vZozname(kodyPravidla("PEPPOL/eaid"), *schema), "PEPPOL-EN16931-CL008");
    if (m == "TaxCategory") {
      const auto dovod = velke(t(e, "TaxExemptionReasonCode"));
      const auto kat = t(e, "ID");
      if (dovod == "VATEX-EU-G") v.over(kat == "G", "PEPPOL-EN16931-P0104");
      if (dovod == "VATEX-EU-O") v.over(kat == "O", "PEPPOL-EN16931-P0105");
      if (dovod == "VATEX-EU-IC") v.over(kat == "K", "PEPPOL-EN16931-P0106");
      if (dovod == "VATEX-EU-AE") v.over(kat == "AE", "PEPPOL-EN16931-P0107");
      if (dovod == "VATEX-EU-D") v.over(kat == "E", "PEPPOL-EN16931-P0108");
      if (dovod == "VATEX-EU-F") v.over(kat == "E", "PEPPOL-EN16931-P0109");
      if (dovod == "VATEX-EU-I") v.over(kat == "E", "PEPPOL-EN16931-P0110");
      if (dovod == "VATEX-EU-J") v.over(kat == "E", "PEPPOL-EN16931-P0111");
    }
  }
  // The VAT total in accounting currency has the sign of the VAT total.
  if (ex(r, "TaxCurrencyCode")) {
    auto sumy = [&](std::string_view mena) {
      std::vector<double> v2;
      for (const auto& tt : r.deti("TaxTotal"))
        for (const auto& a : tt.deti("TaxAmount"))
          if (a.atributAkoJe("currencyID").value_or("") == mena)
            if (auto x = dec(a)) v2.push_back(*x);
      return v2;
    };
    const auto uct = sumy(t(r, "TaxCurrencyCode")), dok = sumy(t(r, "DocumentCurrencyCode"));
    auto nejaka = [](const std::vector<double>& v2, bool kladna) {
      return std::any_of(v2.begin(), v2.end(), [&](double x) { return kladna ? x >= 0 : x <= 0; });
    };
    v.over((nejaka(uct, false) && nejaka(dok, false)) || (nejaka(uct, true) && nejaka(dok, true)), "PEPPOL-EN16931-R055");
  }
}

}  // namespace kvadrel::pravidla
