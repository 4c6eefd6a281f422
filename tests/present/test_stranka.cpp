/*
 * Renders documents and parts of them as HTML and checks the markup by substring search and by
 * counting occurrences. Most tests start from the sample document read through Nacitavac, change
 * fields of the model, render the result with dokladNaHtml, and check which blocks, labels and
 * formatted values appear. Other tests render a single piece on its own: a party card, a VAT cell,
 * a line description, the XML tree, the raw XML view or the findings list. The expected strings
 * hold exact class names and markup, so any change to the page templates has to be mirrored here.
 */
#include <gtest/gtest.h>

#include "pomocky.h"

#include "intake/nacitanie.h"
#include "intake/ukazka.h"
#include "present/slovnik.h"
#include "present/stranka.h"
#include "present/xmlpohlady.h"
#include "reader/xml.h"

using namespace kvadrel;

// The language of the texts a test expects, unless the test names another.
constexpr auto jazyk = Jazyk::sk;

namespace {
Doklad ukazka() {
  // The first result is dereferenced without a check, so the sample input must always read into a
  // document.
  Nacitavac n;
  return *n.citajVsetky({ukazkovyVstup()})[0].doklad;
}
bool ma(const std::string& html, std::string_view co) { return html.find(co) != std::string::npos; }
std::size_t pocet(const std::string& html, std::string_view co) {
  std::size_t n = 0;
  // Each search restarts one character past the previous hit, so overlapping occurrences are
  // counted too.
  for (auto i = html.find(co); i != std::string::npos; i = html.find(co, i + 1)) ++n;
  return n;
}
// The page footer shows the second string of this source, as UkazkaBloky checks.
const Zdroj kZdroj{"a.xml", "priecinok/a.xml", std::nullopt, 10, "UTF-8", std::nullopt};

}  // namespace

TEST(Stranka, UkazkaBloky) {
  // This is the baseline: the unchanged sample shows every main block and no secondary block,
  // attachment list or error badge.
  const auto d = ukazka();
  const std::string html = dokladNaHtml(jazyk, d, kZdroj, {}).text();
  EXPECT_TRUE(html.starts_with("<article class=\"papier\" data-druh=\"faktura\">"));
  for (const char* blok : {"p-hlava", "strana dod", "strana odb", "class=\"udaje\"", "tabulka polozky", "tabulka rekap",
                           "class=\"sumy\"", "blok platba", "figure class=\"qr\"", "poznamka", "p-paticka"})
    EXPECT_TRUE(ma(html, blok)) << blok;
  EXPECT_FALSE(ma(html, "vedlajsie"));
  EXPECT_FALSE(ma(html, "prilohy-blok"));
  EXPECT_FALSE(ma(html, "stitok chyba"));
  // The IBAN is shown in groups of four characters.
  EXPECT_TRUE(ma(html, "SK31 1200 0000 1987 4263 7541"));
  EXPECT_TRUE(ma(html, "Vytlačené z XML: priecinok/a.xml"));
  EXPECT_TRUE(ma(html, "<div class=\"kv zvyraznene\"><span class=\"k\">Dátum splatnosti</span><span class=\"v\">29. 10. 2026</span></div>"));
  EXPECT_FALSE(ma(html, ">380 · "));  // type 380 shows no type line
  // A discount column would raise the first number to 8, as PravidlaZobrazenia shows.
  EXPECT_EQ(pocet(html, "</th>"), 7u + 5u);  // lines: no discount column; breakdown: 5 columns
  // The literal is split so the hex escape ends at \xA0; otherwise the digits after it would be
  // read as part of the escape.
  EXPECT_TRUE(ma(html, "na-uhradu\"><span>K úhrade</span><span>1\xC2\xA0" "702,29\xC2\xA0€</span>"));
  // The items-total row does not appear for the sample; it does appear in PravidlaZobrazenia once
  // the document carries discounts.
  EXPECT_FALSE(ma(html, "Súčet položiek"));
}

