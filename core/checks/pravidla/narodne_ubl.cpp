// The national rules Peppol BIS Billing 3.0 carries (NO, IT, SE, DK, GR, IS, NL, DE) on a UBL
// document. Each country's rules apply when the supplier (and for some the buyer) is of that country,
// as the official rules decide it: by the VAT prefix or by the postal address.
#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "checks/pravidla/spolocne.h"

namespace kvadrel::pravidla {

// Built once on the first call. std::less<> allows lookups by string_view without building a
// std::string.
const std::set<std::string, std::less<>>& implementovaneNarodne() {
  static const std::set<std::string, std::less<>> s = {
      "NO-R-001", "NO-R-002", "IT-R-001", "IT-R-002", "IT-R-003", "IT-R-004",
      "SE-R-001", "SE-R-002", "SE-R-003", "SE-R-004", "SE-R-005", "SE-R-006", "SE-R-007", "SE-R-008",
      "SE-R-009", "SE-R-010", "SE-R-011", "SE-R-012", "SE-R-013",
      "DK-R-002", "DK-R-003", "DK-R-004", "DK-R-005", "DK-R-006", "DK-R-007", "DK-R-008", "DK-R-009",
      "DK-R-010", "DK-R-011", "DK-R-013", "DK-R-014", "DK-R-016",
      "GR-R-001-1", "GR-R-001-2", "GR-R-001-3", "GR-R-001-4", "GR-R-001-5", "GR-R-001-6", "GR-R-001-7",
      "GR-R-002", "GR-S-011", "GR-R-003", "GR-R-004-1", "GR-S-008-1", "GR-R-008-2", "GR-R-004-2",
      "GR-R-008-3", "GR-R-005", "GR-R-009", "GR-R-006", "GR-R-010",
      "IS-R-001", "IS-R-002", "IS-R-003", "IS-R-004", "IS-R-005", "IS-R-006", "IS-R-007", "IS-R-008",
      "IS-R-009", "IS-R-010",
      "NL-R-001", "NL-R-002", "NL-R-003", "NL-R-004", "NL-R-005", "NL-R-006", "NL-R-007", "NL-R-008",
      "NL-R-009",
      "DE-R-001", "DE-R-002", "DE-R-003", "DE-R-004", "DE-R-005", "DE-R-006", "DE-R-007", "DE-R-008",
      "DE-R-009", "DE-R-010", "DE-R-011", "DE-R-014", "DE-R-015", "DE-R-016", "DE-R-017", "DE-R-018",
      "DE-R-019", "DE-R-020", "DE-R-022", "DE-R-023-1", "DE-R-023-2", "DE-R-024-1", "DE-R-024-2",
      "DE-R-025-1", "DE-R-025-2", "DE-R-026", "DE-R-027", "DE-R-028", "DE-R-030", "DE-R-031",
  };
  return s;
}

namespace {

// The VAT identifier of a party's VAT scheme (TaxScheme/ID exactly "VAT").
std::string vatId(Prvok strana) {
  // Takes the first PartyTaxScheme whose TaxScheme/ID is "VAT" and that has a CompanyID. Returns
  // "" when there is none.
  for (const auto& s : strana.deti("PartyTaxScheme"))
    if (t(s, "TaxScheme/ID") == "VAT" && ex(s, "CompanyID")) return std::string(s.prvy("CompanyID").surovyText());
  return {};
}

// A party's country as the national rules see it: the prefix of its VAT identifier, then (for the
// supplier, when asked) the tax representative's, else the postal address; "XX" when none.
std::string krajinaPodlaVat(Prvok r, std::string_view strana, bool zastupca) {
  // The first element along strana/cesta, party by party in document order as the whole path gives it.
  auto prvy = [&](std::string_view cesta) {
    Prvok x;
    r.nejaky(strana, [&](Prvok a) { return static_cast<bool>(x = a.prvy(cesta)); });
    return x;
  };
  // A VAT identifier of at least two characters wins. A one-character one falls through to the
  // next source, and "se12" gives "SE".
  if (const auto v = vatId(prvy("Party")); v.size() >= 2) return velke(nsp(v.substr(0, 2)));
  if (zastupca)
    if (const auto v = vatId(r.prvy("TaxRepresentativeParty")); v.size() >= 2) return velke(nsp(v.substr(0, 2)));
  // The first country code along the party path is upper-cased, so "nl" gives "NL".
  if (const auto k = prvy("Party/PostalAddress/Country/IdentificationCode")) return velke(t(k));
  return "XX";
}
std::string krajinaPredavajuceho(Prvok r) { return krajinaPodlaVat(r, "AccountingSupplierParty", true); }

// XPath number(): a decimal or NaN (absent).
bool jeCislo(std::string_view s) { return decTextu(s).has_value(); }


// The string value of the first element along the path ("" when absent), untrimmed.
std::string_view sur(Prvok p, std::string_view cesta) { return p.prvy(cesta).surovyText(); }

// Some element along the path has a value other than white space.
bool neprazdny(Prvok p, std::string_view cesta) {
  // True as soon as one element along the path has a value that is not all white space. False when
  // the path matches nothing.
  for (const auto& e : p.vsetky(cesta))
    if (!nsp(e.surovyText()).empty()) return true;
  return false;
}

// The elements anywhere in the document whose local names end with the path, e.g.
// "AccountingSupplierParty/Party/PostalAddress" (an XPath pattern without a leading slash).
std::vector<Prvok> podCestou(const Dokument& d, std::string_view cesta) {
  // "A/B/C" splits into {"A", "B", "C"}. The last name selects the candidates and the others are
  // matched upward.
  std::vector<std::string_view> mena;
  for (std::size_t i = 0;;) {
    const auto j = cesta.find('/', i);
    mena.push_back(cesta.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i));
    if (j == std::string_view::npos) break;
    i = j + 1;
  }
  std::vector<Prvok> r;
  for (int i : d.sMenom(mena.back())) {
    int u = i;
    bool ok = true;
    // Walks one parent per remaining name, right to left. Reaching a negative index before the
    // names run out rejects the candidate, so the match is a suffix ending at any depth.
    for (auto m = mena.rbegin() + 1; m != mena.rend() && ok; ++m) {
      u = d.uzly[u].rodic;
      ok = u >= 0 && d.uzly[u].meno == *m;
    }
    if (ok) r.push_back(d.uzly[i].p);
  }
  return r;
}

// XPath tokenize() on one separator character: no tokens for an empty text.
std::vector<std::string_view> rozdel(std::string_view s, char oddelovac) {
  // "a||b" gives {"a", "", "b"}, and a trailing separator gives a trailing empty token.
  std::vector<std::string_view> r;
  if (s.empty()) return r;
  for (std::size_t i = 0;;) {
    const auto j = s.find(oddelovac, i);
    r.push_back(s.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i));
    if (j == std::string_view::npos) return r;
    i = j + 1;
  }
}

