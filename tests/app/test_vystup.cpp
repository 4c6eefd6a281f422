// Files that leave the application: each action prepares bytes in the session and answers with the
// effect that offers them; the page fetches them by id.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

#include "app/faktury.h"
#include "app/html_pomoc.h"
#include "app/relacia.h"
#include "app/relacia_pomoc.h"
#include "export/tabulky.h"
#include "pomocky.h"
#include "zaklad/base64.h"

namespace {

using Json = nlohmann::json;
using kvadrel::app::NahranySubor;
using kvadrel::app::Relacia;

// Fixes the session's day, so every offered file name carries it: the documents CSV becomes
// "doklady-2026-11-01.csv".
kvadrel::app::NastaveniaRelacie nastavenia() {
  kvadrel::app::NastaveniaRelacie n;
  n.dnes = "2026-11-01";
  return n;
}

using kvadrel::test::akcia;
using kvadrel::test::prikaz;

// The one file an answer offers, fetched by its id as the server does.
struct Ponuknuty {
  // The offered file as the session keeps it under the effect's id: its name, media type and
  // bytes.
  std::string nazov, typ, data;
};
// Takes the first "ponukniSubor" effect and fetches its id through Relacia::subor, as the page
// would. It also checks that the effect's name and media type match the kept file. It returns
// nullopt when no such effect exists or the id no longer resolves, so a missing offer and an
// evicted one look alike to callers.
std::optional<Ponuknuty> ponuknuty(Relacia& r, const Json& odpoved) {
  for (const auto& e : odpoved["efekty"])
    if (e["typ"] == "ponukniSubor") {
      const auto s = r.subor(e["id"].get<std::string>());
      if (!s) return std::nullopt;
      EXPECT_EQ(s->nazov, e["nazov"]);
      EXPECT_EQ(s->typ, e["typMedia"]);
      return Ponuknuty{s->nazov, s->typ, s->data};
    }
  return std::nullopt;
}

// pockaj runs before returning, so each test reads the session's state only after this call.
void nahraj(Relacia& r, std::vector<NahranySubor> subory) {
  r.pridajSubory(std::move(subory));
  r.pockaj();
}

// Counts newline characters. A header plus three rows, each ending in '\n', gives 4; a last line
// without a newline would not be counted.
std::size_t riadkov(const std::string& csv) { return static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')); }

// Three entries, seven export actions. Each must offer one file with a dated name, the right media
// type and the format's opening bytes.
TEST(Vystup, ExportyZoznamuAAdresaraSNazvomDnaATypom) {
  Relacia r(nastavenia());
  prikaz(r, "zaciatok", {{"jazyk", "sk"}});
  nahraj(r, {{"a.xml", std::nullopt, test::faktura({.cislo = "A1", .odberatel = "Prvá s.r.o."})},
             {"b.xml", std::nullopt, test::faktura({.cislo = "B2", .odberatel = "Druhá s.r.o."})},
             {"c.xml", std::nullopt, test::faktura({.cislo = "C3", .odberatel = "Tretia s.r.o."})}});
  struct Pripad {
    const char* akcia;
    const char* nazov;
    const char* typ;
    // An empty prefix always matches, so the windows-1250 directory's start is checked separately
    // below.
    const char* zaciatok;  // the first bytes of the format
  };
  const char* xlsx = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
  // The UTF-8 CSVs start with a byte order mark, XLSX starts with the ZIP signature, and the
  // MKSOFT files start with a windows-1250 XML declaration.
  for (const auto& p : std::vector<Pripad>{
           {"export-csv", "doklady-2026-11-01.csv", "text/csv", "\xEF\xBB\xBF"},
           {"export-xlsx", "doklady-2026-11-01.xlsx", xlsx, "PK\x03\x04"},
           {"export-mksoft", "faktury-mksoft-2026-11-01.xml", "application/xml", "<?xml version=\"1.0\" encoding=\"windows-1250\""},
           {"adr-csv", "adresar-utf8-2026-11-01.csv", "text/csv", "\xEF\xBB\xBF"},
           {"adr-csv1250", "adresar-win1250-2026-11-01.csv", "text/csv", ""},
           {"adr-xlsx", "adresar-2026-11-01.xlsx", xlsx, "PK\x03\x04"},
           {"adr-mksoft", "adresar-mksoft-2026-11-01.xml", "application/xml", "<?xml version=\"1.0\" encoding=\"windows-1250\""},
       }) {
    // Failures in the loop then name the action that produced them.
    SCOPED_TRACE(p.akcia);
    const auto f = ponuknuty(r, akcia(r, p.akcia));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->nazov, p.nazov);
    EXPECT_EQ(f->typ, p.typ);
    EXPECT_TRUE(f->data.starts_with(p.zaciatok));
  }
  // The windows-1250 directory has no byte order mark and its letters in that code page.
  const auto w = ponuknuty(r, akcia(r, "adr-csv1250"));
  EXPECT_FALSE(w->data.starts_with("\xEF\xBB\xBF"));
  // "á" must appear as its single windows-1250 byte, not as the two-byte UTF-8 form.
  EXPECT_NE(w->data.find("Prv\xE1 s.r.o."), std::string::npos);

  // The documents export takes the selection when there is one, else every shown entry.
  EXPECT_EQ(riadkov(ponuknuty(r, akcia(r, "export-csv"))->data), 4u);
  // Takes the second id of the shown list. With three shown entries the export above has 4 lines
  // (header + 3); after selecting one it must have 2.
  const auto id = prikaz(r, "stav")["data"]["zobrazene"][1];
  akcia(r, "vyber", id);
  const auto vybrane = ponuknuty(r, akcia(r, "export-csv"))->data;
  EXPECT_EQ(riadkov(vybrane), 2u);
  int najdene = 0;
  // Each bool adds 0 or 1, so exactly one of the three numbers may appear in the selected export.
  for (const char* cislo : {"A1", "B2", "C3"}) najdene += vybrane.find(cislo) != std::string::npos;
  EXPECT_EQ(najdene, 1) << "only the selected entry";
}

TEST(Vystup, UlozXmlDavaBajtyAkoBoliPrecitane) {
  Relacia r(nastavenia());
  // A windows-1250 invoice: saving it must not turn it into UTF-8.
  std::string text = test::faktura({.odberatel = "Žltá ťava s.r.o."});
  // The declaration is changed before encoding, so the bytes and their declared encoding agree.
  test::nahradVsetky(text, "encoding=\"UTF-8\"", "encoding=\"windows-1250\"");
  const auto bajty = kvadrel::kodujWin1250(text);
  // The buyer's accented letters make the windows-1250 bytes differ from the UTF-8 text, so a
  // re-encoding on save would show.
  ASSERT_NE(bajty, text);
  nahraj(r, {{"stara.xml", std::nullopt, bajty}});
  // A single loaded file opens its detail, the view in which "uloz-xml" is used here.
  ASSERT_EQ(prikaz(r, "stav")["data"]["pohlad"], "detail");
  const auto f = ponuknuty(r, akcia(r, "uloz-xml"));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->nazov, "stara.xml");
  EXPECT_EQ(f->typ, "application/xml");
  EXPECT_EQ(f->data, bajty);

