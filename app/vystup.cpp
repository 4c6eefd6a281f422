/*
 * Builds the file-output click actions. Each handler reads the session through `Kontext`, produces
 * bytes and hands them to `ponukniNaUlozenie`. Those bytes are exports of the target list or
 * directory, the XML as read, an anonymized copy, a PDF or an attachment. `ponukniNaUlozenie`
 * stores them with `Stav::pripravSubor` and answers with a `ponukniSubor` effect carrying the id
 * the page fetches. Per-document actions go through `detailovy`, so they answer empty unless the
 * detail view is open. Attachments are addressed by the index the page sends, resolved by
 * `prilohaZaznamu` across the document's own and the container's attachments.
 */
#include "app/vystup.h"

#include "app/davky.h"
#include "app/detail.h"
#include "app/pohlad.h"
#include "app/pohlady/pohlady.h"
#include "export/anonymizacia.h"
#include "export/triedenie.h"
#include "pdf/modul.h"
#include "pdf/pdf_xml.h"
#include "zaklad/base64.h"

namespace kvadrel::app {

namespace {

constexpr const char* kCsv = "text/csv";
constexpr const char* kXlsx = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
constexpr const char* kXml = "application/xml";
constexpr const char* kPdf = "application/pdf";

// Any other view yields null, and every per-document action then returns an empty answer.
const Zaznam* detailovy(const Stav& s) { return s.pohlad == "detail" ? s.najdi(s.detailId) : nullptr; }

Obsluha exportZoznamu(FormatExportu format, const char* predpona, const char* pripona, const char* typ) {
  // Format, prefix, ending and media type are captured by value; the list is read at click time.
  // For example, `export-csv` produces "doklady-" + dnesny() + ".csv".
  return [=](Kontext& k, const Json&) {
    auto& s = k.stav;
    return ponukniNaUlozenie(s, predpona + s.dnesny() + pripona, typ, exportDokladov(s.jazyk, s.vyberAleboZobrazene(), format, false));
  };
}

Obsluha exportAdresarovy(FormatExportu format, bool win1250, const char* predpona, const char* pripona, const char* typ) {
  return [=](Kontext& k, const Json&) {
    auto& s = k.stav;
    // The directory is always the one of the shown list, not of the selection.
    return ponukniNaUlozenie(s, predpona + s.dnesny() + pripona, typ, exportAdresara(s.adresarFiriem(), format, win1250));
  };
}

// Accepts an unsigned JSON number or a string of one to nine decimal digits; the nine-digit cap
// keeps `stoul` within range. "12" gives 12, while "", "-1" and "1e3" give nothing, as does a
// negative number.
std::optional<std::size_t> index(const Json& a) {
  const auto it = a.find("hodnota");
  if (it == a.end()) return std::nullopt;
  if (it->is_number_unsigned()) return it->get<std::size_t>();
  if (it->is_string()) {
    const auto& t = it->get_ref<const std::string&>();
    if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return static_cast<std::size_t>(std::stoul(t));
  }
  return std::nullopt;
}

Odpoved ulozPrilohu(Kontext& k, const Json& a) {
  const Zaznam* z = detailovy(k.stav);
  const auto i = index(a);
  // The short-circuit avoids dereferencing when there is no detail entry or no valid index.
  const Priloha* p = z && i ? prilohaZaznamu(*z, *i) : nullptr;
  auto subor = p ? suborPrilohy(*p) : std::nullopt;
  if (!subor) return Odpoved{};  // nothing embedded: nothing to save
  return ponukniNaUlozenie(k.stav, std::move(subor->nazov), std::move(subor->typ), std::move(subor->data));
}

// Opens an attachment: a PDF or a picture in a preview dialog, anything else is offered for saving.
// The preview names the prepared file by id; the page points the frame or picture at it (served with
// its own media type and never as a page of ours, so nothing in an invoice runs in our origin).
Odpoved otvorPrilohu(Kontext& k, const Json& a) {
  auto& s = k.stav;
  const Zaznam* z = detailovy(s);
  const auto i = index(a);
  const Priloha* p = z && i ? prilohaZaznamu(*z, *i) : nullptr;
  auto subor = p ? suborPrilohy(*p) : std::nullopt;
  if (!subor) return Odpoved{};
  // The media type must equal "application/pdf" exactly to get the frame preview; other "image/"
  // types get a picture.
  const bool pdf = subor->typ == kPdf;
  if (!pdf && !subor->typ.starts_with("image/"))
    return ponukniNaUlozenie(s, std::move(subor->nazov), std::move(subor->typ), std::move(subor->data));
  // The name is copied because `subor` is moved into the session on the next line.
  const auto nazov = subor->nazov;
  const auto id = s.pripravSubor(std::move(*subor));
  const Html nahlad = pdf ? "<iframe" + Html::atribut("data-subor", id) + Html::atribut("title", nazov) + "></iframe>"
                          : "<img" + Html::atribut("data-subor", id) + Html::atribut("alt", nazov) + ">";
  const Html obsah = "<h2 class=\"priloha-titul\">" + Html::escapuj(nazov) + "</h2><div class=\"priloha-nahlad\">" + nahlad +
                     "</div><div class=\"dialog-tlacidla\"><button type=\"button\" class=\"tl\" data-akcia=\"priloha-uloz\"" +
                     Html::atribut("data-hodnota", std::to_string(*i)) + ">" + txt(s.jazyk, "ulozit") + "</button></div>";
  return otvorDialog(s, obsah, "siroky");
}

}  // namespace

Odpoved tlacDavky(Stav& s) {
  auto doklady = uplneDoklady(s.vyberAleboZobrazene());
  // Takes at most kMaxTlacDavky (500) documents, keeping the first ones in target order.
  if (doklady.size() > kMaxTlacDavky) doklady.resize(kMaxTlacDavky);
  Odpoved o;
  // With no complete document, the answer carries no effect at all.
  if (doklady.empty()) return o;
  std::string html;
  for (const auto* z : doklady) html += stranaZaznamu(s.jazyk, *z).text();
  o.efekty.push_back({{"typ", "tlacDavku"}, {"html", std::move(html)}, {"pocet", doklady.size()}});
  return o;
}

Odpoved ponukniNaUlozenie(Stav& s, std::string nazov, std::string typ, std::string data) {
  Odpoved o;
  Json e = {{"typ", "ponukniSubor"}, {"nazov", nazov}, {"typMedia", typ}};
  // Name and type are copied into the effect before being moved into the stored `Subor`.
  e["id"] = s.pripravSubor(Subor{std::move(nazov), std::move(typ), std::move(data)});
  o.efekty.push_back(std::move(e));
  return o;
}

const Priloha* prilohaZaznamu(const Zaznam& z, std::size_t n) {
  if (!z.doklad) return nullptr;
  const auto& vlastne = z.doklad->prilohy;
  // Indexes run through the document's own attachments first. With 2 own and 3 container files,
  // n=3 is container file 1 and n=5 is past the end.
  if (n < vlastne.size()) return &vlastne[n];
  n -= vlastne.size();
  return n < z.prilohy.size() ? &z.prilohy[n] : nullptr;
}

std::optional<Subor> suborPrilohy(const Priloha& p) {
  std::string data;
  if (p.bajty) {
    data = *p.bajty;
  } else if (p.data) {
    auto d = dekodujBase64(p.data.text());
    // Any alternative other than the first is taken as a failed decode, and the attachment yields
    // nothing.
    if (d.index() != 0) return std::nullopt;
    data = std::move(std::get<0>(d));
  } else {
    return std::nullopt;
  }
  const std::string typ = p.mime && !p.mime->empty() ? *p.mime : "application/octet-stream";
  std::string nazov;
  if (p.nazovSuboru && !p.nazovSuboru->empty()) {
    nazov = *p.nazovSuboru;
  } else {
    // Example fallbacks: mime "image/png" with id "a1" gives "a1.png"; no mime and no id gives
    // "priloha.bin"; "image/" ending in a slash also gives "bin".
    const auto lomka = p.mime ? p.mime->find('/') : std::string::npos;
    const auto podtyp = lomka != std::string::npos && lomka + 1 < p.mime->size() ? p.mime->substr(lomka + 1) : "bin";
    nazov = (p.id && !p.id->empty() ? *p.id : "priloha") + "." + podtyp;
  }
  // The name comes from the invoice: it must not lead the save outside the chosen place.
  return Subor{bezpecnyNazov(nazov, 120), typ, std::move(data)};
}

std::vector<std::pair<std::string, Obsluha>> akcieVystupu() {
  return {
      {"export-csv", exportZoznamu(FormatExportu::csv, "doklady-", ".csv", kCsv)},
      {"export-xlsx", exportZoznamu(FormatExportu::xlsx, "doklady-", ".xlsx", kXlsx)},
      {"export-mksoft", exportZoznamu(FormatExportu::mksoft, "faktury-mksoft-", ".xml", kXml)},
      {"adr-csv", exportAdresarovy(FormatExportu::csv, false, "adresar-utf8-", ".csv", kCsv)},
      {"adr-csv1250", exportAdresarovy(FormatExportu::csv, true, "adresar-win1250-", ".csv", kCsv)},
      {"adr-xlsx", exportAdresarovy(FormatExportu::xlsx, false, "adresar-", ".xlsx", kXlsx)},
      {"adr-mksoft", exportAdresarovy(FormatExportu::mksoft, false, "adresar-mksoft-", ".xml", kXml)},
      {"uloz-xml",
       [](Kontext& k, const Json&) {
         const Zaznam* z = detailovy(k.stav);
         if (!z || !z->xml) return Odpoved{};
         // The file exactly as it was opened (a windows-1250 file stays windows-1250), not the decoded text.
         auto bajty = (z->bajty ? z->bajty : z->xml).text();
         // An invoice read from inside a container is saved under its own name inside it.
         const auto nazov = !z->zdroj ? std::string("doklad.xml") : z->zdroj->vlozeny ? *z->zdroj->vlozeny : z->zdroj->nazov;
         return ponukniNaUlozenie(k.stav, nazov, kXml, std::move(bajty));
       }},
      {"uloz-anonym",
       [](Kontext& k, const Json&) {
         auto& s = k.stav;
         const Zaznam* z = detailovy(s);
         if (!z || !z->xml || !z->doklad) return Odpoved{};
         // The file as it was opened with its data replaced: in its own encoding, under its own name
         // with "-anonym" before the ending.
         const auto kopia = anonymizuj((z->bajty ? z->bajty : z->xml).text());
         if (kopia.chyba)
           return otvorDialog(s, "<h2>" + txt(s.jazyk, "ulozAnonym") + "</h2><p class=\"sprava\">" + txt(s.jazyk, "anonymChyba") +
                                     "</p>");
         const auto povodny = !z->zdroj ? std::string("doklad.xml") : nazovXml(*z->zdroj);
         const auto bodka = povodny.rfind('.');
         // "f.xml" becomes "f-anonym.xml"; "f" and ".xml" (dot at position 0) get "-anonym"
         // appended at the end.
         const auto nazov = bodka == std::string::npos || bodka == 0 ? povodny + "-anonym"
                                                                     : povodny.substr(0, bodka) + "-anonym" + povodny.substr(bodka);
         return ponukniNaUlozenie(s, bezpecnyNazov(nazov, 120), kXml, kopia.bajty);
       }},
      {"pdf-jeden",
       [](Kontext& k, const Json&) {
         const Zaznam* z = detailovy(k.stav);
         if (!z || !z->doklad) return Odpoved{};
         // When the PDF module reports an error, the answer is that error message instead of a
         // file.
         if (const auto chyba = chybaModuluPdf()) return chybaDavky(k.stav, preklad(k.stav.jazyk, "pdfModul", {{"e", *chyba}}));
         return ponukniNaUlozenie(k.stav, nazovPdf(*z), kPdf, zaznamNaPdf(k.stav.jazyk, *z));
       }},
      {"priloha-uloz", ulozPrilohu},
      {"priloha-otvor", otvorPrilohu},
      {"tlac",
       [](Kontext&, const Json&) {
         Odpoved o;
         // Plain printing needs no prepared bytes; the page prints what it shows.
         o.efekty.push_back({{"typ", "tlac"}});
         return o;
       }},
      {"tlac-vybrane", [](Kontext& k, const Json&) { return tlacDavky(k.stav); }},
  };
}

}  // namespace kvadrel::app