// The untyped value compared with a number, as XPath does: cast to a number, which fails on text.
bool rovnaSaCislu(std::string_view s, double x) {
  // "384" and "384.0" both equal 384, while "abc" or an empty text equals no number.
  const auto h = decTextu(s);
  return h && *h == x;
}
// True when any element along the path equals any of the codes numerically, so "030" matches 30.
bool nejakyKod(Prvok p, std::string_view cesta, std::initializer_list<double> kody) {
  for (const auto& e : p.vsetky(cesta))
    for (double k : kody)
      if (rovnaSaCislu(e.surovyText(), k)) return true;
  return false;
}

// Norway, Italy, Sweden and Denmark.
void severne(const Dokument& d, Porusenia& v) {
  const Prvok r = d.koren;
  const bool dobropis = r.lokalneMeno() == "CreditNote";
  const auto krajina = krajinaPredavajuceho(r);
  const Prvok predavajuci = d.prvy("AccountingSupplierParty/Party");
  // Norway also needs a supplier party. Without one, nothing is checked.
  if (krajina == "NO" && predavajuci) {
    std::string tax;
    // When several TAX schemes exist, the last one's CompanyID is compared.
    for (const auto& s : predavajuci.deti("PartyTaxScheme"))
      if (t(s, "TaxScheme/ID") == "TAX") tax = t(s, "CompanyID");
    v.over(tax == "Foretaksregisteret", "NO-R-002");
    const auto vat = vatId(predavajuci);
    if (vat.starts_with("NO")) v.over(dphNorska(vat), "NO-R-001");
  }
  if (krajina == "IT" && predavajuci) {
    // Every non-VAT scheme's CompanyID must be 11 to 16 capital letters or digits. A supplier with
    // no such scheme is not checked by IT-R-001.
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
    // vatSe is at least two characters long here, since it starts with "SE", so substr(2, 12)
    // takes characters 3 to 14.
    v.over(jeCislo(vatSe.substr(2, 12)), "SE-R-002");
    // Only categories whose ID is "S" have their Percent checked. A missing Percent fails
    // SE-R-006.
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
        // SE-R-003 reads the raw CompanyID, while SE-R-004 and SE-R-013 read it through t.
        v.over(jeCislo(e.prvy("CompanyID").surovyText()), "SE-R-003");
        v.over(id.size() == 10, "SE-R-004");
        v.over(luhnSe(id), "SE-R-013");
      }
    // The tax scheme id is compared after upper-casing, so a lower-case "vat" scheme is not
    // checked by SE-R-005.
    if (ex(predavajuci, "PartyLegalEntity/CompanyID"))
      for (const auto& s : predavajuci.deti("PartyTaxScheme"))
        if (velke(t(s, "TaxScheme/ID")) != "VAT")
          for (const auto& c : s.deti("CompanyID")) {
            v.over(jeFSkatt(c.surovyText()), "SE-R-005");
          }
    const bool seKupujuci = t(d, "AccountingCustomerParty/Party/PostalAddress/Country/IdentificationCode") == "SE";
    for (int i : d.podlaMena("PaymentMeans")) {
      const Prvok pm = d.uzly[i].p;
      const auto kod = t(pm, "PaymentMeansCode");
      const auto pobocka = t(pm, "PayeeFinancialAccount/FinancialInstitutionBranch/ID");
      // Code 30 is checked only with one of the two branch markers. Other branches get no account
      // check.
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
  const auto dkPredavajuci = t(d, "AccountingSupplierParty/Party/PostalAddress/Country/IdentificationCode");
  const auto dkKupujuci = t(d, "AccountingCustomerParty/Party/PostalAddress/Country/IdentificationCode");
  // Denmark is decided by the exact codes "DK", with no upper-casing.
  if (dkPredavajuci == "DK") {
    const auto le = d.prvy("AccountingSupplierParty/Party/PartyLegalEntity/CompanyID");
    v.over(!t(le).empty(), "DK-R-002");
    v.ak(le && nsp(le.atributPohlad("schemeID").value_or("")) != "0184", "DK-R-014");
    // DK-R-016 applies only to a CreditNote root with a Danish buyer. A missing amount counts as
    // 0.
    v.ak(dobropis && dkKupujuci == "DK" && dec(d, "LegalMonetaryTotal/PayableAmount").value_or(0) < 0, "DK-R-016");
  }
  if (dkPredavajuci == "DK" && dkKupujuci == "DK") {
    // DK-R-013 looks at each PartyIdentification of either party whose ID has a missing or blank
    // schemeID.
    for (const auto& strana : {"AccountingSupplierParty/Party/PartyIdentification", "AccountingCustomerParty/Party/PartyIdentification"})
      for (const auto& pi : d.vsetky(strana))
        v.ak(ex(pi, "ID") && nsp(pi.prvy("ID").atributPohlad("schemeID").value_or("")).empty(), "DK-R-013");
    // The payment rules are skipped on credit notes.
    if (!dobropis)
      for (const auto& pm : d.deti("PaymentMeans")) {
        const auto kod = t(pm, "PaymentMeansCode");
        const auto pid = t(pm, "PaymentID");
        // The first three characters of the payment ID give the card type, such as "04#".
        const auto predpona = pid.substr(0, 3);
        const auto ucet = t(pm, "PayeeFinancialAccount/ID");
        v.over(vZozname("1 10 31 42 48 49 50 58 59 93 97", kod), "DK-R-005");
        v.ak((kod == "31" || kod == "42") && !(!ucet.empty() && !t(pm, "PayeeFinancialAccount/FinancialInstitutionBranch/ID").empty()),
             "DK-R-006");
        v.ak(kod == "49" && !(!t(pm, "PaymentMandate/ID").empty() && !t(pm, "PaymentMandate/PayerFinancialAccount/ID").empty()),
             "DK-R-007");
        // Giro here accepts an account of 7 or 8 characters, all digits.
        v.ak(kod == "50" && !((predpona == "01#" || predpona == "04#" || predpona == "15#") && (ucet.size() == 7 || ucet.size() == 8) && cifry(ucet)),
             "DK-R-008");
        // The length is taken from the untrimmed PaymentID.
        v.ak(kod == "50" && (predpona == "04#" || predpona == "15#") && pm.prvy("PaymentID").surovyText().size() != 19, "DK-R-009");
        v.ak(kod == "93" && !((predpona == "71#" || predpona == "73#" || predpona == "75#") && ucet.size() == 8), "DK-R-010");
        const auto dlzka = pm.prvy("PaymentID").surovyText().size();
        v.ak(kod == "93" && (predpona == "71#" || predpona == "75#") && !(dlzka == 18 || dlzka == 19), "DK-R-011");
      }
    for (const auto& l : d.deti(dobropis ? "CreditNoteLine" : "InvoiceLine"))
      for (const auto& c : l.vsetky("Item/CommodityClassification/ItemClassificationCode"))
        if (c.atributPohlad("listID").value_or("") == "TST") {
          const auto verzia = std::string(c.atributPohlad("listVersionID").value_or(""));
          v.over(verzia == "19.05.01" || verzia == "19.0501" || verzia == "26.08.01" || verzia == "26.0801", "DK-R-003");
        }
    // Every AllowanceCharge anywhere with code ZZZ must have its own reason pass dovodDaneDk.
    for (int i : d.podlaMena("AllowanceCharge")) {
      const Prvok a = d.uzly[i].p;
      if (t(a, "AllowanceChargeReasonCode") != "ZZZ") continue;
      v.over(dovodDaneDk(a.prvy("AllowanceChargeReason")), "DK-R-004");
    }
  }
}

// The start of the date in a Greek invoice number, as the pattern
// ^(0?[1-9]|[12][0-9]|3[01])[-\/ ]?(0?[1-9]|1[0-2])[-\/ ]?(19|20)[0-9]{2} (the rest is free).
bool zaciatokDatumuGr(std::string_view s) {
  // Positions past the end read as '\0', which fails every digit and separator test, so no bounds
  // checks are needed elsewhere.
  auto znak = [&](std::size_t i) { return i < s.size() ? s[i] : '\0'; };
  auto cifra = [&](std::size_t i, char od = '0', char po = '9') { return znak(i) >= od && znak(i) <= po; };
  // Each helper returns every position where its part could end. The nested loops then try all of
  // them, as a backtracking regex would.
  auto dni = [&](std::size_t i) {
    std::vector<std::size_t> k;
    if (znak(i) == '0' && cifra(i + 1, '1')) k.push_back(i + 2);
    // This branch is a single digit 1 to 9. For "1" followed by a digit, both the one-digit and
    // the two-digit day are kept as candidates.
    if (cifra(i, '1')) k.push_back(i + 1);
    // This branch covers days 10 to 29.
    if (cifra(i, '1', '2') && cifra(i + 1)) k.push_back(i + 2);
    if (znak(i) == '3' && cifra(i + 1, '0', '1')) k.push_back(i + 2);
    return k;
  };
  auto mesiace = [&](std::size_t i) {
    std::vector<std::size_t> k;
    if (znak(i) == '0' && cifra(i + 1, '1')) k.push_back(i + 2);
    if (cifra(i, '1')) k.push_back(i + 1);
    if (znak(i) == '1' && cifra(i + 1, '0', '2')) k.push_back(i + 2);
    return k;
  };
  auto oddelovace = [&](std::size_t i) {
    // The separator is optional, so position i is always a candidate, and i + 1 is added when one
    // of '-', '\\', '/' or ' ' is present.
    std::vector<std::size_t> k{i};
    if (znak(i) == '-' || znak(i) == '\\' || znak(i) == '/' || znak(i) == ' ') k.push_back(i + 1);
    return k;
  };
  auto rok = [&](std::size_t i) {
    // The year must be 19 or 20 followed by two digits. Anything after the year is ignored.
    return ((znak(i) == '1' && znak(i + 1) == '9') || (znak(i) == '2' && znak(i + 1) == '0')) && cifra(i + 2) && cifra(i + 3);
  };
  for (auto a : dni(0))
    for (auto b : oddelovace(a))
      for (auto c : mesiace(b))
        for (auto e : oddelovace(c))
          if (rok(e)) return true;
  return false;
}

// The VAT identifiers of a party's schemes whose normalised id is "VAT".
std::vector<Prvok> vatIdyStrany(Prvok strana) {
  std::vector<Prvok> r;
  for (const auto& s : strana.deti("PartyTaxScheme"))
    if (t(s, "TaxScheme/ID") == "VAT")
      for (const auto& c : s.deti("CompanyID")) r.push_back(c);
  return r;
}
// Exactly one VAT identifier, "EL" and a valid TIN.
bool jedinyVatEl(Prvok strana) {
  // Exactly one CompanyID is allowed across all VAT schemes. It must start with "EL", and tin must
  // accept the rest from character 3.
  const auto v = vatIdyStrany(strana);
  if (v.size() != 1) return false;
  const auto s = v[0].surovyText();
  return podretazec(s, 1, 2) == "EL" && tin(podretazec(s, 3));
}

// Greece: the supplier is Greek by its VAT prefix (GR or EL); the invoice number carries six
// segments separated by "|".
void grecke(const Dokument& d, Porusenia& v) {
  const Prvok r = d.koren;
  auto grecka = [](const std::string& k) { return k == "GR" || k == "EL"; };
  // The supplier test falls back to the tax representative. uctovnyPredavajuci does not, and it
  // gates only GR-R-009.
  const bool predavajuci = grecka(krajinaPredavajuceho(r));
  const bool kupujuci = grecka(krajinaPodlaVat(r, "AccountingCustomerParty", false));
  const bool uctovnyPredavajuci = grecka(krajinaPodlaVat(r, "AccountingSupplierParty", false));
  if (uctovnyPredavajuci)
    for (const auto& e : podCestou(d, "AccountingSupplierParty/Party/EndpointID"))
      v.over(e.atributPohlad("schemeID").value_or("") == "9933" && tin(e.surovyText()), "GR-R-009");
  if (!predavajuci) return;
  static constexpr std::array<std::string_view, 6> kTypy = {"1.1", "1.6", "2.1", "2.4", "5.1", "5.2"};
  // Each ID child of the top element is split on '|' into the segments checked below.
  for (const auto& id : d.deti("ID")) {
    const auto seg = rozdel(id.surovyText(), '|');
    // Segments are counted from 1. One past the end gives an empty view, so checks on missing
    // segments fail instead of reading out of range.
    auto segment = [&](std::size_t i) { return i <= seg.size() ? seg[i - 1] : std::string_view(); };
    v.over(seg.size() == 6, "GR-R-001-1");
    {
      const auto s1 = segment(1);
      bool zhoda = false;
      for (const auto* strana : {"AccountingSupplierParty/Party/PartyTaxScheme", "TaxRepresentativeParty/PartyTaxScheme"})
        for (const auto& s : d.vsetky(strana))
          if (nejakyJe(s, "TaxScheme/ID", "VAT")) zhoda = zhoda || (seg.size() >= 1 && s1 == podretazec(sur(s, "CompanyID"), 3, 9));
      v.over(dlzka(nsp(s1)) == 9 && tin(s1) && zhoda, "GR-R-001-2");
    }
    {
      const auto s2 = segment(2);
      // Segment 2 split on '/' is compared in reverse with IssueDate split on '-': day against the
      // third part, month against the second, year against the first. The parts are compared as
      // text, so leading zeros must agree.
      const auto datumId = rozdel(s2, '/');
      const auto vystavenie = rozdel(sur(r, "IssueDate"), '-');
      v.over(!nsp(s2).empty() && zaciatokDatumuGr(s2) && datumId.size() >= 3 && vystavenie.size() >= 3 &&
                 datumId[0] == vystavenie[2] && datumId[1] == vystavenie[1] && datumId[2] == vystavenie[0],
             "GR-R-001-3");
    }
    {
      // number() succeeds and xs:integer() of the same text is not negative.
      auto s3 = nsp(segment(3));
      // After trimming, the segment is an optional sign followed by digits. A negative value
      // passes only when all its digits are zero, so "-0" and "+7" pass and "-5" fails.
      std::string_view c = s3;
      const bool zaporne = !c.empty() && c[0] == '-';
      if (!c.empty() && (c[0] == '+' || c[0] == '-')) c.remove_prefix(1);
      v.over(cifry(c) && !(zaporne && c.find_first_not_of('0') != std::string_view::npos), "GR-R-001-4");
    }
    const auto s4 = segment(4);
    // Segment 4 is compared untrimmed, so " 1.1" fails.
    v.over(!nsp(s4).empty() && std::find(kTypy.begin(), kTypy.end(), s4) != kTypy.end(), "GR-R-001-5");
    // Segments 5 and 6 are only tested for being non-empty, so a single space passes.
    v.over(!segment(5).empty(), "GR-R-001-6");
    v.over(!segment(6).empty(), "GR-R-001-7");
  }
  for (const auto& p : podCestou(d, "AccountingSupplierParty/Party")) {
    v.over(!sur(p, "PartyName/Name").empty(), "GR-R-002");
    // GR-S-011 and GR-R-003 both use the "EL" prefix. GR-R-003 checks every VAT identifier, while
    // GR-S-011 also demands exactly one.
    v.over(jedinyVatEl(p), "GR-S-011");
    for (const auto& c : vatIdyStrany(p)) {
      const auto s = c.surovyText();
      v.over(podretazec(s, 1, 2) == "EL" && tin(podretazec(s, 3)), "GR-R-003");
    }
  }
  // A Greek postal address gates the M.AR.K and invoice URL rules.
  const bool adresaGr = nejakyJe(r, "AccountingSupplierParty/Party/PostalAddress/Country/IdentificationCode", "GR");
  auto sPopisom = [&](std::string_view popis) {
    std::size_t n = 0;
    // Counts the AdditionalDocumentReference children of the top element that carry the exact
    // description.
    for (const auto& a : d.deti("AdditionalDocumentReference")) n += nejakyJe(a, "DocumentDescription", popis);
    return n;
  };
  if (adresaGr) {
    v.over(sPopisom("##M.AR.K##") == 1, "GR-R-004-1");
    // GR-S-008-1 wants exactly one invoice URL reference, while GR-R-008-2 allows none or one.
    v.over(sPopisom("##INVOICE|URL##") == 1, "GR-S-008-1");
    v.over(sPopisom("##INVOICE|URL##") <= 1, "GR-R-008-2");
  }
  // Every AdditionalDocumentReference node anywhere is scanned here. The counts above look only at
  // direct children.
  for (int i : d.sMenom("AdditionalDocumentReference")) {
    const Prvok a = d.uzly[i].p;
    if (adresaGr && nejakyJe(a, "DocumentDescription", "##M.AR.K##"))
      for (const auto& id : a.deti("ID")) {
        const auto s = id.surovyText();
        // The M.AR.K ID must start with a digit 1 to 9.
        v.over(!s.empty() && s[0] >= '1' && s[0] <= '9', "GR-R-004-2");
      }
    // GR-R-008-3 applies whatever the supplier's address.
    if (nejakyJe(a, "DocumentDescription", "##INVOICE|URL##"))
      v.over(!nsp(sur(a, "Attachment/ExternalReference/URI")).empty(), "GR-R-008-3");
  }
  for (const auto& p : podCestou(d, "AccountingCustomerParty/Party")) {
    // GR-R-005 applies to every buyer party, even one that is not Greek.
    v.over(!sur(p, "PartyName/Name").empty(), "GR-R-005");
    if (kupujuci) {
      v.over(jedinyVatEl(p), "GR-R-006");
      for (const auto& e : p.deti("EndpointID"))
        v.over(e.atributPohlad("schemeID").value_or("") == "9933" && tin(e.surovyText()), "GR-R-010");
    }
  }
}

// Iceland: by the postal addresses' country codes as written.
void islandske(const Dokument& d, Porusenia& v) {
  const Prvok r = d.koren;
  // The supplier's country code must be exactly "IS", untrimmed.
  if (sur(r, "AccountingSupplierParty/Party/PostalAddress/Country/IdentificationCode") != "IS") return;
  auto typ = [&](std::string_view cesta) {
    const auto k = nsp(sur(r, cesta));
    return k == "380" || k == "381";
  };
  // Either type code, trimmed, must be 380 or 381.
  v.over(typ("InvoiceTypeCode") || typ("CreditNoteTypeCode"), "IS-R-001");
  bool schema = false;
  for (const auto& c : d.vsetky("AccountingSupplierParty/Party/PartyLegalEntity/CompanyID"))
    schema = schema || c.atributPohlad("schemeID").value_or("") == "0196";
  v.over(schema, "IS-R-002");
  v.over(ex(d, "AccountingSupplierParty/Party/PostalAddress/StreetName") && ex(d, "AccountingSupplierParty/Party/PostalAddress/PostalZone"),
         "IS-R-003");
  // The account of the payment means with the code: twelve characters.
  auto ucet = [&](std::string_view kod) {
    std::vector<Prvok> ucty;
    bool sKodom = false;
    for (const auto& pm : d.deti("PaymentMeans"))
      if (nejakyJe(pm, "PaymentMeansCode", kod)) {
        sKodom = true;
        for (const auto& u : pm.vsetky("PayeeFinancialAccount/ID")) ucty.push_back(u);
      }
    // Passes when no payment means has the code. Otherwise the first account ID among those means
    // must be 12 characters after trimming, and no account at all fails.
    return !sKodom || (!ucty.empty() && dlzka(nsp(ucty[0].surovyText())) == 12);
  };
  v.over(ucet("9"), "IS-R-006");
  v.over(ucet("42"), "IS-R-007");
  // EINDAGI, the final due date, in a supporting document's reference.
  bool maEindagi = false;
  std::vector<Prvok> eindagi;
  for (const auto& a : d.deti("AdditionalDocumentReference"))
    if (nejakyJe(a, "DocumentDescription", "EINDAGI")) {
      maEindagi = true;
      for (const auto& id : a.deti("ID")) eindagi.push_back(id);
    }
  if (maEindagi) {
    // IS-R-008 reads only the first ID of the EINDAGI references.
    const auto prvy = eindagi.empty() ? std::string_view() : eindagi[0].surovyText();
    v.over(dlzka(prvy) == 10 && datum(prvy), "IS-R-008");
    v.over(ex(d, "DueDate"), "IS-R-009");
    bool skor = false;
    for (const auto& s : d.deti("DueDate"))
      for (const auto& e : eindagi) skor = skor || s.surovyText() <= e.surovyText();
    v.over(skor, "IS-R-010");
  }
  if (sur(r, "AccountingCustomerParty/Party/PostalAddress/Country/IdentificationCode") == "IS")
    for (const auto& k : d.deti("AccountingCustomerParty")) {
      bool schemaKupujuceho = false;
      for (const auto& c : k.vsetky("Party/PartyLegalEntity/CompanyID"))
        schemaKupujuceho = schemaKupujuceho || c.atributPohlad("schemeID").value_or("") == "0196";
      v.over(schemaKupujuceho, "IS-R-004");
      v.over(ex(k, "Party/PostalAddress/StreetName") && ex(k, "Party/PostalAddress/PostalZone"), "IS-R-005");
    }
}

// The Netherlands: by the postal addresses.
void holandske(const Dokument& d, Porusenia& v) {
  const Prvok r = d.koren;
  if (krajinaStrany(r, "AccountingSupplierParty") != "NL") return;
  const bool kupujuci = krajinaStrany(r, "AccountingCustomerParty") == "NL";
  // The tax representative's country is upper-cased but not trimmed.
  const bool zastupca = velke(t(d, "TaxRepresentativeParty/PostalAddress/Country/IdentificationCode")) == "NL";
  auto adresa = [](Prvok a) { return ex(a, "StreetName") && ex(a, "CityName") && ex(a, "PostalZone"); };
  // Any CreditNoteTypeCode node in the document marks a credit note for NL-R-001.
  if (!d.sMenom("CreditNoteTypeCode").empty()) v.over(ex(d, "BillingReference/InvoiceDocumentReference/ID"), "NL-R-001");
  for (const auto& a : podCestou(d, "AccountingSupplierParty/Party/PostalAddress")) v.over(adresa(a), "NL-R-002");
  for (const auto& c : podCestou(d, "AccountingSupplierParty/Party/PartyLegalEntity/CompanyID")) v.over(kvkAleboOin(c), "NL-R-003");
  if (kupujuci) {
    for (const auto& a : podCestou(d, "AccountingCustomerParty/Party/PostalAddress")) v.over(adresa(a), "NL-R-004");
    for (const auto& c : podCestou(d, "AccountingCustomerParty/Party/PartyLegalEntity/CompanyID")) v.over(kvkAleboOin(c), "NL-R-005");
  }
  if (zastupca)
    for (const auto& a : podCestou(d, "TaxRepresentativeParty/PostalAddress")) v.over(adresa(a), "NL-R-006");
  const bool dobropis = r.lokalneMeno() == "CreditNote";
  for (int i : d.sMenom("LegalMonetaryTotal")) {
    const auto suma = dec(d.uzly[i].p, "PayableAmount");
    // Any PaymentMeans node in the document satisfies NL-R-007, whatever the amount.
    v.over((suma && (dobropis ? *suma >= 0 : *suma <= 0)) || !d.sMenom("PaymentMeans").empty(), "NL-R-007");
  }
  if (kupujuci)
    for (int i : d.sMenom("PaymentMeans")) {
      const auto k = t(d.uzly[i].p, "PaymentMeansCode");
      v.over(k == "30" || k == "48" || k == "49" || k == "57" || k == "58" || k == "59", "NL-R-008");
    }
  // Any line-level OrderLineReference/LineID requires a header OrderReference/ID.
  if (!podCestou(d, "OrderLineReference/LineID").empty()) v.over(ex(d, "OrderReference/ID"), "NL-R-009");
}

// An IBAN as the German rules check it: two capital letters, two digits, up to 30 letters or digits
// (white space removed), and the letters as numbers (A = 10 ...) of the rearranged text MOD 97 = 1.
bool iban(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s += c;
  auto velkePismeno = [](char c) { return c >= 'A' && c <= 'Z'; };
  auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  // Whitespace is removed first. The result must be 4 to 34 characters: two capital letters, two
  // digits, then letters or digits.
  if (s.size() < 4 || s.size() > 34 || !velkePismeno(s[0]) || !velkePismeno(s[1]) || !cifry(s.substr(2, 2)) ||
      !std::all_of(s.begin() + 4, s.end(), alnum))
    return false;
  // The first four characters move to the end before the remainder is taken.
  const std::string poradie = s.substr(4) + s.substr(0, 4);
  int zvysok = 0;
  for (char c : poradie) {
    // A character above '@' counts as its code less 55 (so a small letter as a number from 42 on).
    const int hodnota = static_cast<unsigned char>(c) > 64 ? static_cast<unsigned char>(c) - 55 : c - '0';
    // A value of two digits shifts the remainder by 100, one digit by 10. The remainder stays
    // below 97, so the step stays far within int.
    zvysok = (zvysok * (hodnota >= 10 ? 100 : 10) + hodnota) % 97;
  }
  return zvysok == 1;
}

// A cash discount line: its normalised text ends with
// #SKONTO#TAGE=n#PROZENT=n.nn#, optionally with BASISBETRAG=[-]n.nn# before the final "#".
bool riadokSkonta(std::string_view s) {
  auto cislo = [&](std::size_t& i) {
    const auto z = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i > z;
  };
  auto desatinne = [&](std::size_t& i) {
    // Digits, a '.', then exactly two digits. "2.00" passes, while "2.0" and "2" fail.
    if (!cislo(i) || i >= s.size() || s[i] != '.') return false;
    ++i;
    // The comma operator advances i only after the two digits matched.
    return i + 2 <= s.size() && cifry(s.substr(i, 2)) && (i += 2, true);
  };
  // Consumes t when it matches at i and leaves i unchanged otherwise.
  auto text = [&](std::size_t& i, std::string_view t) { return s.substr(i, t.size()) == t && (i += t.size(), true); };
  // Each occurrence of the 13-character marker is tried in turn, so a malformed earlier one does
  // not hide a well-formed later one.
  for (auto z = s.find("#SKONTO#TAGE="); z != std::string_view::npos; z = s.find("#SKONTO#TAGE=", z + 1)) {
    std::size_t i = z + 13;
    if (!cislo(i) || !text(i, "#PROZENT=") || !desatinne(i)) continue;
    if (text(i, "#BASISBETRAG=")) {
      if (i < s.size() && s[i] == '-') ++i;
      if (!desatinne(i)) continue;
    }
    // The match must end with exactly one '#' as the last character.
    // "#SKONTO#TAGE=14#PROZENT=2.00#" passes, while "...=2.00#x" fails.
    if (i + 1 == s.size() && s[i] == '#') return true;
  }
  return false;
}

// What remains of a payment terms note after its last "#...#" (a run of one line, at least one
// character between): it must begin with white space holding a line feed.
bool koniecSkonta(std::string_view s) {
  std::size_t koniec = 0;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] != '#') {
      ++i;
      continue;
    }
    // A '#...#' run must close on the same line, so the last '#' is searched only up to the next
    // line break.
    const auto riadok = s.find_first_of("\r\n", i);
    const auto posledny = s.substr(0, riadok).rfind('#');
    // posledny >= i + 2 requires at least one character between the two marks. Otherwise scanning
    // resumes at the line break.
    if (posledny != std::string_view::npos && posledny >= i + 2) {
      koniec = posledny + 1;
      i = posledny + 1;
    } else {
      i = riadok == std::string_view::npos ? s.size() : riadok;
    }
  }
  // From just after the last run, only spaces, tabs and carriage returns may come before a '\n'.
  // For "#...#\n" this is true, while a note ending right after the '#' gives false.
  for (std::size_t i = koniec; i < s.size(); ++i) {
    if (s[i] == '\n') return true;
    if (s[i] != ' ' && s[i] != '\t' && s[i] != '\r') return false;
  }
  return false;
}