  // A save the page reports as failed is shown as the done message shows failures; a saved or
  // cancelled one shows nothing.
  const auto id = akcia(r, "uloz-xml")["efekty"][0]["id"];
  // Both a completed save and one with "ulozene" false but no "chyba" (a cancel) must yield no
  // effects.
  for (const Json& v : {Json{{"ulozene", true}}, Json{{"ulozene", false}}})
    EXPECT_TRUE(prikaz(r, "vysledok", {{"efekt", id}, {"vysledok", v}})["efekty"].empty()) << v;
  const auto o = prikaz(r, "vysledok", {{"efekt", id}, {"vysledok", {{"ulozene", false}, {"chyba", "/ro/stara.xml: Permission denied"}}}});
  ASSERT_EQ(o["efekty"].size(), 1u);
  ASSERT_EQ(o["efekty"][0]["typ"], "dialog");
  const test::HtmlDok h(o["efekty"][0]["html"].get<std::string>());
  EXPECT_EQ(h.prvy("//h2"), "Hotovo");
  // The translated failure sentence is followed directly by the page's error text, with no
  // separator.
  EXPECT_EQ(h.prvy("//p[@class='sprava']"), "Súbor stara.xml sa nepodarilo uložiť./ro/stara.xml: Permission denied");
}

TEST(Vystup, AnonymizovanaKopiaZDetailu) {
  Relacia r(nastavenia());
  prikaz(r, "zaciatok", {{"jazyk", "en"}});
  // A windows-1250 invoice: the copy stays windows-1250 and is offered under the file's name.
  std::string text = test::faktura({.cislo = "FA-77", .odberatel = "Žltá ťava s.r.o."});
  test::nahradVsetky(text, "encoding=\"UTF-8\"", "encoding=\"windows-1250\"");
  const auto bajty = kvadrel::kodujWin1250(text);
  nahraj(r, {{"faktura.xml", std::nullopt, bajty}});
  const auto stav = prikaz(r, "stav");
  ASSERT_EQ(stav["data"]["pohlad"], "detail");
  // value() yields an empty string when the answer carries no "app" HTML, so the button lookup
  // then fails instead of throwing.
  const test::HtmlDok h(akcia(r, "detail-tab", "doklad")["html"].value("app", ""));
  EXPECT_EQ(h.prvy("//button[@data-akcia='uloz-anonym']"), "Anonymised copy");

  const auto f = ponuknuty(r, akcia(r, "uloz-anonym"));
  ASSERT_TRUE(f);
  // The copy is named after the loaded file's stem with "-anonym" appended.
  EXPECT_EQ(f->nazov, "faktura-anonym.xml");
  EXPECT_EQ(f->typ, "application/xml");
  EXPECT_TRUE(f->data.starts_with("<?xml version=\"1.0\" encoding=\"windows-1250\"?>"));
  // The search uses windows-1250 bytes, because the copy keeps that encoding.
  EXPECT_EQ(f->data.find(kvadrel::kodujWin1250("Žltá ťava")), std::string::npos);
  EXPECT_EQ(f->data.find("FA-77"), std::string::npos);
  // The copy opens as an invoice again.
  nahraj(r, {{f->nazov, std::nullopt, f->data}});
  const auto polozky = prikaz(r, "stav")["data"]["polozky"];
  // The reloaded copy is the second entry and must be detected as a UBL invoice in WINDOWS-1250.
  ASSERT_EQ(polozky.size(), 2u);
  EXPECT_EQ(polozky[1]["doklad"]["format"], "ubl");
  EXPECT_EQ(polozky[1]["zdroj"]["kodovanie"], "WINDOWS-1250");
}

