// Writes N realistic UBL invoices into a folder: 1 to 200 lines (≈ 52 KB an invoice), Slovak parties,
// two VAT rates, and every 50th invoice with an embedded PDF-like attachment of 1 to 4 MB.
// Deterministic for a seed. `--max-lines 80` gives ≈ 22 KB an invoice (10,000 of them ≈ 220 MB).
//   generuj_faktury DIR N [SEED] [--no-attachments] [--max-lines M]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {
const char* kFirmy[] = {"Alfa s.r.o.", "Beta a.s.", "Gama Trade s.r.o.", "Delta Stav, s.r.o.", "Epsilon IT s.r.o.",
                        "Zeta Logistik a.s.", "Éta Potraviny s.r.o.", "Théta Energo a.s.", "Ióta Servis s.r.o.",
                        "Kappa Dizajn s.r.o.", "Lambda Účtovníctvo s.r.o.", "Mí Tlačiareň s.r.o."};
const char* kMesta[] = {"Bratislava", "Košice", "Žilina", "Nitra", "Prešov", "Trnava", "Banská Bystrica"};
const char* kPolozky[] = {"Konzultácie", "Tvorba softvéru", "Kancelársky papier A4", "Toner", "Servis tlačiarne",
                          "Preprava", "Licencia na rok", "Školenie", "Montáž", "Materiál"};

// Formats with two decimals through printf, so 7 gives "7.00"; the decimal point follows the C
// locale, which this program never changes.
std::string suma(double d) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", d);
  return b;
}

// Builds a party element named by rola. Tax and registration numbers come from i alone, because *
// and % bind before +: i = 1 gives 2020007919 and 30104729. The name and city cycle through the
// tables by i % 12 and i % 7, and only the street number draws from g.
std::string strana(const char* rola, int i, std::mt19937& g) {
  const auto dic = std::to_string(2020000000 + i * 7919 % 999999);
  const auto ico = std::to_string(30000000 + i * 104729 % 9999999);
  std::string s = "<cac:" + std::string(rola) + "><cac:Party><cbc:EndpointID schemeID=\"0245\">" + dic +
                  "</cbc:EndpointID><cac:PartyName><cbc:Name>" + kFirmy[i % 12] +
                  "</cbc:Name></cac:PartyName><cac:PostalAddress><cbc:StreetName>Hlavná " + std::to_string(g() % 200 + 1) +
                  "</cbc:StreetName><cbc:CityName>" + kMesta[i % 7] +
                  "</cbc:CityName><cbc:PostalZone>81101</cbc:PostalZone><cac:Country><cbc:IdentificationCode>SK"
                  "</cbc:IdentificationCode></cac:Country></cac:PostalAddress><cac:PartyTaxScheme><cbc:CompanyID>SK" +
                  dic + "</cbc:CompanyID><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>"
                  "<cac:PartyLegalEntity><cbc:RegistrationName>" + kFirmy[i % 12] +
                  "</cbc:RegistrationName><cbc:CompanyID schemeID=\"0158\">" + ico +
                  "</cbc:CompanyID></cac:PartyLegalEntity></cac:Party></cac:" + rola + ">";
  return s;
}
}  // namespace

