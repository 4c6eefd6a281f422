// EN 16931 business rules (BR-, BR-CO-, BR-DEC-, BR-<VAT category>-) on a CII invoice, as the CII
// binding words them. As in Schematron, a node is judged by the first rule context that matches it:
// a breakdown of category L, M or O is judged by its category's rules only (not BR-45..48, BR-CO-03,
// BR-CO-17, BR-DEC-19/20).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "checks/pravidla/spolocne.h"

namespace kvadrel::pravidla {

namespace {

// With an empty path the element itself is read, otherwise the first element at the path; an
// absent element gives an empty optional, so callers decide with value_or whether it counts as
// zero or as a failure.
std::optional<double> cis(Prvok p, std::string_view cesta = {}) {
  const auto e = cesta.empty() ? p : p.prvy(cesta);
  return e ? dvojite(e.surovyText()) : std::nullopt;
}

// The nodes whose chain of local names (walking up) ends with `kroky`, anywhere in the document.
std::vector<Prvok> vsade(const Dokument& d, std::initializer_list<std::string_view> kroky) {
  // Candidates are the nodes named like the last step; each is walked upwards, comparing step j
  // from the end with the node and then moving to its parent. So
  // {"ApplicableHeaderTradeSettlement", "SpecifiedTradeAllowanceCharge"} keeps a charge under the
  // header settlement and drops one under a SpecifiedLineTradeSettlement.
  std::vector<Prvok> r;
  const std::vector<std::string_view> k(kroky);
  for (int i : d.sMenom(k.back())) {
    int u = i;
    bool ok = true;
    // The walk stops at the first mismatch; a chain longer than the node's ancestry fails once u
    // drops below zero.
    for (int j = static_cast<int>(k.size()) - 1; j >= 0 && ok; --j) {
      ok = u >= 0 && d.uzly[u].meno == k[j];
      u = ok ? d.uzly[u].rodic : u;
    }
    // The matched node itself is kept, not the ancestor where the walk ended.
    if (ok) r.push_back(d.uzly[i].p);
  }
  return r;
}

// The CII names of the eight document totals, in the field order of SumyDokladu; this table is
// what sumyUvedene, sumyVztahy and sumyDesatinne read in the totals loop below.
constexpr SumyDokladu kSumyCii = {"LineTotalAmount",     "AllowanceTotalAmount", "ChargeTotalAmount",
                                  "TaxBasisTotalAmount", "GrandTotalAmount",     "TotalPrepaidAmount",
                                  "RoundingAmount",      "DuePayableAmount",     true, false};

// The text of the first element along the path whose attribute has the value, normalised ("" when none).
std::string sAtributom(Prvok p, std::string_view cesta, std::string_view atribut, std::string_view hodnota) {
  // Only the first element whose attribute matches is used, and its normalised text is returned
  // even when it is blank, so a caller testing empty() fails on that first match without looking
  // further.
  for (const auto& x : p.vsetky(cesta))
    if (x.atributPohlad(atribut).value_or("") == hodnota) return nsp(x.surovyText());
  return {};
}

// XPath `path = 'value'` on untyped text: some element along the path has exactly that text.
bool rovna(Prvok p, std::string_view cesta, std::string_view hodnota) {
  // The raw text is compared exactly, with no trimming, so a code written with surrounding spaces
  // does not match.
  for (const auto& e : p.vsetky(cesta))
    if (e.surovyText() == hodnota) return true;
  return false;
}

// upper-case(ram:TypeCode) = 'VAT' (the normalising variant trims it first).
bool vat(Prvok dan, bool normalizuj = false) {
  // Without normalisation only the case is folded, so " VAT" fails here but passes with normalizuj
  // set, as BR-CO-17 uses it.
  const auto s = dan.prvy("TypeCode");
  return s && velke(normalizuj ? nsp(s.surovyText()) : std::string(s.surovyText())) == "VAT";
}

// Callers treat an empty result as neither allowance nor charge and skip that element.
std::optional<bool> indikatorCii(Prvok ac) { return indikator(ac, "ChargeIndicator/Indicator"); }

// XPath general comparison of an untyped value with a number: some element along the path compares so.
template <class F>
bool cislo(Prvok p, std::string_view cesta, F porovnaj) {
  // An existential test: text that does not parse is passed over, and no element at the path gives
  // false. So a rule built on cislo fails when the element is absent, as BR-27 does for a line
  // without a net price.
  for (const auto& e : p.vsetky(cesta))
    if (const auto x = dvojite(e.surovyText()); x && porovnaj(*x)) return true;
  return false;
}

// The seller's or its tax representative's identifiers by scheme ("VA", "FC").
bool idDph(const std::vector<Prvok>& strany, bool ajFc) {
  // Returns at the first identifier with scheme "VA", or also "FC" when ajFc is set; the parties
  // are searched in the order given.
  for (const auto& s : strany)
    for (const auto& id : s.vsetky("SpecifiedTaxRegistration/ID")) {
      const auto sch = id.atributPohlad("schemeID").value_or("");
      if (sch == "VA" || (ajFc && sch == "FC")) return true;
    }
  return false;
}

struct Strany {
  // These three hold the parties found anywhere in the document.
  std::vector<Prvok> predavajuci, zastupca, kupujuci;              // //ram:SellerTradeParty, ...
  // These two hold only direct children of the header agreement, which is where O and the
  // categories of the last branch of identifikatory look.
  std::vector<Prvok> predavajuciDohody, zastupcaDohody;             // below the header agreement only
};

// -02..04: the identifiers a category needs where it is used.
bool identifikatory(const PravidlaKategorie& p, const Strany& s) {
  // O needs no VA identifier on the agreement's seller and representative or on any buyer. AE
  // needs a seller VA or FC or a representative VA, and a buyer VA or legal organisation id. G
  // needs a seller or representative VA; K needs that and a buyer VA. Every other code takes the
  // last branch: the agreement's seller VA or FC, or its representative VA.
  const std::string_view kod = p.kod;
  if (kod == "O")
    return !idDph(s.predavajuciDohody, false) && !idDph(s.zastupcaDohody, false) && !idDph(s.kupujuci, false);
  if (kod == "AE") {
    bool legal = false;
    for (const auto& k : s.kupujuci) legal = legal || ex(k, "SpecifiedLegalOrganization/ID");
    return (idDph(s.predavajuci, true) || idDph(s.zastupca, false)) && (idDph(s.kupujuci, false) || legal);
  }
  if (kod == "G") return idDph(s.predavajuci, false) || idDph(s.zastupca, false);
  if (kod == "K") return (idDph(s.predavajuci, false) || idDph(s.zastupca, false)) && idDph(s.kupujuci, false);
  return idDph(s.predavajuciDohody, true) || idDph(s.zastupcaDohody, false);
}

// The sums of -08: line net amounts and header charges and allowances of a category (and a rate),
// each rounded to two decimals.
struct Sucty {
  // Line net amounts, header charges and header allowances of one category, after rounding.
  double riadky = 0, prirazky = 0, zlavy = 0;
};
// A line counts when some CategoryCode under its tax equals the code exactly and, with a rate
// given, some rate equals it. Header allowances and charges need a readable indicator as well. For
// lines of 100 and 50 at the rate, a charge of 10 and an allowance of 5, the caller's basis is 150
// + 10 − 5 = 155.
Sucty sucty(Prvok transakcia, std::string_view kod, std::optional<double> sadzba) {
  Sucty s;
  for (const auto& l : transakcia.vsetky("IncludedSupplyChainTradeLineItem/SpecifiedLineTradeSettlement")) {
    if (!rovna(l, "ApplicableTradeTax/CategoryCode", kod)) continue;
    // Without a rate, as for the categories not split by rate, every line of the category counts
    // whatever its rate.
    if (sadzba && !cislo(l, "ApplicableTradeTax/RateApplicablePercent", [&](double x) { return rovne(x, *sadzba); })) continue;
    for (const auto& a : l.vsetky("SpecifiedTradeSettlementLineMonetarySummation/LineTotalAmount")) s.riadky += cis(a).value_or(0);
  }
  for (const auto& a : transakcia.vsetky("ApplicableHeaderTradeSettlement/SpecifiedTradeAllowanceCharge")) {
    const auto ind = indikatorCii(a);
    if (!ind || !rovna(a, "CategoryTradeTax/CategoryCode", kod)) continue;
    if (sadzba && !cislo(a, "CategoryTradeTax/RateApplicablePercent", [&](double x) { return rovne(x, *sadzba); })) continue;
    (*ind ? s.prirazky : s.zlavy) += cis(a, "ActualAmount").value_or(0);
  }
  // Rounding comes after summing, so small parts add up before the cents are cut, rather than each
  // part being rounded on its own.
  s.riadky = r2(s.riadky);
  s.prirazky = r2(s.prirazky);
  s.zlavy = r2(s.zlavy);
  return s;
}

// Either a text reason or a reason code is enough.
bool maDovod(Prvok dan) { return ex(dan, "ExemptionReason") || ex(dan, "ExemptionReasonCode"); }

// The taxes of the document in their three places.
struct Dane {
  // riadkove takes every line-settlement tax anywhere, while riadkovTransakcie below keeps only
  // those of line items directly under the transaction; -01 counts the first, and -02 and -05
  // judge the second.
  std::vector<Prvok> rozpis, riadkove, ostatne;  // header breakdowns, line taxes, allowance and charge taxes
  std::vector<Prvok> riadkovTransakcie;          // the line taxes of the transaction's lines
  // Split by the parent's indicator; a CategoryTradeTax whose indicator cannot be read is in
  // neither list, though it is still counted in ostatne.
  std::vector<Prvok> zliav, prirazok;             // CategoryTradeTax of allowances, of charges
};

// Runs for one category whose code occurs in the document: -01 on counts of its uses, -02..07 on
// each line, allowance and charge, then -08..10 (and the K and O extras) on each header breakdown
// of the category.
void kategoriaDph(const Dokument& d, const PravidlaKategorie& p, const Strany& strany, const Dane& dane, Porusenia& v) {
  const std::string kod = p.kod;
  const Prvok r = d.koren;
  const Prvok transakcia = r.prvy("SupplyChainTradeTransaction");
  // Counts the tax elements with some CategoryCode equal to the code; the bool from rovna adds 0
  // or 1.
  auto sKodom = [&](const std::vector<Prvok>& dane) {
    std::size_t n = 0;
    for (const auto& x : dane) n += rovna(x, "CategoryCode", kod);
    return n;
  };
  // -01: a category used on a line, allowance or charge is in the breakdown.
  {
    // h counts breakdowns, l line taxes and c allowance and charge taxes of the category.
    const auto h = sKodom(dane.rozpis), l = sKodom(dane.riadkove), c = sKodom(dane.ostatne);
    bool ok;
    // O allows at most one breakdown and needs a use when it has one: h = 1 with l = 0 and c = 0
    // fails, while h = 0 passes whatever the uses. The last branch works on sums of counts: h = 1
    // with l = 1 passes, h = 0 with l = 1 fails.
    if (kod == "O") ok = h == 0 || (h == 1 && (l > 0 || c > 0));
    else if (p.jedenRozpis) ok = (h == 0 && l == 0 && c == 0) || (h == 1 && (l > 0 || c > 0));
    else ok = (l + h >= 2 || l == 0) && (c + h >= 2 || c == 0);
    v.over(ok, idKategorie(p, "01"));
  }
  // -02..07 on each line, allowance and charge of the category.
  const bool idOk = identifikatory(p, strany);
  // The CII binding asks a positive IGIC rate (UBL: not negative).
  const auto druh = kod == "L" ? PravidlaKategorie::kladna : p.sadzba;
  // Every element is judged by one rate test chosen by druh; for ziadna it passes only when no
  // rate element exists.
  auto sadzba = [&](Prvok x) {
    switch (druh) {
      case PravidlaKategorie::nula: return cislo(x, "RateApplicablePercent", [](double s) { return rovne(s, 0); });
      case PravidlaKategorie::nezaporna: return cislo(x, "RateApplicablePercent", [](double s) { return s >= 0; });
      case PravidlaKategorie::kladna: return cislo(x, "RateApplicablePercent", [](double s) { return s > 0; });
      case PravidlaKategorie::ziadna: return !ex(x, "RateApplicablePercent");
    }
    return true;
  };
  // Only taxes with this category and type VAT (not normalised) are judged, and each gives one
  // identifier finding and one rate finding.
  auto posud = [&](const std::vector<Prvok>& dane, const char* id, const char* idSadzby) {
    for (const auto& x : dane) {
      if (!rovna(x, "CategoryCode", kod) || !vat(x)) continue;
      v.over(idOk, idKategorie(p, id));
      v.over(sadzba(x), idKategorie(p, idSadzby));
    }
  };
  // The pairs of ids: lines give -02 and -05, allowances -03 and -06, charges -04 and -07.
  posud(dane.riadkovTransakcie, "02", "05");
  posud(dane.zliav, "03", "06");
  posud(dane.prirazok, "04", "07");
  // -08..10 on each breakdown of the category.
  for (int i : d.podlaMena("ApplicableTradeTax", "ApplicableHeaderTradeSettlement")) {
    const Prvok dan = d.uzly[i].p;
    const Prvok vyrovnanie = d.rodic(i);
    // True when the settlement holding this tax sits directly under SupplyChainTradeTransaction;
    // vyrovnanie is that settlement.
    const bool vTransakcii = d.uzly[i].rodic >= 0 && d.menoRodica(d.uzly[i].rodic) == "SupplyChainTradeTransaction";
    // The context: the category code (AE, E, G, K with VAT; S, Z any type) or the breakdown (L, M, O with VAT).
    const bool naKode = kod != "L" && kod != "M" && kod != "O";
    if (naKode) {
      if (!rovna(dan, "CategoryCode", kod)) continue;
      if (kod != "S" && kod != "Z" && (!vat(dan) || !vTransakcii)) continue;
    } else if (!vTransakcii || !rovna(dan, "CategoryCode", kod) || !vat(dan)) {
      continue;
    }
    // A context on the category code sees each matching code once.
    std::size_t opakovanie = naKode ? 0 : 1;
    for (const auto& c : dan.deti("CategoryCode")) opakovanie += c.surovyText() == kod;
    for (std::size_t n = 0; n < opakovanie; ++n) {
      const auto zaklad = cis(dan, "BasisAmount");
      // For each readable rate under sadzby, the basis must equal the sum of that category and
      // rate; unreadable rates are passed over, and no rate at all leaves ok true.
      if (p.podlaSadzby) {
        // Every rate of the context's parent: the breakdown for S, the header settlement for L and M.
        const Prvok sadzby = naKode ? dan : vyrovnanie;
        bool ok = true;
        for (const auto& s : sadzby.deti("RateApplicablePercent")) {
          const auto x = dvojite(s.surovyText());
          if (!x) continue;
          const auto su = sucty(transakcia, kod, x);
          ok = ok && cislo(dan, "BasisAmount", [&](double b) { return rovne(b, su.riadky + su.prirazky - su.zlavy); });
        }
        v.over(ok, idKategorie(p, "08"));
        if (kod == "S") {
          const auto dph = cis(dan, "CalculatedAmount");
          const auto rate = cis(dan, "RateApplicablePercent");
          bool dobre = false;
          if (dph && zaklad && rate) {
            // The VAT amount must lie strictly within one unit of o. With o = 20, a VAT of 20.99
            // passes and 21 fails, unlike the closed bounds of BR-CO-17.
            const double o = rnd(std::fabs(*zaklad) * *rate) / 100;
            dobre = std::fabs(*dph) - 1 < o && std::fabs(*dph) + 1 > o;
          }
          v.over(dobre, idKategorie(p, "09"));
        }
        v.over(!maDovod(dan), idKategorie(p, "10"));
      } else {
        // The categories not split by rate sum all their lines, charges and allowances whatever
        // the rate.
        const auto su = sucty(transakcia, kod, std::nullopt);
        const double s = su.riadky + su.prirazky - su.zlavy;
        // O needs an exact match; the others allow a basis strictly within one unit of the sum, so
        // 100.4 against 99.5 passes.
        if (kod == "O") v.over(cislo(dan, "BasisAmount", [&](double b) { return rovne(b, s); }), idKategorie(p, "08"));
        else v.over(cislo(dan, "BasisAmount", [&](double b) { return b - 1 < s && b + 1 > s; }), idKategorie(p, "08"));
        v.over(cislo(dan, "CalculatedAmount", [](double x) { return rovne(x, 0); }), idKategorie(p, "09"));
        // p.dovod decides whether a reason is required or forbidden.
        v.over(p.dovod ? maDovod(dan) : !maDovod(dan), idKategorie(p, "10"));
      }
      // Judged in every round of every K breakdown, so a document with two K breakdowns gets these
      // two findings twice.
      if (kod == "K") {
        v.over(ex(r, "SupplyChainTradeTransaction/ApplicableHeaderTradeDelivery/ActualDeliverySupplyChainEvent/OccurrenceDateTime/DateTimeString") ||
                   ex(vyrovnanie, "BillingSpecifiedPeriod/StartDateTime") || ex(vyrovnanie, "BillingSpecifiedPeriod/EndDateTime"),
               "BR-IC-11");
        v.over(ex(r, "SupplyChainTradeTransaction/ApplicableHeaderTradeDelivery/ShipToTradeParty/PostalTradeAddress/CountryID"), "BR-IC-12");
      }
      if (kod == "O") {
        // True when any node of that name anywhere has a CategoryCode child other than "O"; taxes
        // feed BR-O-11/12, allowance and charge categories feed BR-O-13/14.
        auto ina = [&](std::string_view meno) {
          for (int j : d.sMenom(meno))
            for (const auto& c : d.uzly[j].p.deti("CategoryCode"))
              if (c.surovyText() != "O") return true;
          return false;
        };
        const bool dane = ina("ApplicableTradeTax"), kategorie = ina("CategoryTradeTax");
        v.ak(dane, "BR-O-11");
        v.ak(dane, "BR-O-12");
        v.ak(kategorie, "BR-O-13");
        v.ak(kategorie, "BR-O-14");
      }
    }
  }
}

// BR-29/30 and BR-CO-19/20: an invoicing period. The end is not before the start when some end date
// (format 102) compares, as text, not below some start date.
void obdobie(Prvok o, const char* poradie, const char* aspon, Porusenia& v) {
  // Only DateTimeString elements in the udt namespace with format 102 count; that format is eight
  // digits year, month, day, so comparing them as text follows date order.
  auto datumy = [&](std::string_view meno) {
    std::vector<std::string_view> r;
    for (const auto& s : o.vsetky(std::string(meno) + "/DateTimeString"))
      if (s.menoPriestoru() == kNsUdt && s.atributPohlad("format").value_or("") == "102") r.push_back(s.surovyText());
    return r;
  };
  const auto zaciatky = datumy("StartDateTime"), konce = datumy("EndDateTime");
  bool poradieOk = false;
  for (const auto k : konce)
    for (const auto z : zaciatky) poradieOk = poradieOk || k >= z;
  // A missing start or end passes. With both present, some end must be at least some start, so a
  // pair written in another format fails, because konce or zaciatky is then empty.
  v.over(poradieOk || !ex(o, "EndDateTime") || !ex(o, "StartDateTime"), poradie);
  v.over(ex(o, "StartDateTime") || ex(o, "EndDateTime"), aspon);
}

}  // namespace

// Judges a CII invoice in a fixed order: small contexts, document allowances and charges, totals,
// document-level data, lines, parties and payment, then the VAT categories and the breakdown.
// Every finding goes to v under its rule id.
void en16931Cii(const Dokument& d, Porusenia& v) {
  const Prvok r = d.koren;
  const Prvok transakcia = r.prvy("SupplyChainTradeTransaction");
  const Prvok dohoda = transakcia.prvy("ApplicableHeaderTradeAgreement");
  const Prvok vyrovnanie = transakcia.prvy("ApplicableHeaderTradeSettlement");
  const auto mena = r.vsetky("SupplyChainTradeTransaction/ApplicableHeaderTradeSettlement/InvoiceCurrencyCode");
  const auto menaDane = r.vsetky("SupplyChainTradeTransaction/ApplicableHeaderTradeSettlement/TaxCurrencyCode");
  // True when the amount's currencyID equals the text of one of the given code elements; an amount
  // without the attribute is in no currency.
  auto jeMena = [](Prvok suma, const std::vector<Prvok>& meny) {
    const auto a = suma.atributPohlad("currencyID");
    if (!a) return false;
    for (const auto& m : meny)
      if (m.surovyText() == *a) return true;
    return false;
  };

  // Small contexts anywhere.
  for (const auto& x : vsade(d, {"DesignatedProductClassification"}))
    v.over(!nsp(x.prvy("ClassCode").atributPohlad("listID").value_or("")).empty() || !ex(x, "ClassCode"), "BR-65");
  for (const auto& x : vsade(d, {"AdditionalReferencedDocument"})) v.over(!t(x, "IssuerAssignedID").empty(), "BR-52");
  for (const auto& x : vsade(d, {"ApplicableTradeSettlementFinancialCard"})) v.over(t(x, "ID").size() <= 10, "BR-51");
  for (int i : d.podlaMena("PayeePartyCreditorFinancialAccount", "SpecifiedTradeSettlementPaymentMeans")) {
    // pm is the payment means holding the account, and only type codes 30 and 58 are judged. BR-50
    // needs non-blank text in one of the two ids, BR-61 only the presence of one.
    const Prvok pm = d.rodic(i), u = d.uzly[i].p;
    if (!rovna(pm, "TypeCode", "30") && !rovna(pm, "TypeCode", "58")) continue;
    v.over(!t(u, "IBANID").empty() || !t(u, "ProprietaryID").empty(), "BR-50");
    v.over(ex(u, "IBANID") || ex(u, "ProprietaryID"), "BR-61");
  }
  // Only deliveries directly under the transaction are judged; an address without a non-blank
  // country fails.
  for (const auto& x : transakcia.deti("ApplicableHeaderTradeDelivery"))
    v.over(!ex(x, "ShipToTradeParty/PostalTradeAddress") || !t(x, "ShipToTradeParty/PostalTradeAddress/CountryID").empty(), "BR-57");

  // Document-level allowances and charges (the indicator's text exactly "false" / "true").
  for (const auto& a : vsade(d, {"ApplicableHeaderTradeSettlement", "SpecifiedTradeAllowanceCharge"})) {
    // kategoria is set when some direct CategoryTradeTax child is of type VAT and carries a code.
    const bool dovod = ex(a, "Reason") || ex(a, "ReasonCode");
    bool kategoria = false;
    for (const auto& c : a.deti("CategoryTradeTax")) kategoria = kategoria || (vat(c) && ex(c, "CategoryCode"));
    // One judgement per matching indicator element.
    for (const auto& ci : a.deti("ChargeIndicator")) {
      // An indicator whose text is neither "false" nor "true" gives no judgement at all for that
      // element.
      const bool zlava = rovna(ci, "Indicator", "false"), prirazka = !zlava && rovna(ci, "Indicator", "true");
      if (zlava || prirazka) zlavaDokladu(a, prirazka, kategoria, dovod, "ActualAmount", "BasisAmount", v);
    }
  }

  // Totals.
  for (int im : d.sMenom("SpecifiedTradeSettlementHeaderMonetarySummation")) {
    // Every monetary summation anywhere is judged, each against the document's currency codes.
    const Prvok m = d.uzly[im].p;
    sumyUvedene(m, kSumyCii, v);
    {
      // Without a tax currency BR-53 passes. Otherwise some VAT total must be in a tax currency,
      // and no tax currency may equal an invoice currency.
      bool ok = menaDane.empty();
      if (!ok) {
        bool sumaVMene = false;
        for (const auto& x : m.deti("TaxTotalAmount")) sumaVMene = sumaVMene || jeMena(x, menaDane);
        bool rovnakaAkoFaktury = false;
        for (const auto& a : menaDane)
          for (const auto& b : mena) rovnakaAkoFaktury = rovnakaAkoFaktury || a.surovyText() == b.surovyText();
        ok = sumaVMene && !rovnakaAkoFaktury;
      }
      v.over(ok, "BR-53");
    }
    // The transaction two levels up holds the lines.
    const int u = d.uzly[im].rodic;
    // The summation's parent is the settlement, and that settlement's parent holds the lines; when
    // the summation is not that deep, an empty Prvok is used.
    const Prvok nad = u >= 0 && d.uzly[u].rodic >= 0 ? d.uzly[d.uzly[u].rodic].p : Prvok{};
    {
      double s = 0;
      for (const auto& a : nad.vsetky("IncludedSupplyChainTradeLineItem/SpecifiedLineTradeSettlement/SpecifiedTradeSettlementLineMonetarySummation/LineTotalAmount"))
        s += cis(a).value_or(0);
      const auto lt = cis(m, "LineTotalAmount");
      // A missing line total fails; otherwise it must equal the rounded sum, e.g. lines of 10 and
      // 20.5 need 30.50.
      v.over(lt && rovne(*lt, r2(s)), "BR-CO-10");
    }
    std::vector<Prvok> zlavy, prirazky;
    // Allowances and charges come from the document's header settlement, not from this summation's
    // parent; an unreadable indicator matches neither list.
    for (const auto& a : r.vsetky("SupplyChainTradeTransaction/ApplicableHeaderTradeSettlement/SpecifiedTradeAllowanceCharge")) {
      const auto ind = indikatorCii(a);
      if (ind == false) zlavy.push_back(a);
      if (ind == true) prirazky.push_back(a);
    }
    auto suma = [](const std::vector<Prvok>& v) {
      double s = 0;
      for (const auto& a : v) s += cis(a, "ActualAmount").value_or(0);
      return r2(s);
    };
    // Passes with neither allowances nor a total, or with some total equal to the rounded sum;
    // allowances of 5 and 2.5 need 7.50, and allowances without a total fail.
    v.over((zlavy.empty() && !ex(m, "AllowanceTotalAmount")) || cislo(m, "AllowanceTotalAmount", [&](double x) { return rovne(x, suma(zlavy)); }),
           "BR-CO-11");
    v.over((prirazky.empty() && !ex(m, "ChargeTotalAmount")) || cislo(m, "ChargeTotalAmount", [&](double x) { return rovne(x, suma(prirazky)); }),
           "BR-CO-12");
    sumyVztahy(m, kSumyCii, v);
    sumyDesatinne(m, kSumyCii, v);
    {
      // Some total VAT amount has at most two decimals in the invoice (or VAT accounting) currency,
      // or is in another currency.
      auto dveMiesta = [](Prvok x) {
        const auto h = cis(x);
        return h && rovne(*h, r2(*h));
      };
      // With no VAT total both rules pass. A total in another currency satisfies BR-DEC-13 by
      // itself, and without a tax currency BR-DEC-15 passes.
      const auto tta = m.deti("TaxTotalAmount");
      bool dec13 = tta.empty(), dec15 = tta.empty();
      for (const auto& x : tta) {
        dec13 = dec13 || (jeMena(x, mena) && dveMiesta(x)) || !jeMena(x, mena);
        dec15 = dec15 || (jeMena(x, menaDane) && dveMiesta(x)) || menaDane.empty();
      }
      v.over(dec13, "BR-DEC-13");
      v.over(dec15, "BR-DEC-15");
    }
  }

  // The document.
  v.over(!t(r, "ExchangedDocumentContext/GuidelineSpecifiedDocumentContextParameter/ID").empty(), "BR-01");
  v.over(!t(r, "ExchangedDocument/ID").empty(), "BR-02");
  v.over(!sAtributom(r, "ExchangedDocument/IssueDateTime/DateTimeString", "format", "102").empty(), "BR-03");
  v.over(!t(r, "ExchangedDocument/TypeCode").empty(), "BR-04");
  v.over(!t(vyrovnanie, "InvoiceCurrencyCode").empty(), "BR-05");
  v.over(!t(dohoda, "SellerTradeParty/Name").empty(), "BR-06");
  v.over(!t(dohoda, "BuyerTradeParty/Name").empty(), "BR-07");
  v.over(ex(dohoda, "SellerTradeParty/PostalTradeAddress"), "BR-08");
  v.over(!t(dohoda, "SellerTradeParty/PostalTradeAddress/CountryID").empty(), "BR-09");
  v.over(ex(dohoda, "BuyerTradeParty/PostalTradeAddress"), "BR-10");
  v.over(!t(dohoda, "BuyerTradeParty/PostalTradeAddress/CountryID").empty(), "BR-11");
  v.over(!d.sMenom("IncludedSupplyChainTradeLineItem").empty(), "BR-16");
  // Only the first electronic address of the party is examined, and a party without one passes.
  auto schemaAdresy = [&](std::string_view strana) {
    const auto k = dohoda.prvy(strana).deti("URIUniversalCommunication");
    return k.empty() || !nsp(k.front().prvy("URIID").atributPohlad("schemeID").value_or("")).empty();
  };
  v.over(schemaAdresy("SellerTradeParty"), "BR-62");
  v.over(schemaAdresy("BuyerTradeParty"), "BR-63");
  {
    // Over every header total of the document: the first total with and without VAT, the VAT totals.
    const std::string sumy =
        "SupplyChainTradeTransaction/ApplicableHeaderTradeSettlement/SpecifiedTradeSettlementHeaderMonetarySummation/";
    // Only the first grand total and the first basis total are compared, over every invoice
    // currency code.
    const auto gtv = r.vsetky(sumy + "GrandTotalAmount"), tbv = r.vsetky(sumy + "TaxBasisTotalAmount");
    std::optional<double> gt, tb;
    if (!gtv.empty()) gt = cis(gtv.front());
    if (!tbv.empty()) tb = cis(tbv.front());
    bool ok = true;
    for (const auto& c : mena) {
      std::vector<Prvok> dane;
      for (const auto& x : r.vsetky(sumy + "TaxTotalAmount"))
        if (x.atributPohlad("currencyID").value_or("") == c.surovyText() && x.atributPohlad("currencyID")) dane.push_back(x);
      std::optional<double> dan;
      if (!dane.empty()) dan = cis(dane.front());
      // Passes with exactly one VAT total in that currency and a grand total equal to the rounded
      // basis plus VAT (basis 100, VAT 20, grand total 120), or with a grand total equal to the
      // basis. With no invoice currency code, ok stays true.
      ok = ok && ((dane.size() == 1 && gt && tb && dan && rovne(*gt, r2(*tb + *dan))) || (gt && tb && rovne(*gt, *tb)));
    }
    v.over(ok, "BR-CO-15");
  }
  {
    // Both flags look at every CategoryCode and CountryID in the document, not at one party or
    // line.
    bool b = false, s = false, mimoIt = false;
    for (int i : d.sMenom("CategoryCode")) {
      b = b || d.uzly[i].p.surovyText() == "B";
      s = s || d.uzly[i].p.surovyText() == "S";
    }
    for (int i : d.sMenom("CountryID")) mimoIt = mimoIt || d.uzly[i].p.surovyText() != "IT";
    // Fails when any code is B and any country text differs from "IT".
    v.over(!b || !mimoIt, "BR-B-01");
    v.over(!b || !s, "BR-B-02");
  }

  // Lines.
  const bool rozpisDph = !vsade(d, {"SupplyChainTradeTransaction", "ApplicableHeaderTradeSettlement", "ApplicableTradeTax"}).empty();
  for (const auto& l : vsade(d, {"IncludedSupplyChainTradeLineItem"})) {
    v.over(!t(l, "AssociatedDocumentLineDocument/LineID").empty(), "BR-21");
    v.over(ex(l, "SpecifiedLineTradeDelivery/BilledQuantity"), "BR-22");
    bool jednotka = false;
    for (const auto& q : l.vsetky("SpecifiedLineTradeDelivery/BilledQuantity")) jednotka = jednotka || q.atributPohlad("unitCode").has_value();
    v.over(jednotka, "BR-23");
    v.over(ex(l, "SpecifiedLineTradeSettlement/SpecifiedTradeSettlementLineMonetarySummation/LineTotalAmount"), "BR-24");
    v.over(!t(l, "SpecifiedTradeProduct/Name").empty(), "BR-25");
    v.over(ex(l, "SpecifiedLineTradeAgreement/NetPriceProductTradePrice/ChargeAmount"), "BR-26");
    // A line with no net price fails both BR-26 and BR-27.
    v.over(cislo(l, "SpecifiedLineTradeAgreement/NetPriceProductTradePrice/ChargeAmount", [](double x) { return x >= 0; }), "BR-27");
    v.over(cislo(l, "SpecifiedLineTradeAgreement/GrossPriceProductTradePrice/ChargeAmount", [](double x) { return x >= 0; }) ||
               !ex(l, "SpecifiedLineTradeAgreement/GrossPriceProductTradePrice/ChargeAmount"),
           "BR-28");
    v.over(!ex(l, "SpecifiedTradeProduct/GlobalID") ||
               !nsp(l.prvy("SpecifiedTradeProduct/GlobalID").atributPohlad("schemeID").value_or("")).empty(),
           "BR-64");
    bool kategoria = false;
    for (const auto& x : l.vsetky("SpecifiedLineTradeSettlement/ApplicableTradeTax")) kategoria = kategoria || (vat(x) && ex(x, "CategoryCode"));
    v.over(kategoria, "BR-CO-04");
    v.over(rozpisDph, "BR-CO-18");
    // The line amount may show at most two decimals as desatinne counts them.
    v.over(desatinne(l, "SpecifiedLineTradeSettlement/SpecifiedTradeSettlementLineMonetarySummation/LineTotalAmount") <= 2, "BR-DEC-23");
  }
  // Line allowances and charges are judged like the header ones, one round per readable indicator,
  // but without a VAT category.
  for (const auto& a : vsade(d, {"SpecifiedLineTradeSettlement", "SpecifiedTradeAllowanceCharge"})) {
    const bool dovod = ex(a, "Reason") || ex(a, "ReasonCode");
    for (const auto& ci : a.deti("ChargeIndicator")) {
      const bool zlava = rovna(ci, "Indicator", "false"), prirazka = !zlava && rovna(ci, "Indicator", "true");
      if (!zlava && !prirazka) continue;
      zlavaRiadku(a, prirazka, dovod, "ActualAmount", "BasisAmount", v);
    }
  }
  // The same period test serves lines and header, with the rule ids passed in.
  for (const auto& o : vsade(d, {"SpecifiedLineTradeSettlement", "BillingSpecifiedPeriod"})) obdobie(o, "BR-30", "BR-CO-20", v);
  for (const auto& o : vsade(d, {"ApplicableHeaderTradeSettlement", "BillingSpecifiedPeriod"})) obdobie(o, "BR-29", "BR-CO-19", v);
  for (const auto& x : vsade(d, {"ApplicableProductCharacteristic"})) v.over(ex(x, "Description") && ex(x, "Value"), "BR-54");

  // Parties, references and payment.
  for (int i : d.sMenom("PayeeTradeParty")) {
    const Prvok p = d.uzly[i].p;
    // ../../ApplicableHeaderTradeAgreement/SellerTradeParty from the payee.
    Prvok predavajuci;
    const int u = d.uzly[i].rodic;
    // The seller is looked up from the payee's grandparent, the transaction level holding the
    // header agreement.
    if (u >= 0 && d.uzly[u].rodic >= 0) predavajuci = d.uzly[d.uzly[u].rodic].p.prvy("ApplicableHeaderTradeAgreement/SellerTradeParty");
    auto rovnake = [&](std::string_view cesta) {
      for (const auto& a : p.vsetky(cesta))
        for (const auto& b : predavajuci.vsetky(cesta))
          if (a.surovyText() == b.surovyText()) return true;
      return false;
    };
    // Fails when the payee lacks a Name or shares any Name, ID or legal organisation id text with
    // the seller.
    v.over(ex(p, "Name") && !rovnake("Name") && !rovnake("ID") && !rovnake("SpecifiedLegalOrganization/ID"), "BR-17");
  }
  for (const auto& pm : vsade(d, {"SpecifiedTradeSettlementPaymentMeans"})) v.over(ex(pm, "TypeCode"), "BR-49");
  for (const auto& x : r.vsetky("SupplyChainTradeTransaction/ApplicableHeaderTradeSettlement/InvoiceReferencedDocument")) v.over(!t(x, "IssuerAssignedID").empty(), "BR-55");
  for (const auto& s : vsade(d, {"SellerTradeParty"})) {
    bool vatId = false;
    for (const auto& x : s.vsetky("SpecifiedTaxRegistration/ID")) vatId = vatId || x.atributPohlad("schemeID").value_or("") == "VA";
    v.over(ex(s, "ID") || ex(s, "GlobalID") || ex(s, "SpecifiedLegalOrganization/ID") || vatId, "BR-CO-26");
  }
  for (const auto& z : vsade(d, {"SellerTaxRepresentativeTradeParty"})) {
    v.over(!t(z, "Name").empty(), "BR-18");
    v.over(ex(z, "PostalTradeAddress"), "BR-19");
    v.over(!t(z, "PostalTradeAddress/CountryID").empty(), "BR-20");
    v.over(!sAtributom(z, "SpecifiedTaxRegistration/ID", "schemeID", "VA").empty(), "BR-56");
  }
  {
    // Breakdown VAT amounts that are missing or do not parse count as zero; each VAT total in an
    // invoice currency must equal the rounded sum, e.g. 20 + 5.5 needs 25.50.
    double s = 0;
    for (const auto& x : r.vsetky("SupplyChainTradeTransaction/ApplicableHeaderTradeSettlement/ApplicableTradeTax/CalculatedAmount"))
      s += cis(x).value_or(0);
    for (const auto& x : vsade(d, {"SpecifiedTradeSettlementHeaderMonetarySummation", "TaxTotalAmount"}))
      if (jeMena(x, mena)) {
        const auto a = cis(x);
        v.over(a && rovne(*a, r2(s)), "BR-CO-14");
      }
  }
  for (const auto& x : vsade(d, {"SpecifiedTaxRegistration", "ID"}))
    if (x.atributPohlad("schemeID").value_or("") == "VA") {
      const auto s = x.surovyText();
      // The first two characters of the raw text must be in the rule's code list, so an identifier
      // shorter than two characters, or one with a leading space, fails.
      v.over(s.size() >= 2 && kodyPravidla("CII/BR-CO-09").obsahuje(s.substr(0, 2)), "BR-CO-09");
    }

  // VAT categories.
  Strany strany;
  // The parties anywhere feed AE, G and K; the agreement's own children feed O and the rest.
  for (const auto& x : vsade(d, {"SellerTradeParty"})) strany.predavajuci.push_back(x);
  for (const auto& x : vsade(d, {"SellerTaxRepresentativeTradeParty"})) strany.zastupca.push_back(x);
  for (const auto& x : vsade(d, {"BuyerTradeParty"})) strany.kupujuci.push_back(x);
  strany.predavajuciDohody = dohoda.deti("SellerTradeParty");
  strany.zastupcaDohody = dohoda.deti("SellerTaxRepresentativeTradeParty");
  Dane dane;
  dane.rozpis = vsade(d, {"ApplicableHeaderTradeSettlement", "ApplicableTradeTax"});
  dane.riadkove = vsade(d, {"SpecifiedLineTradeSettlement", "ApplicableTradeTax"});
  dane.ostatne = vsade(d, {"CategoryTradeTax"});
  // Each CategoryTradeTax is sorted by its parent's indicator, as in kategoriaDph's checks on
  // allowances and charges.
  for (int i : d.podlaMena("CategoryTradeTax", "SpecifiedTradeAllowanceCharge")) {
    const auto ind = indikatorCii(d.rodic(i));
    if (ind == false) dane.zliav.push_back(d.uzly[i].p);
    if (ind == true) dane.prirazok.push_back(d.uzly[i].p);
  }
  dane.riadkovTransakcie =
      vsade(d, {"SupplyChainTradeTransaction", "IncludedSupplyChainTradeLineItem", "SpecifiedLineTradeSettlement", "ApplicableTradeTax"});
  // A category whose code occurs nowhere breaks none of its rules.
  std::vector<std::string_view> kody;
  // A category runs when its code equals the raw text of some CategoryCode, so a code written with
  // spaces triggers none.
  for (int i : d.sMenom("CategoryCode")) kody.push_back(d.uzly[i].p.surovyText());
  for (const auto& p : kategorieDph())
    if (std::find(kody.begin(), kody.end(), p.kod) != kody.end()) kategoriaDph(d, p, strany, dane, v);

  // The VAT breakdown (categories L, M and O are judged by their own rules above).
  const bool datumDane = !d.sMenom("TaxPointDate").empty(), kodDatumu = !d.sMenom("DueDateTypeCode").empty();
  for (int i : d.podlaMena("ApplicableTradeTax", "ApplicableHeaderTradeSettlement")) {
    const Prvok st = d.uzly[i].p;
    const bool vTransakcii = d.menoRodica(d.uzly[i].rodic) == "SupplyChainTradeTransaction";
    // The same skip as the L, M and O contexts in kategoriaDph, so each such breakdown is judged
    // by one context only.
    if (vTransakcii && vat(st) && (rovna(st, "CategoryCode", "L") || rovna(st, "CategoryCode", "M") || rovna(st, "CategoryCode", "O")))
      continue;
    v.over(ex(st, "BasisAmount"), "BR-45");
    v.over(ex(st, "CalculatedAmount"), "BR-46");
    v.over(vat(st) && ex(st, "CategoryCode"), "BR-47");
    v.over(vat(st) && (ex(st, "RateApplicablePercent") || rovna(st, "CategoryCode", "O")), "BR-48");
    v.over(!(datumDane && kodDatumu), "BR-CO-03");
    {
      const auto sadzba = cis(st, "RateApplicablePercent");
      const auto dan = cis(st, "CalculatedAmount"), zaklad = cis(st, "BasisAmount");
      bool ok = false;
      // A breakdown whose type is not VAT after trimming, or that has no readable rate, needs a
      // VAT amount that rounds to zero, as does a zero rate. Otherwise the VAT must lie within one
      // unit of the rounded basis times rate, bounds included: basis 200 at rate 10 gives 20, so
      // 21 passes. A missing basis or VAT amount fails.
      if (!vat(st, true) || !sadzba) {
        ok = dan && rnd(*dan) == 0;
      } else if (rnd(*sadzba) == 0) {
        ok = dan && rnd(*dan) == 0;
      } else if (dan && zaklad) {
        const double o = r2(std::fabs(*zaklad) * (*sadzba / 100));
        ok = std::fabs(*dan) - 1 <= o && std::fabs(*dan) + 1 >= o;
      }
      v.over(ok, "BR-CO-17");
    }
    // Basis and VAT amount of each breakdown may each show at most two decimals.
    v.over(desatinne(st, "BasisAmount") <= 2, "BR-DEC-19");
    v.over(desatinne(st, "CalculatedAmount") <= 2, "BR-DEC-20");
  }
}

}  // namespace kvadrel::pravidla