TEST(Vystup, PdfJednehoDokladuPodNazvomDokladu) {
  Relacia r(nastavenia());
  // The number holds a slash and the buyer a colon and quotes, all of which must be made safe for
  // a file name.
  nahraj(r, {{"f.xml", std::nullopt, test::faktura({.cislo = "2026/45", .odberatel = "Odberateľ: \"X\""})}});
  const auto f = ponuknuty(r, akcia(r, "pdf-jeden"));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->typ, "application/pdf");
  // The number and the buyer made safe for a file name.
  EXPECT_EQ(f->nazov.find('/'), std::string::npos);
  // "2026/45" becomes "2026_45", followed by a space before the buyer part.
  EXPECT_TRUE(f->nazov.starts_with("2026_45 ")) << f->nazov;
  EXPECT_TRUE(f->nazov.ends_with(".pdf"));
  ASSERT_TRUE(f->data.starts_with("%PDF-"));
  // The PDF is piped to qpdf on standard input, and the check must succeed.
  EXPECT_TRUE(kvadrel::test::spusti("qpdf --check /dev/stdin", f->data)) << "an independent reader accepts it";

  // Outside the detail there is no document to print.
  akcia(r, "pohlad", "zoznam");
  EXPECT_TRUE(akcia(r, "pdf-jeden")["efekty"].empty());
}

