/*
 * Renders a document as one HTML article: a header, the parties, the document data, the items
 * table, document-level allowances and charges, the VAT recap with totals, payment details with an
 * optional QR code, notes, attachments and a footer. Every label is a dictionary key translated
 * with `preklad` in the chosen language, and every value is escaped. `udajKv` returns nothing for
 * an empty value, so the blocks append rows unconditionally and absent data simply disappears.
 * Each block returns empty Html when it has nothing to show, and `dokladNaHtml` concatenates them
 * in a fixed order.
 */
#include "present/stranka.h"

#include "present/formatovanie.h"
#include "present/paybysquare.h"
#include "present/slovnik.h"
#include "reader/ciselniky.h"
#include "reader/operacie.h"

namespace kvadrel {

namespace {
// U+2212 MINUS SIGN, placed before allowances and deductions instead of an ASCII hyphen.
const std::string kMinus = "\u2212";

std::string p(Jazyk jazyk, std::string_view kluc) { return preklad(jazyk, kluc); }
Html h3(Jazyk jazyk, std::string_view kluc) { return "<h3>" + Html::escapuj(p(jazyk, kluc)) + "</h3>"; }

// False both for an absent number and for zero, so optional rows hide in either case.
bool nenulove(const Cislo& x) { return x && *x != 0; }

// An absent value yields empty Html, which makes the surrounding `udajKv` row or cell content
// vanish.
Html percento(Jazyk jazyk, const Cislo& x, int desatinne = 2) { return x ? Html::escapuj(formatujCislo(jazyk, x, desatinne) + " %") : Html(); }

Html suma(Jazyk jazyk, const Cislo& x) { return Html::escapuj(formatujSumu(jazyk, x)); }

// An explicit reason text wins; otherwise the code-list text for the reason code in this language
// is used, or an empty string.
std::string dovodText(Jazyk jazyk, const Text& dovod, const Text& kod) {
  if (dovod) return *dovod;
  return ciselniky::dovodZlavy(kod, kodJazyka(jazyk)).value_or("");
}

// Splits into groups of four separated by spaces, and the last group may be shorter. For example,
// a 22-character IBAN gives five groups of four and one of two.
std::string skupinyIban(const std::string& iban) {
  std::string r;
  for (std::size_t i = 0; i < iban.size(); i += 4) {
    if (i) r += ' ';
    r += iban.substr(i, 4);
  }
  return r;
}

// Empty parts are skipped, so no separator is doubled or dangling. For example, {"", "b"} joined
// by " – " gives "b".
std::string spoj(const std::vector<std::string>& casti, std::string_view oddelovac) {
  std::string r;
  for (const auto& c : casti) {
    if (c.empty()) continue;
    if (!r.empty()) r += oddelovac;
    r += c;
  }
  return r;
}

std::string obdobie(Jazyk jazyk, const Obdobie& o) { return formatujDatum(jazyk, o.od) + " – " + formatujDatum(jazyk, o.do_); }

// ---- blocks ----

Html hlavicka(Jazyk jazyk, const Doklad& d, const std::vector<Upozornenie>& upozornenia) {
  // A document without a number shows an em dash in its place.
  Html r = "<header class=\"p-hlava\"><div class=\"p-titul\"><div class=\"p-druh\">" +
           Html::escapuj(p(jazyk, "druh." + d.druh)) + "</div><div class=\"p-cislo\">" +
           (d.cislo.empty() ? Html("—") : Html::escapuj(d.cislo)) + "</div>";
  // Only a type code other than "380" is shown, and only when the code list knows its name.
  if (d.typKod && *d.typKod != "380")
    if (const auto typ = ciselniky::typDokladu(d.typKod, kodJazyka(jazyk)))
      r += "<div class=\"muted mala\">" + Html::escapuj(*d.typKod) + " · " + Html::escapuj(*typ) + "</div>";
  r += "</div><div class=\"p-format\"><span class=\"stitok\">" + Html::escapuj(nazovFormatu(d)) + "</span>";
  std::size_t chyb = 0;
  // Adding the bool counts the warnings at error level, one per warning.
  for (const auto& u : upozornenia) chyb += u.uroven == Uroven::chyba;
  if (chyb)
    r += "<span class=\"stitok chyba bez-tlace\">" +
         Html::escapuj(preklad(jazyk, "stavChyby", {{"n", static_cast<double>(chyb)}})) + "</span>";
  return r + "</div></header>";
}

// Each row is appended unconditionally because `udajKv` drops empty values. The period appears
// only when at least one bound is set, the VAT currency only when it differs from the document
// currency, and the exchange rate only when nonzero, with six decimals.
Html udaje(Jazyk jazyk, const Doklad& d) {
  Html r;
  r += udajKv(p(jazyk, "datumVystavenia"), Html::escapuj(formatujDatum(jazyk, d.datumVystavenia)));
  r += udajKv(p(jazyk, "datumDodania"), Html::escapuj(formatujDatum(jazyk, d.datumDodania)));
  r += udajKv(p(jazyk, "datumDanovy"), Html::escapuj(formatujDatum(jazyk, d.datumDanovy)));
  r += udajKv(p(jazyk, "datumSplatnosti"), Html::escapuj(formatujDatum(jazyk, d.datumSplatnosti)), "zvyraznene");
  if (d.obdobie && (d.obdobie->od || d.obdobie->do_)) r += udajKv(p(jazyk, "obdobie"), Html::escapuj(obdobie(jazyk, *d.obdobie)));
  r += udajKv(p(jazyk, "mena"), Html::escapuj(d.mena));
  if (d.menaDph && *d.menaDph != d.mena) r += udajKv(p(jazyk, "menaDph"), Html::escapuj(d.menaDph));
  if (nenulove(d.kurz)) r += udajKv(p(jazyk, "kurz"), Html::escapuj(formatujCislo(jazyk, d.kurz, 6)));
  const auto& f = d.referencie;
  // The reference labels and fields in display order. A new reference needs only one more pair
  // here and its dictionary key.
  const std::pair<const char*, const KratkyText*> referencie[] = {
      {"ref.kupujuci", &f.kupujuci},   {"ref.objednavka", &f.objednavka}, {"ref.predajnaObjednavka", &f.predajnaObjednavka},
      {"ref.zmluva", &f.zmluva},       {"ref.projekt", &f.projekt},       {"ref.dodaciList", &f.dodaciList},
      {"ref.prijemka", &f.prijemka},   {"ref.tender", &f.tender},         {"ref.nakladoveStredisko", &f.nakladoveStredisko}};
  for (const auto& [kluc, hodnota] : referencie) r += udajKv(p(jazyk, kluc), Html::escapuj(*hodnota));
  for (const auto& x : f.predchadzajuce)
    r += udajKv(p(jazyk, "ref.predchadzajuce"),
                Html::escapuj(x.cislo) + (x.datum ? " (" + Html::escapuj(formatujDatum(jazyk, x.datum)) + ")" : Html()));
  for (const auto& x : f.ine) r += udajKv(p(jazyk, "ref." + x.typ), Html::escapuj(x.hodnota));
  // The "formular" extra is skipped. Every other extra is labelled through the key "extra." + its
  // key.
  for (const auto& x : d.extra)
    if (x.kluc != "formular") r += udajKv(p(jazyk, "extra." + x.kluc), Html::escapuj(x.hodnota));
  return "<section class=\"udaje\">" + r + "</section>";
}

Html polozky(Jazyk jazyk, const Doklad& d) {
  if (d.polozky.empty()) return {};
  bool jednotky = false, zlavy = false;
  std::size_t pocet = 0;
  // The first pass decides whether the optional unit and discount columns appear. It also counts
  // non-text rows for the heading, so text rows are not numbered as items.
  for (const auto& l : d.polozky) {
    jednotky = jednotky || (l.jednotka && !l.jednotka->empty());
    zlavy = zlavy || nenulove(l.zlavaPercento) || !l.zlavyPrirazky.empty();
    pocet += !l.textovyRiadok.value_or(false);
  }
  Html r = "<section class=\"blok\"><h3>" + Html::escapuj(p(jazyk, "polozky")) + " <span class=\"muted mala\">(" +
           Html::cislo(static_cast<std::int64_t>(pocet)) + ")</span></h3><div class=\"tab-obal\"><table class=\"tabulka polozky\"><thead><tr>";
  r += "<th class=\"c\">" + Html::escapuj(p(jazyk, "p.c")) + "</th><th>" + Html::escapuj(p(jazyk, "p.nazov")) + "</th><th class=\"n\">" +
       Html::escapuj(p(jazyk, "p.mnozstvo")) + "</th>";
  if (jednotky) r += "<th>" + Html::escapuj(p(jazyk, "p.jednotka")) + "</th>";
  r += "<th class=\"n\">" + Html::escapuj(p(jazyk, "p.jednCena")) + "</th>";
  if (zlavy) r += "<th class=\"n\">" + Html::escapuj(p(jazyk, "p.zlava")) + "</th>";
  r += "<th class=\"n\">" + Html::escapuj(p(jazyk, "p.dph")) + "</th><th class=\"n\">" + Html::escapuj(p(jazyk, "p.suma")) +
       "</th></tr></thead><tbody>";
  // Text rows span every column after the number cell. The base is 5 fixed columns plus one per
  // optional column; with units and no discounts that is 6, which makes 7 columns in all.
  const int rozpatie = 5 + jednotky + zlavy;
  // Each cell carries its column label in `data-l`. The name cell is written by hand without one.
  auto bunka = [](std::string_view trieda, std::string_view stitok, const Html& obsah) {
    Html c("<td");
    if (!trieda.empty()) c += Html::atribut("class", trieda);
    return c + Html::atribut("data-l", stitok) + ">" + obsah + "</td>";
  };
  for (const auto& l : d.polozky) {
    if (l.textovyRiadok.value_or(false)) {
      r += "<tr class=\"textovy\"><td class=\"c\">" + Html::escapuj(l.cislo) + "</td><td colspan=\"" +
           Html::cislo(rozpatie) + "\">" + Html::escapujSRiadkami(l.nazov) + "</td></tr>";
      continue;
    }
    r += "<tr>" + bunka("c", p(jazyk, "p.c"), Html::escapuj(l.cislo)) + "<td class=\"nazov\">" + popisPolozky(jazyk, l) + "</td>";
    r += bunka("n", p(jazyk, "p.mnozstvo"), Html::escapuj(formatujCislo(jazyk, l.mnozstvo)));
    if (jednotky) r += bunka("mj", p(jazyk, "p.jednotka"), Html::escapuj(ciselniky::jednotka(l.jednotka, kodJazyka(jazyk))));
    r += bunka("n", p(jazyk, "p.jednCena"), Html::escapuj(formatujCenu(jazyk, l.jednCena)));
    // A nonzero percentage wins. Otherwise the line's allowances and charges are netted, with
    // charges positive and allowances negative; an allowance of 5 and a charge of 2 show as −3.
    if (zlavy) {
      Html z;
      if (nenulove(l.zlavaPercento)) {
        z = percento(jazyk, l.zlavaPercento);
      } else if (!l.zlavyPrirazky.empty()) {
        double s = 0;
        for (const auto& x : l.zlavyPrirazky) s += x.prirazka ? x.suma : -x.suma;
        z = suma(jazyk, s);
      }
      r += bunka("n", p(jazyk, "p.zlava"), z);
    }
    // Built by hand rather than with `bunka` so that a `title` with the code-list name of the VAT
    // category can be added when one exists.
    Html dph = "<td class=\"n\"" + Html::atribut("data-l", p(jazyk, "p.dph"));
    if (const auto nazov = ciselniky::kategoriaDph(l.dphKategoria, kodJazyka(jazyk))) dph += Html::atribut("title", *nazov);
    r += dph + ">" + bunkaDph(jazyk, l.dphKategoria, l.dphSadzba) + "</td>";
    r += bunka("n suma", p(jazyk, "p.suma"), suma(jazyk, l.suma)) + "</tr>";
  }
  return r + "</tbody></table></div></section>";
}

// Charges show their amount as is, and allowances get the minus sign in front. The reason code,
// when present, follows the reason text in parentheses.
Html zlavyDokladu(Jazyk jazyk, const Doklad& d) {
  if (d.zlavyPrirazky.empty()) return {};
  Html r = "<section class=\"blok\">" + h3(jazyk, "zlavyPrirazky") +
                  "<div class=\"tab-obal\"><table class=\"tabulka\"><thead><tr><th></th><th>" + Html::escapuj(p(jazyk, "dovod")) +
                  "</th><th class=\"n\">" + Html::escapuj(p(jazyk, "zaklad")) + "</th><th class=\"n\">" + Html::escapuj(p(jazyk, "percento")) +
                  "</th><th class=\"n\">" + Html::escapuj(p(jazyk, "p.dph")) + "</th><th class=\"n\">" + Html::escapuj(p(jazyk, "spolu")) +
                  "</th></tr></thead><tbody>";
  for (const auto& z : d.zlavyPrirazky) {
    Html dovod = Html::escapuj(dovodText(jazyk, z.dovod, z.dovodKod));
    if (z.dovodKod) dovod += " <span class=\"muted\">(" + Html::escapuj(*z.dovodKod) + ")</span>";
    r += "<tr><td>" + Html::escapuj(p(jazyk, z.prirazka ? "prirazka" : "zlava")) + "</td><td>" + dovod + "</td><td class=\"n\">" +
         suma(jazyk, z.zaklad) + "</td><td class=\"n\">" + percento(jazyk, z.percento) + "</td><td class=\"n\">" +
         bunkaDph(jazyk, z.dphKategoria, z.dphSadzba) + "</td><td class=\"n\">" + (z.prirazka ? Html() : Html::escapuj(kMinus)) +
         Html::escapuj(formatujSumu(jazyk, z.suma, d.mena)) + "</td></tr>";
  }
  return r + "</tbody></table></div></section>";
}

// The recap table appears only when the document has a VAT breakdown; the totals column follows
// it.
Html spodok(Jazyk jazyk, const Doklad& d) {
  Html rekap("<div class=\"rekap-obal\">");
  if (!d.rozpisDph.empty()) {
    rekap += h3(jazyk, "rekapitulacia") + "<div class=\"tab-obal\"><table class=\"tabulka rekap\"><thead><tr><th>" + Html::escapuj(p(jazyk, "kategoria")) +
             "</th><th class=\"n\">" + Html::escapuj(p(jazyk, "sadzba")) + "</th><th class=\"n\">" + Html::escapuj(p(jazyk, "zakladDane")) +
             "</th><th class=\"n\">" + Html::escapuj(p(jazyk, "dan")) + "</th><th class=\"n\">" + Html::escapuj(p(jazyk, "spolu")) +
             "</th></tr></thead><tbody>";
    for (const auto& x : d.rozpisDph) {
      Html kat;
      // The category cell shows the code in bold with its code-list name. Without a code, a zero
      // or absent rate shows the "no VAT category" text, and anything else leaves the cell empty.
      if (x.kategoria) {
        kat = "<b>" + Html::escapuj(x.kategoria) + "</b> " + Html::escapuj(ciselniky::kategoriaDph(x.kategoria, kodJazyka(jazyk)));
      } else if (!nenulove(x.sadzba)) {
        kat = Html::escapuj(p(jazyk, "bezDphKat"));
      }
      // Free text and code are joined. The code-list name of the exemption is added only when
      // there is no free text, for example code "X" alone gives "X – name".
      if (x.dovod || x.dovodKod) {
        std::string dovod = x.dovod.value_or("");
        if (x.dovodKod) dovod += (dovod.empty() ? "" : " ") + *x.dovodKod;
        if (!x.dovod)
          if (const auto n = ciselniky::dovodOslobodenia(x.dovodKod, kodJazyka(jazyk))) dovod += " – " + *n;
        kat += "<div class=\"muted mala\">" + Html::escapuj(dovod) + "</div>";
      }
      // Each cell names its column, so that narrow screens can show the rows as labelled cards.
      auto bunka = [&](std::string_view kluc, const Html& obsah) {
        return "<td class=\"n\"" + Html::atribut("data-l", p(jazyk, kluc)) + ">" + obsah + "</td>";
      };
      // The row total adds base and tax, with either treated as 0 when absent.
      rekap += "<tr><td class=\"kat\">" + kat + "</td>" + bunka("sadzba", percento(jazyk, x.sadzba)) + bunka("zakladDane", suma(jazyk, x.zaklad)) +
               bunka("dan", suma(jazyk, x.dan)) + bunka("spolu", suma(jazyk, x.zaklad.value_or(0) + x.dan.value_or(0))) + "</tr>";
    }
    rekap += "</tbody></table></div>";
  }
  rekap += "</div>";

  const auto& s = d.sumy;
  Html sumy;
  auto riadok = [&](const char* kluc, const Cislo& x, std::string_view mena, std::string_view trieda = {}) {
    sumy += "<div" + Html::atribut("class", trieda.empty() ? std::string("sum-r") : "sum-r " + std::string(trieda)) + "><span>" +
            Html::escapuj(p(jazyk, kluc)) + "</span><span>" + Html::escapuj(formatujSumu(jazyk, x, mena)) + "</span></div>";
  };
  auto zaporne = [](const Cislo& x) { return x ? Cislo(-*x) : std::nullopt; };
  // The line subtotal appears only when allowances or charges are nonzero. Allowances and paid
  // amounts are negated for display.
  if ((nenulove(s.zlavy) || nenulove(s.prirazky)) && nenulove(s.riadky)) riadok("sum.riadky", s.riadky, d.mena);
  if (nenulove(s.zlavy)) riadok("sum.zlavy", zaporne(s.zlavy), d.mena);
  if (nenulove(s.prirazky)) riadok("sum.prirazky", s.prirazky, d.mena);
  if (s.bezDph) riadok("sum.bezDph", s.bezDph, d.mena);
  if (s.dph) riadok("sum.dph", s.dph, d.mena);
  // The VAT in the accounting currency is printed in its own currency, not the document's.
  if (s.dphMenaUctovania) riadok("sum.dphMenaUctovania", s.dphMenaUctovania->suma, s.dphMenaUctovania->mena);
  if (s.sDph) riadok("sum.sDph", s.sDph, d.mena, "tucne");
  if (nenulove(s.uhradene)) riadok("sum.uhradene", zaporne(s.uhradene), d.mena);
  if (nenulove(s.zaokruhlenie)) riadok("sum.zaokruhlenie", s.zaokruhlenie, d.mena);
  if (s.naUhradu) riadok("sum.naUhradu", s.naUhradu, d.mena, "na-uhradu");
  return "<section class=\"spodok\">" + rekap + "<div class=\"sumy\">" + sumy + "</div></section>";
}

// The section is omitted when there is no method, no account, no variable symbol and no terms. The
// method joins the code-list name with the free text, and falls back to the raw code when both are
// empty.
Html platba(Jazyk jazyk, const Doklad& d) {
  const auto& pl = d.platba;
  if (!pl.sposobKod && !pl.sposobText && pl.ucty.empty() && !pl.vs && !pl.podmienky) return {};
  Html r;
  std::string sposob = spoj({ciselniky::sposobPlatby(pl.sposobKod, kodJazyka(jazyk)).value_or(""), pl.sposobText.value_or("")}, " – ");
  if (sposob.empty()) sposob = pl.sposobKod.value_or("");
  r += udajKv(p(jazyk, "sposobUhrady"), Html::escapuj(sposob));
  for (const auto& u : pl.ucty) {
    if (u.iban) r += udajKv(p(jazyk, "iban"), "<span class=\"mono\">" + Html::escapuj(skupinyIban(std::string(*u.iban))) + "</span>");
    // A domestic account number is followed by "/" and the bank code when one is given.
    if (u.cislo)
      r += udajKv(p(jazyk, "ucet"), "<span class=\"mono\">" + Html::escapuj(std::string(*u.cislo) + (u.kodBanky ? "/" + std::string(*u.kodBanky) : std::string())) + "</span>");
    r += udajKv(p(jazyk, "bic"), Html::escapuj(u.bic));
    r += udajKv(p(jazyk, "nazovUctu"), Html::escapuj(u.nazov));
  }
  if (pl.vs) r += udajKv(p(jazyk, "vs"), "<b class=\"mono\">" + Html::escapuj(pl.vs) + "</b>");
  r += udajKv(p(jazyk, "ks"), Html::escapuj(pl.ks));
  r += udajKv(p(jazyk, "ss"), Html::escapuj(pl.ss));
  // The payment reference is shown only when it differs from the variable symbol, so it is also
  // hidden when both are absent.
  if (pl.referencia != pl.vs) r += udajKv(p(jazyk, "referenciaPlatby"), Html::escapuj(pl.referencia));
  r += udajKv(p(jazyk, "podmienky"), Html::escapujSRiadkami(pl.podmienky));
  r += udajKv(p(jazyk, "karta"), Html::escapuj(pl.karta));
  if (pl.inkaso) {
    r += udajKv(p(jazyk, "mandat"), Html::escapuj(pl.inkaso->mandat));
    r += udajKv(p(jazyk, "ucetPlatitela"), Html::escapuj(pl.inkaso->ucetPlatitela));
    r += udajKv(p(jazyk, "veritel"), Html::escapuj(pl.inkaso->veritel));
  }
  if (d.sumy.naUhradu) r += udajKv(p(jazyk, "sum.naUhradu"), "<b>" + Html::escapuj(formatujSumu(jazyk, d.sumy.naUhradu, d.mena)) + "</b>");
  r += udajKv(p(jazyk, "datumSplatnosti"), Html::escapuj(formatujDatum(jazyk, d.datumSplatnosti)));
  Html qr;
  // The QR figure appears only when `platobnyKod` produces a code. The caption and explanatory
  // note depend on whether it is QR Platba or PAY by square.
  if (const auto kod = platobnyKod(d)) {
    const bool cz = kod->standard == kQrPlatba;
    qr = "<figure" + Html::atribut("class", cz ? "qr qr-platba" : "qr") + "><div class=\"qr-obr\">" + kod->svg +
         "</div><figcaption>" + (cz ? Html("<b>QR</b> Platba") : Html("<b>PAY</b> by square")) +
         "<br><span class=\"muted mala\">" + Html::escapuj(p(jazyk, cz ? "qrPlatbaPopis" : "qrNepresne")) +
         "</span></figcaption></figure>";
  }
  return "<section class=\"blok platba\"><div class=\"platba-udaje\">" + h3(jazyk, "platba") + r + "</div>" + qr + "</section>";
}

Html poznamky(Jazyk jazyk, const Doklad& d) {
  if (d.poznamky.empty()) return {};
  Html r = "<section class=\"blok\">" + h3(jazyk, "poznamky");
  for (const auto& x : d.poznamky) r += "<p class=\"poznamka\">" + Html::escapujSRiadkami(x) + "</p>";
  return r + "</section>";
}

// Each attachment is named by its file name, else its id, else "#" with its 1-based position. The
// description is shown only when it differs from the file name.
Html prilohy(Jazyk jazyk, const Doklad& d) {
  if (d.prilohy.empty()) return {};
  Html r = "<section class=\"blok prilohy-blok\">" + h3(jazyk, "prilohy") + "<ul class=\"prilohy\">";
  for (std::size_t i = 0; i < d.prilohy.size(); ++i) {
    const auto& a = d.prilohy[i];
    const std::string meno = a.nazovSuboru ? *a.nazovSuboru : a.id ? *a.id : "#" + std::to_string(i + 1);
    r += "<li><span class=\"pr-meno\">" + Html::escapuj(meno) + "</span>";
    if (a.popis && a.popis != a.nazovSuboru) r += " <span class=\"muted\">" + Html::escapuj(a.popis) + "</span>";
    if (a.mime) r += " <span class=\"stitok\">" + Html::escapuj(a.mime) + "</span>";
    // The displayed size uses the decoded bytes when present. Otherwise it is estimated as three
    // quarters of the data's length, so 400 characters show as 300 bytes.
    if (a.data || a.bajty) {
      // The buttons carry the 0-based index of the attachment, while the fallback name above is
      // 1-based.
      const auto idx = Html::cislo(static_cast<std::int64_t>(i));
      r += " <span class=\"muted mala\">" + Html::escapuj(formatujVelkost(jazyk, a.bajty ? a.bajty->size() : a.data.size() * 3 / 4)) +
           "</span> <span class=\"bez-tlace\"><button class=\"tl maly\" data-akcia=\"priloha-otvor\" data-hodnota=\"" + idx +
           "\">" + Html::escapuj(p(jazyk, "otvorit")) + "</button> <button class=\"tl maly\" data-akcia=\"priloha-uloz\" data-hodnota=\"" +
           idx + "\">" + Html::escapuj(p(jazyk, "ulozit")) + "</button></span>";
    } else if (a.url) {
      r += " <span class=\"mono mala\">" + Html::escapuj(a.url) + "</span>";
    } else {
      r += " <span class=\"muted mala\">" + Html::escapuj(p(jazyk, "prilohaMimo")) + "</span>";
    }
    r += "</li>";
  }
  return r + "</ul></section>";
}

// The source's relative path is preferred over its plain name, followed by the format name and,
// when present, the profile.
Html paticka(Jazyk jazyk, const Doklad& d, const Zdroj& z) {
  Html r = "<footer class=\"p-paticka\"><span>" + Html::escapuj(p(jazyk, "tlacHlavicka")) + ": " +
                  Html::escapuj(z.relativna.value_or(z.nazov)) + "</span><span>" + Html::escapuj(nazovFormatu(d));
  if (d.profil) r += " · <span class=\"mono\">" + Html::escapuj(d.profil) + "</span>";
  return r + "</span></footer>";
}
}  // namespace

// Returns nothing for an empty value. This is what lets every block append rows without checking
// first.
Html udajKv(std::string_view popis, const Html& hodnota, std::string_view trieda) {
  if (hodnota.empty()) return {};
  return "<div" + Html::atribut("class", trieda.empty() ? std::string("kv") : "kv " + std::string(trieda)) + "><span class=\"k\">" +
         Html::escapuj(popis) + "</span><span class=\"v\">" + hodnota + "</span></div>";
}

// Returns nothing when both category and rate are absent. For categories E, AE, K, G and O with an
// absent or zero rate, the code is shown instead of a zero percentage, so ("E", 0) shows "E".
// Otherwise the rate is shown with two decimals, an absent rate counting as 0.
Html bunkaDph(Jazyk jazyk, const Text& kategoria, const Cislo& sadzba) {
  const std::string c = kategoria.value_or("");
  if (!sadzba && c.empty()) return {};
  if ((c == "E" || c == "AE" || c == "K" || c == "G" || c == "O") && (!sadzba || *sadzba == 0)) return Html::escapuj(c);
  return Html::escapuj(formatujCislo(jazyk, sadzba.value_or(0), 2) + " %");
}

// Returns nothing for a null party, or for one without a name, address, ICO and IC DPH. Address
// parts are the street lines, then postcode and city joined by a space, the region and the country
// name. Empty parts are skipped and the rest are joined by line breaks.
Html stranaNaHtml(Jazyk jazyk, std::string_view titulKluc, const Strana* s, std::string_view trieda) {
  if (!s || (!s->nazov && !s->adresa && !s->ico && !s->icDph)) return {};
  Html r = "<section" + Html::atribut("class", trieda.empty() ? std::string("strana") : "strana " + std::string(trieda)) + ">" +
                  h3(jazyk, titulKluc) + "<div class=\"strana-nazov\">" + Html::escapujSRiadkami(s->nazov) + "</div>";
  if (s->obchodnyNazov) r += "<div class=\"strana-obch\">" + Html::escapujSRiadkami(s->obchodnyNazov) + "</div>";
  if (s->adresa) {
    const auto& a = *s->adresa;
    std::vector<std::string> casti = a.riadky;
    casti.push_back(spoj({a.psc.value_or(""), a.mesto.value_or("")}, " "));
    casti.push_back(a.oblast.value_or(""));
    casti.push_back(nazovKrajiny(a.krajina, kodJazyka(jazyk)).value_or(""));
    Html adresa;
    for (const auto& c : casti) {
      if (c.empty()) continue;
      if (!adresa.empty()) adresa += "<br>";
      adresa += Html::escapuj(c);
    }
    if (!adresa.empty()) r += "<div class=\"strana-adresa\">" + adresa + "</div>";
  }
  Html ids;
  ids += udajKv(p(jazyk, "ico"), Html::escapuj(s->ico));
  ids += udajKv(p(jazyk, "dic"), Html::escapuj(s->dic));
  ids += udajKv(p(jazyk, "icDph"), Html::escapuj(s->icDph));
  for (const auto& i : s->identifikatory)
    ids += udajKv(i.schema ? ciselniky::schema(i.schema).value_or(*i.schema) : p(jazyk, "kontakt"), Html::escapuj(i.hodnota));
  if (s->endpoint) {
    Html e = Html::escapuj(s->endpoint->hodnota);
    if (s->endpoint->schema)
      e += " <span class=\"muted\">(" + Html::escapuj(ciselniky::schema(s->endpoint->schema)) + ")</span>";
    // The endpoint row is dropped only when the value is empty and there is no scheme.
    ids += udajKv(p(jazyk, "endpoint"), s->endpoint->hodnota.empty() && !s->endpoint->schema ? Html() : e);
  }
  ids += udajKv(p(jazyk, "registracia"), Html::escapuj(s->registracia));
  if (s->kontakt) {
    ids += udajKv(p(jazyk, "kontakt"), Html::escapuj(s->kontakt->meno));
    ids += udajKv(p(jazyk, "tel"), Html::escapuj(s->kontakt->telefon));
    ids += udajKv(p(jazyk, "fax"), Html::escapuj(s->kontakt->fax));
    ids += udajKv(p(jazyk, "email"), Html::escapuj(s->kontakt->email));
  }
  ids += udajKv(p(jazyk, "web"), Html::escapuj(s->web));
  if (!ids.empty()) r += "<div class=\"strana-ids\">" + ids + "</div>";
  return r + "</section>";
}

// The name comes first, then the details separated by line breaks. These are: a description
// differing from the name, the codes, the quantity base when not 1, the gross price less the price
// discount when both exist, the period, the order line, the classifications, the origin, the
// attributes, the line allowances and charges, and the note in italics.
Html popisPolozky(Jazyk jazyk, const Polozka& l) {
  std::vector<Html> det;
  if (l.popis && *l.popis != l.nazov) det.push_back(Html::escapujSRiadkami(l.popis));
  std::vector<std::string> kody;
  if (l.kodPredavajuci) kody.push_back(p(jazyk, "p.kod") + ": " + std::string(*l.kodPredavajuci));
  if (l.kodKupujuci) kody.emplace_back(*l.kodKupujuci);
  if (l.kodStandard)
    kody.push_back((l.kodStandard->schema ? ciselniky::schema(l.kodStandard->schema).value_or("") : "") + " " +
                   l.kodStandard->hodnota);
  if (!kody.empty()) det.push_back(Html::escapuj(spoj(kody, " · ")));
  // A base of 100, for example, adds the "p.zaKs" text with n = 100 and the unit's name.
  if (l.zakladMnozstva && *l.zakladMnozstva != 1)
    det.push_back(Html::escapuj(preklad(jazyk, "p.zaKs", {{"n", formatujCislo(jazyk, l.zakladMnozstva)},
                                                   {"mj", ciselniky::jednotka(l.jednotka, kodJazyka(jazyk))}})));
  if (l.hrubaCena && nenulove(l.zlavaZCeny))
    det.push_back(Html::escapuj(preklad(jazyk, "p.hruba", {{"c", formatujCenu(jazyk, l.hrubaCena)}}) + " " + kMinus + " " +
                              formatujCenu(jazyk, l.zlavaZCeny)));
  if (l.obdobie && (l.obdobie->od || l.obdobie->do_)) det.push_back(Html::escapuj(p(jazyk, "p.obdobie") + ": " + obdobie(jazyk, *l.obdobie)));
  if (l.objednavkaRiadok) det.push_back(Html::escapuj(p(jazyk, "p.objRiadok") + ": " + std::string(*l.objednavkaRiadok)));
  if (!l.klasifikacia.empty()) det.push_back(Html::escapuj(p(jazyk, "p.klasif") + ": " + spoj(l.klasifikacia, ", ")));
  if (l.krajinaPovodu)
    det.push_back(Html::escapuj(p(jazyk, "p.povod") + ": " + nazovKrajiny(l.krajinaPovodu, kodJazyka(jazyk)).value_or(std::string(*l.krajinaPovodu))));
  for (const auto& a : l.atributy) det.push_back(Html::escapuj(a.nazov + ": " + a.hodnota));
  for (const auto& z : l.zlavyPrirazky)
    det.push_back(Html::escapuj(p(jazyk, z.prirazka ? "prirazka" : "zlava") + ": " + dovodText(jazyk, z.dovod, z.dovodKod) + " " +
                              (z.percento ? formatujCislo(jazyk, z.percento) + " %" : "") + " " + (z.prirazka ? "+" : kMinus) +
                              formatujSumu(jazyk, z.suma)));
  if (l.poznamka) det.push_back("<i>" + Html::escapujSRiadkami(l.poznamka) + "</i>");
  Html r = "<div class=\"pol-nazov\">" + Html::escapujSRiadkami(l.nazov) + "</div>";
  if (!det.empty()) {
    r += "<div class=\"pol-det\">";
    for (std::size_t i = 0; i < det.size(); ++i) r += (i ? Html("<br>") : Html()) + det[i];
    r += "</div>";
  }
  return r;
}

// The blocks are emitted in a fixed order. The row of secondary parties appears only when the
// payee, the tax representative or a delivery party exists; a delivery counts only when it has a
// party.
Html dokladNaHtml(Jazyk jazyk, const Doklad& d, const Zdroj& z, const std::vector<Upozornenie>& upozornenia) {
  Html r = "<article class=\"papier\"" + Html::atribut("data-druh", d.druh) + ">";
  r += hlavicka(jazyk, d, upozornenia);
  r += "<div class=\"strany\">" + stranaNaHtml(jazyk, "dodavatel", &d.dodavatel, "dod") +
       stranaNaHtml(jazyk, "odberatel", &d.odberatel, "odb") + "</div>";
  const Strana* dodanie = d.dodanie && d.dodanie->strana ? &*d.dodanie->strana : nullptr;
  if (d.prijemcaPlatby || d.danovyZastupca || dodanie)
    r += "<div class=\"strany vedlajsie\">" +
         stranaNaHtml(jazyk, "prijemcaPlatby", d.prijemcaPlatby ? &*d.prijemcaPlatby : nullptr) +
         stranaNaHtml(jazyk, "danovyZastupca", d.danovyZastupca ? &*d.danovyZastupca : nullptr) +
         stranaNaHtml(jazyk, "miestoDodania", dodanie) + "</div>";
  r += udaje(jazyk, d);
  r += polozky(jazyk, d);
  r += zlavyDokladu(jazyk, d);
  r += spodok(jazyk, d);
  r += platba(jazyk, d);
  r += poznamky(jazyk, d);
  r += prilohy(jazyk, d);
  r += paticka(jazyk, d, z);
  return r + "</article>";
}

}  // namespace kvadrel
