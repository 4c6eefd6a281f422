// Peppol BIS Billing 3.0 transaction rules (PEPPOL-EN16931-R*, PEPPOL-COMMON-R*) on a UBL document.
#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "checks/pravidla/spolocne.h"

namespace kvadrel::pravidla {

// Returns the Peppol rule ids judged on UBL, merged with the national ids from
// implementovaneNarodne(). pravidla.cpp uses it to mark non-en16931 rules as judged on UBL, so an
// id missing here is not run on UBL even when peppolUbl raises it.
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
  };
  // Built once, on the first call, by copying s and adding the national ids, so callers get one
  // lookup set and the merge is never repeated.
  static const auto vsetky = [] {
    auto r = s;
    r.insert(implementovaneNarodne().begin(), implementovaneNarodne().end());
    return r;
  }();
  return vsetky;
}

void peppolUbl(const Dokument& d, Porusenia& v) {
  // These references point into the static map that kodyPravidla builds, so they stay valid across
  // calls. An id missing from that map yields its shared empty list, where every lookup fails.
  static const Kody& kMime = kodyPravidla("PEPPOL/MIMECODE");
  static const Kody& kUncl5189 = kodyPravidla("PEPPOL/UNCL5189");
  static const Kody& kUncl7161 = kodyPravidla("PEPPOL/UNCL7161");
  static const Kody& kUncl2005 = kodyPravidla("PEPPOL/UNCL2005");
  static const Kody& kIso4217 = kodyPravidla("PEPPOL/ISO4217");
  static const Kody& kEaid = kodyPravidla("PEPPOL/eaid");
  // National rules are checked first and go into the same collection; Porusenia::pridaj drops
  // repeated ids, so overlapping reports stay single.
  narodneUbl(d, v);
  const Prvok r = d.koren;
  // Picks the line element and quantity element names for the rest of the pass:
  // CreditNoteLine/CreditedQuantity for a credit note, InvoiceLine/InvoicedQuantity otherwise.
  const bool dobropis = r.lokalneMeno() == "CreditNote";
  // Empty elements.
  auto biele = [](std::string_view s) {
    // all_of over an empty range is true, so an element with no text at all counts as empty, the
    // same as one with only spaces or line breaks.
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
  };
  // Scans nodes in document order and stops at the first hit that d.list accepts, since R008 is
  // raised once however many empty elements exist.
  for (int i = 0; i < static_cast<int>(d.uzly.size()); ++i)
    if (d.list(i) && biele(d.uzly[i].p.surovyText())) {
      v.pridaj("PEPPOL-EN16931-R008");
      break;
    }
  // Only credit notes are limited here: among the top-level AdditionalDocumentReference elements,
  // at most one may carry DocumentTypeCode 50.
  if (dobropis) {
    std::size_t n = 0;
    for (const auto& a : d.deti("AdditionalDocumentReference")) n += t(a, "DocumentTypeCode") == "50";
    v.over(n <= 1, "PEPPOL-EN16931-R080");
  }
  v.over(ex(d, "ProfileID"), "PEPPOL-EN16931-R001");
  // profil holds the two-digit profile from ProfileID, or nothing when the pattern is absent;
  // P0100 and P0101 below compare it with "01".
  const auto profil = profilPeppol(t(d, "ProfileID"));
  v.over(profil.has_value(), "PEPPOL-EN16931-R007");
  // More than one top-level Note is allowed only when both parties' country codes are DE;
  // krajinaStrany upper-cases them, so "de" counts as well.
  v.over(pocet(d, "Note") <= 1 || (krajinaStrany(r, "AccountingSupplierParty") == "DE" && krajinaStrany(r, "AccountingCustomerParty") == "DE"),
         "PEPPOL-EN16931-R002");
  v.over(ex(d, "BuyerReference") || ex(d, "OrderReference/ID"), "PEPPOL-EN16931-R003");
  // A prefix match, so a CustomizationID that extends this identifier with more text still passes.
  v.over(t(d, "CustomizationID").starts_with("urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0"),
         "PEPPOL-EN16931-R004");
  {
    // Top-level TaxTotal elements are split by whether ex finds a TaxSubtotal. Exactly one may
    // have subtotals, and the number without them must be 1 when TaxCurrencyCode is there and 0
    // otherwise. Example: TaxCurrencyCode present with two totals, one having subtotals, gives s =
    // 1 and bez = 1, meeting both rules.
    std::size_t s = 0, bez = 0;
    for (const auto& tt : d.deti("TaxTotal")) (ex(tt, "TaxSubtotal") ? s : bez)++;
    v.over(s == 1, "PEPPOL-EN16931-R053");
    v.over(bez == (ex(d, "TaxCurrencyCode") ? 1u : 0u), "PEPPOL-EN16931-R054");
  }
  // Each TaxCurrencyCode is compared with the document currency after whitespace collapsing, so "
  // EUR " and "EUR" count as equal.
  for (const auto& m : d.deti("TaxCurrencyCode")) v.over(t(m) != t(d, "DocumentCurrencyCode"), "PEPPOL-EN16931-R005");
  for (const auto& p : d.vsetky("AccountingCustomerParty/Party")) v.over(ex(p, "EndpointID"), "PEPPOL-EN16931-R010");
  for (const auto& p : d.vsetky("AccountingSupplierParty/Party")) v.over(ex(p, "EndpointID"), "PEPPOL-EN16931-R020");

  // Allowances and charges on the document and its lines.
  const auto idAc = d.id("AllowanceCharge");
  // zp collects the top-level allowances and charges plus those that are direct children of a
  // top-level line. Price/AllowanceCharge sits one level deeper and is judged separately below.
  std::vector<Prvok> zp = d.deti("AllowanceCharge");
  std::vector<int> riadky;
  // A line counts only when its parent index is 0, the document root in Dokument's numbering, so
  // nested lines are ignored throughout.
  for (int i : d.sMenom(dobropis ? "CreditNoteLine" : "InvoiceLine"))
    if (d.uzly[i].rodic == 0) riadky.push_back(i);
  for (int l : riadky) d.preDeti(l, [&](int j) {
      if (d.uzly[j].idMena == idAc) zp.push_back(d.uzly[j].p);
    });
  for (const auto& a : zp) {
    const bool f = ex(a, "MultiplierFactorNumeric"), z = ex(a, "BaseAmount");
    v.ak(f && !z, "PEPPOL-EN16931-R041");
    v.ak(!f && z, "PEPPOL-EN16931-R042");
    if (f && z) {
      // A missing or unreadable Amount counts as 0. Example: BaseAmount 200 and factor 5 expect
      // 10, so an Amount of 10.01 passes within the 0.02 tolerance.
      const double suma = ex(a, "Amount") ? dec(a, "Amount").value_or(0) : 0;
      v.over(slack(suma, dec(a, "BaseAmount").value_or(0) * dec(a, "MultiplierFactorNumeric").value_or(0) / 100, 0.02),
             "PEPPOL-EN16931-R040");
    }
    // Only the exact words true or false pass, after whitespace collapsing; "1" and "0", which
    // indikator accepts, do not pass here.
    const auto ind = nsp(a.prvy("ChargeIndicator") ? a.prvy("ChargeIndicator").surovyText() : "");
    v.over(ind == "true" || ind == "false", "PEPPOL-EN16931-R043");
  }
  // PaymentMeans anywhere in the document. Codes 49 and 59 need a mandate ID; every other code is
  // not checked here.
  for (int i : d.podlaMena("PaymentMeans")) {
    const auto kod = t(d.uzly[i].p, "PaymentMeansCode");
    if (kod == "49" || kod == "59") v.over(ex(d.uzly[i].p, "PaymentMandate/ID"), "PEPPOL-EN16931-R061");
  }
  const auto idMeny = d.id("currencyID");
  // Lines: their children read in one pass each.
  const auto zaciatok = d.prvy("InvoicePeriod/StartDate"), koniec = d.prvy("InvoicePeriod/EndDate");
  const auto idLea = d.id("LineExtensionAmount"), idInv = d.id("InvoicedQuantity"), idCred = d.id("CreditedQuantity"),
             idPrice = d.id("Price"), idPriceAmount = d.id("PriceAmount"), idBq = d.id("BaseQuantity"),
             idDocRef = d.id("DocumentReference"), idTypKodu = d.id("DocumentTypeCode"), idInd = d.id("ChargeIndicator"),
             idAmount = d.id("Amount"), idJednotky = d.id("unitCode");
  const auto idMnozstva = dobropis ? idCred : idInv;
  for (int li : riadky) {
    const Prvok l = d.uzly[li].p;
    if (zaciatok)
      l.nejaky("InvoicePeriod/StartDate", [&](Prvok s) {
        // Compares the date texts as strings, which orders correctly for the YYYY-MM-DD form.
        // Returning false lets nejaky go on to every matching date of the line.
        v.over(t(s) >= t(zaciatok), "PEPPOL-EN16931-R110");
        return false;
      });
    if (koniec)
      l.nejaky("InvoicePeriod/EndDate", [&](Prvok s) {
        v.over(t(s) <= t(koniec), "PEPPOL-EN16931-R111");
        return false;
      });
    // Index -1 means not found. Each slot keeps the first matching child, so later duplicates are
    // ignored.
    int lea = -1, q = -1, inv = -1, cred = -1, cenaU = -1, bqU = -1;
    std::size_t odkazov = 0;
    bool objekt = false;
    double zlavy = 0, prirazky = 0;
    d.preDeti(li, [&](int j) {
      const auto id = d.uzly[j].idMena;
      if (id == idLea && lea < 0) lea = j;
      if (id == idInv && inv < 0) inv = j;
      if (id == idCred && cred < 0) cred = j;
      if (id == idMnozstva && q < 0) q = j;
      if (id == idPrice) {
        // A negative result from d.dieta means no such child. The first Price that has each child
        // supplies it.
        if (cenaU < 0) cenaU = d.dieta(j, idPriceAmount);
        if (bqU < 0) bqU = d.dieta(j, idBq);
      }
      if (id == idDocRef) {
        ++odkazov;
        // objekt becomes true when any DocumentReference of the line has a DocumentTypeCode whose
        // raw, untrimmed text is exactly "130".
        d.preDeti(j, [&](int k) { objekt = objekt || (d.uzly[k].idMena == idTypKodu && d.uzly[k].p.surovyText() == "130"); });
      }
      if (id == idAc) {
        const int x = d.dieta(j, idInd);
        // Only indicators that read exactly false or true after trimming add to the totals: false
        // adds to allowances, true adds to charges. A missing or unreadable Amount adds 0.
        const auto ind = x < 0 ? std::string_view() : orez(d.uzly[x].p.surovyText());
        if (ind == "false" || ind == "true") {
          const int a = d.dieta(j, idAmount);
          const double suma = a < 0 ? 0 : decTextu(d.uzly[a].p.surovyText()).value_or(0);
          (ind == "false" ? zlavy : prirazky) += suma;
        }
      }
    });
    auto cislo = [&](int j) { return j < 0 ? std::nullopt : decTextu(d.uzly[j].p.surovyText()); };
    const double suma = cislo(lea).value_or(0);
    // A line without its quantity element is treated as quantity 1, but a quantity element that
    // cannot be read counts as 0.
    const double mnozstvo = q >= 0 ? cislo(q).value_or(0) : 1;
    const double cena = cislo(cenaU).value_or(0);
    const auto bq = cislo(bqU);
    // Example: quantity 3, price 10 and base quantity 2 give 15; a charge of 1 and an allowance of
    // 0.5 make 15.5, and LineExtensionAmount must lie within 0.02 of it.
    v.over(sumaRiadkuPeppol(suma, mnozstvo, cena, bq, prirazky, zlavy), "PEPPOL-EN16931-R120");
    // R121 applies only when a BaseQuantity is there; it must then be readable and greater than
    // zero.
    v.over(bqU < 0 || (bq && *bq > 0), "PEPPOL-EN16931-R121");
    v.over(odkazov <= 1, "PEPPOL-EN16931-R100");
    // Any number of document references is also judged by R100; when at least one is present, one
    // of them must have type 130.
    v.over(odkazov == 0 || objekt, "PEPPOL-EN16931-R101");
    // For every Price/BaseQuantity of the line that has a unitCode, that code must equal the
    // unitCode of the line's quantity. A line with neither quantity element passes.
    if (bqU >= 0)
      d.preDeti(li, [&](int p) {
        if (d.uzly[p].idMena != idPrice) return;
        d.preDeti(p, [&](int b) {
          if (d.uzly[b].idMena != idBq) return;
          if (const auto j = d.uzly[b].p.atributPohlad(idJednotky)) {
            const bool maMnozstvo = inv >= 0 || cred >= 0;
            v.over(!maMnozstvo || (q >= 0 && d.uzly[q].p.atributPohlad(idJednotky) == j), "PEPPOL-EN16931-R130");
          }
        });
      });
  }
  // Only AllowanceCharge elements directly under a Price: each must be an allowance. When it has a
  // BaseAmount, PriceAmount must equal BaseAmount minus Amount, and any of the three that is
  // missing or unreadable fails. Example: base 100 and allowance 10 need a price of 90.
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
  const bool de = krajinaStrany(r, "AccountingSupplierParty") == "DE" && krajinaStrany(r, "AccountingCustomerParty") == "DE";
  // The names this pass judges, told apart by their ids.
  enum : std::uint8_t { kEndpoint = 1, kFirma, kId, kPriloha, kDovod, kPopis, kSuma, kTypFaktury, kTypDobropisu, kDatum, kKategoria };
  // Maps each name id to its kind for the single pass below; ids of all other names stay 0 and are
  // skipped. Names absent from the document have no id in range and are left out. Every amount
  // name shares kSuma.
  const auto druh = d.druhy({{"EndpointID", kEndpoint}, {"CompanyID", kFirma}, {"ID", kId},
                             {"EmbeddedDocumentBinaryObject", kPriloha}, {"AllowanceChargeReasonCode", kDovod},
                             {"DescriptionCode", kPopis}, {"Amount", kSuma}, {"BaseAmount", kSuma}, {"PriceAmount", kSuma},
                             {"TaxAmount", kSuma}, {"TaxableAmount", kSuma}, {"LineExtensionAmount", kSuma},
                             {"TaxExclusiveAmount", kSuma}, {"TaxInclusiveAmount", kSuma}, {"AllowanceTotalAmount", kSuma},
                             {"ChargeTotalAmount", kSuma}, {"PrepaidAmount", kSuma}, {"PayableRoundingAmount", kSuma},
                             {"PayableAmount", kSuma}, {"InvoiceTypeCode", kTypFaktury}, {"CreditNoteTypeCode", kTypDobropisu},
                             {"IssueDate", kDatum}, {"DueDate", kDatum}, {"TaxPointDate", kDatum}, {"StartDate", kDatum},
                             {"EndDate", kDatum}, {"ActualDeliveryDate", kDatum}, {"TaxCategory", kKategoria}});
  // mena can be an empty element; R051 then fails for every amount it judges. textMeny is raw text
  // and is compared untrimmed with the currencyID attribute.
  const auto mena = d.prvy("DocumentCurrencyCode");
  const auto textMeny = mena.surovyText();
  const auto idDane = d.id("TaxAmount"), idTaxSubtotal = d.id("TaxSubtotal"), idTaxTotal = d.id("TaxTotal");
  const auto idIdentifikacie = d.id("PartyIdentification"), idPeriody = d.id("InvoicePeriod"), idSchemy = d.id("schemeID"),
             idMime = d.id("mimeCode");
  // Amounts mostly repeat one currency: its lookup in the list is kept.
  std::string_view poslednaMena;
  // One-entry cache for menaOk. poslednaZnama keeps the first call from matching the initial empty
  // view; a new currency replaces the entry.
  bool poslednaOk = false, poslednaZnama = false;
  auto menaOk = [&](std::string_view m) {
    if (!poslednaZnama || m != poslednaMena) {
      poslednaMena = m;
      poslednaOk = kIso4217.obsahuje(m);
      poslednaZnama = true;
    }
    return poslednaOk;
  };
  // One pass over all nodes in document order. Each node's name id picks, through druh, which of
  // the checks below apply.
  for (int i = 0; i < static_cast<int>(d.uzly.size()); ++i) {
    const auto k = druh[d.uzly[i].idMena];
    if (!k) continue;
    const Prvok e = d.uzly[i].p;
    const auto rodic = d.idRodica(i);
    // ID is judged only when its parent is PartyIdentification; every other ID element is skipped.
    if (k == kId && rodic != idIdentifikacie) continue;
    const bool sem = k == kEndpoint || k == kFirma || k == kId;
    // Only EndpointID, CompanyID and such IDs that have a schemeID attribute run the scheme tests.
    const auto schema = sem ? e.atributPohlad(idSchemy) : std::nullopt;
    if (sem && schema) {
      const auto h = t(e);
      const auto s = std::string(e.surovyText());
      for (const auto& x : testySchem())
        if ((x.syntaxy & 1) && *schema == x.schema && (!x.lenEndpoint || k == kEndpoint)) v.over(x.plati(h, s), x.pravidlo);
    }
    if (k == kPriloha)
      if (const auto m = e.atributPohlad(idMime)) v.over(kMime.obsahuje(*m), "PEPPOL-EN16931-CL001");
    // Reason codes are judged only under an AllowanceCharge, and against the list that the
    // parent's ChargeIndicator picks. Any other indicator text skips both lists.
    if (k == kDovod && rodic == idAc) {
      const auto ind = t(d.rodic(i), "ChargeIndicator");
      if (ind == "false") v.over(kUncl5189.obsahujeNormalizovany(e.surovyText()), "PEPPOL-EN16931-CL002");
      if (ind == "true") v.over(kUncl7161.obsahujeNormalizovany(e.surovyText()), "PEPPOL-EN16931-CL003");
    }
    // Only a DescriptionCode whose parent is InvoicePeriod is checked against the UNCL2005 list.
    if (k == kPopis && rodic == idPeriody) v.over(kUncl2005.obsahujeNormalizovany(e.surovyText()), "PEPPOL-EN16931-CL006");
    if (k == kSuma) {
      const auto a = e.atributPohlad(idMeny);
      // An amount without currencyID is looked up as an empty code.
      v.over(menaOk(a.value_or("")), "PEPPOL-EN16931-CL007");
      // Amounts in the document currency (except the VAT total in accounting currency): a VAT amount
      // only in a breakdown or the total that has one.
      if (d.uzly[i].idMena != idDane || rodic == idTaxSubtotal ||
          (rodic == idTaxTotal && d.dieta(d.uzly[i].rodic, idTaxSubtotal) >= 0))
        v.over(mena && a && *a == textMeny, "PEPPOL-EN16931-R051");
    }
    if (k == kTypFaktury) {
      static constexpr std::string_view kTypy = "71 80 82 84 102 218 219 326 331 380 382 383 384 386 388 393 395 553 575 623 780 817 870 875 876 877";
      // Applies only under profile "01". vZozname needs an exact space-free token, so a type code
      // with inner spaces fails.
      v.over(profil != "01" || vZozname(kTypy, t(e)), "PEPPOL-EN16931-P0100");
      // Type codes 326 and 384 are allowed only when both parties are in DE.
      v.over(!(t(e) == "326" || t(e) == "384") || de, "PEPPOL-EN16931-P0112");
    }
    if (k == kTypDobropisu) v.over(profil != "01" || vZozname("381 396 81 83 532", t(e)), "PEPPOL-EN16931-P0101");
    // Every element with one of these date names is checked, wherever it appears in the document.
    if (k == kDatum) v.over(datum(e.surovyText()), "PEPPOL-EN16931-F001");
    if (k == kEndpoint && schema) v.over(kEaid.obsahuje(*schema), "PEPPOL-EN16931-CL008");
    if (k == kKategoria) {
      // The exemption reason is upper-cased before comparing, but the category ID is only
      // whitespace-collapsed, so its case matters.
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
  if (ex(d, "TaxCurrencyCode")) {
    // Collects the readable TaxAmount values of the top-level TaxTotal elements whose currencyID
    // equals the given code; values that cannot be read are skipped.
    auto sumy = [&](std::string_view mena) {
      std::vector<double> v2;
      for (const auto& tt : d.deti("TaxTotal"))
        for (const auto& a : tt.deti("TaxAmount"))
          if (a.atributPohlad("currencyID").value_or("") == mena)
            if (auto x = dec(a)) v2.push_back(*x);
      return v2;
    };
    const auto uct = sumy(t(d, "TaxCurrencyCode")), dok = sumy(t(d, "DocumentCurrencyCode"));
    auto nejaka = [](const std::vector<double>& v2, bool kladna) {
      return std::any_of(v2.begin(), v2.end(), [&](double x) { return kladna ? x >= 0 : x <= 0; });
    };
    // Zero counts as both signs. Example: accounting {-5} with document {-20} passes, {5} with
    // {-20} fails, and an empty list on either side fails.
    v.over((nejaka(uct, false) && nejaka(dok, false)) || (nejaka(uct, true) && nejaka(dok, true)), "PEPPOL-EN16931-R055");
  }
}

}  // namespace kvadrel::pravidla

namespace kvadrel {

// Returns one result per scheme test in table order, for UBL and CII tests alike, then two Greek
// TIN results. The vector's size is therefore testySchem().size() + 2.
std::vector<bool> testyIdentifikatora(std::string_view hodnota) {
  const auto h = pravidla::nsp(hodnota);
  std::vector<bool> r;
  for (const auto& x : pravidla::testySchem()) r.push_back(x.plati(h, hodnota));
  // The Greek TIN, on an endpoint's value and on a VAT number after its "EL".
  r.push_back(pravidla::tin(hodnota));
  // Needs more than two characters, the first two upper-case letters under the current C locale,
  // then a valid TIN in the rest.
  r.push_back(hodnota.size() > 2 && std::isupper(static_cast<unsigned char>(hodnota[0])) &&
              std::isupper(static_cast<unsigned char>(hodnota[1])) && pravidla::tin(hodnota.substr(2)));
  return r;
}

}  // namespace kvadrel
