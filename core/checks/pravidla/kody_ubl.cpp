// EN 16931 code-list rules (BR-CL-) on a UBL document: each coded value in its official list.
#include <algorithm>
#include <string>

#include "checks/pravidla/spolocne.h"

namespace kvadrel::pravidla {

void kodyUbl(const Dokument& d, Porusenia& v) {
  // Each rule's list, looked up once.
  static const Kody& kCl01 = kodyPravidla("BR-CL-01");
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
  const auto maska = d.maska({"InvoiceTypeCode", "CreditNoteTypeCode", "Amount", "BaseAmount", "PriceAmount", "TaxAmount", "TaxableAmount", "LineExtensionAmount", "TaxExclusiveAmount", "TaxInclusiveAmount", "AllowanceTotalAmount", "ChargeTotalAmount", "PrepaidAmount", "PayableRoundingAmount", "PayableAmount", "DocumentCurrencyCode",
                              "TaxCurrencyCode", "DescriptionCode", "ID", "Note", "CompanyID", "ItemClassificationCode",
                              "IdentificationCode", "PaymentMeansCode", "AllowanceChargeReasonCode", "TaxExemptionReasonCode",
                              "InvoicedQuantity", "BaseQuantity", "CreditedQuantity", "EmbeddedDocumentBinaryObject", "EndpointID"});
  for (int i = 0; i < static_cast<int>(d.uzly.size()); ++i) {
    const auto& u = d.uzly[i];
    if (!maska[u.idMena]) continue;
    const Prvok p = u.p;
    const auto m = u.meno;
    const auto rodic = d.menoRodica(i);
    const auto text = p.surovyText();
    if (m == "InvoiceTypeCode") v.over(kCl01.obsahujeNormalizovany(text), "BR-CL-01");
    if (m == "CreditNoteTypeCode") v.over(kCl01_2.obsahujeNormalizovany(text), "BR-CL-01");
    if (m == "Amount" || m == "BaseAmount" || m == "PriceAmount" || m == "TaxAmount" || m == "TaxableAmount" ||
        m == "LineExtensionAmount" || m == "TaxExclusiveAmount" || m == "TaxInclusiveAmount" ||
        m == "AllowanceTotalAmount" || m == "ChargeTotalAmount" || m == "PrepaidAmount" ||
        m == "PayableRoundingAmount" || m == "PayableAmount")
      v.over(kCl03.obsahujeNormalizovany(p.atributPohlad("currencyID").value_or("")), "BR-CL-03");
    if (m == "DocumentCurrencyCode") v.over(kCl04.obsahujeNormalizovany(text), "BR-CL-04");
    if (m == "TaxCurrencyCode") v.over(kCl05.obsahujeNormalizovany(text), "BR-CL-05");
    if (m == "DescriptionCode" && rodic == "InvoicePeriod") v.over(kCl06.obsahujeNormalizovany(text), "BR-CL-06");
    if (m == "ID" && (rodic == "AdditionalDocumentReference" || rodic == "DocumentReference") &&
        t(d.rodic(i), "DocumentTypeCode") == "130")
      if (const auto s = p.atributPohlad("schemeID")) v.over(kCl07.obsahujeNormalizovany(*s), "BR-CL-07");
    if (m == "Note" && u.rodic == 0) {
      // A subject code between two '#' at the start of the note.
      const auto b = text.find('#');
      if (b != std::string_view::npos) {
        const auto e = text.find('#', b + 1);
        if (e != std::string_view::npos && e - b - 1 == 3) v.over(kCl08.obsahujeNormalizovany(text.substr(b + 1, 3)), "BR-CL-08");
      }
    }
    if (m == "ID" && rodic == "PartyIdentification")
      if (const auto s = p.atributPohlad("schemeID")) {
        bool sepa = false;
        if (nsp(*s) == "SEPA")
          for (int a = u.rodic; a >= 0; a = d.uzly[a].rodic)
            sepa = sepa || d.uzly[a].meno == "AccountingSupplierParty" || d.uzly[a].meno == "PayeeParty";
        v.over(kCl10.obsahujeNormalizovany(*s) || sepa, "BR-CL-10");
      }
    if (m == "CompanyID" && rodic == "PartyLegalEntity")
      if (const auto s = p.atributPohlad("schemeID")) v.over(kCl11.obsahujeNormalizovany(*s), "BR-CL-11");
    if (m == "ItemClassificationCode" && rodic == "CommodityClassification")
      if (const auto s = p.atributPohlad("listID")) v.over(kCl13.obsahujeNormalizovany(*s), "BR-CL-13");
    if (m == "IdentificationCode" && (rodic == "Country" || rodic == "OriginCountry"))
      v.over(kCl14.obsahujeNormalizovany(text), rodic == "Country" ? "BR-CL-14" : "BR-CL-15");
    if (m == "PaymentMeansCode" && rodic == "PaymentMeans") v.over(kCl16.obsahujeNormalizovany(text), "BR-CL-16");
    if (m == "ID" && rodic == "TaxCategory") v.over(kCl17.obsahujeNormalizovany(text), "BR-CL-17");
    if (m == "ID" && rodic == "ClassifiedTaxCategory") v.over(kCl18.obsahujeNormalizovany(text), "BR-CL-18");
    if (m == "AllowanceChargeReasonCode" && rodic == "AllowanceCharge") {
      const auto ind = indikator(d.rodic(i));
      if (ind == false) v.over(kCl19.obsahujeNormalizovany(text), "BR-CL-19");
      if (ind == true) v.over(kCl20.obsahujeNormalizovany(text), "BR-CL-20");
    }
    if (m == "ID" && rodic == "StandardItemIdentification")
      if (const auto s = p.atributPohlad("schemeID")) v.over(kCl21.obsahujeNormalizovany(*s), "BR-CL-21");
    if (m == "TaxExemptionReasonCode") v.over(kCl22.obsahujeNormalizovany(text), "BR-CL-22");
    if (m == "InvoicedQuantity" || m == "BaseQuantity" || m == "CreditedQuantity")
      if (const auto s = p.atributPohlad("unitCode")) v.over(kCl23.obsahujeNormalizovany(*s), "BR-CL-23");
    if (m == "EmbeddedDocumentBinaryObject")
      if (const auto s = p.atributPohlad("mimeCode")) v.over(jeMimeTyp(*s), "BR-CL-24");
    if (m == "EndpointID")
      if (const auto s = p.atributPohlad("schemeID")) v.over(kCl25.obsahujeNormalizovany(*s), "BR-CL-25");
    if (m == "ID" && rodic == "DeliveryLocation")
      if (const auto s = p.atributPohlad("schemeID")) v.over(kCl26.obsahujeNormalizovany(*s), "BR-CL-26");
  }
}

}  // namespace kvadrel::pravidla