// Every cash discount line ("#..." after normalisation) of the first note of each payment terms is
// well formed, and the note's discounts end with a line feed.
bool skonto(Prvok r) {
  // Only the first Note of each PaymentTerms child of r is read.
  std::vector<std::string_view> poznamky;
  for (const auto& pt : r.deti("PaymentTerms"))
    if (const auto n = pt.prvy("Note")) poznamky.push_back(n.surovyText());
  for (const auto p : poznamky)
    for (std::size_t i = 0; i < p.size();) {
      auto j = p.find('\n', i);
      if (j == std::string_view::npos) j = p.size();
      auto riadok = p.substr(i, j - i);
      if (riadok.ends_with('\r')) riadok.remove_suffix(1);
      const auto n = nsp(riadok);
      // Each line starting with '#' after trimming must be a discount line, and every collected
      // note must then end properly. A note with no such line passes.
      if (n.starts_with('#') &&
          !(riadokSkonta(n) && std::all_of(poznamky.begin(), poznamky.end(), [](std::string_view x) { return koniecSkonta(x); })))
        return false;
      // Moves past the '\n'. For the last line, i goes beyond p.size() and ends the loop.
      i = j + 1;
    }
  return true;
}

// An e-mail address: dot-separated runs of the allowed characters, "@", then at least two
// dot-separated labels of letters, digits and inner hyphens.
bool email(std::string_view s) {
  // Splits at the first '@'. A second '@' stays in the domain and fails the label test.
  const auto zavinac = s.find('@');
  if (zavinac == std::string_view::npos) return false;
  auto casti = [](std::string_view x) { return rozdel(x, '.'); };
  static constexpr std::string_view kZnaky = "!#$%&\"*+/=?^_`{|}~-";
  auto znakMena = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || kZnaky.find(c) != std::string_view::npos; };
  const auto meno = s.substr(0, zavinac), domena = s.substr(zavinac + 1);
  if (meno.empty() || domena.empty()) return false;
  for (const auto c : casti(meno))
    if (c.empty() || !std::all_of(c.begin(), c.end(), znakMena)) return false;
  const auto stitky = casti(domena);
  // A single label such as "a@b" is rejected. Each label must begin and end with a letter or
  // digit.
  if (stitky.size() < 2) return false;
  auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  for (const auto c : stitky)
    if (c.empty() || !alnum(c.front()) || !alnum(c.back()) ||
        !std::all_of(c.begin(), c.end(), [&](char x) { return alnum(x) || x == '-'; }))
      return false;
  return true;
}

