// EN 16931 business rules (BR-, BR-CO-, BR-DEC-, BR-<VAT category>-) on a UBL invoice or credit note.
#include <algorithm>
#include <string>
#include <vector>

#include "checks/pravidla/spolocne.h"

namespace kvadrel::pravidla {

namespace {

// Names of the UBL monetary-total elements, in the order SumyDokladu expects, passed to
// sumyUvedene, sumyVztahy and sumyDesatinne; the two trailing flags are handed over unchanged.
constexpr SumyDokladu kSumyUbl = {"LineExtensionAmount", "AllowanceTotalAmount", "ChargeTotalAmount",
                                  "TaxExclusiveAmount",  "TaxInclusiveAmount",   "PrepaidAmount",
                                  "PayableRoundingAmount", "PayableAmount",        false, true};

// Collects the root's InvoiceLine children, then its CreditNoteLine children, so a document with
// both gets both; only BR-16 reads this list, and only to test whether it is empty.
std::vector<Prvok> riadky(const Dokument& d) {
  auto a = d.deti("InvoiceLine");
  for (const auto& c : d.deti("CreditNoteLine")) a.push_back(c);
  return a;
}

// Document-level allowances (false) or charges (true).
std::vector<Prvok> zlavyPrirazky(const Dokument& d, bool prirazka) {
  // indikator yields an optional, and comparing it with a bool is false when it is empty, so an
  // AllowanceCharge without a readable indicator lands in neither list.
  std::vector<Prvok> v;
  for (const auto& a : d.deti("AllowanceCharge"))
    if (indikator(a) == prirazka) v.push_back(a);
  return v;
}

// A tax category read once: its code (the trimmed text of its ID, "" without one), whether it has
// an ID, whether it is of the VAT scheme, and its rate. Every rule that asks of a category reads these.
struct Kat {
  Prvok p;
  std::string_view kod;
  // maSadzbu is true whenever a Percent child exists, even when its text does not parse; in that
  // case sadzba stays empty, and the rate rules treat the two fields differently.
  bool maId = false, vat = false, maSadzbu = false;
  std::optional<double> sadzba;
};

// The VAT categories of the document in their three places.
struct Kategorie {
  std::vector<Kat> info;               // every TaxCategory and ClassifiedTaxCategory
  // Filled before any pointer into `info` is taken, so an index here stays valid while the
  // pointers below are built.
  std::vector<int> podlaUzla;          // by node index: its entry in `info` (-1 for other nodes)
  std::vector<const Kat*> rozpis;      // TaxTotal/TaxSubtotal/TaxCategory
  std::vector<const Kat*> riadkov;     // every ClassifiedTaxCategory
  std::vector<const Kat*> zliav, prirazok;  // every AllowanceCharge/TaxCategory by indicator
  std::vector<const Kat*> vsetky;      // every TaxCategory anywhere
  // Precondition: p must be a TaxCategory or ClassifiedTaxCategory registered in `info`; any other
  // node maps to -1.
  const Kat* z(const Dokument& d, Prvok p) const { return &info[podlaUzla[p.index() - d.koren.index()]]; }
};

// A line with what several rules read of it, from one pass over its children: the nodes of its
// first ID, quantities, net amount, Item/Name and Price/PriceAmount (-1 when absent), the net amount
// as a number and the categories of its item (Item/ClassifiedTaxCategory, in document order).
struct Riadok {
  int u = 0;
  Prvok l;
  // Node indices of the first matching child, or -1; meno and cena come from the first Item or
  // Price that actually has the wanted child.
  int id = -1, fakturovane = -1, dobropisovane = -1, lea = -1, meno = -1, cena = -1;
  std::optional<double> suma;
  std::vector<const Kat*> kategorie;
};

// cac:TaxScheme/cbc:ID of the node is "VAT" in any case (`jeVat` by node ids).
bool jeVatUzol(const Dokument& d, int i, std::uint32_t idSchemy, std::uint32_t idId) {
  // Looks only at direct TaxScheme children and their direct ID children, and stops at the first
  // match. OR-ing each byte with 0x20 folds ASCII case, so after trimming "VAT", "Vat" and "vat"
  // all pass.
  bool r = false;
  d.preDeti(i, [&](int s) {
    if (r || d.uzly[s].idMena != idSchemy) return;
    d.preDeti(s, [&](int x) {
      if (r || d.uzly[x].idMena != idId) return;
      const auto h = orez(d.uzly[x].p.surovyText());
      r = h.size() == 3 && (h[0] | 0x20) == 'v' && (h[1] | 0x20) == 'a' && (h[2] | 0x20) == 't';
    });
  });
  return r;
}

Kategorie kategorie(const Dokument& d) {
  Kategorie k;
  // One slot per node, so lookups by node index need no search; nodes that are not tax categories
  // keep -1.
  k.podlaUzla.assign(d.uzly.size(), -1);
  const auto idId = d.id("ID"), idPercent = d.id("Percent"), idSchemy = d.id("TaxScheme");
  // Every category is appended to `info` before any pointer into it is taken below. Pointers taken
  // inside this loop could dangle when push_back reallocates.
  for (const auto* meno : {"TaxCategory", "ClassifiedTaxCategory"})
    for (int i : d.sMenom(meno)) {
      Kat x;
      x.p = d.uzly[i].p;
      const int id = d.dieta(i, idId);
      x.maId = id >= 0;
      // Without an ID, kod stays empty and maId is false, which lets BR-47 tell a missing ID from
      // an empty one.
      if (id >= 0) x.kod = orez(d.uzly[id].p.surovyText());
      x.vat = jeVatUzol(d, i, idSchemy, idId);
      const int percent = d.dieta(i, idPercent);
      x.maSadzbu = percent >= 0;
      // decTextu may give no value for non-numeric text; maSadzbu is still true here.
      if (percent >= 0) x.sadzba = decTextu(d.uzly[percent].p.surovyText());
      k.podlaUzla[i] = static_cast<int>(k.info.size());
      k.info.push_back(x);
    }
  // Only TaxTotal/TaxSubtotal/TaxCategory paths reached from the root go into the breakdown list;
  // categories elsewhere are not counted as breakdowns.
  for (const auto& tt : d.deti("TaxTotal"))
    for (const auto& st : tt.deti("TaxSubtotal"))
      for (const auto& c : st.deti("TaxCategory")) k.rozpis.push_back(k.z(d, c));
  // Takes ClassifiedTaxCategory nodes anywhere in the document, not only those under a line's
  // Item.
  for (int i : d.sMenom("ClassifiedTaxCategory")) k.riadkov.push_back(&k.info[k.podlaUzla[i]]);
  for (int i : d.sMenom("TaxCategory")) {
    const Kat* x = &k.info[k.podlaUzla[i]];
    k.vsetky.push_back(x);
    // The parent may be a document-level or a line-level AllowanceCharge; both feed zliav and
    // prirazok.
    if (d.menoRodica(i) == "AllowanceCharge") {
      const auto ind = indikator(d.rodic(i));
      if (ind == false) k.zliav.push_back(x);
      if (ind == true) k.prirazok.push_back(x);
    }
  }
  return k;
}

std::vector<Riadok> riadkyUbl(const Dokument& d, const Kategorie& k) {
  std::vector<Riadok> r;
  const auto idId = d.id("ID"), idFakturovane = d.id("InvoicedQuantity"), idDobropisovane = d.id("CreditedQuantity"),
             idLea = d.id("LineExtensionAmount"), idItem = d.id("Item"), idMeno = d.id("Name"), idPrice = d.id("Price"),
             idCena = d.id("PriceAmount"), idKategorie = d.id("ClassifiedTaxCategory");
  for (const auto* meno : {"InvoiceLine", "CreditNoteLine"})
    for (int u : d.sMenom(meno)) {
      // Skips lines that are not direct children of node 0, so line elements nested deeper are
      // never judged as lines.
      if (d.uzly[u].rodic != 0) continue;
      Riadok x;
      x.u = u;
      x.l = d.uzly[u].p;
      // Keeps the first child with the given name; later duplicates are ignored.
      auto prve = [&](int& kam, int j, std::uint32_t id) {
        if (kam < 0 && d.uzly[j].idMena == id) kam = j;
      };
      d.preDeti(u, [&](int j) {
        prve(x.id, j, idId);
        prve(x.fakturovane, j, idFakturovane);
        prve(x.dobropisovane, j, idDobropisovane);
        prve(x.lea, j, idLea);
        if (d.uzly[j].idMena == idItem) {
          // Retried on each Item until one has a Name, because dieta returns a negative index when
          // none is found.
          if (x.meno < 0) x.meno = d.dieta(j, idMeno);
          d.preDeti(j, [&](int c) {
            // Categories are gathered from every Item child of the line, in document order.
            if (d.uzly[c].idMena == idKategorie) x.kategorie.push_back(&k.info[k.podlaUzla[c]]);
          });
        }
        if (d.uzly[j].idMena == idPrice && x.cena < 0) x.cena = d.dieta(j, idCena);
      });
      // suma stays empty when the line has no LineExtensionAmount or its text does not parse; the
      // sums below count it as 0.
      if (x.lea >= 0) x.suma = decTextu(d.uzly[x.lea].p.surovyText());
      r.push_back(std::move(x));
    }
  return r;
}

// Counts every matching entry, duplicates included; with lenVat only VAT-scheme categories count.
// Comparison is exact and case-sensitive on the trimmed code.
std::size_t sKodom(const std::vector<const Kat*>& v, std::string_view kod, bool lenVat) {
  std::size_t n = 0;
  for (const auto* c : v)
    if (c->kod == kod && (!lenVat || c->vat)) ++n;
  return n;
}
// Same count over raw elements, reading ID and the scheme anew for each element.
std::size_t sKodom(const std::vector<Prvok>& v, std::string_view kod, bool lenVat) {
  std::size_t n = 0;
  for (const auto& c : v)
    if (maHodnotu(c, "ID", kod) && (!lenVat || jeVat(c))) ++n;
  return n;
}

// With lenVat false, a CompanyID under any tax scheme satisfies the seller side.
bool vatIdPredavajuceho(Prvok r, bool lenVat) {
  for (const auto& s : r.vsetky("AccountingSupplierParty/Party/PartyTaxScheme"))
    if (ex(s, "CompanyID") && (!lenVat || jeVat(s))) return true;
  return false;
}
bool vatIdZastupcu(Prvok r) {
  for (const auto& s : r.vsetky("TaxRepresentativeParty/PartyTaxScheme"))
    if (ex(s, "CompanyID") && jeVat(s)) return true;
  return false;
}
bool vatIdKupujuceho(Prvok r) {
  for (const auto& s : r.vsetky("AccountingCustomerParty/Party/PartyTaxScheme"))
    if (ex(s, "CompanyID") && jeVat(s)) return true;
  return false;
}

// Emits the category's rules -01 to -10 under ids built by idKategorie from p and the rule number.
// It reads only the precomputed categories and lines, plus the document for parties and amounts.
void kategoriaDph(const Dokument& d, const Kategorie& k, const std::vector<Riadok>& lines, const PravidlaKategorie& p,
                  Porusenia& v) {
  const Prvok r = d.koren;
  const std::string_view kod = p.kod;
  // -01: a category used on a line, allowance or charge is in the breakdown.
  {
    if (p.jedenRozpis) {
      std::size_t pouzite = sKodom(k.riadkov, kod, true);
      // k.vsetky also holds the breakdown's own TaxCategory nodes, so any breakdown entry makes
      // pouzite nonzero. Example: one breakdown of the code and no other use gives 1 and 1 (pass);
      // two breakdowns give rozpis 2 (fail); no use at all passes.
      pouzite += sKodom(k.vsetky, kod, true);
      const auto rozpis = sKodom(k.rozpis, kod, true);
      if (!(pouzite == 0 ? true : rozpis == 1)) v.pridaj(idKategorie(p, "01"));
    } else {
      // Use and breakdown must agree: both present or both absent. For "S" the VAT-scheme filter
      // is dropped on both sides.
      const std::size_t pouzite = sKodom(k.zliav, kod, kod != "S") + sKodom(k.prirazok, kod, kod != "S") +
                                  sKodom(k.riadkov, kod, kod != "S");
      const auto rozpis = kod == "S" ? sKodom(k.rozpis, kod, false) : sKodom(k.rozpis, kod, true);
      if (!((pouzite > 0 && rozpis > 0) || (pouzite == 0 && rozpis == 0))) v.pridaj(idKategorie(p, "01"));
    }
  }
  // -02..04: identifiers where the category is used on a line, an allowance, a charge.
  const bool lenVatPredavajuci = kod == "G" || kod == "K";
  // A tax representative with a VAT CompanyID stands in for the seller's identifier.
  bool predavajuci = vatIdPredavajuceho(r, lenVatPredavajuci) || vatIdZastupcu(r);
  bool kupujuci = true;
  // For AE the buyer needs a VAT identifier or a legal-entity CompanyID; K accepts only the VAT
  // identifier.
  if (kod == "AE") kupujuci = vatIdKupujuceho(r) || ex(d, "AccountingCustomerParty/Party/PartyLegalEntity/CompanyID");
  if (kod == "K") kupujuci = vatIdKupujuceho(r);
  // For O the condition is inverted: none of the seller, representative or buyer may carry a VAT
  // identifier.
  const bool ok = kod == "O" ? (!vatIdPredavajuceho(r, true) && !vatIdZastupcu(r) && !vatIdKupujuceho(r))
                             : predavajuci && kupujuci;
  const bool naRiadku = kod == "S" ? sKodom(k.riadkov, kod, false) > 0 : sKodom(k.riadkov, kod, true) > 0;
  if (!(!naRiadku || ok)) v.pridaj(idKategorie(p, "02"));
  std::size_t zliav = 0, prirazok = 0;
  // For O, only TaxCategory children of document-level AllowanceCharge elements count, while
  // k.zliav and k.prirazok hold categories under any AllowanceCharge.
  if (kod == "O") {
    for (const auto& a : zlavyPrirazky(d, false)) zliav += sKodom(a.deti("TaxCategory"), kod, true);
    for (const auto& a : zlavyPrirazky(d, true)) prirazok += sKodom(a.deti("TaxCategory"), kod, true);
  } else {
    zliav = sKodom(k.zliav, kod, true);
    prirazok = sKodom(k.prirazok, kod, true);
  }
  if (!(zliav == 0 || ok)) v.pridaj(idKategorie(p, "03"));
  if (!(prirazok == 0 || ok)) v.pridaj(idKategorie(p, "04"));
  // -05..07: the rate on lines, allowances and charges.
  auto dobraSadzba = [&](const Kat& c) {
    const auto& s = c.sadzba;
    switch (p.sadzba) {
      case PravidlaKategorie::nula: return s && rovne(*s, 0);
      case PravidlaKategorie::nezaporna: return s && *s >= 0;
      case PravidlaKategorie::kladna: return s && *s > 0;
      case PravidlaKategorie::ziadna: return !c.maSadzbu;
    }
    // Reached only for a p.sadzba outside the four cases; such a category accepts any rate.
    return true;
  };
  // Reports at most once per list. Since it is called once per line, -05 can be recorded once for
  // each offending line.
  auto sadzba = [&](const std::vector<const Kat*>& kat, const char* cislo) {
    for (const auto* c : kat)
      if (c->kod == kod && c->vat && !dobraSadzba(*c)) {
        v.pridaj(idKategorie(p, cislo));
        return;
      }
  };
  for (const auto& l : lines) sadzba(l.kategorie, "05");
  sadzba(k.zliav, "06");
  sadzba(k.prirazok, "07");
  // -08..10 on each breakdown of the category. What they need of each line (its first item
  // category of the code, that category's rate, its net amount) and of each document-level
  // allowance or charge (its last category of the code, the rate, the signed amount) is read once.
  struct Podiel {
    std::optional<double> sadzba;
    double suma = 0;
  };
  // Built lazily on the first breakdown of this code, then shared by every later breakdown, so the
  // shares are read at most once.
  std::vector<Podiel> podiely;
  bool precitane = false;
  auto nacitajPodiely = [&] {
    precitane = true;
    for (const auto& l : lines) {
      // Only the line's first item category with the code counts, whatever its scheme; a line
      // without one adds no share.
      for (const auto* x : l.kategorie)
        if (x->kod == kod) {
          podiely.push_back({x->sadzba, l.suma.value_or(0)});
          break;
        }
    }
    for (const auto& a : d.deti("AllowanceCharge")) {
      const auto ind = indikator(a);
      Prvok x;
      for (const auto& y : a.deti("TaxCategory"))
        if (maHodnotu(y, "ID", kod)) x = y;
      // Allowances count negative and charges positive: an allowance of 10 adds -10. An
      // AllowanceCharge without an indicator adds nothing.
      if (x && ind.has_value()) podiely.push_back({dec(x, "Percent"), (*ind ? 1 : -1) * dec(a, "Amount").value_or(0)});
    }
  };
  const bool maRiadky = ex(d, "InvoiceLine") || ex(d, "CreditNoteLine");
  for (const auto* kc : k.rozpis) {
    if (kc->kod != kod || !kc->vat) continue;
    const Prvok c = kc->p, st = c.rodic();
    if (!precitane) nacitajPodiely();
    const auto zaklad = dec(st, "TaxableAmount");
    const auto dan = dec(st, "TaxAmount");
    const auto& rate = kc->sadzba;
    double suma = 0;
    bool niecoSadzby = false;
    for (const auto& x : podiely) {
      // Rate-based categories sum only shares whose rate matches this breakdown's rate. A
      // breakdown without a rate matches no share.
      if (p.podlaSadzby && (!rate || !x.sadzba || !rovne(*x.sadzba, *rate))) continue;
      niecoSadzby = true;
      suma += x.suma;
    }
    if (p.podlaSadzby) {
      if (rate) {
        // Accepts TaxableAmount strictly within 1 of r2(suma): with suma 100, a base of 100.99
        // passes and 101 fails. A missing base fails.
        bool dobre = zaklad && *zaklad - 1 < r2(suma) && *zaklad + 1 > r2(suma);
        // For S, at least one share must also carry the breakdown's rate, so a base with no
        // backing lines fails.
        if (kod == "S") dobre = dobre && niecoSadzby;
        if (!dobre) v.pridaj(idKategorie(p, "08"));
        // Expected tax is the absolute base times rate/100, passed through r2: base -200 at 20
        // gives 40, compared with |TaxAmount| within an exclusive tolerance of 1.
        const double ocakavana = r2(std::fabs(zaklad.value_or(0)) * (*rate / 100));
        if (!(dan && zaklad && std::fabs(*dan) - 1 < ocakavana && std::fabs(*dan) + 1 > ocakavana))
          v.pridaj(idKategorie(p, "09"));
      } else {
        // A breakdown without a usable rate always fails -09.
        v.pridaj(idKategorie(p, "09"));
      }
      // Rate-based categories must carry neither an exemption reason nor a reason code.
      if (!(!ex(c, "TaxExemptionReason") && !ex(c, "TaxExemptionReasonCode"))) v.pridaj(idKategorie(p, "10"));
    } else {
      // Categories without a rate split compare the base with the sum of all shares, and fail
      // outright when the document has no lines.
      if (!(maRiadky && zaklad && rovne(*zaklad, suma))) v.pridaj(idKategorie(p, "08"));
      if (!(dan && rovne(*dan, 0))) v.pridaj(idKategorie(p, "09"));
      const bool maDovod = ex(c, "TaxExemptionReason") || ex(c, "TaxExemptionReasonCode");
      // p.dovod decides whether an exemption reason is required or forbidden.
      if (!(p.dovod ? maDovod : !maDovod)) v.pridaj(idKategorie(p, "10"));
    }
  }
}

}  // namespace

// Builds the line list, the category tables and the line records once; every rule below reads them
// instead of walking the tree again.
void en16931Ubl(const Dokument& d, Porusenia& v) {
  const auto lines = riadky(d);
  const auto k = kategorie(d);
  const auto riadkyKat = riadkyUbl(d, k);

  // The document.
  v.over(maText(d, "CustomizationID"), "BR-01");
  v.over(maText(d, "ID"), "BR-02");
  v.over(maText(d, "IssueDate"), "BR-03");
  v.over(maText(d, "InvoiceTypeCode") || maText(d, "CreditNoteTypeCode"), "BR-04");
  v.over(maText(d, "DocumentCurrencyCode"), "BR-05");
  v.over(maText(d, "AccountingSupplierParty/Party/PartyLegalEntity/RegistrationName"), "BR-06");
  v.over(maText(d, "AccountingCustomerParty/Party/PartyLegalEntity/RegistrationName"), "BR-07");
  v.over(ex(d, "AccountingSupplierParty/Party/PostalAddress"), "BR-08");
  v.over(ex(d, "AccountingCustomerParty/Party/PostalAddress"), "BR-10");
  v.over(!lines.empty(), "BR-16");
  // For each tax currency, some TaxTotal/TaxAmount must carry it in currencyID. Both sides are
  // compared as raw text, and a missing attribute compares as "".
  for (const auto& mena : d.deti("TaxCurrencyCode")) {
    bool je = false;
    for (int i : d.podlaMena("TaxAmount", "TaxTotal"))
      if (d.uzly[i].p.atributPohlad("currencyID").value_or("") == mena.surovyText()) je = true;
    v.over(je, "BR-53");
  }
  v.over(!(ex(d, "TaxPointDate") && ex(d, "InvoicePeriod/DescriptionCode")), "BR-CO-03");
  // Needs exactly one TaxTotal/TaxAmount in the document currency: two such totals fail even if
  // each is right. Example: exclusive 100 plus tax 21 must give an inclusive amount equal to
  // r2(121).
  for (const auto& mena : d.deti("DocumentCurrencyCode")) {
    std::vector<double> dane;
    for (const auto& tt : d.deti("TaxTotal"))
      for (const auto& a : tt.deti("TaxAmount"))
        if (a.atributPohlad("currencyID").value_or("") == mena.surovyText())
          if (auto x = dec(a)) dane.push_back(*x);
    const auto sDph = dec(d, "LegalMonetaryTotal/TaxInclusiveAmount");
    const auto bezDph = dec(d, "LegalMonetaryTotal/TaxExclusiveAmount");
    v.over(dane.size() == 1 && sDph && bezDph && rovne(*sDph, r2(*bezDph + dane[0])), "BR-CO-15");
  }
  v.over(ex(d, "TaxTotal/TaxSubtotal"), "BR-CO-18");
  {
    // A category no tax category of the document names passes all its rules: judge only those used.
    for (const auto& p : kategorieDph())
      if (std::any_of(k.info.begin(), k.info.end(), [&](const Kat& c) { return c.kod == p.kod; }))
        kategoriaDph(d, k, riadkyKat, p, v);
  }
  // Intra-community supply: delivery date or period, and the deliver-to country.
  if (sKodom(k.rozpis, "K", true) > 0) {
    // Each text must be longer than one character; an InvoicePeriod with any child also satisfies
    // the delivery-date part.
    v.over(t(d, "Delivery/ActualDeliveryDate").size() > 1 || d.prvy("InvoicePeriod").pocetDeti() > 0, "BR-IC-11");
    v.over(t(d, "Delivery/DeliveryLocation/Address/Country/IdentificationCode").size() > 1, "BR-IC-12");
  }
  // Not subject to VAT: no other category anywhere.
  if (sKodom(k.rozpis, "O", true) > 0) {
    // Any VAT-scheme category of another code, in any of the four places, breaks the matching O
    // rule.
    auto ine = [](const std::vector<const Kat*>& v) {
      for (const auto* c : v)
        if (c->kod != "O" && c->vat) return true;
      return false;
    };
    v.ak(ine(k.rozpis), "BR-O-11");
    v.ak(ine(k.riadkov), "BR-O-12");
    v.ak(ine(k.zliav), "BR-O-13");
    v.ak(ine(k.prirazok), "BR-O-14");
  }
  // Split payment (Italy).
  {
    auto jeB = [](const std::vector<const Kat*>& v) {
      for (const auto* c : v)
        if (c->kod == "B") return true;
      return false;
    };
    // B is looked for regardless of scheme. Every IdentificationCode anywhere in the document, not
    // only country codes of parties, must then read exactly "IT".
    if (jeB(k.vsetky) || jeB(k.riadkov)) {
      bool ineAkoIt = false;
      for (int i : d.podlaMena("IdentificationCode"))
        if (d.uzly[i].p.surovyText() != "IT") ineAkoIt = true;
      v.ak(ineAkoIt, "BR-B-01");
    }
    // Document-level categories: the breakdown plus TaxCategory children of root-level
    // AllowanceCharge elements; line-level ones are left out.
    std::vector<const Kat*> dokladove = k.rozpis;
    for (const auto& a : d.deti("AllowanceCharge"))
      for (const auto& c : a.deti("TaxCategory")) dokladove.push_back(k.z(d, c));
    auto jeS = [](const std::vector<const Kat*>& v) {
      for (const auto* c : v)
        if (c->kod == "S") return true;
      return false;
    };
    if (jeB(dokladove) || jeB(k.riadkov)) v.ak(jeS(dokladove) || jeS(k.riadkov), "BR-B-02");
  }

  // Document-level allowances and charges.
  for (const auto& a : d.deti("AllowanceCharge")) {
    const auto ind = indikator(a);
    if (!ind) continue;
    bool kategoria = false;
    // Satisfied by any one VAT-scheme TaxCategory that has an ID.
    for (const auto& c : a.deti("TaxCategory")) kategoria = kategoria || (jeVat(c) && ex(c, "ID"));
    const bool dovod = ex(a, "AllowanceChargeReason") || ex(a, "AllowanceChargeReasonCode");
    zlavaDokladu(a, *ind, kategoria, dovod, "Amount", "BaseAmount", v);
  }

  // Totals.
  for (int i : d.podlaMena("LegalMonetaryTotal")) {
    const Prvok m = d.uzly[i].p;
    sumyUvedene(m, kSumyUbl, v);
    double sRiadkov = 0;
    // Sums only top-level lines from riadkyUbl; a missing or unparsable line amount counts as 0.
    for (const auto& l : riadkyKat) sRiadkov += l.suma.value_or(0);
    const auto lea = dec(m, "LineExtensionAmount");
    v.over(lea && rovne(*lea, r2(sRiadkov)), "BR-CO-10");
    double zlavy = 0, prirazky = 0;
    const auto zl = zlavyPrirazky(d, false), pr = zlavyPrirazky(d, true);
    for (const auto& a : zl) zlavy += dec(a, "Amount").value_or(0);
    for (const auto& a : pr) prirazky += dec(a, "Amount").value_or(0);
    const auto ata = dec(m, "AllowanceTotalAmount"), cta = dec(m, "ChargeTotalAmount");
    // Passes when the total matches r2 of the allowance sum, or when the total is absent and there
    // are no document-level allowances. A total present with no allowances must match r2(0).
    v.over((ata && rovne(*ata, r2(zlavy))) || (!ex(m, "AllowanceTotalAmount") && zl.empty()), "BR-CO-11");
    v.over((cta && rovne(*cta, r2(prirazky))) || (!ex(m, "ChargeTotalAmount") && pr.empty()), "BR-CO-12");
    sumyVztahy(m, kSumyUbl, v);
    sumyDesatinne(m, kSumyUbl, v);
  }

  // VAT totals and breakdown.
  for (const auto& tt : d.deti("TaxTotal")) {
    // Skips totals without subtotals, so a bare TaxAmount in another currency is not checked
    // against a breakdown.
    if (!ex(tt, "TaxSubtotal")) continue;
    double s = 0;
    for (const auto& st : tt.deti("TaxSubtotal")) s += dec(st, "TaxAmount").value_or(0);
    const auto a = dec(tt, "TaxAmount");
    v.over(a && rovne(*a, r2(s)), "BR-CO-14");
  }
  for (int i : d.podlaMena("TaxSubtotal", "TaxTotal")) {
    const Prvok st = d.uzly[i].p;
    v.over(ex(st, "TaxableAmount"), "BR-45");
    v.over(ex(st, "TaxAmount"), "BR-46");
    const Kat* kat = nullptr;
    // Only VAT-scheme categories count; with several, the last one is used.
    for (const auto& c : st.deti("TaxCategory"))
      if (const auto* x = k.z(d, c); x->vat) kat = x;
    v.over(kat && kat->maId, "BR-47");
    // O is exempt from needing a Percent.
    v.over(kat && (kat->maSadzbu || kat->kod == "O"), "BR-48");
    {
      const bool maSadzbu = kat && kat->sadzba;
      const double sadzba = maSadzbu ? *kat->sadzba : 0;
      const auto dan = dec(st, "TaxAmount"), zaklad = dec(st, "TaxableAmount");
      bool ok = false;
      // A zero rate (after rnd) requires the tax to round to zero. A missing rate demands the
      // same, and a nonzero rate uses the tolerance of 1.
      if (maSadzbu && rnd(sadzba) == 0) ok = dan && rnd(*dan) == 0;
      else if (maSadzbu) {
        const double o = r2(std::fabs(zaklad.value_or(0)) * (sadzba / 100));
        ok = dan && std::fabs(*dan) - 1 < o && std::fabs(*dan) + 1 > o;
      } else ok = dan && rnd(*dan) == 0;
      v.over(ok, "BR-CO-17");
    }
    v.over(desatinne(st, "TaxableAmount") <= 2, "BR-DEC-19");
    v.over(desatinne(st, "TaxAmount") <= 2, "BR-DEC-20");
  }
  // VAT identifiers start with a country code.
  static const Kody& kKrajiny = kodyPravidla("BR-CO-09");
  for (int i : d.podlaMena("PartyTaxScheme")) {
    const Prvok s = d.uzly[i].p;
    if (!jeVat(s)) continue;
    const auto id = t(s, "CompanyID");
    // Raw text, untrimmed: a leading space puts a non-code into the first two characters and
    // fails. "SK2020" is checked as "SK".
    const auto raw = s.prvy("CompanyID") ? std::string(s.prvy("CompanyID").surovyText()) : std::string();
    v.over(raw.size() >= 2 && kKrajiny.obsahuje(raw.substr(0, 2)), "BR-CO-09");
  }

  // Lines.
  {
    const auto idJednotky = d.id("unitCode"), idPrice = d.id("Price"), idZlavy = d.id("AllowanceCharge"),
               idZaklad = d.id("BaseAmount"), idObdobia = d.id("InvoicePeriod");
    // Map -1 to an empty element or an empty view, so absent children fail the checks instead of
    // being indexed.
    auto uzol = [&](int i) { return i < 0 ? Prvok{} : d.uzly[i].p; };
    auto text = [&](int i) { return i < 0 ? std::string_view() : orez(d.uzly[i].p.surovyText()); };
    for (const auto& r : riadkyKat) {
      v.over(!text(r.id).empty(), "BR-21");
      v.over(r.fakturovane >= 0 || r.dobropisovane >= 0, "BR-22");
      // The unitCode attribute on either quantity satisfies the rule; an absent quantity gives an
      // empty element with no attribute.
      v.over(uzol(r.fakturovane).atributPohlad(idJednotky).has_value() ||
                 uzol(r.dobropisovane).atributPohlad(idJednotky).has_value(),
             "BR-23");
      v.over(r.lea >= 0, "BR-24");
      v.over(!text(r.meno).empty(), "BR-25");
      v.over(r.cena >= 0, "BR-26");
      {
        const auto c = r.cena < 0 ? std::nullopt : decTextu(d.uzly[r.cena].p.surovyText());
        v.over(c && *c >= 0, "BR-27");
      }
      // Takes the first Price/AllowanceCharge/BaseAmount under the line; BR-28 is judged only when
      // one exists.
      if (const int z = d.prvy(r.u, {idPrice, idZlavy, idZaklad}); z >= 0) {
        const auto c = decTextu(d.uzly[z].p.surovyText());
        v.over(c && *c >= 0, "BR-28");
      }
      v.over(std::any_of(r.kategorie.begin(), r.kategorie.end(), [](const Kat* c) { return c->vat && c->maId; }), "BR-CO-04");
      v.over(desatinne(uzol(r.lea)) <= 2, "BR-DEC-23");
      // Only direct children of the line: line-level allowances and charges, and the line's
      // InvoicePeriod.
      d.preDeti(r.u, [&](int j) {
        const Prvok a = d.uzly[j].p;
        if (d.uzly[j].idMena == idZlavy) {
          const auto ind = indikator(a);
          if (!ind) return;
          const bool dovod = ex(a, "AllowanceChargeReason") || ex(a, "AllowanceChargeReasonCode");
          zlavaRiadku(a, *ind, dovod, "Amount", "BaseAmount", v);
        }
        if (d.uzly[j].idMena == idObdobia) {
          const auto z = t(a, "StartDate"), k2 = t(a, "EndDate");
          v.over(!ex(a, "StartDate") || !ex(a, "EndDate") || k2 >= z, "BR-30");
          v.over(ex(a, "StartDate") || ex(a, "EndDate"), "BR-CO-20");
        }
      });
    }
  }
  for (int i : d.podlaMena("InvoicePeriod")) {
    const auto rodic = d.menoRodica(i);
    // Line periods were judged above under BR-30 and BR-CO-20, so they are skipped here.
    if (rodic == "InvoiceLine" || rodic == "CreditNoteLine") continue;
    const Prvok o = d.uzly[i].p;
    v.over(!ex(o, "StartDate") || !ex(o, "EndDate") || t(o, "EndDate") >= t(o, "StartDate"), "BR-29");
    v.over(ex(o, "StartDate") || ex(o, "EndDate") || ex(o, "DescriptionCode"), "BR-CO-19");
  }

  // Parties, references and payment.
  for (int i : d.podlaMena("AdditionalDocumentReference")) v.over(!t(d.uzly[i].p, "ID").empty(), "BR-52");
  for (const auto& e : d.vsetky("AccountingCustomerParty/Party/EndpointID"))
    v.over(e.atributPohlad("schemeID").has_value(), "BR-63");
  for (const auto& e : d.vsetky("AccountingSupplierParty/Party/EndpointID"))
    v.over(e.atributPohlad("schemeID").has_value(), "BR-62");
  for (const auto& a : d.vsetky("AccountingCustomerParty/Party/PostalAddress"))
    v.over(maText(a, "Country/IdentificationCode"), "BR-11");
  for (const auto& a : d.vsetky("AccountingSupplierParty/Party/PostalAddress"))
    v.over(maText(a, "Country/IdentificationCode"), "BR-09");
  for (int i : d.podlaMena("PrimaryAccountNumberID", "CardAccount")) v.over(t(d.uzly[i].p).size() <= 10, "BR-51");
  for (const auto& a : d.vsetky("Delivery/DeliveryLocation/Address"))
    v.over(ex(a, "Country/IdentificationCode"), "BR-57");
  for (int i : d.podlaMena("AdditionalItemProperty")) {
    const Prvok p = d.uzly[i].p;
    v.over(ex(p, "Name") && ex(p, "Value"), "BR-54");
  }
  {
    // Item/CommodityClassification/ItemClassificationCode and Item/StandardItemIdentification/ID of
    // a line: found from the elements up.
    const auto idFaktury = d.id("InvoiceLine"), idDobropisu = d.id("CreditNoteLine"), idItem = d.id("Item");
    // Walks up three parents: the named element (CommodityClassification or
    // StandardItemIdentification), then Item, then a line that is itself a direct child of node 0.
    auto naRiadku = [&](int i, std::uint32_t idRodica) {
      const int a = d.uzly[i].rodic;
      if (a < 0 || d.uzly[a].idMena != idRodica) return false;
      const int b = d.uzly[a].rodic;
      if (b < 0 || d.uzly[b].idMena != idItem) return false;
      const int c = d.uzly[b].rodic;
      return c >= 0 && d.uzly[c].rodic == 0 && (d.uzly[c].idMena == idFaktury || d.uzly[c].idMena == idDobropisu);
    };
    const auto idKlasifikacie = d.id("CommodityClassification"), idTovaru = d.id("StandardItemIdentification");
    for (int i : d.sMenom("ItemClassificationCode"))
      if (naRiadku(i, idKlasifikacie)) v.over(d.uzly[i].p.atributPohlad("listID").has_value(), "BR-65");
    for (int i : d.sMenom("ID"))
      if (naRiadku(i, idTovaru)) v.over(d.uzly[i].p.atributPohlad("schemeID").has_value(), "BR-64");
  }
  for (const auto& p : d.deti("PayeeParty")) {
    // Texts are compared raw, so names differing only in surrounding whitespace count as
    // different.
    auto rovnake = [](const std::vector<Prvok>& a, const std::vector<Prvok>& b) {
      for (const auto& x : a)
        for (const auto& y : b)
          if (x.surovyText() == y.surovyText()) return true;
      return false;
    };
    v.over(ex(p, "PartyName/Name") &&
               !rovnake(p.vsetky("PartyName/Name"), d.vsetky("AccountingSupplierParty/Party/PartyName/Name")) &&
               !rovnake(p.vsetky("PartyIdentification/ID"),
                        d.vsetky("AccountingSupplierParty/Party/PartyIdentification/ID")),
           "BR-17");
  }
  for (int i : d.podlaMena("PaymentMeans")) {
    const Prvok pm = d.uzly[i].p;
    bool prevod = false;
    // Any one of several PaymentMeansCode children reading exactly "30" or "58" makes every
    // PayeeFinancialAccount need an ID.
    for (const auto& c : pm.deti("PaymentMeansCode")) prevod = prevod || c.surovyText() == "30" || c.surovyText() == "58";
    if (prevod)
      for (const auto& u : pm.deti("PayeeFinancialAccount")) v.over(maText(u, "ID"), "BR-50");
    v.over(ex(pm, "PaymentMeansCode"), "BR-49");
    const auto kod = t(pm, "PaymentMeansCode");
    v.over((kod != "30" && kod != "58") || ex(pm, "PayeeFinancialAccount/ID"), "BR-61");
  }
  for (int i : d.podlaMena("BillingReference")) v.over(ex(d.uzly[i].p, "InvoiceDocumentReference/ID"), "BR-55");
  for (const auto& s : d.deti("AccountingSupplierParty")) {
    bool vat = false, id = false;
    for (const auto& x : s.vsetky("Party/PartyTaxScheme")) vat = vat || (jeVat(x) && ex(x, "CompanyID"));
    // An identifier without a schemeID counts, because the missing attribute compares as "", which
    // is not "SEPA".
    for (const auto& x : s.vsetky("Party/PartyIdentification/ID")) id = id || x.atributPohlad("schemeID").value_or("") != "SEPA";
    v.over(vat || id || ex(s, "Party/PartyLegalEntity/CompanyID"), "BR-CO-26");
  }
  for (const auto& z : d.deti("TaxRepresentativeParty")) {
    v.over(maText(z, "PartyName/Name"), "BR-18");
    v.over(ex(z, "PostalAddress"), "BR-19");
    bool vat = false;
    // Only direct PartyTaxScheme children of the representative are considered.
    for (const auto& x : z.deti("PartyTaxScheme")) vat = vat || (jeVat(x) && ex(x, "CompanyID"));
    v.over(vat, "BR-56");
    for (const auto& a : z.deti("PostalAddress")) v.over(maText(a, "Country/IdentificationCode"), "BR-20");
  }
}

}  // namespace kvadrel::pravidla
