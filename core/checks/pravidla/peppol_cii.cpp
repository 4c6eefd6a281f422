// Peppol BIS Billing 3.0 rules (PEPPOL-EN16931-R*, P*, F*, CL*, PEPPOL-COMMON-R*) on a CII invoice, as
// the CII binding words them. As in Schematron, a node is judged by the first rule of its pattern
// whose context matches it: an allowance or charge with a percentage but no base amount (or the
// reverse) breaks R041 (R042) and is not judged by R040 and R043.
#include <string>
#include <vector>

#include "checks/pravidla/spolocne.h"

namespace kvadrel::pravidla {

namespace {

// Checks a CII invoice against Peppol BIS Billing rules and records each outcome in `Porusenia`,
// through `over` (condition, rule) or `pridaj` (a rule broken outright). `peppolCii` is the entry
// point: it runs `narodneCii`, checks the document context and agreement, then hands off to
// `vyrovnanie` (header settlement), `zlavy` (allowances and charges) and `riadky` (lines, periods,
// prices), and ends with scheme identifiers, code lists and date formats. Each rule finds its
// nodes by element name with `sMenom`, which gives indices into `d.uzly`. Each node there holds
// its element `p` and its parent index `rodic`, which is how ancestors are reached.
constexpr std::string_view kHlavicka = "SupplyChainTradeTransaction/ApplicableHeaderTradeSettlement";

// The index of the node's ancestor `n` levels up (-1 above the document element).
int predok(const Dokument& d, int i, int n) {
  // Stops once `i` reaches -1, so asking for more levels than exist returns -1 rather than reading
  // outside `uzly`.
  for (; n > 0 && i >= 0; --n) i = d.uzly[i].rodic;
  return i;
}

// The node's attribute is one of the elements' texts ($documentCurrencyCode and the like, compared as
// untyped strings).
bool atributMedzi(Prvok p, std::string_view atribut, const std::vector<Prvok>& hodnoty, bool rovny) {
  const auto a = p.atributPohlad(atribut);
  if (!a) return false;
  // With `rovny` false, this is true when the attribute differs from at least one text. With texts
  // EUR and USD, an attribute EUR still counts, because it differs from USD.
  for (const auto& h : hodnoty)
    if ((*a == h.surovyText()) == rovny) return true;
  return false;
}

// Some element along the path, read as a number, compares so.
template <class F>
bool nejakeCislo(const std::vector<Prvok>& prvky, F porovnaj) {
  for (const auto& e : prvky)
    if (const auto x = dvojite(e.surovyText()); x && porovnaj(*x)) return true;
  return false;
}

// The document's header settlement: R005, R053..R055.
void vyrovnanie(const Dokument& d, Porusenia& v) {
  // These paths start at the document root, so each settlement node is compared with every
  // currency code in the document, not only its own.
  const auto meny = d.vsetky(std::string(kHlavicka) + "/InvoiceCurrencyCode");
  const auto danove = d.vsetky(std::string(kHlavicka) + "/TaxCurrencyCode");
  for (int i : d.sMenom("ApplicableHeaderTradeSettlement")) {
    const Prvok s = d.uzly[i].p;
    const bool danovaMena = ex(s, "TaxCurrencyCode");
    v.over(!danovaMena || t(s, "TaxCurrencyCode") != t(s, "InvoiceCurrencyCode"), "PEPPOL-EN16931-R005");
    const auto dane = s.vsetky("SpecifiedTradeSettlementHeaderMonetarySummation/TaxTotalAmount");
    std::vector<Prvok> vMene, vDanovej;
    std::size_t ine = 0;
    for (const auto& x : dane) {
      if (atributMedzi(x, "currencyID", meny, true)) vMene.push_back(x);
      // An amount with no `currencyID` is counted in none of `vMene`, `ine` or `vDanovej`.
      if (atributMedzi(x, "currencyID", meny, false)) ++ine;
      if (atributMedzi(x, "currencyID", danove, true)) vDanovej.push_back(x);
    }
    v.over(vMene.size() == 1, "PEPPOL-EN16931-R053");
    // Example: invoice currency EUR, tax currency SEK, totals in EUR and in SEK. Then `vMene` has
    // 1 entry and `ine` is 1, so R053 and R054 both pass.
    v.over(ine == (danovaMena ? 1u : 0u), "PEPPOL-EN16931-R054");
    auto zaporna = [](double x) { return x < 0; };
    auto nezaporna = [](double x) { return x >= 0; };
    // Passes when the document has no tax currency code. Otherwise at least one total in each
    // currency must be negative, or at least one in each must be non-negative. If no total carries
    // the tax currency, the rule fails.
    v.over(danove.empty() || (nejakeCislo(vDanovej, zaporna) && nejakeCislo(vMene, zaporna)) ||
               (nejakeCislo(vDanovej, nezaporna) && nejakeCislo(vMene, nezaporna)),
           "PEPPOL-EN16931-R055");
  }
}

// Allowances and charges: R040..R043.
void zlavy(const Dokument& d, Porusenia& v) {
  // Only the exact texts "true" and "false" are accepted, so "1" or "0" breaks R043.
  auto indikator = [](Prvok a) {
    const auto s = t(a, "ChargeIndicator/Indicator");
    return s == "true" || s == "false";
  };
  for (int i : d.sMenom("SpecifiedTradeAllowanceCharge")) {
    const Prvok a = d.uzly[i].p;
    const bool percento = ex(a, "CalculationPercent"), zaklad = ex(a, "BasisAmount");
    // A node that breaks R041 or R042 skips R040 and also R043, since the first matching rule
    // decides.
    if (percento != zaklad) {
      v.pridaj(percento ? "PEPPOL-EN16931-R041" : "PEPPOL-EN16931-R042");
      continue;
    }
    if (percento) {
      // A missing or unreadable amount, base or percentage is taken as 0.
      const double suma = ex(a, "ActualAmount") ? dec(a, "ActualAmount").value_or(0) : 0;
      // Example: base 200 at 12.5 percent gives 25. The actual amount is compared with 25 through
      // `slack`, with a tolerance of 0.02.
      v.over(slack(suma, dec(a, "BasisAmount").value_or(0) * dec(a, "CalculationPercent").value_or(0) / 100, 0.02),
             "PEPPOL-EN16931-R040");
    }
    v.over(indikator(a), "PEPPOL-EN16931-R043");
  }
  // Allowances and charges inside prices are judged only by R043.
  for (int i : d.sMenom("AppliedTradeAllowanceCharge")) v.over(indikator(d.uzly[i].p), "PEPPOL-EN16931-R043");
}

// The number of referenced documents along the path with the type code.
std::size_t dokladovTypu(Prvok p, std::string_view cesta, std::string_view kod) {
  std::size_t n = 0;
  // `nejakyJe` gives a bool, so each referenced document adds at most 1, however many matching
  // type codes it has.
  for (const auto& a : p.vsetky(cesta)) n += nejakyJe(a, "TypeCode", kod);
  return n;
}

// Lines, their periods and prices: R100, R101, R110, R111, R120, R121, R130.
void riadky(const Dokument& d, Porusenia& v) {
  // A line's period lies within the invoice period of its transaction (compared as strings).
  for (int i : d.sMenom("SupplyChainTradeTransaction")) {
    const Prvok tr = d.uzly[i].p;
    auto obdobie = [&](std::string_view hranica, bool od, std::string_view pravidlo) {
      const auto hlavicka = tr.vsetky("ApplicableHeaderTradeSettlement/BillingSpecifiedPeriod/" + std::string(hranica) + "/DateTimeString");
      // If the header has no such boundary, no line is judged against it.
      if (!ex(tr, "ApplicableHeaderTradeSettlement/BillingSpecifiedPeriod/" + std::string(hranica))) return;
      for (const auto& h : tr.vsetky("IncludedSupplyChainTradeLineItem/SpecifiedLineTradeSettlement/BillingSpecifiedPeriod/" + std::string(hranica))) {
        bool vnutri = false;
        for (const auto& x : h.deti("DateTimeString"))
          for (const auto& y : hlavicka) vnutri = vnutri || (od ? x.surovyText() >= y.surovyText() : x.surovyText() <= y.surovyText());
        v.over(vnutri, pravidlo);
      }
    };
    obdobie("StartDateTime", true, "PEPPOL-EN16931-R110");
    obdobie("EndDateTime", false, "PEPPOL-EN16931-R111");
  }
  for (int i : d.sMenom("IncludedSupplyChainTradeLineItem")) {
    const Prvok l = d.uzly[i].p;
    // An absent element takes the default. One that is present but unreadable gives 0, not the
    // default.
    auto alebo = [&](std::string_view cesta, double inak) { return ex(l, cesta) ? dec(l, cesta).value_or(0) : inak; };
    const double suma = alebo("SpecifiedLineTradeSettlement/SpecifiedTradeSettlementLineMonetarySummation/LineTotalAmount", 0);
    // A line with no billed quantity is treated as a quantity of 1.
    const double mnozstvo = alebo("SpecifiedLineTradeDelivery/BilledQuantity", 1);
    const double cena = alebo("SpecifiedLineTradeAgreement/NetPriceProductTradePrice/ChargeAmount", 0);
    double zlavy = 0, prirazky = 0;
    for (const auto& a : l.vsetky("SpecifiedLineTradeSettlement/SpecifiedTradeAllowanceCharge")) {
      const auto ind = t(a, "ChargeIndicator/Indicator");
      // Amounts are summed by their parent's indicator, and any indicator other than "true" or
      // "false" adds to neither sum.
      for (const auto& s : a.deti("ActualAmount")) {
        if (ind == "false") zlavy += dec(s).value_or(0);
        if (ind == "true") prirazky += dec(s).value_or(0);
      }
    }
    // The base quantity is passed as read, possibly empty, so `sumaRiadkuPeppol` decides how to
    // treat an absent one.
    v.over(sumaRiadkuPeppol(suma, mnozstvo, cena, dec(l, "SpecifiedLineTradeAgreement/NetPriceProductTradePrice/BasisQuantity"),
                            prirazky, zlavy),
           "PEPPOL-EN16931-R120");
    v.over(dokladovTypu(l, "SpecifiedLineTradeSettlement/AdditionalReferencedDocument", "130") <= 1, "PEPPOL-EN16931-R100");
    // The rule passes for a line with no additional referenced document. Otherwise at least one of
    // that line's type codes must be "130".
    v.over(!ex(l, "SpecifiedLineTradeSettlement/AdditionalReferencedDocument") ||
               nejakyJe(l, "SpecifiedLineTradeSettlement/AdditionalReferencedDocument/TypeCode", "130"),
           "PEPPOL-EN16931-R101");
  }
  for (const auto* cena : {"NetPriceProductTradePrice", "GrossPriceProductTradePrice"})
    for (int i : d.sMenom(cena)) {
      const Prvok p = d.uzly[i].p;
      // A base quantity that is zero, negative or unreadable fails.
      v.over(!ex(p, "BasisQuantity") || dec(p, "BasisQuantity").value_or(0) > 0, "PEPPOL-EN16931-R121");
    }
  // The unit of a price's base quantity is the billed quantity's (the line is three levels up).
  for (int i : d.sMenom("BasisQuantity")) {
    const auto rodic = d.menoRodica(i);
    // `BasisQuantity` elements outside the two price types are not judged here.
    if (rodic != "NetPriceProductTradePrice" && rodic != "GrossPriceProductTradePrice") continue;
    const auto jednotka = d.uzly[i].p.atributPohlad("unitCode");
    if (!jednotka) continue;
    // The path up is `BasisQuantity` → price → `SpecifiedLineTradeAgreement` → line item.
    const int l = predok(d, i, 3);
    bool rovnaka = false;
    if (l >= 0)
      for (const auto& q : d.uzly[l].p.vsetky("SpecifiedLineTradeDelivery/BilledQuantity"))
        rovnaka = rovnaka || q.atributPohlad("unitCode") == *jednotka;
    v.over(rovnaka, "PEPPOL-EN16931-R130");
  }
}

}  // namespace

void peppolCii(const Dokument& d, Porusenia& v) {
  // These function-local statics are set up on the first call and shared by every later call.
  // Their initialisation is thread-safe under the language rules.
  static const Kody& kMime = kodyPravidla("PEPPOL/MIMECODE");
  static const Kody& kUncl5189 = kodyPravidla("PEPPOL/UNCL5189");
  static const Kody& kUncl7161 = kodyPravidla("PEPPOL/UNCL7161");
  static const Kody& kIso4217 = kodyPravidla("PEPPOL/ISO4217");
  static const Kody& kEaid = kodyPravidla("PEPPOL/eaid");
  static const Kody kTypy("71 102 218 219 326 331 382 553 817 870 875 876 877 380 383 384 386 388 393 82 80 84 395 575 623 780 381 396 81 83 532");
  // National rules run first, so their results come before the Peppol ones in `v`.
  narodneCii(d, v);
  // The profile is read once from the root path and reused for R007 and P0100.
  const auto profil = profilPeppol(t(d, "ExchangedDocumentContext/BusinessProcessSpecifiedDocumentContextParameter/ID"));
  for (int i : d.sMenom("ExchangedDocumentContext")) {
    const Prvok k = d.uzly[i].p;
    v.over(ex(k, "BusinessProcessSpecifiedDocumentContextParameter/ID"), "PEPPOL-EN16931-R001");
    // This does not depend on `k`, so every context node reports the same result.
    v.over(profil.has_value(), "PEPPOL-EN16931-R007");
    // This is a prefix match, so anything may follow the required identifier.
    v.over(t(k, "GuidelineSpecifiedDocumentContextParameter/ID").starts_with("urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0"),
           "PEPPOL-EN16931-R004");
  }
  for (int i : d.sMenom("ApplicableHeaderTradeAgreement")) {
    const Prvok a = d.uzly[i].p;
    v.over(ex(a, "BuyerReference") || ex(a, "BuyerOrderReferencedDocument/IssuerAssignedID"), "PEPPOL-EN16931-R003");
    v.over(dokladovTypu(a, "AdditionalReferencedDocument", "130") <= 1, "PEPPOL-EN16931-R006");
    v.over(dokladovTypu(a, "AdditionalReferencedDocument", "50") <= 1, "PEPPOL-EN16931-R080");
  }
  vyrovnanie(d, v);
  for (int i : d.sMenom("ExchangedDocument")) {
    const Prvok e = d.uzly[i].p;
    // Passes only with at most one note and no subject code on any note.
    v.over(pocet(e, "IncludedNote") <= 1 && !ex(e, "IncludedNote/SubjectCode"), "PEPPOL-EN16931-R002");
  }
  for (int i : d.sMenom("BuyerTradeParty")) v.over(ex(d.uzly[i].p, "URIUniversalCommunication/URIID"), "PEPPOL-EN16931-R010");
  for (int i : d.sMenom("SellerTradeParty")) v.over(ex(d.uzly[i].p, "URIUniversalCommunication/URIID"), "PEPPOL-EN16931-R020");
  zlavy(d, v);
  for (int i : d.sMenom("SpecifiedTradeSettlementPaymentMeans")) {
    const auto kod = t(d.uzly[i].p, "TypeCode");
    // The mandate is searched for in the payment means' parent settlement, not inside the payment
    // means itself.
    if (kod == "49" || kod == "59") v.over(ex(d.rodic(i), "SpecifiedTradePaymentTerms/DirectDebitMandateID"), "PEPPOL-EN16931-R061");
  }
  riadky(d, v);
  // Identifiers by their scheme.
  for (const auto* meno : {"URIID", "ID", "GlobalID"})
    for (int i : d.sMenom(meno)) {
      const Prvok e = d.uzly[i].p;
      const auto schema = e.atributPohlad("schemeID");
      // Identifiers without a `schemeID` are not judged by any scheme test.
      if (!schema) continue;
      for (const auto& x : testySchem())
        if ((x.syntaxy & 2) && *schema == x.schema && (!x.lenEndpoint || d.uzly[i].meno == "URIID"))
          v.over(x.plati(nsp(e.surovyText()), e.surovyText()), x.pravidlo);
    }
  // The restricted code lists and the date format.
  for (int i : d.sMenom("AttachmentBinaryObject"))
    if (const auto k = d.uzly[i].p.atributPohlad("mimeCode")) v.over(kMime.obsahuje(*k), "PEPPOL-EN16931-CL001");
  // Only reason codes directly inside an allowance or charge are judged, each against the list
  // picked by its parent's indicator. Any other indicator value picks neither list.
  for (int i : d.sMenom("ReasonCode")) {
    if (d.menoRodica(i) != "SpecifiedTradeAllowanceCharge") continue;
    const auto ind = t(d.rodic(i), "ChargeIndicator/Indicator");
    const auto kod = d.uzly[i].p.surovyText();
    if (ind == "false") v.over(kUncl5189.obsahujeNormalizovany(kod), "PEPPOL-EN16931-CL002");
    if (ind == "true") v.over(kUncl7161.obsahujeNormalizovany(kod), "PEPPOL-EN16931-CL003");
  }
  // Every `TaxTotalAmount` in the document is judged, wherever it sits.
  for (int i : d.sMenom("TaxTotalAmount"))
    if (const auto k = d.uzly[i].p.atributPohlad("currencyID")) v.over(kIso4217.obsahuje(*k), "PEPPOL-EN16931-CL007");
  // The binding's context is ram:ExchangedDocument/ram:TypeCode, while the document's header is
  // rsm:ExchangedDocument: only a header in the ram namespace is judged, so a valid invoice never is.
  static constexpr std::string_view kNsRam = "urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100";
  for (int i : d.sMenom("TypeCode"))
    if (d.menoRodica(i) == "ExchangedDocument" && d.rodic(i).menoPriestoru() == kNsRam)
      v.over(profil != "01" || kTypy.obsahujeNormalizovany(d.uzly[i].p.surovyText()), "PEPPOL-EN16931-P0100");
  for (int i : d.sMenom("DateTimeString")) {
    const Prvok e = d.uzly[i].p;
    // Only dates in the `kNsUdt` namespace are judged.
    if (e.menoPriestoru() != kNsUdt) continue;  // not the qualified type's date (qdt)
    const auto s = e.surovyText();
    // The date must be eight characters: "20" followed by six digits, with format "102" after
    // `nsp`. A missing format attribute fails.
    v.over(nsp(e.atributPohlad("format").value_or("")) == "102" && s.size() == 8 && s.starts_with("20") && cifry(s.substr(2)),
           "PEPPOL-EN16931-F001");
  }
  for (int i : d.sMenom("URIID")) {
    // For an endpoint URI this is the name of the party two levels up, and it is empty for any
    // other `URIID`.
    const auto strana = d.menoRodica(i) == "URIUniversalCommunication" ? d.menoRodica(d.uzly[i].rodic) : std::string_view{};
    if (strana == "BuyerTradeParty" || strana == "SellerTradeParty")
      v.over(kEaid.obsahuje(d.uzly[i].p.atributPohlad("schemeID").value_or("")), "PEPPOL-EN16931-CL008");
  }
}

}  // namespace kvadrel::pravidla