TEST(Stranka, PravidlaZobrazenia) {
  auto d = ukazka();
  // Each change below is aimed at one display rule, and the checks that follow match them.
  d.cislo = "";
  d.typKod = "381";
  d.menaDph = "EUR";
  // A zero rate, together with menaDph, yields no "Mena DPH" row and no "Kurz" row.
  d.kurz = 0;
  d.sumy.zlavy = 10;
  d.sumy.uhradene = 0;
  d.platba = Platba{};
  d.platba.vs = "123";
  // A text-only line is left out of the line count, so the heading shows (2) for the sample's
  // three lines.
  d.polozky[0].textovyRiadok = true;
  d.polozky[1].jednotka.reset();
  d.polozky[2].jednotka.reset();
  // With the unit removed from all three lines, the unit column disappears; the 10 % discount on
  // the third line adds a discount column, and the text row then spans 6 cells.
  d.polozky[0].jednotka.reset();
  d.polozky[2].zlavaPercento = 10;
  // A document-level allowance with reason code 95 is listed as "Zľava (95)" with a minus sign.
  ZlavaPrirazka z;
  z.suma = 5;
  z.dovodKod = "95";
  d.zlavyPrirazky.push_back(z);
  Priloha a1, a2, a3;
  // 4000 base64 characters stand for 3000 bytes, which is shown as 2,9 kB. An attachment with no
  // name is labelled by its position, here #1.
  a1.data = std::string(4000, 'A');
  a2.url = "https://example.org/a.pdf";
  a2.id = "X";
  // a3 has neither data nor a URL, so it is described as a file outside the XML.
  d.prilohy = {a1, a2, a3};
  // A supplier that carries only a DIČ gets no card.
  d.dodavatel = Strana{};
  d.dodavatel.dic = "2020123456";
  // A single error finding produces a "1 chýb" badge, which is marked so it does not print.
  std::vector<Upozornenie> u{{Uroven::chyba, "chybaCislo", "BR-02", {}}};
  const std::string html = dokladNaHtml(jazyk, d, kZdroj, u).text();
  EXPECT_TRUE(ma(html, "<div class=\"p-cislo\">—</div>"));
  EXPECT_TRUE(ma(html, "<div class=\"muted mala\">381 · Dobropis</div>"));
  EXPECT_TRUE(ma(html, "stitok chyba bez-tlace\">1 chýb"));
  EXPECT_FALSE(ma(html, "Mena DPH"));
  EXPECT_FALSE(ma(html, "Kurz"));
  EXPECT_FALSE(ma(html, "strana dod"));  // only a DIČ: no card
  EXPECT_TRUE(ma(html, "<td colspan=\"6\">Tvorba webovej stránky</td>"));  // no unit column, with discount column
  EXPECT_TRUE(ma(html, "Položky <span class=\"muted mala\">(2)</span>"));
  EXPECT_TRUE(ma(html, "data-l=\"Zľava\">10 %</td>"));
  EXPECT_TRUE(ma(html, "<span>Súčet položiek</span>"));
  EXPECT_TRUE(ma(html, "<span>Zľavy</span><span>-10,00\xC2\xA0€</span>"));
  EXPECT_FALSE(ma(html, "Uhradené zálohy"));
  EXPECT_TRUE(ma(html, "\u2212" "5,00\xC2\xA0€"));  // an allowance row shows a minus sign
  EXPECT_TRUE(ma(html, "Zľava <span class=\"muted\">(95)</span>"));
  EXPECT_TRUE(ma(html, "blok platba"));  // a variable symbol alone shows the payment block
  EXPECT_FALSE(ma(html, "figure class=\"qr\""));
  EXPECT_TRUE(ma(html, "<span class=\"pr-meno\">#1</span> <span class=\"muted mala\">2,9 kB</span>"));
  EXPECT_TRUE(ma(html, "data-akcia=\"priloha-otvor\" data-hodnota=\"0\""));
  EXPECT_TRUE(ma(html, "<span class=\"mono mala\">https://example.org/a.pdf</span>"));
  EXPECT_TRUE(ma(html, "<span class=\"pr-meno\">#3</span> <span class=\"muted mala\">súbor mimo XML"));

  // All lines text-only: heading (0), and only a due date is no payment block.
  auto t = ukazka();
  // With every line text-only the heading shows (0). The unit column remains and no discount
  // column is added.
  for (auto& l : t.polozky) l.textovyRiadok = true;
  // An empty Platba leaves only the due date, which on its own does not bring up the payment
  // block.
  t.platba = Platba{};
  const std::string th = dokladNaHtml(jazyk, t, kZdroj, {}).text();
  EXPECT_TRUE(ma(th, "(0)</span>"));
  EXPECT_TRUE(ma(th, "<td colspan=\"6\">"));  // unit column present, no discount column
  EXPECT_FALSE(ma(th, "blok platba"));
}

