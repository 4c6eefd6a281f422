// EN 16931 code-list rules (BR-CL-) on a UBL document: each coded value in its official list.
#include <algorithm>
#include <string>

#include "checks/pravidla/spolocne.h"

namespace kvadrel::pravidla {

// For each node whose name this pass judges, checks one coded value (the text or an attribute)
// against one rule's list. For names shared by several rules, such as ID, the parent's name picks
// the rule.
void kodyUbl(const Dokument& d, Porusenia& v) {
  // Each rule's list, looked up once.
  static const Kody& kCl01 = kodyPravidla("BR-CL-01");
  // The credit note type code has its own list under "BR-CL-01/2", but a miss is still reported as
  // BR-CL-01 (see the kTypDobropisu case).
  static const Kody& kCl01_2 = kodyPravidla("BR-CL-01/2");
  static const Kody& kCl03 = kodyPravidla("BR-CL-03");
  static const Kody& kCl04 = kodyPravidla("BR-CL-04");
  static const Kody& kCl05 = kodyPravidla("BR-CL-05");
  static const Kody& kCl06 = kodyPravidla("BR-CL-06");
  static const Kody& kCl07 = kodyPravidla("BR-CL-07");
  static const Kody& kCl08 = kodyPravidla("BR-CL-08");
  static const Kody& kCl10 = kodyPravidla("BR-CL-10");
  static const Kody& kCl11 = kodyPravidla("BR-CL-11");
  static const Kody& kCl13 = kodyPravidla("BR-CL-13");
  static const Kody& kCl14 = kodyPravidla("BR-CL-14");
  static const Kody& kCl16 = kodyPravidla("BR-CL-16");
  static const Kody& kCl17 = kodyPravidla("BR-CL-17");
  static const Kody& kCl18 = kodyPravidla("BR-CL-18");
  static const Kody& kCl19 = kodyPravidla("BR-CL-19");
  static const Kody& kCl20 = kodyPravidla("BR-CL-20");
  static const Kody& kCl21 = kodyPravidla("BR-CL-21");
  static const Kody& kCl22 = kodyPravidla("BR-CL-22");
  static const Kody& kCl23 = kodyPravidla("BR-CL-23");
  static const Kody& kCl25 = kodyPravidla("BR-CL-25");
  static const Kody& kCl26 = kodyPravidla("BR-CL-26");
  // The names this pass judges, told apart by their ids.
  enum : std::uint8_t {
    // Ids start at 1 so that 0 in druh means "not judged here" and the node is skipped. Several
    // names share one id: every amount maps to kSuma and every quantity to kMnozstvo.
    kTypFaktury = 1, kTypDobropisu, kSuma, kMena, kMenaDane, kPopis, kId, kPoznamka, kFirma, kKlasifikacia, kKrajina,
    kSposob, kDovod, kDovodOslobodenia, kMnozstvo, kPriloha, kEndpoint
  };
  // druh is indexed by a node's name id (u.idMena) and gives its kind, or 0 for any name not
  // listed.
  const auto druh = d.druhy({{"InvoiceTypeCode", kTypFaktury}, {"CreditNoteTypeCode", kTypDobropisu}, {"Amount", kSuma},
                             {"BaseAmount", kSuma}, {"PriceAmount", kSuma}, {"TaxAmount", kSuma}, {"TaxableAmount", kSuma},
                             {"LineExtensionAmount", kSuma}, {"TaxExclusiveAmount", kSuma}, {"TaxInclusiveAmount", kSuma},
                             {"AllowanceTotalAmount", kSuma}, {"ChargeTotalAmount", kSuma}, {"PrepaidAmount", kSuma},
                             {"PayableRoundingAmount", kSuma}, {"PayableAmount", kSuma}, {"DocumentCurrencyCode", kMena},
                             {"TaxCurrencyCode", kMenaDane}, {"DescriptionCode", kPopis}, {"ID", kId}, {"Note", kPoznamka},
                             {"CompanyID", kFirma}, {"ItemClassificationCode", kKlasifikacia}, {"IdentificationCode", kKrajina},
                             {"PaymentMeansCode", kSposob}, {"AllowanceChargeReasonCode", kDovod},
                             {"TaxExemptionReasonCode", kDovodOslobodenia}, {"InvoicedQuantity", kMnozstvo},
                             {"BaseQuantity", kMnozstvo}, {"CreditedQuantity", kMnozstvo},
                             {"EmbeddedDocumentBinaryObject", kPriloha}, {"EndpointID", kEndpoint}});
  // Parent name ids, compared with d.idRodica(i) to decide which rule an element falls under.
  const auto idPeriody = d.id("InvoicePeriod"), idDalsiehoOdkazu = d.id("AdditionalDocumentReference"),
             idOdkazu = d.id("DocumentReference"), idIdentifikacie = d.id("PartyIdentification"),
             idPravnickej = d.id("PartyLegalEntity"), idKlasifikacie = d.id("CommodityClassification"),
             idKrajiny = d.id("Country"), idPovodu = d.id("OriginCountry"), idSposobu = d.id("PaymentMeans"),
             idKategorie = d.id("TaxCategory"), idKategorieRiadku = d.id("ClassifiedTaxCategory"),
             idZlavy = d.id("AllowanceCharge"), idTovaru = d.id("StandardItemIdentification"),
             idMiesta = d.id("DeliveryLocation"), idDodavatela = d.id("AccountingSupplierParty"),
             idPrijemcu = d.id("PayeeParty");
  // Attribute name ids, passed to atributPohlad.
  const auto idMeny = d.id("currencyID"), idSchemy = d.id("schemeID"), idZoznamu = d.id("listID"),
             idJednotky = d.id("unitCode"), idMime = d.id("mimeCode");
  // Amounts mostly repeat one currency: its lookup in the list is kept.
  std::string_view poslednaMena;
  // poslednaZnama marks that a lookup has happened. Without it, a first empty currencyID would
  // equal the default empty poslednaMena and return the default false with no lookup at all.
  bool poslednaOk = false, poslednaZnama = false;
  // Only the last currency is kept. For the amounts EUR, EUR, USD, EUR the list is consulted three
  // times, and only the second EUR reuses the earlier answer.
  auto menaOk = [&](std::string_view m) {
    if (!poslednaZnama || m != poslednaMena) {
      poslednaMena = m;
      poslednaOk = kCl03.obsahujeNormalizovany(m);
      poslednaZnama = true;
    }
    return poslednaOk;
  };
  // The index i serves both uzly and the parent lookups idRodica and rodic, so it must stay the
  // node's position in d.uzly.
  for (int i = 0; i < static_cast<int>(d.uzly.size()); ++i) {
    const auto& u = d.uzly[i];
    const auto k = druh[u.idMena];
    if (!k) continue;
    const Prvok p = u.p;
    const auto rodic = d.idRodica(i);
    switch (k) {
      case kTypFaktury: v.over(kCl01.obsahujeNormalizovany(p.surovyText()), "BR-CL-01"); break;
      case kTypDobropisu: v.over(kCl01_2.obsahujeNormalizovany(p.surovyText()), "BR-CL-01"); break;
      // An amount without currencyID passes "" to menaOk, so the result is whatever the list
      // answers for an empty code.
      case kSuma: v.over(menaOk(p.atributPohlad(idMeny).value_or("")), "BR-CL-03"); break;
      case kMena: v.over(kCl04.obsahujeNormalizovany(p.surovyText()), "BR-CL-04"); break;
      case kMenaDane: v.over(kCl05.obsahujeNormalizovany(p.surovyText()), "BR-CL-05"); break;
      case kPopis:
        // DescriptionCode is checked only under InvoicePeriod. Elsewhere it is ignored.
        if (rodic == idPeriody) v.over(kCl06.obsahujeNormalizovany(p.surovyText()), "BR-CL-06");
        break;
      // Each branch below tests a different parent name, so one ID element is judged by at most
      // one rule.
      case kId:
        // BR-CL-07 applies only to a reference whose DocumentTypeCode is "130", and only when the
        // ID carries a schemeID.
        if ((rodic == idDalsiehoOdkazu || rodic == idOdkazu) && t(d.rodic(i), "DocumentTypeCode") == "130")
          if (const auto s = p.atributPohlad(idSchemy)) v.over(kCl07.obsahujeNormalizovany(*s), "BR-CL-07");
        if (rodic == idIdentifikacie)
          if (const auto s = p.atributPohlad(idSchemy)) {
            // A scheme missing from the list still passes when it is "SEPA" (after trimming) and
            // the ID sits anywhere under AccountingSupplierParty or PayeeParty. The walk climbs
            // ancestors from the parent until the index turns negative.
            bool sepa = false;
            if (nsp(*s) == "SEPA")
              for (int a = u.rodic; a >= 0; a = d.uzly[a].rodic)
                sepa = sepa || d.uzly[a].idMena == idDodavatela || d.uzly[a].idMena == idPrijemcu;
            v.over(kCl10.obsahujeNormalizovany(*s) || sepa, "BR-CL-10");
          }
        if (rodic == idKategorie) v.over(kCl17.obsahujeNormalizovany(p.surovyText()), "BR-CL-17");
        if (rodic == idKategorieRiadku) v.over(kCl18.obsahujeNormalizovany(p.surovyText()), "BR-CL-18");
        if (rodic == idTovaru)
          if (const auto s = p.atributPohlad(idSchemy)) v.over(kCl21.obsahujeNormalizovany(*s), "BR-CL-21");
        if (rodic == idMiesta)
          if (const auto s = p.atributPohlad(idSchemy)) v.over(kCl26.obsahujeNormalizovany(*s), "BR-CL-26");
        break;
      case kPoznamka:
        // Only a Note whose parent is node 0 is read.
        if (u.rodic == 0) {
          // A subject code between two '#' at the start of the note.
          const auto text = p.surovyText();
          // The search takes the first '#' anywhere in the text, not only at position 0.
          const auto b = text.find('#');
          if (b != std::string_view::npos) {
            const auto e = text.find('#', b + 1);
            // For "#ABC#rest", b is 0 and e is 4, so e - b - 1 is 3 and "ABC" is looked up. A text
            // with no closing '#', or with a code of any other length, is not checked.
            if (e != std::string_view::npos && e - b - 1 == 3)
              v.over(kCl08.obsahujeNormalizovany(text.substr(b + 1, 3)), "BR-CL-08");
          }
        }
        break;
      case kFirma:
        if (rodic == idPravnickej)
          if (const auto s = p.atributPohlad(idSchemy)) v.over(kCl11.obsahujeNormalizovany(*s), "BR-CL-11");
        break;
      case kKlasifikacia:
        if (rodic == idKlasifikacie)
          if (const auto s = p.atributPohlad(idZoznamu)) v.over(kCl13.obsahujeNormalizovany(*s), "BR-CL-13");
        break;
      case kKrajina:
        if (rodic == idKrajiny || rodic == idPovodu)
          v.over(kCl14.obsahujeNormalizovany(p.surovyText()), rodic == idKrajiny ? "BR-CL-14" : "BR-CL-15");
        break;
      case kSposob:
        if (rodic == idSposobu) v.over(kCl16.obsahujeNormalizovany(p.surovyText()), "BR-CL-16");
        break;
      case kDovod:
        if (rodic == idZlavy) {
          // When the indicator equals neither false nor true, no rule is checked.
          const auto ind = indikator(d.rodic(i));
          if (ind == false) v.over(kCl19.obsahujeNormalizovany(p.surovyText()), "BR-CL-19");
          if (ind == true) v.over(kCl20.obsahujeNormalizovany(p.surovyText()), "BR-CL-20");
        }
        break;
      // Every TaxExemptionReasonCode is checked, whatever its parent.
      case kDovodOslobodenia: v.over(kCl22.obsahujeNormalizovany(p.surovyText()), "BR-CL-22"); break;
      case kMnozstvo:
        if (const auto s = p.atributPohlad(idJednotky)) v.over(kCl23.obsahujeNormalizovany(*s), "BR-CL-23");
        break;
      case kPriloha:
        // BR-CL-24 is decided by jeMimeTyp rather than by a code list.
        if (const auto s = p.atributPohlad(idMime)) v.over(jeMimeTyp(*s), "BR-CL-24");
        break;
      case kEndpoint:
        if (const auto s = p.atributPohlad(idSchemy)) v.over(kCl25.obsahujeNormalizovany(*s), "BR-CL-25");
        break;
      default: break;
    }
  }
}

}  // namespace kvadrel::pravidla