int main(int argc, char** argv) {
  // Flags may stand anywhere; everything else is positional, in the order DIR, N, SEED.
  std::vector<std::string_view> poradove;
  bool prilohy = true;
  unsigned maxRiadkov = 200;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--no-attachments") prilohy = false;
    else if (a == "--max-lines" && i + 1 < argc) maxRiadkov = static_cast<unsigned>(std::stoul(argv[++i]));
    else poradove.push_back(a);
  }
  // maxRiadkov 0 is refused because g() % maxRiadkov would divide by zero.
  if (poradove.size() < 2 || poradove.size() > 3 || maxRiadkov == 0) {
    std::cerr << "usage: generuj_faktury DIR N [SEED] [--no-attachments] [--max-lines M]\n";
    return 2;
  }
  const std::filesystem::path dir = poradove[0];
  // std::stoi throws on a non-number; an N of 0 or less creates the folder and writes nothing.
  const int n = std::stoi(std::string(poradove[1]));
  // Every draw comes from this one generator in a fixed order, so the same seed and options give
  // byte-identical files; without SEED the seed is 1.
  std::mt19937 g(poradove.size() > 2 ? std::stoul(std::string(poradove[2])) : 1);
  std::filesystem::create_directories(dir);
  for (int k = 0; k < n; ++k) {
    const int riadkov = 1 + static_cast<int>(g() % maxRiadkov);
    double zaklad23 = 0, zaklad5 = 0;
    std::string riadky;
    for (int r = 1; r <= riadkov; ++r) {
      // Quantity 1 to 20 and unit price 1.00 to 500.99; the line total is rounded to cents, so 3 ×
      // 12.34 gives 37.02.
      const double mnozstvo = 1 + g() % 20;
      const double cena = (g() % 50000) / 100.0 + 1;
      const double s = std::round(mnozstvo * cena * 100) / 100;
      // About one line in five takes the 5 % rate and the rest take 23 %.
      const bool znizena = g() % 5 == 0;
      (znizena ? zaklad5 : zaklad23) += s;
      riadky += "<cac:InvoiceLine><cbc:ID>" + std::to_string(r) + "</cbc:ID><cbc:InvoicedQuantity unitCode=\"H87\">" +
                suma(mnozstvo) + "</cbc:InvoicedQuantity><cbc:LineExtensionAmount currencyID=\"EUR\">" + suma(s) +
                "</cbc:LineExtensionAmount><cac:Item><cbc:Name>" + kPolozky[g() % 10] +
                "</cbc:Name><cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>" + (znizena ? "5" : "23") +
                "</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:ClassifiedTaxCategory></cac:Item>"
                "<cac:Price><cbc:PriceAmount currencyID=\"EUR\">" + suma(cena) + "</cbc:PriceAmount></cac:Price></cac:InvoiceLine>";
    }
    // The bases are rounded to cents before the tax is computed, and the tax is rounded to cents
    // too: a base of 37.02 at 23 % gives round(851.46) / 100 = 8.51.
    zaklad23 = std::round(zaklad23 * 100) / 100;
    zaklad5 = std::round(zaklad5 * 100) / 100;
    const double dan23 = std::round(zaklad23 * 23) / 100, dan5 = std::round(zaklad5 * 5) / 100;
    const double bez = zaklad23 + zaklad5, dph = dan23 + dan5;
    // 2026000000 + k is unique per invoice and serves as the ID, the buyer reference, the payment
    // ID and the file name.
    const auto cislo = std::to_string(2026000000 + k);
    std::string priloha;
    // Every 50th invoice: k = 49, 99, and so on.
    if (prilohy && k % 50 == 49) {
      // From 1 to 4 MiB of characters: (1..4) << 20.
      const std::size_t velkost = (1 + g() % 4) << 20;
      std::string b64;
      // Room for the characters plus one newline per 76 of them.
      b64.reserve(velkost + velkost / 76);
      const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
      for (std::size_t i = 0; i < velkost; ++i) {
        // Random characters from the Base64 alphabet, wrapped at 76 per line; they decode to no
        // real PDF.
        b64 += abc[g() % 64];
        if (i % 76 == 75) b64 += '\n';
      }
      priloha = "<cac:AdditionalDocumentReference><cbc:ID>PDF</cbc:ID><cac:Attachment>"
                "<cbc:EmbeddedDocumentBinaryObject mimeCode=\"application/pdf\" filename=\"" + cislo + ".pdf\">" + b64 +
                "</cbc:EmbeddedDocumentBinaryObject></cac:Attachment></cac:AdditionalDocumentReference>";
    }
    // The attachment comes before the parties. The issue month is k % 12 + 1, padded with a zero
    // below 10, so k = 3 gives "04" and k = 10 gives "11". The supplier's index runs from 0 to 96
    // and the customer's from 100 to 188, so the two never share an index.
    std::string x =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
        "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
        "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
        "<cbc:CustomizationID>urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0</cbc:CustomizationID>"
        "<cbc:ProfileID>urn:fdc:peppol.eu:2017:poacc:billing:01:1.0</cbc:ProfileID><cbc:ID>" + cislo +
        "</cbc:ID><cbc:IssueDate>2026-" + (k % 12 < 9 ? "0" : "") + std::to_string(k % 12 + 1) + "-15</cbc:IssueDate>"
        "<cbc:DueDate>2026-12-31</cbc:DueDate><cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>"
        "<cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode><cbc:BuyerReference>" + cislo + "</cbc:BuyerReference>" +
        priloha + strana("AccountingSupplierParty", k % 97, g) + strana("AccountingCustomerParty", k % 89 + 100, g) +
        "<cac:PaymentMeans><cbc:PaymentMeansCode>30</cbc:PaymentMeansCode><cbc:PaymentID>" + cislo +
        "</cbc:PaymentID><cac:PayeeFinancialAccount><cbc:ID>SK3112000000198742637541</cbc:ID></cac:PayeeFinancialAccount>"
        "</cac:PaymentMeans><cac:TaxTotal><cbc:TaxAmount currencyID=\"EUR\">" + suma(dph) + "</cbc:TaxAmount>"
        "<cac:TaxSubtotal><cbc:TaxableAmount currencyID=\"EUR\">" + suma(zaklad23) + "</cbc:TaxableAmount><cbc:TaxAmount currencyID=\"EUR\">" +
        suma(dan23) + "</cbc:TaxAmount><cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>23</cbc:Percent><cac:TaxScheme><cbc:ID>VAT"
        "</cbc:ID></cac:TaxScheme></cac:TaxCategory></cac:TaxSubtotal><cac:TaxSubtotal><cbc:TaxableAmount currencyID=\"EUR\">" +
        suma(zaklad5) + "</cbc:TaxableAmount><cbc:TaxAmount currencyID=\"EUR\">" + suma(dan5) +
        "</cbc:TaxAmount><cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>5</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID>"
        "</cac:TaxScheme></cac:TaxCategory></cac:TaxSubtotal></cac:TaxTotal><cac:LegalMonetaryTotal>"
        "<cbc:LineExtensionAmount currencyID=\"EUR\">" + suma(bez) + "</cbc:LineExtensionAmount><cbc:TaxExclusiveAmount currencyID=\"EUR\">" +
        suma(bez) + "</cbc:TaxExclusiveAmount><cbc:TaxInclusiveAmount currencyID=\"EUR\">" + suma(bez + dph) +
        "</cbc:TaxInclusiveAmount><cbc:PayableAmount currencyID=\"EUR\">" + suma(bez + dph) + "</cbc:PayableAmount>"
        "</cac:LegalMonetaryTotal>" + riadky + "</Invoice>\n";
    // Binary mode writes "\n" as it is; an existing file of the same name is replaced.
    std::ofstream(dir / ("faktura-" + cislo + ".xml"), std::ios::binary) << x;
  }
  return 0;
}
