// EN 16931 code-list rules (BR-CL-) on a UBL document: each coded value in its official list.
#include <algorithm>
#include <string>

#include "checks/pravidla/spolocne.h"

namespace kvadrel::pravidla {

namespace {
bool kod(std::string_view id, std::string_view hodnota) { return vZozname(kodyPravidla(id), nsp(hodnota)); }
}  // namespace

void kodyUbl(const Dokument& d, Porusenia& v) {
  for (int i = 0; i < static_cast<int>(d.uzly.size()); ++i) {
    const auto& u = d.uzly[i];
    const Prvok p = u.p;
    const auto m = u.meno;
    const auto rodic = d.menoRodica(i);
    const auto text = p.surovyText();
    if (m == "InvoiceTypeCode") v.over(kod("BR-CL-01", text), "BR-CL-01");
    if (m == "CreditNoteTypeCode") v.over(kod("BR-CL-01/2", text), "BR-CL-01");
    if (m == "Amount" || m == "BaseAmount" || m == "PriceAmount" || m == "TaxAmount" || m == "TaxableAmount" ||
        m == "LineExtensionAmount" || m == "TaxExclusiveAmount" || m == "TaxInclusiveAmount" ||
        m == "AllowanceTotalAmount" || m == "ChargeTotalAmount" || m == "PrepaidAmount" ||
        m == "PayableRoundingAmount" || m == "PayableAmount")
      v.over(kod("BR-CL-03", p.atributAkoJe("currencyID").value_or("")), "BR-CL-03");
    if (m == "DocumentCurrencyCode") v.over(kod("BR-CL-04", text), "BR-CL-04");
    if (m == "TaxCurrencyCode") v.over(kod("BR-CL-05", text), "BR-CL-05");
    if (m == "DescriptionCode" && rodic == "InvoicePeriod") v.over(kod("BR-CL-06", text), "BR-CL-06");
    if (m == "ID" && (rodic == "AdditionalDocumentReference" || rodic == "DocumentReference") &&
        t(d.rodic(i), "DocumentTypeCode") == "130")
      if (const auto s = p.atributAkoJe("schemeID")) v.over(kod("BR-CL-07", *s), "BR-CL-07");
    if (m == "Note" && u.rodic == 0) {
      // A subject code between two '#' at the start of the note.
      const auto b = text.find('#');
      if (b != std::string_view::npos) {
        const auto e = text.find('#', b + 1);
        if (e != std::string_view::npos && e - b - 1 == 3) v.over(kod("BR-CL-08", text.substr(b + 1, 3)), "BR-CL-08");
      }
    }
    if (m == "ID" && rodic == "PartyIdentification")
      if (const auto s = p.atributAkoJe("schemeID")) {
        bool sepa = false;
        if (nsp(*s) == "SEPA")
          for (int a = u.rodic; a >= 0; a = d.uzly[a].rodic)
            sepa = sepa || d.uzly[a].meno == "AccountingSupplierParty" || d.uzly[a].meno == "PayeeParty";
        v.over(kod("BR-CL-10", *s) || sepa, "BR-CL-10");
      }
    if (m == "CompanyID" && rodic == "PartyLegalEntity")
      if (const auto s = p.atributAkoJe("schemeID")) v.over(kod("BR-CL-11", *s), "BR-CL-11");
    if (m == "ItemClassificationCode" && rodic == "CommodityClassification")
      if (const auto s = p.atributAkoJe("listID")) v.over(kod("BR-CL-13", *s), "BR-CL-13");
    if (m == "IdentificationCode" && (rodic == "Country" || rodic == "OriginCountry"))
      v.over(kod("BR-CL-14", text), rodic == "Country" ? "BR-CL-14" : "BR-CL-15");
    if (m == "PaymentMeansCode" && rodic == "PaymentMeans") v.over(kod("BR-CL-16", text), "BR-CL-16");
    if (m == "ID" && rodic == "TaxCategory") v.over(kod("BR-CL-17", text), "BR-CL-17");
    if (m == "ID" && rodic == "ClassifiedTaxCategory") v.over(kod("BR-CL-18", text), "BR-CL-18");
    if (m == "AllowanceChargeReasonCode" && rodic == "AllowanceCharge") {
      const auto ind = indikator(d.rodic(i));
      if (ind == false) v.over(kod("BR-CL-19", text), "BR-CL-19");
      if (ind == true) v.over(kod("BR-CL-20", text), "BR-CL-20");
    }
    if (m == "ID" && rodic == "StandardItemIdentification")
      if (const auto s = p.atributAkoJe("schemeID")) v.over(kod("BR-CL-21", *s), "BR-CL-21");
    if (m == "TaxExemptionReasonCode") v.over(kod("BR-CL-22", text), "BR-CL-22");
    if (m == "InvoicedQuantity" || m == "BaseQuantity" || m == "CreditedQuantity")
      if (const auto s = p.atributAkoJe("unitCode")) v.over(kod("BR-CL-23", *s), "BR-CL-23");
    if (m == "EmbeddedDocumentBinaryObject")
      if (const auto s = p.atributAkoJe("mimeCode")) {
        static constexpr std::string_view kMime[] = {
            "application/pdf", "image/png", "image/jpeg", "text/csv",
            "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
            "application/vnd.oasis.opendocument.spreadsheet"};
        v.over(std::find(std::begin(kMime), std::end(kMime), *s) != std::end(kMime), "BR-CL-24");
      }
    if (m == "EndpointID")
      if (const auto s = p.atributAkoJe("schemeID")) v.over(kod("BR-CL-25", *s), "BR-CL-25");
    if (m == "ID" && rodic == "DeliveryLocation")
      if (const auto s = p.atributAkoJe("schemeID")) v.over(kod("BR-CL-26", *s), "BR-CL-26");
  }
}

}  // namespace kvadrel::pravidla
