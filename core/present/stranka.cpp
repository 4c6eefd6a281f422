#include "present/stranka.h"

#include "present/formatovanie.h"
#include "present/paybysquare.h"
#include "present/slovnik.h"
#include "reader/ciselniky.h"
#include "reader/operacie.h"

namespace kvadrel {

namespace {
const std::string kMinus = "\u2212";

std::string p(Jazyk jazyk, std::string_view kluc) { return preklad(jazyk, kluc); }
std::string h3(Jazyk jazyk, std::string_view kluc) { return "<h3>" + escapujHtml(p(jazyk, kluc)) + "</h3>"; }

bool nenulove(const Cislo& x) { return x && *x != 0; }

std::string percento(Jazyk jazyk, const Cislo& x, int desatinne = 2) { return x ? formatujCislo(jazyk, x, desatinne) + " %" : ""; }

std::string suma(Jazyk jazyk, const Cislo& x) { return formatujSumu(jazyk, x); }

std::string dovodText(Jazyk jazyk, const Text& dovod, const Text& kod) {
  if (dovod) return *dovod;
  return ciselniky::dovodZlavy(kod, kodJazyka(jazyk)).value_or("");
}

std::string skupinyIban(const std::string& iban) {
  std::string r;
  for (std::size_t i = 0; i < iban.size(); i += 4) {
    if (i) r += ' ';
    r += iban.substr(i, 4);
  }
  return r;
}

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

std::string hlavicka(Jazyk jazyk, const Doklad& d, const std::vector<Upozornenie>& upozornenia) {
  std::string r = "<header class=\"p-hlava\"><div class=\"p-titul\"><div class=\"p-druh\">" +
                  escapujHtml(p(jazyk, "druh." + d.druh)) + "</div><div class=\"p-cislo\">" +
                  (d.cislo.empty() ? "—" : escapujHtml(d.cislo)) + "</div>";
  if (d.typKod && *d.typKod != "380")
    if (const auto typ = ciselniky::typDokladu(d.typKod, kodJazyka(jazyk)))
      r += "<div class=\"muted mala\">" + escapujHtml(*d.typKod) + " · " + escapujHtml(*typ) + "</div>";
  r += "</div><div class=\"p-format\"><span class=\"stitok\">" + escapujHtml(nazovFormatu(d)) + "</span>";
  std::size_t chyb = 0;
  for (const auto& u : upozornenia) chyb += u.uroven == Uroven::chyba;
  if (chyb)
    r += "<span class=\"stitok chyba bez-tlace\">" +
         escapujHtml(preklad(jazyk, "stavChyby", {{"n", static_cast<double>(chyb)}})) + "</span>";
  return r + "</div></header>";
}

std::string udaje(Jazyk jazyk, const Doklad& d) {
  std::string r;
  r += udajKv(p(jazyk, "datumVystavenia"), escapujHtml(formatujDatum(jazyk, d.datumVystavenia)));
  r += udajKv(p(jazyk, "datumDodania"), escapujHtml(formatujDatum(jazyk, d.datumDodania)));
  r += udajKv(p(jazyk, "datumDanovy"), escapujHtml(formatujDatum(jazyk, d.datumDanovy)));
  r += udajKv(p(jazyk, "datumSplatnosti"), escapujHtml(formatujDatum(jazyk, d.datumSplatnosti)), "zvyraznene");
  if (d.obdobie && (d.obdobie->od || d.obdobie->do_)) r += udajKv(p(jazyk, "obdobie"), escapujHtml(obdobie(jazyk, *d.obdobie)));
  r += udajKv(p(jazyk, "mena"), escapujHtml(d.mena));
  if (d.menaDph && *d.menaDph != d.mena) r += udajKv(p(jazyk, "menaDph"), escapujHtml(d.menaDph));
  if (nenulove(d.kurz)) r += udajKv(p(jazyk, "kurz"), formatujCislo(jazyk, d.kurz, 6));
  const auto& f = d.referencie;
  const std::pair<const char*, const Text*> referencie[] = {
      {"ref.kupujuci", &f.kupujuci},   {"ref.objednavka", &f.objednavka}, {"ref.predajnaObjednavka", &f.predajnaObjednavka},
      {"ref.zmluva", &f.zmluva},       {"ref.projekt", &f.projekt},       {"ref.dodaciList", &f.dodaciList},
      {"ref.prijemka", &f.prijemka},   {"ref.tender", &f.tender},         {"ref.nakladoveStredisko", &f.nakladoveStredisko}};
  for (const auto& [kluc, hodnota] : referencie) r += udajKv(p(jazyk, kluc), escapujHtml(*hodnota));
  for (const auto& x : f.predchadzajuce)
    r += udajKv(p(jazyk, "ref.predchadzajuce"),
                escapujHtml(x.cislo) + (x.datum ? " (" + escapujHtml(formatujDatum(jazyk, x.datum)) + ")" : ""));
  for (const auto& x : f.ine) r += udajKv(p(jazyk, "ref." + x.typ), escapujHtml(x.hodnota));
  for (const auto& x : d.extra)
    if (x.kluc != "formular") r += udajKv(p(jazyk, "extra." + x.kluc), escapujHtml(x.hodnota));
  return "<section class=\"udaje\">" + r + "</section>";
}

std::string polozky(Jazyk jazyk, const Doklad& d) {
  if (d.polozky.empty()) return {};
  bool jednotky = false, zlavy = false;
  std::size_t pocet = 0;
  for (const auto& l : d.polozky) {
    jednotky = jednotky || (l.jednotka && !l.jednotka->empty());
    zlavy = zlavy || nenulove(l.zlavaPercento) || !l.zlavyPrirazky.empty();
    pocet += !l.textovyRiadok.value_or(false);
  }
  std::string r = "<section class=\"blok\"><h3>" + escapujHtml(p(jazyk, "polozky")) + " <span class=\"muted mala\">(" +
                  std::to_string(pocet) + ")</span></h3><div class=\"tab-obal\"><table class=\"tabulka polozky\"><thead><tr>";
  r += "<th class=\"c\">" + escapujHtml(p(jazyk, "p.c")) + "</th><th>" + escapujHtml(p(jazyk, "p.nazov")) + "</th><th class=\"n\">" +
       escapujHtml(p(jazyk, "p.mnozstvo")) + "</th>";
  if (jednotky) r += "<th>" + escapujHtml(p(jazyk, "p.jednotka")) + "</th>";
  r += "<th class=\"n\">" + escapujHtml(p(jazyk, "p.jednCena")) + "</th>";
  if (zlavy) r += "<th class=\"n\">" + escapujHtml(p(jazyk, "p.zlava")) + "</th>";
  r += "<th class=\"n\">" + escapujHtml(p(jazyk, "p.dph")) + "</th><th class=\"n\">" + escapujHtml(p(jazyk, "p.suma")) +
       "</th></tr></thead><tbody>";
  const int rozpatie = 5 + jednotky + zlavy;
  auto bunka = [](std::string_view trieda, std::string_view stitok, const std::string& obsah) {
    std::string c = "<td";
    if (!trieda.empty()) c += " class=\"" + std::string(trieda) + "\"";
    return c + " data-l=\"" + escapujHtml(stitok) + "\">" + obsah + "</td>";
  };
  for (const auto& l : d.polozky) {
    if (l.textovyRiadok.value_or(false)) {
      r += "<tr class=\"textovy\"><td class=\"c\">" + escapujHtml(l.cislo) + "</td><td colspan=\"" +
           std::to_string(rozpatie) + "\">" + escapujSRiadkami(l.nazov) + "</td></tr>";
      continue;
    }
    r += "<tr>" + bunka("c", p(jazyk, "p.c"), escapujHtml(l.cislo)) + "<td class=\"nazov\">" + popisPolozky(jazyk, l) + "</td>";
    r += bunka("n", p(jazyk, "p.mnozstvo"), formatujCislo(jazyk, l.mnozstvo));
    if (jednotky) r += bunka("mj", p(jazyk, "p.jednotka"), escapujHtml(ciselniky::jednotka(l.jednotka, kodJazyka(jazyk))));
    r += bunka("n", p(jazyk, "p.jednCena"), formatujCenu(jazyk, l.jednCena));
    if (zlavy) {
      std::string z;
      if (nenulove(l.zlavaPercento)) {
        z = percento(jazyk, l.zlavaPercento);
      } else if (!l.zlavyPrirazky.empty()) {
        double s = 0;
        for (const auto& x : l.zlavyPrirazky) s += x.prirazka ? x.suma : -x.suma;
        z = suma(jazyk, s);
      }
      r += bunka("n", p(jazyk, "p.zlava"), z);
    }
    std::string dph = "<td class=\"n\" data-l=\"" + escapujHtml(p(jazyk, "p.dph")) + "\"";
    if (const auto nazov = ciselniky::kategoriaDph(l.dphKategoria, kodJazyka(jazyk)))
      dph += " title=\"" + escapujHtml(*nazov) + "\"";
    r += dph + ">" + bunkaDph(jazyk, l.dphKategoria, l.dphSadzba) + "</td>";
    r += bunka("n suma", p(jazyk, "p.suma"), suma(jazyk, l.suma)) + "</tr>";
  }
  return r + "</tbody></table></div></section>";
}

std::string zlavyDokladu(Jazyk jazyk, const Doklad& d) {
  if (d.zlavyPrirazky.empty()) return {};
  std::string r = "<section class=\"blok\">" + h3(jazyk, "zlavyPrirazky") +
                  "<div class=\"tab-obal\"><table class=\"tabulka\"><thead><tr><th></th><th>" + escapujHtml(p(jazyk, "dovod")) +
                  "</th><th class=\"n\">" + escapujHtml(p(jazyk, "zaklad")) + "</th><th class=\"n\">" + escapujHtml(p(jazyk, "percento")) +
                  "</th><th class=\"n\">" + escapujHtml(p(jazyk, "p.dph")) + "</th><th class=\"n\">" + escapujHtml(p(jazyk, "spolu")) +
                  "</th></tr></thead><tbody>";
  for (const auto& z : d.zlavyPrirazky) {
    std::string dovod = escapujHtml(dovodText(jazyk, z.dovod, z.dovodKod));
    if (z.dovodKod) dovod += " <span class=\"muted\">(" + escapujHtml(*z.dovodKod) + ")</span>";
    r += "<tr><td>" + escapujHtml(p(jazyk, z.prirazka ? "prirazka" : "zlava")) + "</td><td>" + dovod + "</td><td class=\"n\">" +
         suma(jazyk, z.zaklad) + "</td><td class=\"n\">" + percento(jazyk, z.percento) + "</td><td class=\"n\">" +
         bunkaDph(jazyk, z.dphKategoria, z.dphSadzba) + "</td><td class=\"n\">" + (z.prirazka ? "" : kMinus) +
         escapujHtml(formatujSumu(jazyk, z.suma, d.mena)) + "</td></tr>";
  }
  return r + "</tbody></table></div></section>";
}

std::string spodok(Jazyk jazyk, const Doklad& d) {
  std::string rekap = "<div class=\"rekap-obal\">";
  if (!d.rozpisDph.empty()) {
    rekap += h3(jazyk, "rekapitulacia") + "<div class=\"tab-obal\"><table class=\"tabulka rekap\"><thead><tr><th>" + escapujHtml(p(jazyk, "kategoria")) +
             "</th><th class=\"n\">" + escapujHtml(p(jazyk, "sadzba")) + "</th><th class=\"n\">" + escapujHtml(p(jazyk, "zakladDane")) +
             "</th><th class=\"n\">" + escapujHtml(p(jazyk, "dan")) + "</th><th class=\"n\">" + escapujHtml(p(jazyk, "spolu")) +
             "</th></tr></thead><tbody>";
    for (const auto& x : d.rozpisDph) {
      std::string kat;
      if (x.kategoria) {
        kat = "<b>" + escapujHtml(x.kategoria) + "</b> " + escapujHtml(ciselniky::kategoriaDph(x.kategoria, kodJazyka(jazyk)));
      } else if (!nenulove(x.sadzba)) {
        kat = escapujHtml(p(jazyk, "bezDphKat"));
      }
      if (x.dovod || x.dovodKod) {
        std::string dovod = x.dovod.value_or("");
        if (x.dovodKod) dovod += (dovod.empty() ? "" : " ") + *x.dovodKod;
        if (!x.dovod)
          if (const auto n = ciselniky::dovodOslobodenia(x.dovodKod, kodJazyka(jazyk))) dovod += " – " + *n;
        kat += "<div class=\"muted mala\">" + escapujHtml(dovod) + "</div>";
      }
      rekap += "<tr><td>" + kat + "</td><td class=\"n\">" + percento(jazyk, x.sadzba) + "</td><td class=\"n\">" + suma(jazyk, x.zaklad) +
               "</td><td class=\"n\">" + suma(jazyk, x.dan) + "</td><td class=\"n\">" +
               suma(jazyk, x.zaklad.value_or(0) + x.dan.value_or(0)) + "</td></tr>";
    }
    rekap += "</tbody></table></div>";
  }
  rekap += "</div>";

  const auto& s = d.sumy;
  std::string sumy;
  auto riadok = [&](const char* kluc, const Cislo& x, std::string_view mena, std::string_view trieda = {}) {
    sumy += "<div class=\"sum-r" + (trieda.empty() ? std::string() : " " + std::string(trieda)) + "\"><span>" +
            escapujHtml(p(jazyk, kluc)) + "</span><span>" + escapujHtml(formatujSumu(jazyk, x, mena)) + "</span></div>";
  };
  auto zaporne = [](const Cislo& x) { return x ? Cislo(-*x) : std::nullopt; };
  if ((nenulove(s.zlavy) || nenulove(s.prirazky)) && nenulove(s.riadky)) riadok("sum.riadky", s.riadky, d.mena);
  if (nenulove(s.zlavy)) riadok("sum.zlavy", zaporne(s.zlavy), d.mena);
  if (nenulove(s.prirazky)) riadok("sum.prirazky", s.prirazky, d.mena);
  if (s.bezDph) riadok("sum.bezDph", s.bezDph, d.mena);
  if (s.dph) riadok("sum.dph", s.dph, d.mena);
  if (s.dphMenaUctovania) riadok("sum.dphMenaUctovania", s.dphMenaUctovania->suma, s.dphMenaUctovania->mena);
  if (s.sDph) riadok("sum.sDph", s.sDph, d.mena, "tucne");
  if (nenulove(s.uhradene)) riadok("sum.uhradene", zaporne(s.uhradene), d.mena);
  if (nenulove(s.zaokruhlenie)) riadok("sum.zaokruhlenie", s.zaokruhlenie, d.mena);
  if (s.naUhradu) riadok("sum.naUhradu", s.naUhradu, d.mena, "na-uhradu");
  return "<section class=\"spodok\">" + rekap + "<div class=\"sumy\">" + sumy + "</div></section>";
}

std::string platba(Jazyk jazyk, const Doklad& d) {
  const auto& pl = d.platba;
  if (!pl.sposobKod && !pl.sposobText && pl.ucty.empty() && !pl.vs && !pl.podmienky) return {};
  std::string r;
  std::string sposob = spoj({ciselniky::sposobPlatby(pl.sposobKod, kodJazyka(jazyk)).value_or(""), pl.sposobText.value_or("")}, " – ");
  if (sposob.empty()) sposob = pl.sposobKod.value_or("");
  r += udajKv(p(jazyk, "sposobUhrady"), escapujHtml(sposob));
  for (const auto& u : pl.ucty) {
    if (u.iban) r += udajKv(p(jazyk, "iban"), "<span class=\"mono\">" + escapujHtml(skupinyIban(*u.iban)) + "</span>");
    if (u.cislo)
      r += udajKv(p(jazyk, "ucet"), "<span class=\"mono\">" + escapujHtml(*u.cislo + (u.kodBanky ? "/" + *u.kodBanky : "")) + "</span>");
    r += udajKv(p(jazyk, "bic"), escapujHtml(u.bic));
    r += udajKv(p(jazyk, "nazovUctu"), escapujHtml(u.nazov));
  }
  if (pl.vs) r += udajKv(p(jazyk, "vs"), "<b class=\"mono\">" + escapujHtml(pl.vs) + "</b>");
  r += udajKv(p(jazyk, "ks"), escapujHtml(pl.ks));
  r += udajKv(p(jazyk, "ss"), escapujHtml(pl.ss));
  if (pl.referencia != pl.vs) r += udajKv(p(jazyk, "referenciaPlatby"), escapujHtml(pl.referencia));
  r += udajKv(p(jazyk, "podmienky"), escapujSRiadkami(pl.podmienky));
  r += udajKv(p(jazyk, "karta"), escapujHtml(pl.karta));
  if (pl.inkaso) {
    r += udajKv(p(jazyk, "mandat"), escapujHtml(pl.inkaso->mandat));
    r += udajKv(p(jazyk, "ucetPlatitela"), escapujHtml(pl.inkaso->ucetPlatitela));
    r += udajKv(p(jazyk, "veritel"), escapujHtml(pl.inkaso->veritel));
  }
  if (d.sumy.naUhradu) r += udajKv(p(jazyk, "sum.naUhradu"), "<b>" + escapujHtml(formatujSumu(jazyk, d.sumy.naUhradu, d.mena)) + "</b>");
  r += udajKv(p(jazyk, "datumSplatnosti"), escapujHtml(formatujDatum(jazyk, d.datumSplatnosti)));
  std::string qr;
  if (const auto kod = platobnyKod(d))
    qr = "<figure class=\"qr\"><div class=\"qr-obr\">" + kod->svg +
         "</div><figcaption><b>PAY</b> by square<br><span class=\"muted mala\">" + escapujHtml(p(jazyk, "qrNepresne")) +
         "</span></figcaption></figure>";
  return "<section class=\"blok platba\"><div class=\"platba-udaje\">" + h3(jazyk, "platba") + r + "</div>" + qr + "</section>";
}

std::string poznamky(Jazyk jazyk, const Doklad& d) {
  if (d.poznamky.empty()) return {};
  std::string r = "<section class=\"blok\">" + h3(jazyk, "poznamky");
  for (const auto& x : d.poznamky) r += "<p class=\"poznamka\">" + escapujSRiadkami(x) + "</p>";
  return r + "</section>";
}

std::string prilohy(Jazyk jazyk, const Doklad& d) {
  if (d.prilohy.empty()) return {};
  std::string r = "<section class=\"blok prilohy-blok\">" + h3(jazyk, "prilohy") + "<ul class=\"prilohy\">";
  for (std::size_t i = 0; i < d.prilohy.size(); ++i) {
    const auto& a = d.prilohy[i];
    const std::string meno = a.nazovSuboru ? *a.nazovSuboru : a.id ? *a.id : "#" + std::to_string(i + 1);
    r += "<li><span class=\"pr-meno\">" + escapujHtml(meno) + "</span>";
    if (a.popis && a.popis != a.nazovSuboru) r += " <span class=\"muted\">" + escapujHtml(a.popis) + "</span>";
    if (a.mime) r += " <span class=\"stitok\">" + escapujHtml(a.mime) + "</span>";
    if (a.data || a.bajty) {
      const auto idx = std::to_string(i);
      r += " <span class=\"muted mala\">" + escapujHtml(formatujVelkost(jazyk, a.bajty ? a.bajty->size() : a.data->size() * 3 / 4)) +
           "</span> <span class=\"bez-tlace\"><button class=\"tl maly\" data-akcia=\"priloha-otvor\" data-i=\"" + idx +
           "\">" + escapujHtml(p(jazyk, "otvorit")) + "</button> <button class=\"tl maly\" data-akcia=\"priloha-uloz\" data-i=\"" +
           idx + "\">" + escapujHtml(p(jazyk, "ulozit")) + "</button></span>";
    } else if (a.url) {
      r += " <span class=\"mono mala\">" + escapujHtml(a.url) + "</span>";
    } else {
      r += " <span class=\"muted mala\">" + escapujHtml(p(jazyk, "prilohaMimo")) + "</span>";
    }
    r += "</li>";
  }
  return r + "</ul></section>";
}

std::string paticka(Jazyk jazyk, const Doklad& d, const Zdroj& z) {
  std::string r = "<footer class=\"p-paticka\"><span>" + escapujHtml(p(jazyk, "tlacHlavicka")) + ": " +
                  escapujHtml(z.relativna.value_or(z.nazov)) + "</span><span>" + escapujHtml(nazovFormatu(d));
  if (d.profil) r += " · <span class=\"mono\">" + escapujHtml(d.profil) + "</span>";
  return r + "</span></footer>";
}
}  // namespace

std::string udajKv(std::string_view popis, std::string_view hodnotaHtml, std::string_view trieda) {
  if (hodnotaHtml.empty()) return {};
  return "<div class=\"kv" + (trieda.empty() ? std::string() : " " + std::string(trieda)) + "\"><span class=\"k\">" +
         escapujHtml(popis) + "</span><span class=\"v\">" + std::string(hodnotaHtml) + "</span></div>";
}

std::string bunkaDph(Jazyk jazyk, const Text& kategoria, const Cislo& sadzba) {
  const std::string c = kategoria.value_or("");
  if (!sadzba && c.empty()) return {};
  if ((c == "E" || c == "AE" || c == "K" || c == "G" || c == "O") && (!sadzba || *sadzba == 0)) return escapujHtml(c);
  return formatujCislo(jazyk, sadzba.value_or(0), 2) + " %";
}

std::string stranaNaHtml(Jazyk jazyk, std::string_view titulKluc, const Strana* s, std::string_view trieda) {
  if (!s || (!s->nazov && !s->adresa && !s->ico && !s->icDph)) return {};
  std::string r = "<section class=\"strana" + (trieda.empty() ? std::string() : " " + std::string(trieda)) + "\">" +
                  h3(jazyk, titulKluc) + "<div class=\"strana-nazov\">" + escapujSRiadkami(s->nazov) + "</div>";
  if (s->obchodnyNazov) r += "<div class=\"strana-obch\">" + escapujSRiadkami(s->obchodnyNazov) + "</div>";
  if (s->adresa) {
    const auto& a = *s->adresa;
    std::vector<std::string> casti = a.riadky;
    casti.push_back(spoj({a.psc.value_or(""), a.mesto.value_or("")}, " "));
    casti.push_back(a.oblast.value_or(""));
    casti.push_back(nazovKrajiny(a.krajina, kodJazyka(jazyk)).value_or(""));
    std::string adresa;
    for (const auto& c : casti) {
      if (c.empty()) continue;
      if (!adresa.empty()) adresa += "<br>";
      adresa += escapujHtml(c);
    }
    if (!adresa.empty()) r += "<div class=\"strana-adresa\">" + adresa + "</div>";
  }
  std::string ids;
  ids += udajKv(p(jazyk, "ico"), escapujHtml(s->ico));
  ids += udajKv(p(jazyk, "dic"), escapujHtml(s->dic));
  ids += udajKv(p(jazyk, "icDph"), escapujHtml(s->icDph));
  for (const auto& i : s->identifikatory)
    ids += udajKv(i.schema ? ciselniky::schema(i.schema).value_or(*i.schema) : p(jazyk, "kontakt"), escapujHtml(i.hodnota));
  if (s->endpoint) {
    std::string e = escapujHtml(s->endpoint->hodnota);
    if (s->endpoint->schema)
      e += " <span class=\"muted\">(" + escapujHtml(ciselniky::schema(s->endpoint->schema)) + ")</span>";
    ids += udajKv(p(jazyk, "endpoint"), s->endpoint->hodnota.empty() && !s->endpoint->schema ? "" : e);
  }
  ids += udajKv(p(jazyk, "registracia"), escapujHtml(s->registracia));
  if (s->kontakt) {
    ids += udajKv(p(jazyk, "kontakt"), escapujHtml(s->kontakt->meno));
    ids += udajKv(p(jazyk, "tel"), escapujHtml(s->kontakt->telefon));
    ids += udajKv(p(jazyk, "fax"), escapujHtml(s->kontakt->fax));
    ids += udajKv(p(jazyk, "email"), escapujHtml(s->kontakt->email));
  }
  ids += udajKv(p(jazyk, "web"), escapujHtml(s->web));
  if (!ids.empty()) r += "<div class=\"strana-ids\">" + ids + "</div>";
  return r + "</section>";
}

std::string popisPolozky(Jazyk jazyk, const Polozka& l) {
  std::vector<std::string> det;
  if (l.popis && *l.popis != l.nazov) det.push_back(escapujSRiadkami(l.popis));
  std::vector<std::string> kody;
  if (l.kodPredavajuci) kody.push_back(p(jazyk, "p.kod") + ": " + *l.kodPredavajuci);
  if (l.kodKupujuci) kody.push_back(*l.kodKupujuci);
  if (l.kodStandard)
    kody.push_back((l.kodStandard->schema ? ciselniky::schema(l.kodStandard->schema).value_or("") : "") + " " +
                   l.kodStandard->hodnota);
  if (!kody.empty()) det.push_back(escapujHtml(spoj(kody, " · ")));
  if (l.zakladMnozstva && *l.zakladMnozstva != 1)
    det.push_back(escapujHtml(preklad(jazyk, "p.zaKs", {{"n", formatujCislo(jazyk, l.zakladMnozstva)},
                                                   {"mj", ciselniky::jednotka(l.jednotka, kodJazyka(jazyk))}})));
  if (l.hrubaCena && nenulove(l.zlavaZCeny))
    det.push_back(escapujHtml(preklad(jazyk, "p.hruba", {{"c", formatujCenu(jazyk, l.hrubaCena)}}) + " " + kMinus + " " +
                              formatujCenu(jazyk, l.zlavaZCeny)));
  if (l.obdobie && (l.obdobie->od || l.obdobie->do_)) det.push_back(escapujHtml(p(jazyk, "p.obdobie") + ": " + obdobie(jazyk, *l.obdobie)));
  if (l.objednavkaRiadok) det.push_back(escapujHtml(p(jazyk, "p.objRiadok") + ": " + *l.objednavkaRiadok));
  if (!l.klasifikacia.empty()) det.push_back(escapujHtml(p(jazyk, "p.klasif") + ": " + spoj(l.klasifikacia, ", ")));
  if (l.krajinaPovodu)
    det.push_back(escapujHtml(p(jazyk, "p.povod") + ": " + nazovKrajiny(l.krajinaPovodu, kodJazyka(jazyk)).value_or(*l.krajinaPovodu)));
  for (const auto& a : l.atributy) det.push_back(escapujHtml(a.nazov + ": " + a.hodnota));
  for (const auto& z : l.zlavyPrirazky)
    det.push_back(escapujHtml(p(jazyk, z.prirazka ? "prirazka" : "zlava") + ": " + dovodText(jazyk, z.dovod, z.dovodKod) + " " +
                              (z.percento ? formatujCislo(jazyk, z.percento) + " %" : "") + " " + (z.prirazka ? "+" : kMinus) +
                              formatujSumu(jazyk, z.suma)));
  if (l.poznamka) det.push_back("<i>" + escapujSRiadkami(l.poznamka) + "</i>");
  std::string r = "<div class=\"pol-nazov\">" + escapujSRiadkami(l.nazov) + "</div>";
  if (!det.empty()) {
    r += "<div class=\"pol-det\">";
    for (std::size_t i = 0; i < det.size(); ++i) r += (i ? "<br>" : "") + det[i];
    r += "</div>";
  }
  return r;
}

std::string dokladNaHtml(Jazyk jazyk, const Doklad& d, const Zdroj& z, const std::vector<Upozornenie>& upozornenia) {
  std::string r = "<article class=\"papier\" data-druh=\"" + escapujHtml(d.druh) + "\">";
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