TEST(Vystup, PrilohyUlozeneZBase64SBezpecnymMenom) {
  Relacia r(nastavenia());
  std::string xml = test::faktura();
  const std::string pdf = "%PDF-1.4 priloha";
  // Inserts three references before the supplier. P1 is a PDF whose filename climbs directories,
  // P2 is a PNG with no filename, and P3 only links to a URI. Attachment indexes 0, 1 and 2 follow
  // this order.
  test::nahradVsetky(
      xml, "  <cac:AccountingSupplierParty>",
      "  <cac:AdditionalDocumentReference><cbc:ID>P1</cbc:ID><cac:Attachment><cbc:EmbeddedDocumentBinaryObject "
      "mimeCode=\"application/pdf\" filename=\"../../etc/zmluva.pdf\">" + kvadrel::kodujBase64(pdf) +
          "</cbc:EmbeddedDocumentBinaryObject></cac:Attachment></cac:AdditionalDocumentReference>\n"
          "  <cac:AdditionalDocumentReference><cbc:ID>P2</cbc:ID><cac:Attachment><cbc:EmbeddedDocumentBinaryObject "
          "mimeCode=\"image/png\">iVBORw0KGgo=</cbc:EmbeddedDocumentBinaryObject></cac:Attachment></cac:AdditionalDocumentReference>\n"
          "  <cac:AdditionalDocumentReference><cbc:ID>P3</cbc:ID><cac:Attachment><cac:ExternalReference><cbc:URI>https://x.example/a"
          "</cbc:URI></cac:ExternalReference></cac:Attachment></cac:AdditionalDocumentReference>\n"
          "  <cac:AccountingSupplierParty>");
  nahraj(r, {{"f.xml", std::nullopt, xml}});

  const auto prva = ponuknuty(r, akcia(r, "priloha-uloz", "0"));
  ASSERT_TRUE(prva);
  EXPECT_EQ(prva->data, pdf);
  EXPECT_EQ(prva->typ, "application/pdf");
  EXPECT_EQ(prva->nazov.find('/'), std::string::npos) << "a name from the invoice never carries a path: " << prva->nazov;

  const auto druha = ponuknuty(r, akcia(r, "priloha-uloz", "1"));
  ASSERT_TRUE(druha);
  // With no filename, the name comes from the reference ID plus an extension for the media type:
  // "P2" + ".png".
  EXPECT_EQ(druha->nazov, "P2.png");
  // The embedded base64 decodes to these 8 bytes.
  EXPECT_EQ(druha->data, std::string("\x89PNG\r\n\x1a\n", 8));

  // Opening a PDF or a picture previews it in a dialog naming the prepared file; the page points the
  // frame at it. The name is escaped like any text from an invoice.
  for (const auto& [i, prvok] : {std::pair{"0", "iframe"}, std::pair{"1", "img"}}) {
    const auto e = akcia(r, "priloha-otvor", i)["efekty"];
    ASSERT_EQ(e.size(), 1u);
    ASSERT_EQ(e[0]["typ"], "dialog");
    test::HtmlDok d(e[0]["html"].get<std::string>());
    const auto ids = d.vsetky(std::string("//") + prvok + "/@data-subor");
    ASSERT_EQ(ids.size(), 1u) << i;
    const auto& id = ids[0];
    ASSERT_TRUE(r.subor(id)) << i;
    EXPECT_EQ(d.pocet("//button[@data-akcia='priloha-uloz'][@data-hodnota='" + std::string(i) + "']"), 1u);
    EXPECT_EQ(d.pocet("//*[@role='dialog']"), 1u);
  }
  std::string sHtml = xml;
  // Turning the second attachment into HTML makes "priloha-otvor" offer the file rather than
  // preview it.
  test::nahradVsetky(sHtml, "mimeCode=\"image/png\"", "mimeCode=\"text/html\"");
  Relacia r2(nastavenia());
  nahraj(r2, {{"f.xml", std::nullopt, sHtml}});
  const auto html = ponuknuty(r2, akcia(r2, "priloha-otvor", "1"));
  ASSERT_TRUE(html) << "another type is only offered for saving, never shown";
  EXPECT_EQ(html->typ, "text/html");

  // Without embedded data, past the end or with a malformed index: nothing happens.
  for (const Json& i : {Json("2"), Json("7"), Json("-1"), Json("x"), Json(nullptr)}) {
    EXPECT_TRUE(akcia(r, "priloha-uloz", i)["efekty"].empty()) << i;
    EXPECT_TRUE(akcia(r, "priloha-otvor", i)["efekty"].empty()) << i;
  }
}

