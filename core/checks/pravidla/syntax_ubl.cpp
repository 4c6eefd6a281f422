// The UBL syntax binding of EN 16931: elements not to be used (UBL-CR-), cardinalities (UBL-SR-) and
// data types (UBL-DT-).
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "checks/pravidla/data.h"
#include "checks/pravidla/spolocne.h"

namespace kvadrel::pravidla {

namespace {

std::vector<std::string_view> casti(std::string_view c) {
  std::vector<std::string_view> r;
  std::size_t i = 0;
  while (i <= c.size()) {
    auto j = c.find('/', i);
    if (j == std::string_view::npos) j = c.size();
    if (j > i) r.push_back(c.substr(i, j - i));
    i = j + 1;
  }
  return r;
}

// A forbidden element or attribute: the local names along its path, the attribute (empty for an
// element), and whether the path may start anywhere ("//") or starts below the document element.
// A rooted path without a line is looked up from the document element down (`zhora`); the others
// from the elements of the last name up.
struct Cesta {
  std::vector<std::string_view> mena;
  std::vector<int> poradie;  // each name's place among all names of the paths (kRiadok for "Line")
  std::string_view atribut;
  bool vsade = false;
  bool zhora = false;
};

Cesta rozober(std::string_view cesta) {
  Cesta c;
  c.vsade = cesta.starts_with("//");
  c.mena = casti(cesta);
  if (!c.mena.empty() && c.mena.back().starts_with("@")) {
    c.atribut = c.mena.back().substr(1);
    c.mena.pop_back();
  }
  c.zhora = !c.vsade && !c.mena.empty() && std::find(c.mena.begin(), c.mena.end(), "Line") == c.mena.end();
  return c;
}

constexpr int kRiadokPoradie = -1;
constexpr std::uint32_t kRiadok = XmlStrom::kZiadneMeno - 1;  // "Line": either line element

// What the search needs of a document: the ids of the paths' names (by their place among them,
// `kZiadneMeno` for a name no element has) and of the line elements.
struct IdyDokumentu {
  std::vector<std::uint32_t> mien;
  std::uint32_t faktury, dobropisu;
};

// Is there an element (or an attribute) along the path? Its names are compared by their ids in the
// document; a path with a name no element has cannot be there.
bool najdene(const Dokument& d, const Cesta& c, const IdyDokumentu& idy) {
  const auto& s = c.mena;
  if (!c.atribut.empty() && !d.maAtribut(c.atribut)) return false;
  const auto idAtributu = c.atribut.empty() ? XmlStrom::kZiadneMeno : d.id(c.atribut);
  auto sedi = [&](int i) { return c.atribut.empty() || d.uzly[i].p.atributPohlad(idAtributu).has_value(); };
  if (s.empty()) {  // "//@name": any element with the attribute
    for (int i = 0; i < static_cast<int>(d.uzly.size()); ++i)
      if (sedi(i)) return true;
    return false;
  }
  std::uint32_t ids[32];
  if (s.size() > std::size(ids)) return false;
  for (std::size_t k = 0; k < s.size(); ++k) {
    ids[k] = c.poradie[k] == kRiadokPoradie ? kRiadok : idy.mien[c.poradie[k]];
    if (ids[k] == XmlStrom::kZiadneMeno) return false;
  }
  const auto idFaktury = idy.faktury, idDobropisu = idy.dobropisu;
  auto meno = [&](int u, std::uint32_t id) {
    const auto m = d.uzly[u].idMena;
    return id == kRiadok ? (m == idFaktury || m == idDobropisu) : m == id;
  };
  auto skus = [&](int i) {
    // Walk up the parents against the path.
    int u = i;
    for (int k = static_cast<int>(s.size()) - 1; k >= 0; --k) {
      if (u < 0 || !meno(u, ids[k])) return false;
      u = d.uzly[u].rodic;
    }
    if (!c.vsade && u != 0) return false;  // rooted: the path starts below the document element
    return sedi(i);
  };
  if (c.zhora) {
    // From the document element's children down, in document order.
    auto dole = [&](auto&& self, int i, std::size_t k) -> bool {
      if (k == s.size()) return sedi(i);
      bool r = false;
      d.preDeti(i, [&](int j) { r = r || (d.uzly[j].idMena == ids[k] && self(self, j, k + 1)); });
      return r;
    };
    for (int i : d.sMenom(ids[0]))
      if (d.uzly[i].rodic == 0 && dole(dole, i, 1)) return true;
    return false;
  }
  auto skusMeno = [&](std::uint32_t id) {
    for (int i : d.sMenom(id))
      if (skus(i)) return true;
    return false;
  };
  if (ids[s.size() - 1] == kRiadok) return skusMeno(idFaktury) || skusMeno(idDobropisu);
  return skusMeno(ids[s.size() - 1]);
}

// The forbidden paths parsed once, and for each local name that ends a path the paths it ends (an
// attribute of any element under ""; "Line" under both line names).
struct Zakazane {
  std::vector<Cesta> cesty;
  std::unordered_map<std::string_view, std::vector<int>> podlaMena;
  std::unordered_map<std::string_view, int> poradieMena;  // every name of the paths, numbered
};

const Zakazane& zakazane() {
  static const Zakazane z = [] {
    Zakazane r;
    for (const auto& p : zakazanePrvky()) {
      const int i = static_cast<int>(r.cesty.size());
      r.cesty.push_back(rozober(p.cesta));
      auto& c = r.cesty.back();
      for (const auto meno : c.mena)
        c.poradie.push_back(meno == "Line" ? kRiadokPoradie
                                           : r.poradieMena.emplace(meno, static_cast<int>(r.poradieMena.size())).first->second);
      const auto& m = c.mena;
      if (m.empty()) {
        r.podlaMena[""].push_back(i);
      } else if (m.back() == "Line") {
        r.podlaMena["InvoiceLine"].push_back(i);
        r.podlaMena["CreditNoteLine"].push_back(i);
      } else {
        r.podlaMena[m.back()].push_back(i);
      }
    }
    return r;
  }();
  return z;
}

// At most one element along the path, below the document element.
struct Najviac {
  const char* id;
  const char* cesta;
};
constexpr Najviac kNaDoklade[] = {
    {"UBL-SR-01", "ContractDocumentReference/ID"},
    {"UBL-SR-02", "ReceiptDocumentReference/ID"},
    {"UBL-SR-03", "DespatchDocumentReference/ID"},
    {"UBL-SR-05", "PaymentTerms/Note"},
    {"UBL-SR-08", "InvoicePeriod"},
    {"UBL-SR-09", "AccountingSupplierParty/Party/PartyLegalEntity/RegistrationName"},
    {"UBL-SR-10", "AccountingSupplierParty/Party/PartyName/Name"},
    {"UBL-SR-11", "AccountingSupplierParty/Party/PartyLegalEntity/CompanyID"},
    {"UBL-SR-14", "AccountingSupplierParty/Party/PartyLegalEntity/CompanyLegalForm"},
    {"UBL-SR-15", "AccountingCustomerParty/Party/PartyLegalEntity/RegistrationName"},
    {"UBL-SR-16", "AccountingCustomerParty/Party/PartyIdentification/ID"},
    {"UBL-SR-17", "AccountingCustomerParty/Party/PartyLegalEntity/CompanyID"},
    {"UBL-SR-24", "Delivery"},
    {"UBL-SR-39", "ProjectReference/ID"},
    {"UBL-SR-40", "AccountingCustomerParty/Party/PartyName/Name"},
    {"UBL-SR-45", "PaymentMeans/PaymentDueDate"},
    {"UBL-SR-49", "InvoicePeriod/DescriptionCode"},
    {"UBL-SR-54", "PaymentMeans/CardAccount"},
    {"UBL-SR-55", "PaymentMeans/PaymentMandate"},
    {"UBL-SR-56", "OriginatorDocumentReference/ID"},
};
constexpr Najviac kNaRiadku[] = {
    {"UBL-SR-34", "Note"},
    {"UBL-SR-35", "OrderLineReference/LineID"},
    {"UBL-SR-36", "InvoicePeriod"},
    {"UBL-SR-37", "Price/AllowanceCharge/Amount"},
    {"UBL-SR-50", "Item/Description"},
    {"UBL-SR-52", "DocumentReference"},
};
// Attributes that should not be present anywhere.
constexpr Najviac kAtributy[] = {
    {"UBL-DT-08", "schemeName"}, {"UBL-DT-09", "schemeAgencyName"}, {"UBL-DT-10", "schemeDataURI"},
    {"UBL-DT-11", "schemeURI"}, {"UBL-DT-12", "format"}, {"UBL-DT-13", "unitCodeListIdentifier"},
    {"UBL-DT-14", "unitCodeListAgencyIdentifier"}, {"UBL-DT-15", "unitCodeListAgencyName"},
    {"UBL-DT-16", "listAgencyName"}, {"UBL-DT-17", "listName"}, {"UBL-DT-19", "languageID"},
    {"UBL-DT-20", "listURI"}, {"UBL-DT-21", "listSchemeURI"}, {"UBL-DT-22", "languageLocaleID"},
    {"UBL-DT-23", "uri"}, {"UBL-DT-24", "currencyCodeListVersionID"}, {"UBL-DT-25", "characterSetCode"},
    {"UBL-DT-26", "encodingCode"}, {"UBL-DT-27", "schemeAgencyID"}, {"UBL-DT-28", "listAgencyID"},
};

std::size_t pocetVat(Prvok strana, bool vat) {
  std::size_t n = 0;
  for (const auto& s : strana.deti("PartyTaxScheme")) {
    bool jeVatSchema = false;
    for (const auto& x : s.vsetky("TaxScheme/ID")) jeVatSchema = jeVatSchema || velke(std::string(x.surovyText())) == "VAT";
    if (jeVatSchema == vat) n += s.deti("CompanyID").size();
  }
  return n;
}

}  // namespace

void syntaxUbl(const Dokument& d, Porusenia& v) {
  const Prvok r = d.koren;
  const bool dobropis = r.lokalneMeno() == "CreditNote";

  // Elements that shall not be used.
  {
    // Only the paths that end in a name the document has are tried; found ones in the table's order.
    const auto& z = zakazane();
    std::vector<char> najdenePrvky(z.cesty.size(), 0);
    const auto mena = d.mena();
    IdyDokumentu idy{std::vector<std::uint32_t>(z.poradieMena.size(), XmlStrom::kZiadneMeno), d.id("InvoiceLine"),
                     d.id("CreditNoteLine")};
    for (const auto meno : mena)
      if (const auto it = z.poradieMena.find(meno); it != z.poradieMena.end()) idy.mien[it->second] = d.id(meno);
    auto skus = [&](std::string_view meno) {
      const auto it = z.podlaMena.find(meno);
      if (it == z.podlaMena.end()) return;
      for (int i : it->second)
        if (!najdenePrvky[i]) najdenePrvky[i] = najdene(d, z.cesty[i], idy);
    };
    skus("");
    for (const auto& meno : mena) skus(meno);
    const auto tabulka = zakazanePrvky();
    for (std::size_t i = 0; i < tabulka.size(); ++i) v.ak(najdenePrvky[i], tabulka[i].id);
  }
  v.over(!ex(d, "UBLVersionID") || t(d, "UBLVersionID") == "2.1", "UBL-CR-002");
  if (!dobropis) v.ak(ex(d, "PaymentMeans/PaymentDueDate"), "UBL-CR-412");
  for (int i : d.podlaMena("AdditionalDocumentReference")) {
    const Prvok a = d.uzly[i].p;
    const auto typ = a.prvy("DocumentTypeCode");
    const bool objekt = typ && typ.surovyText() == "130";
    if (!objekt && a.prvy("ID").atributPohlad("schemeID")) v.pridaj("UBL-CR-665");
    if (objekt && ex(a, "Attachment")) v.pridaj("UBL-CR-666");
    if (objekt && ex(a, "DocumentDescription")) v.pridaj("UBL-CR-673");
  }

  // Cardinalities.
  for (const auto& n : kNaDoklade) v.over(pocet(d, n.cesta) <= 1, n.id);
  {
    std::size_t objekty = 0;
    for (const auto& a : d.deti("AdditionalDocumentReference"))
      if (t(a, "DocumentTypeCode") == "130") objekty += a.deti("ID").size();
    v.over(objekty <= 1, "UBL-SR-04");
  }
  const auto predavajuci = d.prvy("AccountingSupplierParty/Party");
  v.over(pocetVat(predavajuci, true) <= 1, "UBL-SR-12");
  v.over(pocetVat(predavajuci, false) <= 1, "UBL-SR-13");
  v.over(pocetVat(d.prvy("AccountingCustomerParty/Party"), true) <= 1, "UBL-SR-18");
  {
    std::size_t sepa = 0;
    for (int i : d.podlaMena("ID", "PartyIdentification"))
      sepa += velke(std::string(d.uzly[i].p.atributPohlad("schemeID").value_or(""))) == "SEPA";
    v.over(sepa <= 1, "UBL-SR-29");
  }
  auto jedinecne = [&](std::string_view meno) {
    std::vector<std::string_view> h;
    for (int i : d.podlaMena(meno)) {
      const auto s = d.uzly[i].p.surovyText();
      if (std::find(h.begin(), h.end(), s) == h.end()) h.push_back(s);
    }
    return h.size();
  };
  v.over(jedinecne("PaymentID") <= 1, "UBL-SR-44");
  v.over(jedinecne("PaymentMeansCode") <= 1, "UBL-SR-47");
  {
    std::size_t n = 0;
    for (const auto& c : d.vsetky("PaymentMeans/PaymentMeansCode")) n += c.atributPohlad("name").has_value();
    v.over(n <= 1, "UBL-SR-46");
  }
  {
    // Per line, how many elements lie along each path: counted from the elements up to their
    // line through the index, instead of walking every path from every line.
    std::vector<int> riadky;
    for (const auto* meno : {"InvoiceLine", "CreditNoteLine"})
      for (int i : d.sMenom(meno))
        if (d.uzly[i].rodic == 0) riadky.push_back(i);
    std::vector<int> pocty(d.uzly.size()), dotknute;
    auto spocitaj = [&](std::string_view cesta) {
      // Only the counters the previous path raised are cleared.
      for (int u : dotknute) pocty[u] = 0;
      dotknute.clear();
      const auto s = casti(cesta);
      std::vector<std::uint32_t> ids;
      for (const auto m : s) ids.push_back(d.id(m));
      for (int i : d.sMenom(ids.back())) {
        int u = i;
        bool ok = true;
        for (auto k = s.size() - 1; k-- > 0 && ok;) {
          u = d.uzly[u].rodic;
          ok = u >= 0 && d.uzly[u].idMena == ids[k];
        }
        if (ok && (u = d.uzly[u].rodic) > 0 && pocty[u]++ == 0) dotknute.push_back(u);
      }
    };
    for (const auto& n : kNaRiadku) {
      spocitaj(n.cesta);
      for (int l : riadky) v.over(pocty[l] <= 1, n.id);
    }
    spocitaj("Item/ClassifiedTaxCategory");
    for (int l : riadky) v.over(pocty[l] == 1, "UBL-SR-48");
  }
  for (const auto& p : d.deti("PayeeParty")) {
    // (PartyName/Name) != (seller's RegistrationName): true when some pair differs; false when either is missing.
    bool ine = false;
    for (const auto& a : p.vsetky("PartyName/Name"))
      for (const auto& b : d.vsetky("AccountingSupplierParty/Party/PartyLegalEntity/RegistrationName"))
        ine = ine || a.surovyText() != b.surovyText();
    std::size_t ids = 0;
    for (const auto& x : p.vsetky("PartyIdentification/ID"))
      ids += velke(std::string(x.atributPohlad("schemeID").value_or(""))) != "SEPA" && x.atributPohlad("schemeID");
    v.over(pocet(p, "PartyName/Name") <= 1 && ine, "UBL-SR-19");
    v.over(ids <= 1 && ine, "UBL-SR-20");
    v.over(pocet(p, "PartyLegalEntity/CompanyID") <= 1 && ine, "UBL-SR-21");
  }
  for (int i : d.podlaMena("PaymentMeans")) {
    const Prvok pm = d.uzly[i].p;
    v.over(pocet(pm, "PaymentID") <= 1, "UBL-SR-26");
    v.over(pocet(pm, "PaymentMeansCode") <= 1, "UBL-SR-27");
    v.over(pocet(pm, "PaymentMandate/ID") <= 1, "UBL-SR-28");
  }
  for (int i : d.podlaMena("BillingReference")) {
    const Prvok b = d.uzly[i].p;
    v.over(pocet(b, "InvoiceDocumentReference") <= 1, "UBL-SR-06");
    v.over(ex(b, "InvoiceDocumentReference/ID"), "UBL-SR-07");
  }
  for (int i : d.podlaMena("TaxRepresentativeParty")) {
    const Prvok z = d.uzly[i].p;
    v.over(pocet(z, "PartyName/Name") <= 1, "UBL-SR-22");
    v.over(pocet(z, "PartyTaxScheme/CompanyID") <= 1, "UBL-SR-23");
  }
  for (int i : d.podlaMena("TaxSubtotal")) v.over(pocet(d.uzly[i].p, "TaxCategory/TaxExemptionReason") <= 1, "UBL-SR-32");
  const auto maska = d.maska({"PostalAddress", "Address", "Party", "AdditionalDocumentReference", "Delivery", "AllowanceCharge",
                              "PartyTaxScheme"},
                             [](std::string_view m) { return m.ends_with("Amount") || m.ends_with("BinaryObject"); });
  for (int i = 0; i < static_cast<int>(d.uzly.size()); ++i) {
    if (!maska[d.uzly[i].idMena]) continue;
    const auto m = d.uzly[i].meno;
    const Prvok p = d.uzly[i].p;
    if (m == "PostalAddress" || m == "Address") v.over(pocet(p, "AddressLine") <= 1, "UBL-SR-51");
    if (m == "Party" && d.menoRodica(i) == "AccountingSupplierParty") v.over(pocet(p, "PartyTaxScheme") <= 2, "UBL-SR-42");
    if (m == "AdditionalDocumentReference") {
      v.over(pocet(p, "DocumentDescription") <= 1, "UBL-SR-33");
      const auto typ = t(p, "DocumentTypeCode");
      v.over(typ == "130" || (dobropis && typ == "50") ||
                 (!p.prvy("ID").atributPohlad("schemeID") && !ex(p, "DocumentTypeCode")),
             "UBL-SR-43");
    }
    if (m == "Delivery") v.over(pocet(p, "DeliveryParty/PartyName/Name") <= 1, "UBL-SR-25");
    if (m == "AllowanceCharge") {
      const auto ind = indikator(p);
      if (ind == false) v.over(pocet(p, "AllowanceChargeReason") <= 1, "UBL-SR-30");
      if (ind == true) v.over(pocet(p, "AllowanceChargeReason") <= 1, "UBL-SR-31");
    }
    if (m == "PartyTaxScheme") v.over(ex(p, "TaxScheme/ID") && ex(p, "CompanyID"), "UBL-SR-53");
    // Amounts: at most two decimals, except prices and the amounts of a price's allowance.
    if (m.ends_with("Amount") && !m.ends_with("PriceAmount")) {
      bool vCene = false;
      for (int u = d.uzly[i].rodic; u >= 0; u = d.uzly[u].rodic)
        if (d.uzly[u].meno == "AllowanceCharge" && d.uzly[u].rodic >= 0 && d.uzly[d.uzly[u].rodic].meno == "Price") vCene = true;
      if (!vCene) v.over(desatinne(p) <= 2, "UBL-DT-01");
    }
    if (m.ends_with("BinaryObject")) {
      v.over(p.atributPohlad("mimeCode").has_value(), "UBL-DT-06");
      v.over(p.atributPohlad("filename").has_value(), "UBL-DT-07");
    }
  }
  // Attributes that should not be present.
  for (const auto& a : kAtributy) v.ak(d.maAtribut(a.cesta), a.id);
  {
    std::size_t mena = 0, kodov = 0;
    if (d.maAtribut("name"))
      for (const auto& u : d.uzly)
        if (u.p.atributPohlad("name")) {
          ++mena;
          kodov += u.meno == "PaymentMeansCode";
        }
    v.over(mena - kodov == 0, "UBL-DT-18");
  }
}

}  // namespace kvadrel::pravidla
