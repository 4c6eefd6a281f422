#include "export/anonymizacia.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "checks/kontroly.h"
#include "checks/pravidla.h"
#include "export/tabulky.h"
#include "intake/dekodovanie.h"
#include "intake/nacitanie.h"
#include "present/formatovanie.h"
#include "reader/operacie.h"
#include "reader/text.h"
#include "reader/xml.h"
#include "zaklad/base64.h"
#include "zaklad/crc32.h"

namespace kvadrel {

namespace {

// What an element's (or attribute's) text is, and so what takes its place.
enum class Druh { zachovaj, nazov, osoba, ulica, mesto, text, tovar, id, email, web, subor, priloha, odhad };

// Element local names of every format read (UBL, CII, ZUGFeRD 1.0, ISDOC, POHODA, FORM nusk, the
// Peppol envelope's header). Names whose meaning depends on the parent ("ID", "Name", …) are decided
// in `druhPrvku`; names in no list are judged by their value (`odhad`).
const std::unordered_map<std::string_view, Druh>& tabulkaPrvkov() {
  static const std::unordered_map<std::string_view, Druh> t = {
      // Names of companies and people.
      {"RegistrationName", Druh::nazov}, {"TradingBusinessName", Druh::nazov}, {"AccountName", Druh::nazov},
      {"company", Druh::nazov}, {"NAZEV", Druh::nazov}, {"name", Druh::osoba}, {"surname", Druh::osoba},
      {"PersonName", Druh::osoba}, {"FirstName", Druh::osoba}, {"FamilyName", Druh::osoba},
      {"MiddleName", Druh::osoba}, {"HolderName", Druh::osoba}, {"MarkAttention", Druh::osoba},
      {"MarkCare", Druh::osoba}, {"JMENO", Druh::osoba}, {"VYSTAVIL", Druh::osoba},
      // Addresses.
      {"StreetName", Druh::ulica}, {"AdditionalStreetName", Druh::ulica}, {"BuildingName", Druh::ulica},
      {"Line", Druh::ulica}, {"LineOne", Druh::ulica}, {"LineTwo", Druh::ulica}, {"LineThree", Druh::ulica},
      {"LineFour", Druh::ulica}, {"LineFive", Druh::ulica}, {"Room", Druh::ulica}, {"Floor", Druh::ulica},
      {"BlockName", Druh::ulica}, {"PostBox", Druh::ulica}, {"PlotIdentification", Druh::ulica},
      {"street", Druh::ulica}, {"ULICE", Druh::ulica},
      {"CityName", Druh::mesto}, {"CitySubdivisionName", Druh::mesto}, {"CountrySubentity", Druh::mesto},
      {"CountrySubDivisionName", Druh::mesto}, {"District", Druh::mesto}, {"Region", Druh::mesto},
      {"city", Druh::mesto}, {"MISTO", Druh::mesto},
      {"BuildingNumber", Druh::id}, {"PostalZone", Druh::id}, {"PostcodeCode", Druh::id}, {"zip", Druh::id},
      {"PSC", Druh::id},
      // Contacts.
      {"ElectronicMail", Druh::email}, {"email", Druh::email}, {"EMAIL", Druh::email},
      {"Telephone", Druh::id}, {"Telefax", Druh::id}, {"CompleteNumber", Druh::id}, {"phone", Druh::id},
      {"mobilPhone", Druh::id}, {"fax", Druh::id}, {"TELEFON", Druh::id}, {"FAX", Druh::id},
      {"WebsiteURI", Druh::web}, {"www", Druh::web}, {"URI", Druh::web},
      // Notes and free texts.
      {"Note", Druh::text}, {"Content", Druh::text}, {"DocumentDescription", Druh::text},
      {"AllowanceChargeReason", Druh::text}, {"Reason", Druh::text}, {"ExemptionReason", Druh::text},
      {"TaxExemptionReason", Druh::text}, {"Information", Druh::text}, {"CompanyLegalForm", Druh::text},
      {"Instructions", Druh::text}, {"InstructionNote", Druh::text}, {"PaymentNote", Druh::text},
      {"Value", Druh::text}, {"DepartmentName", Druh::text}, {"Department", Druh::text}, {"JobTitle", Druh::text},
      {"AccountingCost", Druh::text}, {"RegisterKeptAt", Druh::text}, {"Preformatted", Druh::text},
      {"note", Druh::text}, {"intNote", Druh::text}, {"text", Druh::text}, {"division", Druh::text},
      {"TEXTNAD", Druh::text}, {"TEXTPOD", Druh::text}, {"NOTES", Druh::text}, {"COMMENT", Druh::text},
      {"ZAPSAN", Druh::text}, {"ODDELENI", Druh::text},
      // Identifiers, accounts and references.
      {"EndpointID", Druh::id}, {"CompanyID", Druh::id}, {"GlobalID", Druh::id}, {"IBANID", Druh::id},
      {"ProprietaryID", Druh::id}, {"BICID", Druh::id}, {"IBAN", Druh::id}, {"BIC", Druh::id},
      {"PaymentID", Druh::id}, {"InstructionID", Druh::id}, {"PaymentReference", Druh::id}, {"CreditorReferenceID", Druh::id},
      {"DirectDebitMandateID", Druh::id}, {"PrimaryAccountNumberID", Druh::id}, {"BuyerReference", Druh::id},
      {"IssuerAssignedID", Druh::id}, {"SellerAssignedID", Druh::id}, {"BuyerAssignedID", Druh::id},
      {"ManufacturerAssignedID", Druh::id}, {"IndustryAssignedID", Druh::id}, {"ModelID", Druh::id},
      {"BatchID", Druh::id}, {"SerialID", Druh::id}, {"ProductID", Druh::id}, {"SalesOrderID", Druh::id},
      {"ExternalOrderID", Druh::id}, {"UUID", Druh::id}, {"UserID", Druh::id},
      {"CatalogFirmIdentification", Druh::id}, {"VariableSymbol", Druh::id}, {"SpecificSymbol", Druh::id},
      {"RegisterFileRef", Druh::id}, {"URIID", Druh::id}, {"Identifier", Druh::id},
      {"InstanceIdentifier", Druh::id}, {"symVar", Druh::id}, {"symSpec", Druh::id}, {"accountNo", Druh::id},
      {"numberRequested", Druh::id}, {"numberOrder", Druh::id}, {"originalDocument", Druh::id},
      {"ico", Druh::id}, {"dic", Druh::id}, {"icDph", Druh::id}, {"ICO", Druh::id}, {"DIC", Druh::id},
      {"ICDPH", Druh::id}, {"CISLO", Druh::id}, {"VARSYM", Druh::id},
      {"SOUVDOK", Druh::id}, {"OBJEDNAVKA", Druh::id}, {"DocumentID", Druh::id},
      {"ElectronicPossibilityAgreementReference", Druh::id}, {"EAN", Druh::id}, {"number", Druh::id},
      {"Filename", Druh::subor},
      // Line numbers and their references: structure, not data.
      {"LineID", Druh::zachovaj}, {"ParentLineID", Druh::zachovaj},
      {"CustomizationID", Druh::zachovaj}, {"ProfileID", Druh::zachovaj}, {"UBLVersionID", Druh::zachovaj},
      // Codes FORM (nusk) writes as words: the currency ("€ eur") and the ways of payment and transport.
      {"MENA", Druh::zachovaj}, {"ZPUSOBUHRADY", Druh::zachovaj}, {"ZPUSOBDOPRAVY", Druh::zachovaj},
      {"DefID", Druh::zachovaj}, {"DefVersion", Druh::zachovaj},  // the form, which says it is nusk
  };
  return t;
}

// Parents whose "ID" child is a code or a line number rather than someone's identifier.
bool idJeKod(std::string_view rodic) {
  static const std::unordered_set<std::string_view> s = {
      "TaxScheme", "TaxCategory", "ClassifiedTaxCategory", "InvoiceLine", "CreditNoteLine", "SubInvoiceLine",
      "DebitNoteLine", "GuidelineSpecifiedDocumentContextParameter", "BusinessProcessSpecifiedDocumentContextParameter",
      "ApplicableTradeTax", "TaxSubTotal", "TaxSubtotal", "TaxTotal", "Country", "PaymentMeans", "AllowanceCharge",
      "InvoicePeriod", "Scope"};
  return s.contains(rodic);
}

// The fields of a FORM (nusk) party, named after the party's prefix ("DODNAZEV", "ODBICO", "PRIJMISTO").
std::optional<Druh> poleStranyNusk(std::string_view meno) {
  for (std::string_view predpona : {"DOD", "ODB", "PRIJ"}) {
    if (!meno.starts_with(predpona)) continue;
    const auto pole = meno.substr(predpona.size());
    if (pole == "UCET") return Druh::odhad;
    static const std::unordered_set<std::string_view> polia = {"NAZEV", "JMENO", "ODDELENI", "ICO",    "DIC",
                                                              "ICDPH", "ZAPSAN", "ULICE",    "MISTO",  "PSC",
                                                              "TELEFON", "FAX", "EMAIL",     "IBAN"};
    if (polia.contains(pole)) return tabulkaPrvkov().at(pole);
  }
  return std::nullopt;
}

// "POLOZKAR12": the text of a FORM (nusk) line.
bool textRiadkuNusk(std::string_view meno) {
  if (!meno.starts_with("POLOZKAR") || meno.size() == 8) return false;
  return text::suCislice(meno.substr(8));
}

Druh druhPrvku(std::string_view meno, std::string_view rodic) {
  if (meno.ends_with("BinaryObject")) return Druh::priloha;
  if (meno == "ID") return idJeKod(rodic) ? Druh::zachovaj : Druh::id;
  if (meno == "Name") {
    if (rodic == "Country") return Druh::zachovaj;  // a country's name, as the code says it
    if (rodic == "TaxScheme" || rodic == "ExchangedDocument" || rodic == "HeaderExchangedDocument") return Druh::odhad;
    if (rodic.find("Contact") != std::string_view::npos) return Druh::osoba;
    if (rodic == "Item" || rodic == "SpecifiedTradeProduct" || rodic == "TradeProduct") return Druh::tovar;
    if (rodic == "AdditionalItemProperty" || rodic == "ApplicableProductCharacteristic") return Druh::text;
    return Druh::nazov;
  }
  if (meno == "Description")
    return rodic == "Item" || rodic == "SpecifiedTradeProduct" ? Druh::tovar : Druh::text;
  // The envelope's scope names the document type and process: codes.
  if ((meno == "Identifier" || meno == "InstanceIdentifier") && rodic == "Scope") return Druh::odhad;
  if (meno == "URIID" && rodic == "EmailURIUniversalCommunication") return Druh::email;
  if (auto d = poleStranyNusk(meno)) return *d;
  if (textRiadkuNusk(meno)) return Druh::tovar;
  if (meno.starts_with("JEDNR") && text::suCislice(meno.substr(5))) return Druh::zachovaj;  // a FORM line's unit
  const auto& t = tabulkaPrvkov();
  if (const auto it = t.find(meno); it != t.end()) return it->second;
  return Druh::odhad;
}

// Attributes that carry data rather than codes: file names, and the company number and note POHODA
// writes on its packs.
Druh druhAtributu(std::string_view meno) {
  if (meno.starts_with("xmlns")) return Druh::zachovaj;  // a namespace declaration, whatever its prefix
  if (const auto d = meno.find(':'); d != std::string_view::npos) meno.remove_prefix(d + 1);
  if (meno == "filename" || meno == "fileName" || meno == "Filename") return Druh::subor;
  if (meno == "ico") return Druh::id;
  if (meno == "note") return Druh::text;
  return Druh::zachovaj;
}

// A value in an element no list names: a number, a date or one ASCII word (a code, a URN) stays;
// anything with spaces or other letters is treated as free text.
Druh odhadni(std::string_view h) {
  if (parsujCislo(h) || parsujDatum(std::string(h))) return Druh::zachovaj;
  const bool slovo = std::none_of(h.begin(), h.end(), [](char c) {
                       const auto u = static_cast<unsigned char>(c);
                       return u <= ' ' || u >= 0x80;
                     });
  return slovo ? Druh::zachovaj : Druh::text;
}

// Fixed legal phrases the national rules look for in a company identifier: not data.
bool pevnaFraza(std::string_view h) {
  return text::rovnakeBezVelkosti(h, "Foretaksregisteret") || text::rovnakeBezVelkosti(h, "Godk\xC3\xA4nd f\xC3\xB6r F-skatt");
}

// Amount elements: UBL's carry a currency, the other formats' are known by name.
bool jeSuma(const Prvok& p, std::string_view meno) {
  if (p.atributAkoJe("currencyID")) return true;
  if (meno.ends_with("Amount") || meno.ends_with("AmountCurr") || meno.ends_with("AmountTaxInclusive") ||
      meno.ends_with("AmountTaxInclusiveCurr") || meno == "UnitPrice" || meno == "UnitPriceTaxInclusive")
    return true;
  if (meno.starts_with("price") || meno == "unitPrice") return true;  // POHODA
  if ((meno.starts_with("CENAR") && text::suCislice(meno.substr(5))) ||
      (meno.starts_with("JEDNCENAR") && text::suCislice(meno.substr(9))))
    return true;
  static const std::unordered_set<std::string_view> nusk = {"ZAKLBEZDANE",   "ZAKLDAN",      "SNBEZDANE",
                                                           "SNDAN",         "BEZDANECELKEM", "CELKEMBEZDANE",
                                                           "CELKEMDAN",     "CELKEMSDANI",  "CELKEMKUHRADE",
                                                           "ZALOHYCELKEM",  "ZAOKROUHLENI"};
  return nusk.contains(meno);
}

// A decimal written as digits with an optional decimal point or comma, multiplied exactly by `k` in the
// same form (the same number of decimals); nothing for any other form.
std::optional<std::string> vynasob(std::string_view h, int k) {
  std::string_view znamienko;
  if (!h.empty() && (h[0] == '-' || h[0] == '+')) {
    znamienko = h.substr(0, 1);
    h.remove_prefix(1);
  }
  const auto bodka = h.find_first_of(".,");
  const auto cele = h.substr(0, bodka);
  const auto desatinne = bodka == std::string_view::npos ? std::string_view() : h.substr(bodka + 1);
  if (!text::suCislice(cele) || (bodka != std::string_view::npos && !text::suCislice(desatinne))) return std::nullopt;
  std::string cislice = std::string(cele) + std::string(desatinne);
  int prenos = 0;
  for (auto i = cislice.size(); i-- > 0;) {
    const int x = (cislice[i] - '0') * k + prenos;
    cislice[i] = static_cast<char>('0' + x % 10);
    prenos = x / 10;
  }
  if (prenos) cislice.insert(0, std::to_string(prenos));
  const auto n = cislice.size() - desatinne.size();
  std::string r(znamienko);
  r += cislice.substr(0, n);
  if (bodka != std::string_view::npos) {
    r += h[bodka];
    r += cislice.substr(n);
  }
  return r;
}

std::uint64_t fnv(std::string_view s, std::uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// A small deterministic generator (splitmix64), so the same file gives the same copy.
struct Nahodne {
  std::uint64_t stav;
  std::uint64_t operator()() {
    std::uint64_t z = (stav += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  char cislica() { return static_cast<char>('0' + (*this)() % 10); }
  char pismeno(bool velke) { return static_cast<char>((velke ? 'A' : 'a') + (*this)() % 26); }
};

bool asciiPismeno(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The characters of an identifier that stay: two leading upper-case letters and other two-letter
// upper-case runs (country prefixes of VAT numbers and IBANs, "VS"/"KS"/"SS" in payment references),
// a trailing "MVA", a leading payment type "01#".
std::vector<bool> pevneZnaky(std::string_view h) {
  std::vector<bool> r(h.size(), false);
  for (std::size_t i = 0; i < h.size();) {
    if (!asciiPismeno(h[i])) {
      ++i;
      continue;
    }
    auto j = i;
    while (j < h.size() && asciiPismeno(h[j])) ++j;
    const auto beh = h.substr(i, j - i);
    const bool velke = std::all_of(beh.begin(), beh.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    if ((beh.size() == 2 && velke) || (beh == "MVA" && j == h.size()))
      for (auto k = i; k < j; ++k) r[k] = true;
    if (i == 0 && beh.size() > 2 && h[0] <= 'Z' && h[1] <= 'Z') r[0] = r[1] = true;
    i = j;
  }
  auto predpona = [&](std::size_t cislic, char znak) {
    if (h.size() <= cislic || h[cislic] != znak || !text::suCislice(h.substr(0, cislic))) return false;
    for (std::size_t k = 0; k <= cislic; ++k) r[k] = true;
    return true;
  };
  if (!predpona(2, '#')) predpona(1, '#');
  return r;
}

// Digits become digits, letters letters of the same case (any other letter an ASCII one), the rest stays.
std::string tvarovany(std::string_view h, const std::vector<bool>& pevne, Nahodne& g) {
  std::string r;
  for (std::size_t i = 0; i < h.size();) {
    const auto u = static_cast<unsigned char>(h[i]);
    if (pevne[i]) {
      r += h[i++];
    } else if (u >= '0' && u <= '9') {
      r += g.cislica();
      ++i;
    } else if (asciiPismeno(h[i])) {
      r += g.pismeno(h[i] <= 'Z');
      ++i;
    } else if (u >= 0xC0) {
      r += g.pismeno(false);
      ++i;
      while (i < h.size() && (static_cast<unsigned char>(h[i]) & 0xC0) == 0x80) ++i;
    } else {
      r += h[i++];
    }
  }
  return r;
}

// Which check-digit tests a value passes: IBAN and IČO, and the rules' scheme tests, on the value and on
// its digits alone (a Norwegian VAT number's organisation number, an IČO written with spaces).
std::vector<bool> podpis(std::string_view h) {
  std::string cislice;
  for (char c : h)
    if (c >= '0' && c <= '9') cislice += c;
  std::vector<bool> r{platnyIban(h), platneIco(h), platneIco(cislice)};
  for (bool b : testyIdentifikatora(h)) r.push_back(b);
  for (bool b : testyIdentifikatora(cislice)) r.push_back(b);
  return r;
}

// ---- small attachments of each type ----

std::string malePdf() {
  const std::string_view objekty[] = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Resources << >> >>",
      "<< /Length 0 >>\nstream\n\nendstream",
  };
  std::string r = "%PDF-1.4\n";
  std::vector<std::size_t> miesta;
  for (std::size_t i = 0; i < std::size(objekty); ++i) {
    miesta.push_back(r.size());
    r += std::to_string(i + 1) + " 0 obj\n" + std::string(objekty[i]) + "\nendobj\n";
  }
  const auto xref = r.size();
  r += "xref\n0 " + std::to_string(miesta.size() + 1) + "\n0000000000 65535 f \n";
  for (auto m : miesta) {
    const auto s = std::to_string(m);
    r += std::string(10 - s.size(), '0') + s + " 00000 n \n";
  }
  r += "trailer\n<< /Size " + std::to_string(miesta.size() + 1) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
       "\n%%EOF\n";
  return r;
}

std::string bigEndian(std::uint32_t x) {
  return {static_cast<char>(x >> 24), static_cast<char>(x >> 16), static_cast<char>(x >> 8), static_cast<char>(x)};
}

// A white 1×1 PNG: its image data one stored deflate block in a zlib stream.
std::string malePng() {
  auto kus = [](std::string_view typ, const std::string& data) {
    const std::string telo = std::string(typ) + data;
    return bigEndian(static_cast<std::uint32_t>(data.size())) + telo + bigEndian(crc32(telo));
  };
  const std::string riadok("\x00\xFF\xFF\xFF\xFF", 5);  // filter 0, one RGBA pixel
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : riadok) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  std::string zlib("\x78\x01\x01\x05\x00\xFA\xFF", 7);
  zlib += riadok + bigEndian((b << 16) | a);
  const std::string ihdr = bigEndian(1) + bigEndian(1) + std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1A\n", 8) + kus("IHDR", ihdr) + kus("IDAT", zlib) + kus("IEND", "");
}

// A white 1×1 grey-scale baseline JPEG.
constexpr std::string_view kJpeg(
    "\xff\xd8\xff\xe0\x00\x10\x4a\x46\x49\x46\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xdb\x00\x43"
    "\x00\x10\x0b\x0c\x0e\x0c\x0a\x10\x0e\x0d\x0e\x12\x11\x10\x13\x18\x28\x1a\x18\x16\x16\x18\x31\x23"
    "\x25\x1d\x28\x3a\x33\x3d\x3c\x39\x33\x38\x37\x40\x48\x5c\x4e\x40\x44\x57\x45\x37\x38\x50\x6d\x51"
    "\x57\x5f\x62\x67\x68\x67\x3e\x4d\x71\x79\x70\x64\x78\x5c\x65\x67\x63\xff\xc0\x00\x0b\x08\x00\x01"
    "\x00\x01\x01\x01\x11\x00\xff\xc4\x00\x14\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x07\xff\xc4\x00\x14\x10\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00\x40\x7f\xff\xd9",
    160);

std::string maleOds() {
  std::tm datum{};
  datum.tm_year = 100;
  datum.tm_mday = 1;
  const std::string typ = "application/vnd.oasis.opendocument.spreadsheet";
  return zapisZip({
                      {"mimetype", typ, datum},
                      {"META-INF/manifest.xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
                       "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
                       "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"" + typ + "\"/>"
                       "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
                       "</manifest:manifest>\n",
                       datum},
                      {"content.xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
                       "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                       "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                       "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
                       "<office:body><office:spreadsheet><table:table table:name=\"Priloha\"><table:table-row>"
                       "<table:table-cell><text:p>anonymizovane</text:p></table:table-cell></table:table-row>"
                       "</table:table></office:spreadsheet></office:body></office:document-content>\n",
                       datum},
                  })
      .value_or(std::string());
}

// A small file of the type, by its media type.
std::string malySubor(std::string_view mime) {
  const auto m = text::maleAscii(text::orez(mime));
  if (m == "application/pdf") return malePdf();
  if (m == "image/png") return malePng();
  if (m == "image/jpeg" || m == "image/jpg") return std::string(kJpeg);
  if (m == "text/csv") return "stlpec;hodnota\r\n1;anonymizovane\r\n";
  if (m == "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")
    return zostavXlsx({Harok{"Priloha", Tabulka{{std::string("anonymizovane")}}, {}}});
  if (m == "application/vnd.oasis.opendocument.spreadsheet") return maleOds();
  if (m.ends_with("/xml") || m.ends_with("+xml")) return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<priloha/>\n";
  return "anonymizovane\n";
}

// ---- encodings ----

// UTF-8 text in the named encoding; nothing when ICU cannot write it there.
std::optional<std::string> zakoduj(std::string_view utf8, const std::string& kodovanie) {
  if (kodovanie == "UTF-8") return std::string(utf8);
  UErrorCode e = U_ZERO_ERROR;
  UConverter* c = ucnv_open(kodovanie.c_str(), &e);
  if (U_FAILURE(e)) return std::nullopt;
  ucnv_setFromUCallBack(c, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &e);
  const auto u = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  std::string r(static_cast<std::size_t>(u.length()) * 4 + 16, '\0');
  const auto n = ucnv_fromUChars(c, r.data(), static_cast<int32_t>(r.size()), u.getBuffer(), u.length(), &e);
  ucnv_close(c);
  if (U_FAILURE(e)) return std::nullopt;
  r.resize(static_cast<std::size_t>(n));
  return r;
}

struct Nahrada {
  std::size_t od, po;  // in the decoded text
  std::string text;    // UTF-8, escaped
};

// The copy's bytes: unchanged stretches taken from the original bytes, the stand-ins written in the
// original's encoding. The stretches are found by the length of the decoded text in that encoding;
// the result is checked by decoding it again, and written whole from the decoded text when that fails.
std::optional<std::string> zapis(std::string_view bajty, const std::string& text, const Dekodovane& dek,
                                 const std::vector<Nahrada>& nahrady, const std::string& novyText) {
  if (dekodovanieBezZmeny(bajty)) return novyText;
  std::string bom;
  if (bajty.starts_with("\xEF\xBB\xBF")) bom = "\xEF\xBB\xBF";
  else if (bajty.starts_with("\xFF\xFE") || bajty.starts_with("\xFE\xFF")) bom = std::string(bajty.substr(0, 2));
  const auto kodovanie = bom == "\xEF\xBB\xBF" ? std::string("UTF-8") : dek.kodovanie;
  std::string r = bom;
  std::size_t zdroj = bom.size(), pos = 0;
  bool ok = true;
  for (const auto& n : nahrady) {
    const auto medzi = zakoduj(std::string_view(text).substr(pos, n.od - pos), kodovanie);
    const auto nove = zakoduj(n.text, kodovanie);
    const auto stare = zakoduj(std::string_view(text).substr(n.od, n.po - n.od), kodovanie);
    if (!medzi || !nove || !stare) {
      ok = false;
      break;
    }
    r.append(bajty.substr(std::min(zdroj, bajty.size()), medzi->size()));
    r += *nove;
    zdroj += medzi->size() + stare->size();
    pos = n.po;
  }
  if (ok) r.append(bajty.substr(std::min(zdroj, bajty.size())));
  if (ok && dekoduj(r).text == novyText) return r;
  // The original's bytes did not decode one to one (malformed sequences): write the decoded text.
  auto cele = zakoduj(novyText, kodovanie);
  if (!cele) return std::nullopt;
  r = bom + *cele;
  if (dekoduj(r).text != novyText) return std::nullopt;
  return r;
}

// ---- the stand-ins ----

class Nahradnik {
 public:
  Nahradnik(std::unordered_set<std::string> originaly, std::vector<std::string> vatPredavajuceho)
      : originaly_(std::move(originaly)), vatPredavajuceho_(std::move(vatPredavajuceho)) {}

  std::string pre(Druh d, const std::string& h) {
    if (d == Druh::email || (h.find('@') != std::string::npos && (d == Druh::id || d == Druh::web)))
      return zMapy('e', h, [&] { return "kontakt" + std::to_string(++pocty_["e"]) + "@example.com"; });
    switch (d) {
      case Druh::nazov: return textove(h, "Firma");
      case Druh::osoba: return textove(h, "Osoba");
      case Druh::ulica: return textove(h, "Ulica");
      case Druh::mesto: return textove(h, "Mesto");
      case Druh::tovar: return textove(h, "Tovar");
      case Druh::text: return textove(h, "Text");
      case Druh::web:
        if (!text::zacinaBezVelkosti(h, "http") && !text::zacinaBezVelkosti(h, "www")) return identifikator(h);
        return zMapy('w', h, [&] { return "https://www.example.com/" + std::to_string(++pocty_["w"]); });
      case Druh::subor:
        return zMapy('s', h, [&] {
          const auto bodka = h.rfind('.');
          std::string pripona;
          if (bodka != std::string::npos && h.size() - bodka <= 6) pripona = h.substr(bodka);
          return "priloha-" + std::to_string(++pocty_["s"]) + pripona;
        });
      case Druh::id: return identifikator(h);
      default: return h;
    }
  }

 private:
  template <class F>
  std::string zMapy(char trieda, const std::string& h, F novy) {
    const auto kluc = trieda + h;
    if (const auto it = mapa_.find(kluc); it != mapa_.end()) return it->second;
    auto r = novy();
    mapa_.emplace(kluc, r);
    return r;
  }

  // Texts share one table, so a name used as the trading name and the legal name stays one name.
  std::string textove(const std::string& h, const char* predpona) {
    return zMapy('t', h, [&] { return std::string(predpona) + " " + std::to_string(++pocty_[predpona]); });
  }

  // The shape kept, the check-digit tests passed and failed alike, unlike every other value of the file.
  std::string identifikator(const std::string& h) {
    // A participant identifier "0088:7300010000001" names its scheme and the value an endpoint holds
    // alone: the value takes the endpoint's stand-in.
    if (h.size() > 5 && h[4] == ':' && text::suCislice(h.substr(0, 4))) return h.substr(0, 5) + identifikator(h.substr(5));
    return zMapy('i', h, [&] {
      if (std::count(h.begin(), h.end(), '|') == 5) return cisloSegmentov(h);
      const auto pevne = pevneZnaky(h);
      const auto ciel = podpis(h);
      std::optional<std::string> zhodny;
      std::string posledny = h;
      for (std::uint64_t pokus = 0; pokus < 20000; ++pokus) {
        Nahodne g{fnv(h, pokus + 1)};
        auto k = tvarovany(h, pevne, g);
        if (k == h && pokus > 50) break;  // nothing in it to replace
        posledny = k;
        if (podpis(k) != ciel) continue;
        if (k != h && !pouzite_.contains(k) && !originaly_.contains(k)) {
          pouzite_.insert(k);
          return k;
        }
        if (!zhodny && k != h) zhodny = k;
      }
      auto r = zhodny.value_or(posledny);
      pouzite_.insert(r);
      return r;
    });
  }

  // A Greek invoice number "VAT digits|DD/MM/YYYY|branch|type|series|number": the first segment takes
  // the digits of the seller's VAT number's stand-in when it repeats that number's digits (else a stand-in
  // of its own), date, branch and type code stay, series and number get stand-ins of their shape.
  std::string cisloSegmentov(const std::string& h) {
    std::vector<std::string> seg;
    for (std::size_t od = 0;;) {
      const auto po = h.find('|', od);
      seg.push_back(h.substr(od, po - od));
      if (po == std::string::npos) break;
      od = po + 1;
    }
    auto nahrada = [&](const std::string& x) { return x.empty() ? x : identifikator(x); };
    std::string r = nahrada(seg[0]);
    for (const auto& v : vatPredavajuceho_)
      if (v.size() >= 11 && !seg[0].empty() && v.compare(2, 9, seg[0]) == 0) {
        r = identifikator(v).substr(2, 9);
        break;
      }
    for (std::size_t i = 1; i < seg.size(); ++i) r += "|" + (i <= 3 ? seg[i] : nahrada(seg[i]));
    return r;
  }

  std::unordered_set<std::string> originaly_, pouzite_;
  std::vector<std::string> vatPredavajuceho_;
  std::unordered_map<std::string, std::string> mapa_;
  std::map<std::string, int, std::less<>> pocty_;
};

// ---- reading the file ----

struct Miesto {
  std::size_t od, po;  // the span to replace in the decoded text
  Druh druh;
  std::string hodnota;  // the value it holds (trimmed, entities resolved)
  std::string mime;     // an attachment's media type
  bool suma = false;    // an amount (multiplied only when asked)
  bool komentar = false;
};

bool medzeraXml(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The attributes of the start tag that ends at `koniec`: name and the span of the value between its quotes.
std::vector<std::tuple<std::string_view, std::size_t, std::size_t>> atributyZnacky(std::string_view text, std::size_t koniec) {
  std::vector<std::tuple<std::string_view, std::size_t, std::size_t>> r;
  if (koniec == 0) return r;
  const auto zaciatok = text.rfind('<', koniec - 1);
  if (zaciatok == std::string_view::npos) return r;
  auto i = zaciatok + 1;
  while (i < koniec && !medzeraXml(text[i]) && text[i] != '>' && text[i] != '/') ++i;
  while (i < koniec) {
    while (i < koniec && medzeraXml(text[i])) ++i;
    const auto menoOd = i;
    while (i < koniec && text[i] != '=' && !medzeraXml(text[i]) && text[i] != '>' && text[i] != '/') ++i;
    const auto meno = text.substr(menoOd, i - menoOd);
    while (i < koniec && medzeraXml(text[i])) ++i;
    if (i >= koniec || text[i] != '=') break;
    ++i;
    while (i < koniec && medzeraXml(text[i])) ++i;
    if (i >= koniec || (text[i] != '"' && text[i] != '\'')) break;
    const char uvodzovka = text[i++];
    const auto hodnotaOd = i;
    while (i < koniec && text[i] != uvodzovka) ++i;
    r.emplace_back(meno, hodnotaOd, i);
    ++i;
  }
  return r;
}

class Zber {
 public:
  Zber(std::string_view text, std::size_t posun) : text_(text), posun_(posun) {}

  void prejdi(const Prvok& p, std::string_view rodic) {
    const auto meno = p.lokalneMeno();
    const auto [od, po] = p.zdrojObsahu();
    std::string mime;
    for (const auto& [a, hOd, hPo] : atributyZnacky(text_, od + posun_)) {
      const auto d = druhAtributu(a);
      const auto hodnota = std::string(text::orez(p.atributAkoJe(a).value_or("")));
      if (a.ends_with("mimeCode") || a.ends_with("mimeType")) mime = hodnota;
      if (d != Druh::zachovaj && !hodnota.empty()) miesta.push_back({hOd, hPo, d, hodnota, {}});
    }
    if (p.pocetDeti() > 0) {
      for (const auto& d : p.deti()) prejdi(d, meno);
      return;
    }
    auto zOd = od + posun_, zPo = po + posun_;
    while (zOd < zPo && medzeraXml(text_[zOd])) ++zOd;
    while (zPo > zOd && medzeraXml(text_[zPo - 1])) --zPo;
    const auto hodnota = p.text();
    if (zOd == zPo || !hodnota) return;
    auto d = druhPrvku(meno, rodic);
    if (d == Druh::odhad) d = odhadni(*hodnota);
    if (d == Druh::id && meno == "CompanyID" && pevnaFraza(*hodnota)) d = Druh::zachovaj;
    // A marker such as "##M.AR.K##" names the reference's kind for the Greek rules: a code.
    if (meno == "DocumentDescription" && hodnota->size() >= 4 && hodnota->starts_with("##") && hodnota->ends_with("##"))
      d = Druh::zachovaj;
    if (meno == "CompanyID" && rodic == "PartyTaxScheme" && jeVatPredavajuceho(p)) vatPredavajuceho.push_back(*hodnota);
    // A reason the Danish rules read as a code ("1234", "ZZZ#text") keeps its shape.
    if (meno == "AllowanceChargeReason" &&
        (hodnota->find('#') != std::string::npos || (hodnota->size() == 4 && text::suCislice(*hodnota))))
      d = Druh::id;
    const bool suma = jeSuma(p, meno);
    if (d == Druh::zachovaj && !suma) return;
    miesta.push_back({zOd, zPo, d, *hodnota, mime, suma});
  }

  // Comments may hold anything: their text goes, their line breaks stay.
  void komentare() {
    std::size_t i = 0;
    while (i < text_.size()) {
      const auto k = text_.find("<!--", i), c = text_.find("<![CDATA[", i);
      if (k == std::string_view::npos) break;
      if (c != std::string_view::npos && c < k) {
        const auto z = text_.find("]]>", c);
        if (z == std::string_view::npos) break;
        i = z + 3;
        continue;
      }
      const auto z = text_.find("-->", k + 4);
      if (z == std::string_view::npos) break;
      miesta.push_back({k + 4, z, Druh::zachovaj, std::string(text_.substr(k + 4, z - k - 4)), {}, false, true});
      i = z + 3;
    }
  }

  std::vector<Miesto> miesta;
  std::vector<std::string> vatPredavajuceho;  // the seller's and its tax representative's VAT numbers

 private:
  // A CompanyID of a VAT scheme of the seller or of its tax representative.
  static bool jeVatPredavajuceho(const Prvok& companyId) {
    const auto schema = companyId.rodic();
    if (schema.text("TaxScheme/ID") != "VAT") return false;
    const auto strana = schema.rodic();
    return strana.lokalneMeno() == "TaxRepresentativeParty" ||
           (strana.lokalneMeno() == "Party" && strana.rodic().lokalneMeno() == "AccountingSupplierParty");
  }

  std::string_view text_;
  std::size_t posun_;
};

std::string komentar(std::string_view povodny) {
  std::string r = " anonymizovane ";
  r.append(static_cast<std::size_t>(std::count(povodny.begin(), povodny.end(), '\n')), '\n');
  return r;
}

// The findings a text gives (key and rule code): the document checks and the Peppol rules.
std::vector<std::string> nalezy(std::string_view text) {
  const auto r = rozpoznaj(text, SadaPravidiel::peppol);
  std::vector<std::string> k;
  if (r.chyba) k.push_back("chyba|" + r.chyba->substr(0, r.chyba->find(':')));
  for (const auto& u : r.pravidla) k.push_back(u.kluc + "|" + u.kod);
  for (const auto& d : r.doklady)
    for (const auto& u : skontrolujDoklad(d, "2000-01-01")) k.push_back(u.kluc + "|" + u.kod);
  std::sort(k.begin(), k.end());
  return k;
}

std::vector<std::string> rozdielne(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> r;
  std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(r));
  r.erase(std::unique(r.begin(), r.end()), r.end());
  return r;
}

}  // namespace

Anonymizacia anonymizuj(std::string_view bajty, MoznostiAnonymizacie moznosti) {
  Anonymizacia vysledok;
  const auto dek = dekodovanieBezZmeny(bajty) ? Dekodovane{std::string(bajty), "UTF-8"} : dekoduj(bajty);
  const std::string& text = dek.text;
  const auto obsah = obsahXml(text);
  auto strom = parsujXml(obsah);
  if (auto* sprava = std::get_if<std::string>(&strom)) {
    vysledok.chyba = "xml:" + *sprava;
    return vysledok;
  }
  const auto& s = std::get<std::shared_ptr<XmlStrom>>(strom);
  Zber zber(text, static_cast<std::size_t>(obsah.data() - text.data()));
  zber.prejdi(s->koren(), {});
  zber.komentare();
  std::sort(zber.miesta.begin(), zber.miesta.end(), [](const Miesto& a, const Miesto& b) { return a.od < b.od; });

  std::unordered_set<std::string> originaly;
  for (const auto& m : zber.miesta) originaly.insert(m.hodnota);
  Nahradnik nahradnik(std::move(originaly), std::move(zber.vatPredavajuceho));
  std::vector<Nahrada> zaklad;
  std::vector<const Miesto*> sumy;
  std::size_t koniec = 0;
  for (const auto& m : zber.miesta) {
    if (m.od < koniec) continue;  // a comment inside a replaced value
    if (m.suma && m.druh == Druh::zachovaj) {
      sumy.push_back(&m);
      koniec = m.po;
      continue;
    }
    std::string nova;
    if (m.komentar) nova = komentar(m.hodnota);
    else if (m.druh == Druh::priloha) nova = kodujBase64(malySubor(m.mime));
    else nova = escapujHtml(nahradnik.pre(m.druh, m.hodnota));
    zaklad.push_back({m.od, m.po, std::move(nova)});
    koniec = m.po;
  }

  auto zostav = [&](int nasobok) -> std::optional<std::pair<std::string, std::string>> {
    std::vector<Nahrada> vsetky = zaklad;
    if (nasobok != 1)
      for (const auto* m : sumy)
        if (auto x = vynasob(m->hodnota, nasobok)) vsetky.push_back({m->od, m->po, std::move(*x)});
    std::sort(vsetky.begin(), vsetky.end(), [](const Nahrada& a, const Nahrada& b) { return a.od < b.od; });
    std::string novy;
    std::size_t pos = 0;
    for (const auto& n : vsetky) {
      novy.append(text, pos, n.od - pos);
      novy += n.text;
      pos = n.po;
    }
    novy.append(text, pos);
    auto b = zapis(bajty, text, dek, vsetky, novy);
    if (!b) return std::nullopt;
    return std::pair{std::move(*b), std::move(novy)};
  };

  const auto povodne = nalezy(text);
  for (int nasobok : moznosti.sumy ? std::vector<int>{3, 2} : std::vector<int>{1}) {
    auto kopia = zostav(nasobok);
    if (!kopia) {
      vysledok.chyba = "kodovanie";
      return vysledok;
    }
    auto rozdiely = rozdielne(povodne, nalezy(kopia->second));
    if (moznosti.sumy && !rozdiely.empty() && rozdielne(povodne, nalezy(zostav(1)->second)).empty()) continue;
    vysledok.bajty = std::move(kopia->first);
    vysledok.nasobok = nasobok;
    vysledok.rozdiely = std::move(rozdiely);
    return vysledok;
  }
  vysledok.chyba = "sumy";
  return vysledok;
}

}  // namespace kvadrel