// A date that is not a date is shown as it stands, but as text: markup in it never reaches the page.
TEST(Stranka, ZlyDatumJeEscapovany) {
  auto d = ukazka();
  const std::string zly = "<img src=x onerror=alert(1)>";
  // Every date field and the start of the period receive the same markup string.
  d.datumVystavenia = d.datumDodania = d.datumDanovy = d.datumSplatnosti = zly;
  d.obdobie = Obdobie{zly, std::nullopt};
  const std::string html = dokladNaHtml(jazyk, d, kZdroj, {}).text();
  EXPECT_FALSE(ma(html, "<img src=x"));
  EXPECT_TRUE(ma(html, "&lt;img src=x onerror=alert(1)&gt;"));
}

TEST(Stranka, StranaABunky) {
  Strana s;
  // A newline in the name becomes <br>.
  s.nazov = "A\nB";
  // An identifier with no scheme is labelled Kontakt, scheme 0088 is labelled GLN, and an unknown
  // scheme is shown by its code.
  s.identifikatory = {{std::nullopt, "x1"}, {"0088", "5790000435975"}, {"7777", "y"}};
  s.endpoint = Identifikator{"0245", "2020123456"};
  const std::string h = stranaNaHtml(jazyk, "dodavatel", &s, "dod").text();
  EXPECT_TRUE(ma(h, "<div class=\"strana-nazov\">A<br>B</div>"));
  EXPECT_TRUE(ma(h, "<span class=\"k\">Kontakt</span><span class=\"v\">x1</span>"));
  EXPECT_TRUE(ma(h, "<span class=\"k\">GLN</span>"));
  EXPECT_TRUE(ma(h, "<span class=\"k\">7777</span>"));
  // The endpoint is followed by its scheme name in parentheses, the same text ciselniky::schema
  // gives for 0245.
  EXPECT_TRUE(ma(h, "2020123456 <span class=\"muted\">(DIČ (SK))</span>"));
  // A null party gives an empty string.
  EXPECT_EQ(stranaNaHtml(jazyk, "dodavatel", nullptr).text(), "");
  // Category E without a rate shows the category, S without a rate shows 0 %, AE with a zero rate
  // shows the category, and any other rate shows as a percentage.
  EXPECT_EQ(bunkaDph(jazyk, "E", std::nullopt).text(), "E");
  EXPECT_EQ(bunkaDph(jazyk, "S", std::nullopt).text(), "0 %");
  EXPECT_EQ(bunkaDph(jazyk, std::nullopt, std::nullopt).text(), "");
  EXPECT_EQ(bunkaDph(jazyk, "AE", 0.0).text(), "AE");
  EXPECT_EQ(bunkaDph(jazyk, "S", 23.0).text(), "23 %");
  // A key with an empty value produces no row at all.
  EXPECT_EQ(udajKv("x", Html()).text(), "");
  Polozka l;
  l.nazov = "N";
  // A description equal to the name is not repeated. Base quantity 100 with unit KGM is written as
  // "cena za 100 kg", and the note is escaped and set in italics.
  l.popis = "N";
  l.zakladMnozstva = 100;
  l.jednotka = "KGM";
  l.kodPredavajuci = "S1";
  l.poznamka = "<b>";
  const std::string pp = popisPolozky(jazyk, l).text();
  EXPECT_EQ(pp, "<div class=\"pol-nazov\">N</div><div class=\"pol-det\">Kód: S1<br>cena za 100 kg<br><i>&lt;b&gt;</i></div>");
}

