// Batches that leave the application into a folder: the PDF export and the sorted copy run on a worker
// with progress events, wait under an id for the page, and answer its outcome with a done message.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>

#include "app/davky.h"
#include "app/faktury.h"
#include "app/html_pomoc.h"
#include "app/relacia.h"
#include "app/relacia_pomoc.h"
#include "pomocky.h"
#include "zaklad/base64.h"

namespace {

using Json = nlohmann::json;
using kvadrel::app::NahranySubor;
using kvadrel::app::NastaveniaRelacie;
using kvadrel::app::Relacia;
using kvadrel::test::akcia;
using kvadrel::test::prikaz;

// Fixes today's date so the names built from it, such as "faktury-pdf-2026-11-01.zip", can be
// compared literally; `hostitel` sets `jeHostitel`, and in these tests that makes a finished batch
// write at once instead of waiting for a click.
NastaveniaRelacie nastavenia(bool hostitel = false) {
  NastaveniaRelacie n;
  n.dnes = "2026-11-01";
  n.jeHostitel = hostitel;
  return n;
}

// A session with its events collected.
struct Sledovana {
  // The sink is set before `zaciatok` so that events from the very start are collected; the
  // callback locks `m` because the readers below take the same mutex while events can arrive from
  // the batch's worker.
  explicit Sledovana(NastaveniaRelacie n = nastavenia()) : r(std::move(n)) {
    r.nastavOdber([this](std::string u) {
      std::lock_guard l(m);
      udalosti.push_back(Json::parse(u));
    });
    // The session starts in Slovak, so the expected labels and messages in these tests are Slovak.
    prikaz(r, "zaciatok", {{"jazyk", "sk"}});
  }
  void nahraj(std::vector<NahranySubor> subory) {
    // Returns only after `pockaj`, so the uploaded entries are loaded before the caller looks at
    // dialogs or counts.
    r.pridajSubory(std::move(subory));
    r.pockaj();
  }
  // Runs an action that starts a batch and waits for its end; the `hotovo` event.
  Json dokonci(const std::string& meno) {
    akcia(r, meno);
    r.pockaj();
    // Returns the first `hotovo` event collected so far, which is this batch's only because each
    // test runs one batch per `Sledovana`; null when no such event arrived.
    std::lock_guard l(m);
    for (const auto& u : udalosti)
      if (u["udalost"] == "hotovo") return u;
    return nullptr;
  }
  std::vector<Json> priebehy(const std::string& ciel) {
    std::lock_guard l(m);
    std::vector<Json> r;
    for (const auto& u : udalosti)
      if (u["udalost"] == "priebeh" && u.value("ciel", "") == ciel) r.push_back(u);
    return r;
  }
  // The mutex and the list are declared before the session, so they are built before it and
  // destroyed after it; the callback captures `this` and uses both.
  std::mutex m;
  std::vector<Json> udalosti;
  Relacia r;
};

// Returns a pointer into `o` to the first effect of that type, valid only while `o` lives; null
// when none matches.
const Json* efekt(const Json& o, const std::string& typ) {
  for (const auto& e : o["efekty"])
    if (e["typ"] == typ) return &e;
  return nullptr;
}

// The files of a waiting batch as the page fetches them, slice by slice.
std::vector<std::pair<std::string, std::string>> suboryDavky(Relacia& r, const std::string& id) {
  std::vector<std::pair<std::string, std::string>> v;
  // Asks for the window [od, od + 1000) and moves on by the count received. It stops on null data
  // (an unknown or dropped batch), on an empty slice, or once `od` reaches `spolu`; with 12 files
  // the first call returns all 12, `od` becomes 12 and the loop ends.
  for (std::size_t od = 0;;) {
    const auto d = prikaz(r, "davka", {{"id", id}, {"od", od}, {"do", od + 1000}})["data"];
    if (d.is_null() || d["subory"].empty()) break;
    // Pairs each relative path with the first element of the decoded base64, the file's bytes.
    for (const auto& f : d["subory"]) v.emplace_back(f["relativna"], std::get<0>(kvadrel::dekodujBase64(f["data_b64"].get<std::string>())));
    od += d["subory"].size();
    if (od >= d["spolu"]) break;
  }
  return v;
}

// The done message's text (null when the answer opens no dialog).
std::optional<test::HtmlDok> sprava(const Json& o) {
  // Null when the answer has no dialog effect; otherwise the dialog's HTML is parsed for XPath
  // queries.
  const auto* d = efekt(o, "dialog");
  if (!d) return std::nullopt;
  return test::HtmlDok((*d)["html"].get<std::string>());
}

// A browser session's batch waits in its dialog for a click (the folder picker needs one); the click
// answers with the effect that writes it.
Json zapisDavky(Relacia& r, const Json& hotovo, const std::string& tlacidlo) {
  // Checks the dialog's write button label and that no write effect exists yet, then clicks
  // `davka-zapis`, which must close the dialog and carry `zapisDoPriecinka`.
  const auto d = sprava(hotovo);
  EXPECT_TRUE(d);
  if (!d) return nullptr;
  EXPECT_EQ(d->prvy("//button[@data-akcia='davka-zapis']"), tlacidlo);
  EXPECT_FALSE(efekt(hotovo, "zapisDoPriecinka")) << "nothing is written before the click";
  const auto o = akcia(r, "davka-zapis");
  EXPECT_TRUE(efekt(o, "zavriDialog"));
  const auto* z = efekt(o, "zapisDoPriecinka");
  // A missing effect becomes JSON null, so callers fail on `is_object()` or on a null lookup
  // instead of dereferencing a null pointer.
  return z ? *z : Json(nullptr);
}

// Odd `i` is dated 2026-03-05, even `i` 2025-12-24; the buyer is "Beta a.s." when `i` is divisible
// by 3, else "ACME s.r.o.". So i=0 gives 2025-12-24 with Beta, i=1 gives 2026-03-05 with ACME, and
// i=10 gives 2025-12-24 with ACME.
std::vector<NahranySubor> faktury(std::size_t n) {
  std::vector<NahranySubor> v;
  for (std::size_t i = 0; i < n; ++i)
    v.push_back({"f" + std::to_string(i) + ".xml", std::nullopt,
                 test::faktura({.cislo = "C" + std::to_string(i), .datum = i % 2 ? "2026-03-05" : "2025-12-24",
                                .odberatel = i % 3 ? "ACME s.r.o." : "Beta a.s."})});
  return v;
}

TEST(Davky, PdfDialogMaStyriSchemyAPocetUplnychDokladov) {
  Sledovana s;
  auto subory = faktury(3);
  // "<nie" is not a readable invoice, so the dialog counts three documents, not four.
  subory.push_back({"zly.xml", std::nullopt, "<nie"});
  s.nahraj(std::move(subory));
  const auto d = sprava(akcia(s.r, "pdf-dialog"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->prvy("//h2"), "PDF vybraných");
  EXPECT_EQ(d->prvy("//p/strong"), "3 dokladov") << "the broken file has no document";
  // The four schemes come in this order, and only "plocho" is preselected.
  EXPECT_EQ(d->vsetky("//input[@type='radio']/@value"), (std::vector<std::string>{"plocho", "rokMesiac", "firma", "jedno"}));
  EXPECT_EQ(d->vsetky("//input[@checked]/@value"), std::vector<std::string>{"plocho"});
  EXPECT_EQ(d->vsetky("//label/span"), (std::vector<std::string>{"Všetky v jednom priečinku", "Do priečinkov rok / mesiac",
                                                                  "Do priečinkov podľa odberateľa", "Jeden spoločný PDF súbor"}));
  EXPECT_EQ(d->prvy("//button[@data-akcia='pdf-spusti']"), "PDF vybraných");
  EXPECT_EQ(d->pocet("//*[@id='pdf-priebeh']"), 1u);
}

TEST(Davky, PdfDoPriecinkovSPriebehomAVysledkomSChybami) {
  Sledovana s;
  s.nahraj(faktury(12));
  akcia(s.r, "pdf-dialog");
  // The rok/mesiac scheme puts each PDF under "year/year-month/".
  akcia(s.r, "pdf-schema", "rokMesiac");
  const auto hotovo = s.dokonci("pdf-spusti");
  ASSERT_TRUE(hotovo.is_object());
  // Progress after the first and every fifth document and after the last.
  std::vector<std::string> texty;
  for (const auto& u : s.priebehy("pdf-priebeh")) texty.push_back(test::HtmlDok(u["html"]).prvy("//div/div"));
  // With 12 documents the reports come after documents 1, 6 and 11 (the first and every fifth
  // after it) and after 12, the last.
  EXPECT_EQ(texty, (std::vector<std::string>{"Vytváram PDF 1 z 12…", "Vytváram PDF 6 z 12…", "Vytváram PDF 11 z 12…",
                                             "Vytváram PDF 12 z 12…"}));
  const auto z = zapisDavky(s.r, hotovo, "Stiahnuť ako ZIP");
  ASSERT_TRUE(z.is_object());
  EXPECT_EQ(z["zipNazov"], "faktury-pdf-2026-11-01.zip");
  EXPECT_EQ(z["pocet"], 12);
  const auto id = z["id"].get<std::string>();
  auto subory = suboryDavky(s.r, id);
  ASSERT_EQ(subory.size(), 12u);
  // Sorted, the six even-numbered 2025 files come first ("C0", "C10", "C2", …), so index 6 is the
  // first 2026 file, i=1, whose buyer is ACME since 1 % 3 is not zero.
  std::ranges::sort(subory);
  EXPECT_EQ(subory[0].first, "2025/2025-12/C0 Beta a.s.pdf");
  EXPECT_EQ(subory[1].first, "2025/2025-12/C10 ACME s.r.o.pdf");
  EXPECT_EQ(subory[6].first, "2026/2026-03/C1 ACME s.r.o.pdf");
  EXPECT_TRUE(subory[5].second.starts_with("%PDF-"));
  // One slice holds at most 100 files.
  EXPECT_EQ(prikaz(s.r, "davka", {{"id", id}, {"od", 0}, {"do", 1000}})["data"]["subory"].size(), 12u);

  // Reports an outcome with 11 written files and one error; the answer is the done dialog, and the
  // batch is removed afterwards.
  const auto o = prikaz(s.r, "vysledok", {{"efekt", id}, {"vysledok", {{"zapisane", 11}, {"chyby", {"2026/x.pdf: disk je plný"}}}}});
  const auto d = sprava(o);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->prvy("//h2"), "Hotovo");
  EXPECT_NE(d->prvy("//p").find("PDF vytvorené: 11"), std::string::npos);
  EXPECT_NE(d->prvy("//p").find("Chyby: 1"), std::string::npos);
  EXPECT_EQ(d->prvy("//p/span[@class='mala']"), "2026/x.pdf: disk je plný");
  EXPECT_TRUE(prikaz(s.r, "davka", {{"id", id}})["data"].is_null()) << "the batch is dropped with its outcome";
}

TEST(Davky, ZrusenyVyberPriecinkaNicNehlasi) {
  // A null outcome and an explicit cancel are both treated as a cancelled folder choice: no effect
  // and no HTML, yet the batch is still dropped.
  for (const Json& vysledok : {Json(nullptr), Json{{"zrusene", true}}}) {
    Sledovana s;
    s.nahraj(faktury(2));
    const auto hotovo = s.dokonci("pdf-spusti");
    const auto id = zapisDavky(s.r, hotovo, "Stiahnuť ako ZIP")["id"];
    const auto o = prikaz(s.r, "vysledok", {{"efekt", id}, {"vysledok", vysledok}});
    EXPECT_TRUE(o["efekty"].empty()) << vysledok;
    EXPECT_TRUE(o["html"].empty());
    EXPECT_TRUE(prikaz(s.r, "davka", {{"id", id}})["data"].is_null());
  }
}

TEST(Davky, JedenDokladAJedenSpolocnySubor) {
  Sledovana s;
  s.nahraj(faktury(1));
  // A single document skips the folder step: it is offered as one file named after its number and
  // buyer.
  auto hotovo = s.dokonci("pdf-spusti");
  const auto* f = efekt(hotovo, "ponukniSubor");
  ASSERT_TRUE(f) << "one document is offered directly, not written into a folder";
  EXPECT_EQ((*f)["nazov"], "C0 Beta a.s.pdf");
  EXPECT_FALSE(efekt(hotovo, "zapisDoPriecinka"));

  Sledovana t;
  t.nahraj(faktury(3));
  // The "jedno" scheme joins all documents into one PDF named with today's date, checked by qpdf
  // reading it from stdin.
  akcia(t.r, "pdf-schema", "jedno");
  hotovo = t.dokonci("pdf-spusti");
  f = efekt(hotovo, "ponukniSubor");
  ASSERT_TRUE(f);
  EXPECT_EQ((*f)["nazov"], "faktury-2026-11-01.pdf");
  const auto pdf = t.r.subor((*f)["id"].get<std::string>());
  ASSERT_TRUE(pdf);
  EXPECT_TRUE(kvadrel::test::spusti("qpdf --check /dev/stdin", pdf->data));
  const auto strany = kvadrel::test::spusti("qpdf --show-npages /dev/stdin", pdf->data);
  ASSERT_TRUE(strany);
  EXPECT_EQ(std::stoi(*strany), 3) << "one page per document";
}

TEST(Davky, DruhaDavkaNezacneKymBeziPrva) {
  Sledovana s;
  s.nahraj(faktury(20));
  // Twenty documents keep the first batch running long enough for the second click to arrive while
  // it still works.
  const auto prva = akcia(s.r, "pdf-spusti");
  EXPECT_EQ(prva["html"].count("pdf-tlacidla"), 1u) << "the answer disables the button at once";
  const auto druha = akcia(s.r, "pdf-spusti");
  // A start while a batch runs gives an empty answer: no HTML and no effect.
  EXPECT_TRUE(druha["html"].empty());
  EXPECT_TRUE(druha["efekty"].empty());
  // Waits for the first batch to finish before the session goes out of scope.
  s.r.pockaj();
}

// The ZIP fallback holds the batch's files at their paths; identical bytes at one path are stored
// once, different bytes take the next free name. unzip is the witness.
TEST(Davky, TriedenieBezHostitelaAZipAkoNahrada) {
  Sledovana s;
  const auto a = test::faktura({.cislo = "A1", .datum = "2024-03-15", .odberatel = "ACME s.r.o."});
  const auto b = test::faktura({.cislo = "B2", .datum = "2024-03-20", .odberatel = "ACME s.r.o."});
  // Both `f.xml` entries land on the same target path with different bytes; `g.xml` has the bytes
  // of `a` and `bez.xml` has neither a buyer nor a date.
  s.nahraj({{"f.xml", "x/f.xml", a}, {"f.xml", "y/f.xml", b}, {"g.xml", std::nullopt, a}, {"bez.xml", std::nullopt, "<ine/>"}});
  const auto d = sprava(akcia(s.r, "triedenie-dialog"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->prvy("//h2"), "Roztriedená kópia súborov");
  EXPECT_EQ(d->prvy("//p/strong"), "4 dokladov");
  EXPECT_EQ(d->vsetky("//input[@name='schema']/@value"),
            (std::vector<std::string>{"rokMesiac", "rokMesiacFirma", "rokFirma", "firmaRok", "typRokMesiac"}));
  EXPECT_EQ(d->prvy("//button[@data-akcia='triedenie-spusti']"), "Vytvoriť kópiu");
  // With the firma/rok scheme the buyer's folder is "ACME s.r.o", without the name's final dot, as
  // the expected paths below show.
  akcia(s.r, "triedenie-schema", "firmaRok");
  const auto hotovo = s.dokonci("triedenie-spusti");
  const auto zz = zapisDavky(s.r, hotovo, "Stiahnuť ako ZIP");
  const auto* z = &zz;
  ASSERT_TRUE(z->is_object());
  EXPECT_EQ((*z)["zipNazov"], "roztriedene-2026-11-01.zip");
  auto subory = suboryDavky(s.r, (*z)["id"]);
  std::ranges::sort(subory);
  ASSERT_EQ(subory.size(), 4u);
  EXPECT_EQ(subory[0], std::make_pair(std::string("ACME s.r.o/2024/f.xml"), a)) << "the input's bytes, unchanged";
  EXPECT_EQ(subory[1], std::make_pair(std::string("ACME s.r.o/2024/f.xml"), b));
  EXPECT_EQ(subory[3].first, "bez-odberatela/bez-datumu/bez.xml");

  // `davka_zip` builds the ZIP and returns its file id together with an outcome object the page
  // can report back unchanged.
  const auto zip = prikaz(s.r, "davka_zip", {{"id", (*z)["id"]}})["data"];
  EXPECT_EQ(zip["nazov"], "roztriedene-2026-11-01.zip");
  EXPECT_EQ(zip["vysledok"], (Json{{"zapisane", 4}, {"preskocene", 0}, {"chyby", Json::array()}, {"zip", true}}));
  const auto bajty = s.r.subor(zip["id"].get<std::string>());
  ASSERT_TRUE(bajty);
  EXPECT_EQ(bajty->nazov, "roztriedene-2026-11-01.zip");
  // The archive goes to a temporary file for unzip, which is removed before any ASSERT, so a
  // failed check cannot leave the file behind.
  const auto cesta = kvadrel::test::docasnySubor(bajty->data, ".zip");
  auto mena = kvadrel::test::spusti("unzip -Z1 '" + cesta + "'", "");
  const auto obsahA = kvadrel::test::spusti("unzip -p '" + cesta + "' 'ACME s.r.o/2024/f.xml'", "");
  // The second file with the same path is stored as "f (2).xml"; the set comparison below does not
  // care which input got which name.
  const auto obsahB = kvadrel::test::spusti("unzip -p '" + cesta + "' 'ACME s.r.o/2024/f (2).xml'", "");
  std::filesystem::remove(cesta);
  ASSERT_TRUE(mena);
  EXPECT_NE(mena->find("ACME s.r.o/2024/g.xml"), std::string::npos);
  EXPECT_NE(mena->find("bez-odberatela/bez-datumu/bez.xml"), std::string::npos);
  ASSERT_TRUE(obsahA && obsahB);
  EXPECT_EQ(std::set<std::string>({*obsahA, *obsahB}), std::set<std::string>({a, b})) << "a second file of the same name does not hide the first";

  // Feeding the ZIP's own outcome back gives a done message with four copied and no error list.
  const auto o = prikaz(s.r, "vysledok", {{"efekt", (*z)["id"]}, {"vysledok", zip["vysledok"]}});
  const auto m = sprava(o);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->prvy("//p"), "Skopírované: 4");
  EXPECT_EQ(m->pocet("//p/span"), 0u) << "no errors, no list";
}

TEST(Davky, JedinySuborTriedeniaIdeAkoDavkaJednehoSuboru) {
  Sledovana s;
  s.nahraj(faktury(1));
  // A second `zaciatok` turns on the folder picker after the upload; a one-file sort batch still
  // ends as a ZIP with a count of one.
  prikaz(s.r, "zaciatok", {{"jazyk", "sk"}, {"vyberPriecinka", true}});
  const auto z = zapisDavky(s.r, s.dokonci("triedenie-spusti"), "Stiahnuť ako ZIP");
  EXPECT_EQ(z["pocet"], 1) << "a single file goes into a ZIP even where a folder can be picked";
  const auto zip = prikaz(s.r, "davka_zip", {{"id", z["id"]}})["data"];
  EXPECT_EQ(zip["vysledok"]["zapisane"], 1);
}

// With a folder picker the button chooses the folder; inside the host the host's panel opens at once.
TEST(Davky, TlacidloPriecinkaAHostitelBezKliku) {
  Sledovana s;
  prikaz(s.r, "zaciatok", {{"jazyk", "en"}, {"vyberPriecinka", true}});
  s.nahraj(faktury(3));
  // In English with a folder picker the write button reads "Choose target folder".
  EXPECT_EQ(zapisDavky(s.r, s.dokonci("pdf-spusti"), "Choose target folder")["pocet"], 3);

  Sledovana h(nastavenia(true));
  h.nahraj(faktury(3));
  // In the host the `hotovo` event itself closes the dialog and carries the write effect, with no
  // click.
  const auto hotovo = h.dokonci("pdf-spusti");
  EXPECT_TRUE(efekt(hotovo, "zavriDialog"));
  const auto* z = efekt(hotovo, "zapisDoPriecinka");
  ASSERT_TRUE(z);
  EXPECT_EQ((*z)["pocet"], 3);
}

// Inside the host the host copies the files on disk; entries without a path on disk are left out,
// and the done message lists copied, skipped and the first ten errors.
TEST(Davky, TriedenieVHostiteloviKopirujeCestyZDisku) {
  const auto subor = kvadrel::test::docasnySubor(test::faktura({.cislo = "D1", .datum = "2024-03-15", .odberatel = "ACME s.r.o."}), ".xml");
  auto n = nastavenia(true);
  // Reads each path's bytes from disk into an input that keeps its disk path in `cesta`; the
  // recursion flag is ignored.
  n.vstupyZCiest = [](const std::vector<std::string>& cesty, bool) {
    std::vector<kvadrel::Vstup> v;
    for (const auto& c : cesty) {
      auto x = kvadrel::Vstup::zBajtov(std::filesystem::path(c).filename().string(), kvadrel::test::obsah(c));
      x.cesta = c;
      v.push_back(std::move(x));
    }
    return v;
  };
  Sledovana s(n);
  prikaz(s.r, "pridaj_cesty", {{"cesty", {subor}}, {"rekurzivne", false}});
  s.r.pockaj();
  // The uploaded file has no disk path, so it counts in the dialog but has no source to copy from.
  s.nahraj({{"nahrany.xml", std::nullopt, test::faktura()}});
  const auto d = sprava(akcia(s.r, "triedenie-dialog"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->prvy("//p/strong"), "2 dokladov");
  EXPECT_EQ(d->prvy("//button[@data-akcia='triedenie-spusti']"), "Vybrať cieľový priečinok");
  akcia(s.r, "triedenie-schema", "rokMesiacFirma");
  // In the host the start click answers directly with the copy effect; only the disk entry appears
  // in `polozky`.
  const auto o = akcia(s.r, "triedenie-spusti");
  // The disk file was already read when it was added, so it can be removed before the checks.
  std::filesystem::remove(subor);
  ASSERT_TRUE(efekt(o, "zavriDialog"));
  const auto* k = efekt(o, "kopirujDoPriecinka");
  ASSERT_TRUE(k);
  ASSERT_EQ((*k)["polozky"].size(), 1u);
  EXPECT_EQ((*k)["polozky"][0]["zdroj"], subor);
  EXPECT_EQ((*k)["polozky"][0]["relativna"], "2024/2024-03/ACME s.r.o/" + std::filesystem::path(subor).filename().string());

  Json chyby = Json::array();
  for (int i = 1; i <= 12; ++i) chyby.push_back("e" + std::to_string(i) + ": <zlé>");
  // Twelve errors are reported: the message states all 12 but lists only e1 to e10, escaped so
  // "<zlé>" reads back as text.
  const auto m = sprava(prikaz(s.r, "vysledok", {{"efekt", (*k)["id"]}, {"vysledok", {{"skopirovane", 3}, {"preskocene", 2}, {"chyby", chyby}}}}));
  ASSERT_TRUE(m);
  const auto text = m->prvy("//p");
  EXPECT_NE(text.find("Skopírované: 3"), std::string::npos);
  EXPECT_NE(text.find("Preskočené (už existujú): 2"), std::string::npos);
  EXPECT_NE(text.find("Chyby: 12"), std::string::npos);
  const auto male = m->prvy("//span[@class='mala']");
  EXPECT_NE(male.find("e10: <zlé>"), std::string::npos) << "escaped text, read back as text";
  EXPECT_EQ(male.find("e11"), std::string::npos) << "only the first ten";
}

}  // namespace

namespace {

// A batch that fails as a whole ends, and its done message names the fault as text.
TEST(Davky, ChybaCelejDavkyUkonciDavkuSpravou) {
  kvadrel::app::Stav s;
  s.davkaBezi = true;
  // `chybaDavky` clears `davkaBezi` and returns a single dialog effect whose small text is the
  // error, escaped so "<zlý>" reads back as text.
  const auto o = kvadrel::app::chybaDavky(s, "qpdf: <zlý> súbor");
  EXPECT_FALSE(s.davkaBezi);
  ASSERT_EQ(o.efekty.size(), 1u);
  const test::HtmlDok d(o.efekty[0]["html"].get<std::string>());
  EXPECT_EQ(d.prvy("//h2"), "Hotovo");
  EXPECT_EQ(d.prvy("//span[@class='mala']"), "qpdf: <zlý> súbor");
}

}  // namespace
