// The national rules the Peppol BIS Billing 3.0 CII binding carries (NO, DK, IT, SE, NL) on a CII
// invoice. Each country's rules apply when the seller (and for some the buyer) is of that country, as
// the binding decides it: Norway and Italy by the seller's VAT prefix (then the tax representative's,
// then the postal address), the others by the postal addresses.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "checks/pravidla/spolocne.h"

namespace kvadrel::pravidla {

namespace {

// Paths from the document's top element, joined with a child path by cesta.
constexpr std::string_view kDohoda = "SupplyChainTradeTransaction/ApplicableHeaderTradeAgreement";
constexpr std::string_view kVyrovnanie = "SupplyChainTradeTransaction/ApplicableHeaderTradeSettlement";

// cesta(kDohoda, "SellerTradeParty") gives ".../ApplicableHeaderTradeAgreement/SellerTradeParty".
// Only one '/' is inserted, so neither part may end or start with one.
std::string cesta(std::string_view a, std::string_view b) { return std::string(a) + "/" + std::string(b); }

// A tax registration with an identifier of the VAT scheme (SpecifiedTaxRegistration[ID/@schemeID = 'VAT']).
bool registraciaDph(Prvok r) {
  // The schemeID must equal "VAT" exactly, with no trimming. Any one such ID makes the whole
  // registration count.
  return r.nejaky("ID", [](Prvok id) { return id.atributPohlad("schemeID") == "VAT"; });
}

// $supplierCountry: the upper-cased prefix of the seller's VAT identifier, else of the tax
// representative's, else the seller's country code; "XX" when none. Absent where the binding's
// expression stops with an error (two VAT registrations, two identifiers in one, two country codes):
// a rule context that reads it then matches nothing.
std::optional<std::string> krajinaPredavajuceho(const Dokument& d) {
  // The prefixes of the VAT registrations' identifiers: "" when none, absent on an error.
  auto predpona = [](const std::vector<Prvok>& strany) -> std::optional<std::string> {
    // VAT registrations are pooled over all the given parties, so two tax representatives with one
    // registration each also count as an error.
    std::vector<Prvok> registracie;
    for (const auto& s : strany)
      for (const auto& r : s.deti("SpecifiedTaxRegistration"))
        if (registraciaDph(r)) registracie.push_back(r);
    // An empty string tells the caller to try the next source, while nullopt stops the whole
    // lookup.
    if (registracie.empty()) return "";
    if (registracie.size() > 1 || registracie[0].pocet("ID") > 1) return std::nullopt;
    // The first two characters of the single VAT identifier, still untrimmed. The caller trims and
    // upper-cases them.
    return std::string(podretazec(registracie[0].prvy("ID").surovyText(), 1, 2));
  };
  const auto predavajuci = d.prvy(cesta(kDohoda, "SellerTradeParty"));
  std::vector<Prvok> strany;
  if (predavajuci) strany.push_back(predavajuci);
  // The sources are tried in order: first the seller (at most its first element), then all tax
  // representatives. An error in the seller's registrations stops the lookup before the
  // representatives are read.
  for (auto zdroj : {strany, d.vsetky(cesta(kDohoda, "SellerTaxRepresentativeTradeParty"))}) {
    const auto k = predpona(zdroj);
    if (!k) return std::nullopt;
    // A prefix of only white space is non-empty here, so it is returned as an empty country, which
    // matches no rule.
    if (!k->empty()) return velke(nsp(*k));
  }
  const auto kody = d.vsetky(cesta(kDohoda, "SellerTradeParty/PostalTradeAddress/CountryID"));
  if (kody.size() > 1) return std::nullopt;
  // "XX" matches no country, so no national rule runs.
  return kody.empty() ? "XX" : velke(t(kody[0]));
}

// The Norwegian and Italian rules, on every seller element when the seller is of that country.
void norskeATalianske(const Dokument& d, Porusenia& v) {
  // An error becomes "", which equals neither "NO" nor "IT", so nothing is checked.
  const auto krajina = krajinaPredavajuceho(d).value_or("");
  if (krajina != "NO" && krajina != "IT") return;
  // Every node named SellerTradeParty anywhere in the document is checked, not only the one under
  // the header agreement.
  for (int i : d.sMenom("SellerTradeParty")) {
    const Prvok s = d.uzly[i].p;
    if (krajina == "NO") {
      bool foretak = false;
      // NO-R-002 needs some registration ID with schemeID "FC" whose trimmed text is
      // "Foretaksregisteret".
      for (const auto& id : s.vsetky("SpecifiedTaxRegistration/ID"))
        foretak = foretak || (id.atributPohlad("schemeID") == "FC" && nsp(id.surovyText()) == "Foretaksregisteret");
      v.over(foretak, "NO-R-002");
      std::string_view vat;
      for (const auto& r : s.deti("SpecifiedTaxRegistration"))
        if (vat.empty() && registraciaDph(r)) vat = r.prvy("ID").surovyText();
      if (vat.starts_with("NO")) v.over(dphNorska(vat), "NO-R-001");
      continue;
    }
    for (const auto& r : s.deti("SpecifiedTaxRegistration")) {
      // A registration passes IT-R-001 when it holds an ID of any scheme other than FC (a missing
      // schemeID reads as "" and counts as other). Otherwise its first FC ID must be 11 to 16
      // capital letters or digits. A registration with no ID children fails.
      bool ine = false;
      std::string fc;
      for (const auto& id : r.deti("ID")) {
        const auto schema = nsp(id.atributPohlad("schemeID").value_or(""));
        if (schema != "FC") ine = true;
        else if (fc.empty()) fc = nsp(id.surovyText());
      }
      const bool tvar = fc.size() >= 11 && fc.size() <= 16 &&
                        std::all_of(fc.begin(), fc.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
      v.over(ine || tvar, "IT-R-001");
    }
    // The Italian address rules run on each seller element, even one without any registration.
    v.over(ex(s, "PostalTradeAddress/LineOne"), "IT-R-002");
    v.over(ex(s, "PostalTradeAddress/CityName"), "IT-R-003");
    v.over(ex(s, "PostalTradeAddress/PostcodeCode"), "IT-R-004");
  }
}

// A Danish payment reference's card type: its first three characters.
std::string_view kartaDk(std::string_view odkaz) { return podretazec(odkaz, 1, 3); }

void danske(const Dokument& d, Porusenia& v) {
  const Prvok r = d.koren;
  // The Danish rules run when any of the seller's country codes is "DK".
  if (!nejakyJe(r, cesta(kDohoda, "SellerTradeParty/PostalTradeAddress/CountryID"), "DK")) return;
  // A Danish buyer gates DK-R-004, DK-R-013 and DK-R-016, and everything from the payment rules
  // on.
  const bool kupujuci = nejakyJe(r, cesta(kDohoda, "BuyerTradeParty/PostalTradeAddress/CountryID"), "DK");
  // Only the first legal organisation ID is read. DK-R-002 needs its text to be non-empty, and
  // DK-R-014 runs only when that ID exists.
  const auto pravnicka = d.prvy(cesta(kDohoda, "SellerTradeParty/SpecifiedLegalOrganization/ID"));
  v.over(!t(pravnicka).empty(), "DK-R-002");
  {
    const auto zlavy = d.vsetky(cesta(kVyrovnanie, "SpecifiedTradeAllowanceCharge"));
    // zzz pools every allowance, while dovod is the first Reason among all of them. That Reason
    // need not belong to the allowance with code ZZZ.
    bool zzz = false;
    Prvok dovod;
    for (const auto& a : zlavy) {
      zzz = zzz || nejakyJe(a, "ReasonCode", "ZZZ");
      if (!dovod) dovod = a.prvy("Reason");
    }
    v.ak(kupujuci && zzz && !dovodDaneDk(dovod), "DK-R-004");
  }
  // True when the party's first GlobalID exists and its schemeID is missing or blank.
  auto bezSchemy = [&](std::string_view strana) {
    const auto g = d.prvy(cesta(kDohoda, cesta(strana, "GlobalID")));
    return g && nsp(g.atributPohlad("schemeID").value_or("")).empty();
  };
  v.ak(kupujuci && (bezSchemy("SellerTradeParty") || bezSchemy("BuyerTradeParty")), "DK-R-013");
  v.ak(pravnicka && nsp(pravnicka.atributPohlad("schemeID").value_or("")) != "0184", "DK-R-014");
  // A missing or unparsable DuePayableAmount counts as 0, which is not negative, so DK-R-016 is
  // not raised.
  v.ak(kupujuci && t(d, "ExchangedDocument/TypeCode") == "381" &&
           dvojite(d.prvy(cesta(kVyrovnanie, "SpecifiedTradeSettlementHeaderMonetarySummation/DuePayableAmount")).surovyText()).value_or(0) < 0,
       "DK-R-016");
  if (!kupujuci) return;
  // Each settlement is checked with its own first PaymentReference and its own payment means.
  for (const auto& vyr : d.vsetky(kVyrovnanie)) {
    const auto odkaz = vyr.prvy("PaymentReference").surovyText();
    const auto karta = kartaDk(odkaz);
    for (const auto& pm : vyr.deti("SpecifiedTradeSettlementPaymentMeans")) {
      const auto kod = pm.prvy("TypeCode").surovyText();
      const auto ucet = pm.prvy("PayeePartyCreditorFinancialAccount/IBANID").surovyText();
      // The list is padded with spaces on both sides so "1" cannot match inside "10". The code is
      // not trimmed, so " 31" or an empty code is not found.
      v.over(std::string_view(" 1 10 31 42 48 49 50 58 59 93 97 ").find(" " + std::string(kod) + " ") != std::string_view::npos,
             "DK-R-005");
      // Codes 31 and 42 need both a non-blank IBAN and a BIC.
      v.ak((nejakyJe(pm, "TypeCode", "31") || nejakyJe(pm, "TypeCode", "42")) &&
               !(!nsp(ucet).empty() && !t(pm, "PayeeSpecifiedCreditorFinancialInstitution/BICID").empty()),
           "DK-R-006");
      v.ak(nejakyJe(pm, "TypeCode", "49") && !(!t(vyr, "CreditorReferenceID").empty() && !t(pm, "SpecifiedTradePaymentTerms/DirectDebitMandateID").empty()),
           "DK-R-007");
      const bool giro = nejakyJe(pm, "TypeCode", "50"), fik = nejakyJe(pm, "TypeCode", "93");
      // Giro (code 50) needs card type 01#, 04# or 15# and an account of length 7. FIK (code 93)
      // needs 71#, 73# or 75# and length 8.
      v.ak(giro && !((karta == "01#" || karta == "04#" || karta == "15#") && dlzka(ucet) == 7), "DK-R-008");
      v.ak(giro && (karta == "04#" || karta == "15#") && dlzka(odkaz) != 19, "DK-R-009");
      v.ak(fik && !((karta == "71#" || karta == "73#" || karta == "75#") && dlzka(ucet) == 8), "DK-R-010");
      v.ak(fik && (karta == "71#" || karta == "75#") && dlzka(odkaz) != 18 && dlzka(odkaz) != 19, "DK-R-011");
    }
  }
  // For each line, tst and verzia are pooled over all its class codes. A TST code on one code and
  // a listed version on another together satisfy DK-R-003.
  for (const auto& l : d.vsetky("SupplyChainTradeTransaction/IncludedSupplyChainTradeLineItem")) {
    const auto kody = l.vsetky("SpecifiedTradeProduct/DesignatedProductClassification/ClassCode");
    bool tst = false, verzia = false;
    for (const auto& c : kody) {
      tst = tst || c.atributPohlad("listID") == "TST";
      const auto z = c.atributPohlad("listVersionID").value_or("");
      verzia = verzia || z == "19.05.01" || z == "19.0501" || z == "26.08.01" || z == "26.0801";
    }
    v.ak(tst && !verzia, "DK-R-003");
  }
}

// XPath string(number(x)) != 'NaN'.
bool cislo(std::string_view s) { return dvojite(s).has_value(); }

void svedske(const Dokument& d, Porusenia& v) {
  auto je = [](Prvok strana) { return nejakyJe(strana, "PostalTradeAddress/CountryID", "SE"); };
  // A VAT registration of the seller starting with SE.
  auto vatSe = [](Prvok strana) {
    // Only the first VAT-scheme ID of each registration is inspected: the break skips the rest of
    // that registration's IDs.
    for (const auto& reg : strana.deti("SpecifiedTaxRegistration"))
      for (const auto& id : reg.deti("ID"))
        if (id.atributPohlad("schemeID") == "VAT") {
          if (podretazec(id.surovyText(), 1, 2) == "SE") return true;
          break;
        }
    return false;
  };
  auto vatId = [](Prvok strana) {
    // This is the first VAT-scheme ID over all registrations. It can differ from the one vatSe
    // found to start with "SE".
    for (const auto& id : strana.vsetky("SpecifiedTaxRegistration/ID"))
      if (id.atributPohlad("schemeID") == "VAT") return id.surovyText();
    return std::string_view{};
  };
  bool dphSe = false;
  for (const auto& s : d.vsetky(cesta(kDohoda, "SellerTradeParty"))) {
    if (!je(s)) continue;
    if (vatSe(s)) {
      dphSe = true;
      // SE-R-001 wants 14 characters after trimming, as in "SE" followed by twelve digits.
      // SE-R-002 wants characters 3 to 14 to parse as a number.
      v.over(dlzka(nsp(vatId(s))) == 14, "SE-R-001");
      v.over(cislo(podretazec(vatId(s), 3, 12)), "SE-R-002");
    }
    for (const auto& o : s.deti("SpecifiedLegalOrganization"))
      if (ex(o, "ID")) {
        // SE-R-003 reads the raw text, while SE-R-004 and SE-R-013 read the trimmed one.
        const auto id = nsp(o.prvy("ID").surovyText());
        v.over(cislo(o.prvy("ID").surovyText()), "SE-R-003");
        v.over(dlzka(id) == 10, "SE-R-004");
        v.over(luhnSe(id), "SE-R-013");
      }
    // FC identifiers are checked only when the seller also has a legal organisation ID.
    if (ex(s, "SpecifiedLegalOrganization/ID"))
      for (const auto& id : s.vsetky("SpecifiedTaxRegistration/ID"))
        if (id.atributPohlad("schemeID") == "FC") v.over(jeFSkatt(id.surovyText()), "SE-R-005");
  }
  // One Swedish seller with an SE VAT number is enough to require that every ApplicableTradeTax
  // and CategoryTradeTax anywhere has rate 25, 12 or 6. A missing or unparsable rate fails.
  if (dphSe)
    for (const auto* dan : {"ApplicableTradeTax", "CategoryTradeTax"})
      for (int i : d.sMenom(dan)) {
        const Prvok x = d.uzly[i].p;
        const auto sadzba = dvojite(x.prvy("RateApplicablePercent").surovyText());
        v.over(sadzba && (*sadzba == 25 || *sadzba == 12 || *sadzba == 6), "SE-R-006");
      }
  for (const auto& tr : d.vsetky("SupplyChainTradeTransaction")) {
    // Each transaction is judged on its own seller and buyer addresses.
    if (!nejakyJe(tr, "ApplicableHeaderTradeAgreement/SellerTradeParty/PostalTradeAddress/CountryID", "SE")) continue;
    const bool kupujuci = nejakyJe(tr, "ApplicableHeaderTradeAgreement/BuyerTradeParty/PostalTradeAddress/CountryID", "SE");
    for (const auto& pm : tr.vsetky("ApplicableHeaderTradeSettlement/SpecifiedTradeSettlementPaymentMeans")) {
      const auto kod = t(pm, "TypeCode");
      const auto banka = t(pm, "PayeeSpecifiedCreditorFinancialInstitution/BICID");
      // Giro account checks apply only to code 30 with one of the two Swedish BIC markers. The
      // account length is taken after trimming.
      if (kod == "30" && (banka == "SE:PLUSGIRO" || banka == "SE:BANKGIRO"))
        for (const auto& u : pm.vsetky("PayeePartyCreditorFinancialAccount/ProprietaryID")) {
          const auto h = nsp(u.surovyText());
          const auto n = dlzka(h);
          if (banka == "SE:PLUSGIRO") {
            v.over(cislo(h), "SE-R-007");
            v.over(n >= 2 && n <= 8, "SE-R-010");
          } else {
            v.over(cislo(h), "SE-R-008");
            v.over(n == 7 || n == 8, "SE-R-009");
          }
        }
      // These two rules read every payment means of a Swedish seller, whatever its BIC.
      v.ak(kod == "50" || kod == "56", "SE-R-011");
      v.ak(kupujuci && kod == "31", "SE-R-012");
    }
  }
}

void holandske(const Dokument& d, Porusenia& v) {
  // upper-case(normalize-space(...)) = 'NL'; two country codes stop the expression, and a context
  // that reads it matches nothing.
  auto nl = [&](std::string_view strana) {
    const auto kody = d.vsetky(cesta(kDohoda, cesta(strana, "PostalTradeAddress/CountryID")));
    // Exactly one country code is required. Two codes make the party not Dutch, as the comment
    // above describes.
    return kody.size() == 1 && velke(t(kody[0])) == "NL";
  };
  if (!nl("SellerTradeParty")) return;
  const bool kupujuci = nl("BuyerTradeParty"), zastupca = nl("SellerTaxRepresentativeTradeParty");
  auto adresa = [](Prvok a) { return ex(a, "LineOne") && ex(a, "CityName") && ex(a, "PostcodeCode"); };
  for (const auto& e : d.deti("ExchangedDocument")) {
    bool dobropis = false;
    // A document counts as a credit note when its first TypeCode is one of these five codes.
    for (const auto* k : {"81", "83", "381", "396", "532"}) dobropis = dobropis || t(e, "TypeCode") == k;
    if (dobropis) {
      bool odkaz = false;
      // Any InvoiceReferencedDocument directly under ApplicableHeaderTradeSettlement, anywhere in
      // the document, with an IssuerAssignedID satisfies NL-R-001.
      for (int i : d.sMenom("InvoiceReferencedDocument"))
        odkaz = odkaz || (d.menoRodica(i) == "ApplicableHeaderTradeSettlement" && ex(d.uzly[i].p, "IssuerAssignedID"));
      v.over(odkaz, "NL-R-001");
    }
  }
  for (const auto& a : d.vsetky(cesta(kDohoda, "SellerTradeParty/PostalTradeAddress"))) v.over(adresa(a), "NL-R-002");
  for (const auto& c : d.vsetky(cesta(kDohoda, "SellerTradeParty/SpecifiedLegalOrganization/ID"))) v.over(kvkAleboOin(c), "NL-R-003");
  if (kupujuci) {
    for (const auto& a : d.vsetky(cesta(kDohoda, "BuyerTradeParty/PostalTradeAddress"))) v.over(adresa(a), "NL-R-004");
    for (const auto& c : d.vsetky(cesta(kDohoda, "BuyerTradeParty/SpecifiedLegalOrganization/ID"))) v.over(kvkAleboOin(c), "NL-R-005");
  }
  if (zastupca)
    for (const auto& a : d.vsetky(cesta(kDohoda, "SellerTaxRepresentativeTradeParty/PostalTradeAddress"))) v.over(adresa(a), "NL-R-006");
  // Here only type 381 flips the sign rule, unlike the five codes used for NL-R-001.
  const bool dobropis = t(d, "ExchangedDocument/TypeCode") == "381";
  const bool platba = ex(d, cesta(kVyrovnanie, "SpecifiedTradeSettlementPaymentMeans"));
  for (const auto& m : d.vsetky(cesta(kVyrovnanie, "SpecifiedTradeSettlementHeaderMonetarySummation"))) {
    const auto suma = dec(m, "DuePayableAmount");
    // Any payment means satisfies NL-R-007. Without one, the amount must be at most 0 (at least 0
    // for 381). For example, DuePayableAmount 100 on type 380 with no payment means fails, and so
    // does a missing amount.
    v.over((suma && (dobropis ? *suma >= 0 : *suma <= 0)) || platba, "NL-R-007");
  }
  if (kupujuci)
    for (const auto& pm : d.vsetky(cesta(kVyrovnanie, "SpecifiedTradeSettlementPaymentMeans"))) {
      const auto k = t(pm, "TypeCode");
      v.over(k == "30" || k == "48" || k == "49" || k == "57" || k == "58" || k == "59", "NL-R-008");
    }
  // A line-level order line ID requires a header order reference.
  if (ex(d, "SupplyChainTradeTransaction/IncludedSupplyChainTradeLineItem/SpecifiedLineTradeAgreement/BuyerOrderReferencedDocument/LineID"))
    v.over(ex(d, cesta(kDohoda, "BuyerOrderReferencedDocument/IssuerAssignedID")), "NL-R-009");
}

}  // namespace

// The four country groups run in this order, and each returns early unless the parties are of its
// country.
void narodneCii(const Dokument& d, Porusenia& v) {
  norskeATalianske(d, v);
  danske(d, v);
  svedske(d, v);
  holandske(d, v);
}

}  // namespace kvadrel::pravidla