TEST(XmlPohlady, Strom) {
  // 401 letters inside an element are summarised as base64, while the 400 letters in F are shown
  // in full, so the threshold lies between 400 and 401.
  const std::string b64 = std::string(401, 'A');
  // The root has five children (a, cbc:E, F, G, H); this gives the "(5)" checked below.
  const std::string xml = "<r xmlns=\"urn:x\" xmlns:cbc=\"urn:c\" xmlns:xsi=\"urn:i\" xsi:schemaLocation=\"s\">"
                          "<a><b><c><d>t</d></c></b></a><cbc:E>" + b64 + "</cbc:E><F>" + std::string(400, 'A') +
                          "</F><G>" + std::string(400, 'A') + "-</G><H>" + std::string(1500, '.') + "</H></r>";
  auto v = parsujXml(xml);
  const std::string html = xmlStrom(jazyk, std::get<std::shared_ptr<XmlStrom>>(v)->koren()).text();
  EXPECT_TRUE(html.starts_with("<div class=\"strom\"><details open><summary><span class=\"x-p\"></span><span class=\"x-n\">r</span>"
                               " <span class=\"x-a\">xsi:schemaLocation</span>"));
  EXPECT_TRUE(ma(html, "(5)</span>"));
  // Namespace declarations are hidden, while other attributes such as xsi:schemaLocation are
  // shown.
  EXPECT_FALSE(ma(html, "xmlns"));
  // r, a and b are at depths 0 to 2 and start open; c at depth 3 starts closed; the leaf d has no
  // details element.
  EXPECT_EQ(pocet(html, "<details open>"), 3u);  // levels 0-2 open
  EXPECT_EQ(pocet(html, "<details>"), 1u);       // level 3 collapsed
  EXPECT_TRUE(ma(html, "<span class=\"x-p\">cbc:</span><span class=\"x-n\">E</span> <span class=\"x-t\"><span class=\"muted\">[base64, 401 znakov]"));
  EXPECT_TRUE(ma(html, std::string(400, 'A') + "</span>"));
  EXPECT_TRUE(ma(html, std::string(400, 'A') + "-</span>"));
  EXPECT_TRUE(ma(html, std::string(1200, '.') + "…</span>"));
  // On its own, a long run of letters is also summarised, and its length is grouped by the locale.
  EXPECT_EQ(textUzla(jazyk, std::string(1500, 'A')).text(), "<span class=\"muted\">[base64, 1\xC2\xA0" "500 znakov]</span>");
}

TEST(XmlPohlady, Surove) {
  // In the raw view the cutoff is 2000: a run of 2000 Q is summarised, 1999 is kept, and the space
  // in C splits its two runs of 1000.
  const std::string s = xmlSurove("<?xml version=\"1.0\"?><cbc:A x=\"1\" y='2' z=\"a&amp;b\">" + std::string(2000, 'Q') +
                           "</cbc:A><B>" + std::string(1999, 'Q') + "</B><C>" + std::string(1000, 'Q') + " " +
                           std::string(1000, 'Q') + "</C>").text();
  EXPECT_TRUE(s.starts_with("<pre class=\"surove\">&lt;?xml <span class=\"x-a\">version</span>=<span class=\"x-v\">&quot;1.0&quot;</span>?&gt;"));
  // Only attribute x receives highlight spans. y, with single quotes, and z are left as escaped
  // text, and the &amp; already in the source is escaped a second time.
  EXPECT_TRUE(ma(s, "&lt;<span class=\"x-p\">cbc:</span><span class=\"x-n\">A</span> <span class=\"x-a\">x</span>=<span class=\"x-v\">&quot;1&quot;</span> y=&#39;2&#39; z=&quot;a&amp;amp;b&quot;&gt;[base64, 2000 znakov]&lt;/<span class=\"x-p\">cbc:</span>"));
  EXPECT_TRUE(ma(s, std::string(1999, 'Q')));
  // Only the 2000-character run is summarised.
  EXPECT_EQ(pocet(s, "znakov]"), 1u);
}