TEST(Vystup, PripraveneSuborySuObmedzeneAHostitelIchDostaneVBase64) {
  Relacia r(nastavenia());
  nahraj(r, {{"f.xml", std::nullopt, test::faktura()}});
  std::vector<std::string> idcka;
  // Twelve offers of the same file, each with its own id.
  for (int i = 0; i < 12; ++i) idcka.push_back(akcia(r, "uloz-xml")["efekty"][0]["id"]);
  EXPECT_EQ(std::set<std::string>(idcka.begin(), idcka.end()).size(), idcka.size()) << "every offer its own id";
  // The session keeps fewer than twelve prepared files, so the first offer has been dropped by
  // now.
  EXPECT_FALSE(r.subor(idcka.front())) << "old files are let go";
  ASSERT_TRUE(r.subor(idcka.back()));
  EXPECT_FALSE(r.subor("nie"));

  // The "subor" command returns the kept bytes base64-encoded, and the first element of the
  // decoded tuple is those bytes.
  const auto d = prikaz(r, "subor", {{"id", idcka.back()}})["data"];
  EXPECT_EQ(d["nazov"], "f.xml");
  EXPECT_EQ(std::get<0>(kvadrel::dekodujBase64(d["dataB64"].get<std::string>())), test::faktura());
  // A dropped id gives null data rather than an error.
  EXPECT_TRUE(prikaz(r, "subor", {{"id", idcka.front()}})["data"].is_null());
}

std::size_t vyskyty(const std::string& text, const std::string& co) {
  std::size_t n = 0;
  // Searching resumes after each match, so matches never overlap: "aaaa" holds "aa" twice.
  for (auto i = text.find(co); i != std::string::npos; i = text.find(co, i + co.size())) ++n;
  return n;
}

TEST(Vystup, TlacDavkyBeriesPrvych500UplnychDokladov) {
  Relacia r(nastavenia());
  std::vector<NahranySubor> subory;
  // A truncated XML file yields an entry without a document, which must not be printed.
  subory.push_back({"zly.xml", std::nullopt, "<Invoice>"});
  for (int i = 0; i < 502; ++i) subory.push_back({"f" + std::to_string(i) + ".xml", std::nullopt, test::faktura({.cislo = "T" + std::to_string(i)})});
  nahraj(r, std::move(subory));
  const auto e = akcia(r, "tlac-vybrane")["efekty"];
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0]["typ"], "tlacDavku");
  // 502 complete documents exist, but the batch takes only the first 500, one "papier" article
  // each.
  EXPECT_EQ(e[0]["pocet"], 500);
  EXPECT_EQ(vyskyty(e[0]["html"], "<article class=\"papier\""), 500u);

  // The selection alone, and an entry without a document prints nothing.
  std::optional<Json> zly, dobry;
  const auto stav = prikaz(r, "stav");
  // Finds one entry whose "doklad" is missing or null, and the first entry that has one.
  for (const auto& p : stav["data"]["polozky"]) {
    if (!p.contains("doklad") || p["doklad"].is_null()) zly = p["id"];
    else if (!dobry) dobry = p["id"];
  }
  ASSERT_TRUE(zly && dobry);
  // With only the entry without a document selected, the print answers with no effects.
  akcia(r, "vyber", *zly);
  EXPECT_TRUE(akcia(r, "tlac-vybrane")["efekty"].empty());
  // The selection now holds both entries, and only the one with a document is printed.
  akcia(r, "vyber", *dobry);
  EXPECT_EQ(akcia(r, "tlac-vybrane")["efekty"][0]["pocet"], 1);

  // Plain "tlac" only asks the page to print, with no prepared HTML.
  EXPECT_EQ(akcia(r, "tlac")["efekty"], Json::parse(R"([{"typ":"tlac"}])"));
}

}  // namespace