// Germany: supplier and buyer with German postal addresses.
void nemecke(const Dokument& d, Porusenia& v) {
  const Prvok r = d.koren;
  // The German rules need both the supplier and the buyer to be German.
  if (krajinaStrany(r, "AccountingSupplierParty") != "DE" || krajinaStrany(r, "AccountingCustomerParty") != "DE") return;
  v.over(ex(d, "PaymentMeans"), "DE-R-001");
  v.over(neprazdny(r, "BuyerReference"), "DE-R-015");
  {
    // VAT categories that need the seller's VAT or tax registration identifier or a tax representative.
    auto podporovana = [](std::string_view k) {
      return k == "S" || k == "Z" || k == "E" || k == "AE" || k == "K" || k == "G" || k == "L" || k == "M";
    };
    bool kategoria = false;
    for (const auto& a : d.deti("AllowanceCharge")) {
      // Only allowance charges whose ChargeIndicator reads "false" or "true" contribute
      // categories.
      const bool indikator = nejakyJe(a, "ChargeIndicator", "false") || nejakyJe(a, "ChargeIndicator", "true");
      if (indikator)
        for (const auto& id : a.vsetky("TaxCategory/ID")) kategoria = kategoria || podporovana(id.surovyText());
    }
    for (const auto* riadok : {"InvoiceLine/Item/ClassifiedTaxCategory/ID", "CreditNoteLine/Item/ClassifiedTaxCategory/ID"})
      for (const auto& id : d.vsetky(riadok)) kategoria = kategoria || podporovana(id.surovyText());
    // DE-R-016 passes when no line or allowance uses these categories, or when a tax
    // representative or a non-blank supplier CompanyID exists.
    v.over(!kategoria || ex(d, "TaxRepresentativeParty") || neprazdny(r, "AccountingSupplierParty/Party/PartyTaxScheme/CompanyID"),
           "DE-R-016");
  }
  {
    auto typ = [](std::string_view k) {
      return k == "326" || k == "380" || k == "384" || k == "389" || k == "381" || k == "875" || k == "876" || k == "877";
    };
    bool podporovany = false, opravna = false;
    for (const auto* cesta : {"InvoiceTypeCode", "CreditNoteTypeCode"})
      for (const auto& k : d.deti(cesta)) {
        podporovany = podporovany || typ(k.surovyText());
        // A numeric comparison, so "384.0" also counts as a corrective invoice for DE-R-026.
        opravna = opravna || rovnaSaCislu(k.surovyText(), 384);
      }
    v.over(podporovany, "DE-R-017");
    v.over(!opravna || ex(d, "BillingReference/InvoiceDocumentReference"), "DE-R-026");
  }
  v.over(skonto(r), "DE-R-018");
  {
    // File names of attached documents, compared with those of the documents before.
    std::vector<std::vector<std::string>> mena;
    bool opakovane = false;
    for (const auto& a : d.deti("AdditionalDocumentReference")) {
      std::vector<std::string> tieto;
      for (const auto& o : a.vsetky("Attachment/EmbeddedDocumentBinaryObject"))
        if (auto f = o.atributPohlad("filename")) tieto.emplace_back(*f);
      // Each reference's file names are compared only with those of earlier references. A name
      // repeated inside one reference is not caught.
      for (const auto& skorsie : mena)
        for (const auto& f : tieto) opakovane = opakovane || std::find(skorsie.begin(), skorsie.end(), f) != skorsie.end();
      mena.push_back(std::move(tieto));
    }
    v.over(!opakovane, "DE-R-022");
  }
  const bool mandat = ex(d, "PaymentMeans/PaymentMandate");
  {
    bool sepa = false;
    // A mandate requires a SEPA scheme on a supplier or payee identification.
    for (const auto* cesta : {"AccountingSupplierParty/Party/PartyIdentification/ID", "PayeeParty/PartyIdentification/ID"})
      for (const auto& id : d.vsetky(cesta)) sepa = sepa || id.atributPohlad("schemeID").value_or("") == "SEPA";
    v.over(!mandat || sepa, "DE-R-030");
  }
  v.over(!mandat || ex(d, "PaymentMeans/PaymentMandate/PayerFinancialAccount/ID"), "DE-R-031");
  for (const auto& s : d.deti("AccountingSupplierParty")) v.over(ex(s, "Party/Contact"), "DE-R-002");
  // Addresses with a city and a post code: the seller's, the buyer's, the delivery's.
  auto mestoAPsc = [&](std::string_view cesta, std::string_view mesto, std::string_view psc) {
    for (const auto& a : d.vsetky(cesta)) {
      v.over(neprazdny(a, "CityName"), mesto);
      v.over(neprazdny(a, "PostalZone"), psc);
    }
  };
  mestoAPsc("AccountingSupplierParty/Party/PostalAddress", "DE-R-003", "DE-R-004");
  for (const auto& k : d.vsetky("AccountingSupplierParty/Party/Contact")) {
    v.over(neprazdny(k, "Name"), "DE-R-005");
    v.over(neprazdny(k, "Telephone"), "DE-R-006");
    v.over(neprazdny(k, "ElectronicMail"), "DE-R-007");
    const auto telefon = nsp(sur(k, "Telephone"));
    // DE-R-027 counts the digits in the trimmed phone number and needs at least three.
    v.over(std::count_if(telefon.begin(), telefon.end(), [](char c) { return c >= '0' && c <= '9'; }) >= 3, "DE-R-027");
    v.over(email(nsp(sur(k, "ElectronicMail"))), "DE-R-028");
  }
  mestoAPsc("AccountingCustomerParty/Party/PostalAddress", "DE-R-008", "DE-R-009");
  mestoAPsc("Delivery/DeliveryLocation/Address", "DE-R-010", "DE-R-011");
  for (const auto& pm : d.deti("PaymentMeans")) {
    // The first matching group decides which rules apply. Codes are compared numerically, yet the
    // IBAN rules DE-R-019 and DE-R-020 require the exact texts "58" and "59".
    if (nejakyKod(pm, "PaymentMeansCode", {30, 58})) {
      v.over(!nejakyJe(pm, "PaymentMeansCode", "58") || iban(sur(pm, "PayeeFinancialAccount/ID")), "DE-R-019");
      v.over(ex(pm, "PayeeFinancialAccount"), "DE-R-023-1");
      v.over(!ex(pm, "CardAccount") && !ex(pm, "PaymentMandate"), "DE-R-023-2");
    } else if (nejakyKod(pm, "PaymentMeansCode", {48, 54, 55})) {
      v.over(ex(pm, "CardAccount"), "DE-R-024-1");
      v.over(!ex(pm, "PayeeFinancialAccount") && !ex(pm, "PaymentMandate"), "DE-R-024-2");
    } else if (nejakyKod(pm, "PaymentMeansCode", {59})) {
      v.over(!nejakyJe(pm, "PaymentMeansCode", "59") || iban(sur(pm, "PaymentMandate/PayerFinancialAccount/ID")), "DE-R-020");
      v.over(ex(pm, "PaymentMandate"), "DE-R-025-1");
      v.over(!ex(pm, "PayeeFinancialAccount") && !ex(pm, "CardAccount"), "DE-R-025-2");
    }
  }
  // Every tax subtotal needs a non-blank category percent.
  for (const auto& st : d.vsetky("TaxTotal/TaxSubtotal")) v.over(neprazdny(st, "TaxCategory/Percent"), "DE-R-014");
}

}  // namespace

// The country groups run in this order, and each returns early unless the parties are of its
// country.
void narodneUbl(const Dokument& d, Porusenia& v) {
  severne(d, v);
  grecke(d, v);
  islandske(d, v);
  holandske(d, v);
  nemecke(d, v);
}

}  // namespace kvadrel::pravidla