TEST(XmlPohlady, ZoznamKontrol) {
  const std::string prazdny = zoznamKontrol(jazyk, {}).text();
  // With no findings the page shows an OK status and an empty list, and it still carries the
  // footer note checked next.
  EXPECT_TRUE(prazdny.starts_with("<div class=\"stav ok\">✓ Bez zistených problémov</div><ul class=\"kontroly\"></ul>"));
  EXPECT_TRUE(ma(prazdny, "Kontrola podľa vybraných pravidiel"));
  // Number arguments are shown with two decimals in the locale's notation, and the date argument
  // is formatted as a date.
  const std::vector<Upozornenie> u{{Uroven::chyba, "riadokVypocet", "", {{"r", std::string("1")}, {"ocak", 27.0}, {"je", 27.03}}},
                                   {Uroven::info, "poSplatnosti", "", {{"datum", std::string("2025-03-05")}}},
                                   {Uroven::chyba, "chybaCislo", "BR-02", {}}};
  const std::string sk = zoznamKontrol(jazyk, u).text();
  // The badges count findings per level.
  EXPECT_TRUE(ma(sk, "<span class=\"stitok chyba\">2 chýb</span><span class=\"stitok info\">1 informácií</span>"));
  EXPECT_TRUE(ma(sk, "Riadok 1: množstvo × cena dáva 27,00, na doklade je 27,03."));
  EXPECT_TRUE(ma(sk, "Splatnosť uplynula 5. 3. 2025 (stav úhrady XML nepozná)."));
  EXPECT_TRUE(ma(sk, "<li class=\"chyba\"><span class=\"ikona\" aria-hidden=\"true\">!</span><span>Chýba číslo faktúry. <span class=\"kod\">BR-02</span>"));
  const auto jazyk = Jazyk::en;
  const std::string e = zoznamKontrol(jazyk, u).text();
  EXPECT_TRUE(ma(e, "2 errors</span><span class=\"stitok info\">1 notes</span>"));
  EXPECT_TRUE(ma(e, "Line 1: quantity × price gives 27.00, document says 27.03."));
  // Without a limit the list has no button that opens the detail tab.
  EXPECT_EQ(pocet(e, "data-akcia=\"detail-tab\""), 0u);
}

TEST(XmlPohlady, ZoznamKontrolVPaneli) {
  // 15 findings: the panel lists the first 12, counts all 15 in its badges and offers "… 15".
  std::vector<Upozornenie> u;
  // The first 10 findings are warnings and the last 5 are errors, so the errors fall partly past
  // the twelfth item yet are all counted in the badge.
  for (int i = 0; i < 15; ++i) u.push_back({i < 10 ? Uroven::varovanie : Uroven::chyba, "chybaCislo", "BR-" + std::to_string(i), {}});
  const auto panel = zoznamKontrol(Jazyk::sk, u, kKontrolVPaneli).text();
  EXPECT_EQ(pocet(panel, "<li "), 12u);
  EXPECT_TRUE(ma(panel, "BR-11"));
  EXPECT_FALSE(ma(panel, "BR-12"));
  EXPECT_TRUE(ma(panel, "<span class=\"stitok chyba\">5 chýb</span><span class=\"stitok varovanie\">10 "));
  EXPECT_TRUE(ma(panel, "<button type=\"button\" class=\"tl maly\" data-akcia=\"detail-tab\" data-hodnota=\"kontrola\">… 15</button>"));
  EXPECT_EQ(pocet(zoznamKontrol(Jazyk::sk, u).text(), "<li "), 15u);
  // With exactly as many findings as the panel shows, no button appears.
  u.resize(12);
  EXPECT_FALSE(ma(zoznamKontrol(Jazyk::sk, u, kKontrolVPaneli).text(), "<button"));
}

TEST(Stranka, KodQrPlatbaVBlokuPlatby) {
  auto d = ukazka();
  // A Czech currency and a Czech IBAN bring up the QR Platba figure in both languages.
  d.mena = "CZK";
  d.platba.ucty[0].iban = "CZ6508000000192000145399";
  for (const auto j : {Jazyk::sk, Jazyk::en}) {
    const std::string html = dokladNaHtml(j, d, kZdroj, {}).text();
    EXPECT_TRUE(ma(html, "<figure class=\"qr qr-platba\">"));
    EXPECT_TRUE(ma(html, "<b>QR</b> Platba"));
    // The caption comes from the dictionary for each language.
    EXPECT_TRUE(ma(html, preklad(j, "qrPlatbaPopis")));
    EXPECT_FALSE(ma(html, "by square"));
  }
}
