/*
 * Maps an ISDOC root element onto a `Doklad`. The helpers read an address, a party, a bank account
 * and a VAT category, and `citajIsdoc` walks the header, lines, supplements, references, payment
 * and totals in turn. Each field is read on its own from the element tree, so a missing element
 * leaves its field absent. Only the VAT total, the line sum and the amount already paid are
 * derived; the foreign currency, UUID and issuing system go to `extra` as text.
 */
#include "reader/isdoc.h"

#include <cmath>

#include "reader/operacie.h"
#include "reader/text.h"

namespace kvadrel {

namespace {

// Street and building number are joined by one space into a single address line; a country alone,
// without a line, city or postal code, yields no address.
std::optional<Adresa> citajAdresu(Prvok p) {
  if (!p) return std::nullopt;
  Adresa a;
  std::string ulica;
  for (const char* cast : {"StreetName", "BuildingNumber"})
    if (auto t = p.text(cast)) ulica += (ulica.empty() ? "" : " ") + *t;
  if (!ulica.empty()) a.riadky.push_back(ulica);
  a.mesto = p.text("CityName");
  a.psc = p.text("PostalZone");
  if (auto k = p.text("Country/IdentificationCode")) a.krajina = text::velkeAscii(*k);
  if (a.riadky.empty() && !a.mesto && !a.psc) return std::nullopt;
  return a;
}

std::optional<Strana> citajStranu(Prvok p) {
  if (!p) return std::nullopt;
  Strana s;
  if (auto ico = p.text("PartyIdentification/ID")) s.ico = text::bezMedzier(*ico);
  if (auto t = p.text("PartyIdentification/UserID")) s.identifikatory.push_back({"UserID", *t});
  if (auto t = p.text("PartyIdentification/CatalogFirmIdentification")) s.identifikatory.push_back({"GLN/katalóg", *t});
  s.nazov = p.text("PartyName/Name");
  s.adresa = citajAdresu(p.prvy("PostalAddress"));
  // A tax scheme named VAT, in any case, fills the VAT number and any other scheme fills the tax
  // number; in both the first such entry wins, and entries without CompanyID are skipped.
  for (const auto& ts : p.deti("PartyTaxScheme")) {
    const auto cislo = ts.text("CompanyID");
    if (!cislo) continue;
    if (text::velkeAscii(ts.text("TaxScheme").value_or("")) == "VAT") {
      if (!s.icDph) s.icDph = cislo;
    } else if (!s.dic) {
      s.dic = cislo;
    }
  }
  // The preformatted registration wins; otherwise the parts present are joined with ", ".
  if (auto reg = p.prvy("RegisterIdentification")) {
    s.registracia = reg.text("Preformatted");
    if (!s.registracia) {
      std::string r;
      for (const char* cast : {"RegisterKeptAt", "RegisterFileRef", "RegisterDate"})
        if (auto t = reg.text(cast)) r += (r.empty() ? "" : ", ") + *t;
      s.registracia = r;  // an empty text when none is present
    }
  }
  // A contact is kept only when it carries a name, phone or e-mail; the fax is never read here.
  if (auto k = p.prvy("Contact")) {
    Kontakt c{k.text("Name"), k.text("Telephone"), k.text("ElectronicMail"), std::nullopt};
    if (c.meno || c.telefon || c.email) s.kontakt = std::move(c);
  }
  return s;
}

Ucet citajUcet(Prvok p) {
  Ucet u;
  u.cislo = p.text("ID");
  u.kodBanky = p.text("BankCode");
  u.nazov = p.text("Name");
  if (auto iban = p.text("IBAN")) u.iban = text::bezMedzier(*iban);
  u.bic = p.text("BIC");
  return u;
}

// Category "S" is inferred only from a positive rate; VAT marked as not applicable, or a zero or
// missing rate, gives no category.
Text kategoria(Prvok kat, const Cislo& sadzba) {
  if (kat.text("VATApplicable") == "false") return std::nullopt;
  if (sadzba.value_or(0) > 0) return std::string("S");
  return std::nullopt;
}

}  // namespace

Doklad citajIsdoc(Prvok k) {
  Doklad d;
  d.format = "isdoc";
  d.syntax = std::string(text::orez("ISDOC " + k.atributAkoJe("version").value_or("")));
  // Each DocumentType code maps to a kind and a type code. The codes are distinct, so at most one
  // entry matches, and an unknown or missing type keeps "faktura" with no type code.
  static const std::pair<const char*, std::pair<const char*, const char*>> typy[] = {
      {"1", {"faktura", "380"}}, {"2", {"dobropis", "381"}}, {"3", {"vrubopis", "383"}}, {"4", {"zalohova", "386"}},
      {"5", {"faktura", "380"}}, {"6", {"dobropis", "381"}}, {"7", {"faktura", "380"}}};
  d.druh = "faktura";
  const auto typ = k.text("DocumentType");
  for (const auto& [kod, vysledok] : typy)
    if (typ == kod) {
      d.druh = vysledok.first;
      d.typKod = vysledok.second;
    }
  const auto platba = k.prvy("PaymentMeans/Payment");
  const auto detaily = platba.prvy("Details");
  const auto sumy = k.prvy("LegalMonetaryTotal");
  const auto dane = k.prvy("TaxTotal");

  d.cislo = k.text("ID").value_or("");
  d.datumVystavenia = k.datum("IssueDate");
  d.datumDanovy = k.datum("TaxPointDate");
  d.datumSplatnosti = detaily.datum("PaymentDueDate");
  // The local currency is the document currency, with CZK when the element is missing; a foreign
  // currency is only reported in `extra`.
  d.mena = k.text("LocalCurrencyCode").value_or("CZK");
  d.kurz = k.cislo("CurrRate");
  d.poznamky = texty(k.deti("Note"));
  if (auto s = citajStranu(k.prvy("AccountingSupplierParty/Party"))) d.dodavatel = std::move(*s);
  auto odberatel = citajStranu(k.prvy("AccountingCustomerParty/Party"));
  // The buyer party stands in when no accounting customer is given.
  if (!odberatel) odberatel = citajStranu(k.prvy("BuyerCustomerParty/Party"));
  if (odberatel) d.odberatel = std::move(*odberatel);
  if (auto p = k.prvy("Delivery/Party")) d.dodanie = Dodanie{citajStranu(p)};

  for (const auto& l : k.vsetky("InvoiceLines/InvoiceLine")) {
    Polozka p;
    p.cislo = l.text("ID");
    p.nazov = l.text("Item/Description").value_or("");
    const auto mnozstvo = l.prvy("InvoicedQuantity");
    p.mnozstvo = mnozstvo.cislo();
    p.jednotka = mnozstvo.atributAkoJe("unitCode");
    p.jednCena = l.cislo("UnitPrice");
    p.suma = l.cislo("LineExtensionAmount");
    p.dphSadzba = l.cislo("ClassifiedTaxCategory/Percent");
    p.dphKategoria = kategoria(l.prvy("ClassifiedTaxCategory"), p.dphSadzba);
    p.kodPredavajuci = l.text("Item/SellersItemIdentification/ID");
    p.kodKupujuci = l.text("Item/BuyersItemIdentification/ID");
    if (auto t = l.text("Item/CatalogueItemIdentification/ID")) p.kodStandard = Identifikator{std::nullopt, *t};
    p.poznamka = l.text("Note");
    d.polozky.push_back(std::move(p));
  }
  for (const auto& s : k.vsetky("SupplementsList/Supplement")) {
    Priloha a;
    // Supplements carry only a file name, which doubles as the description; no content is
    // attached.
    a.nazovSuboru = s.text("Filename");
    a.popis = a.nazovSuboru;
    d.prilohy.push_back(std::move(a));
  }

  auto& r = d.referencie;
  r.objednavka = k.text("OrderReferences/OrderReference/SalesOrderID");
  // The sales order number is preferred; the external order number is used only when it is
  // missing.
  if (!r.objednavka) r.objednavka = k.text("OrderReferences/OrderReference/ExternalOrderID");
  r.dodaciList = k.text("DeliveryNoteReferences/DeliveryNoteReference/ID");
  r.zmluva = k.text("ContractReferences/ContractReference/ID");
  for (const auto& o : k.vsetky("OriginalDocumentReferences/OriginalDocumentReference"))
    r.predchadzajuce.push_back({o.text("ID").value_or(""), o.datum("IssueDate")});

  const auto kod = platba.text("PaymentMeansCode");
  // Code 50 becomes a text with no code, code 31 is reported as code 30, and any other code, or
  // none, is copied.
  if (kod == "50") {
    d.platba.sposobText = "Dobierka";
  } else if (kod == "31") {
    d.platba.sposobKod = "30";
  } else {
    d.platba.sposobKod = kod;
  }
  // The main account is listed only when Details has an account number or an IBAN; alternate
  // accounts follow it unconditionally.
  if (detaily && (detaily.text("ID") || detaily.text("IBAN"))) d.platba.ucty.push_back(citajUcet(detaily));
  for (const auto& a : k.vsetky("PaymentMeans/AlternateBankAccounts/AlternateBankAccount"))
    d.platba.ucty.push_back(citajUcet(a));
  d.platba.vs = detaily.text("VariableSymbol");
  d.platba.ks = detaily.text("ConstantSymbol");
  d.platba.ss = detaily.text("SpecificSymbol");

  const auto podsucty = dane.deti("TaxSubTotal");
  double dph = 0;
  for (const auto& t : podsucty) {
    RiadokDph x;
    x.zaklad = t.cislo("TaxableAmount");
    x.dan = t.cislo("TaxAmount");
    x.sadzba = t.cislo("TaxCategory/Percent");
    x.kategoria = kategoria(t.prvy("TaxCategory"), x.sadzba);
    dph += x.dan.value_or(0);
    d.rozpisDph.push_back(std::move(x));
  }
  double riadky = 0;
  // The line sum is always set, and it is 0 when there are no lines or no line amounts.
  for (const auto& l : d.polozky) riadky += l.suma.value_or(0);
  d.sumy.riadky = riadky;
  d.sumy.bezDph = sumy.cislo("TaxExclusiveAmount");
  // The VAT total is the sum of the subtotal tax amounts, with missing ones counted as zero, so
  // subtotals of 21 and 10 give 31. The TaxTotal amount itself is used only when there are no
  // subtotals.
  d.sumy.dph = podsucty.empty() ? dane.cislo("TaxAmount") : Cislo(dph);
  d.sumy.sDph = sumy.cislo("TaxInclusiveAmount");
  // Already paid: claimed advances plus the deposits paid. Issuing systems write the deposits with
  // either sign, and deposits always reduce the amount due, so their magnitude counts.
  const double uhradene = sumy.cislo("AlreadyClaimedTaxInclusiveAmount").value_or(0) +
                          std::abs(sumy.cislo("PaidDepositsAmount").value_or(0));
  // Example: claimed advances of 100 and deposits of -50 give 150; a zero result leaves the paid
  // amount absent.
  if (uhradene != 0) d.sumy.uhradene = uhradene;
  d.sumy.zaokruhlenie = sumy.cislo("PayableRoundingAmount");
  d.sumy.naUhradu = sumy.cislo("PayableAmount");

  // With ForeignCurrencyCode EUR, CurrRate 25.1 and no RefCurrRate the entry reads "EUR (kurz 25.1
  // / 1)"; a missing CurrRate shows as "?".
  if (auto cudzia = k.text("ForeignCurrencyCode"))
    d.extra.push_back({"cudziaMena", *cudzia + " (kurz " + k.text("CurrRate").value_or("?") + " / " +
                                         k.text("RefCurrRate").value_or("1") + ")"});
  if (auto t = k.text("UUID")) d.extra.push_back({"uuid", *t});
  if (auto t = k.text("IssuingSystem")) d.extra.push_back({"systemVystavenia", *t});
  return d;
}

}  // namespace kvadrel
