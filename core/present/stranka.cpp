#include "present/stranka.h"

#include "present/formatovanie.h"
#include "present/paybysquare.h"
#include "present/slovnik.h"
#include "reader/ciselniky.h"
#include "reader/operacie.h"

namespace kvadrel {

namespace {
const std::string kMinus = "\u2212";

std::string p(std::string_view kluc) { return preklad(kluc); }
std::string h3(std::string_view kluc) { return "<h3>" + escapujHtml(p(kluc)) + "</h3>"; }
std::string jazyk() { return std::string(aktualnyJazyk()); }

bool nenulove(const Cislo& x) { return x && *x != 0; }

std::string percento(const Cislo& x, int desatinne = 2) { return x ? formatujCislo(x, desatinne) + " %" : ""; }

std::string suma(const Cislo& x) { return formatujSumu(x); }

std::string dovodText(const Text& dovod, const Text& kod) {
  if (dovod) return *dovod;
  return ciselniky::dovodZlavy(kod, jazyk()).value_or("");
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

std::string obdobie(const Obdobie& o) { return formatujDatum(o.od) + " – " + formatujDatum(o.do_); }

// ---- blocks ----

std::string hlavicka(const Doklad& d, const std::vector<Upozornenie>& upozornenia) {
  std::string r = "<header class=\"p-hlava\"><div class=\"p-titul\"><div class=\"p-druh\">" +
                  escapujHtml(p("druh." + d.druh)) + "</div><div class=\"p-cislo\">" +
                  (d.cislo.empty() ? "—" : escapujHtml(d.cislo)) + "</div>";
  if (d.typKod && *d.typKod != "380")
    if (const auto typ = ciselniky::typDokladu(d.typKod, jazyk()))
      r += "<div class=\"muted mala\">" + escapujHtml(*d.typKod) + " · " + escapujHtml(*typ) + "</div>";
  r += "</div><div class=\"p-format\"><span class=\"stitok\">" + escapujHtml(nazovFormatu(d)) + "</span>";
  std::size_t chyb = 0;
  for (const auto& u : upozornenia) chyb += u.uroven == "chyba";
  if (chyb)
    r += "<span class=\"stitok chyba bez-tlace\">" +
         escapujHtml(preklad("stavChyby", {{"n", static_cast<double>(chyb)}})) + "</span>";
  return r + "</div></header>";
}

std::string udaje(const Doklad& d) {
  std::string r;
  r += udajKv(p("datumVystavenia"), formatujDatum(d.datumVystavenia));
  r += udajKv(p("datumDodania"), formatujDatum(d.datumDodania));
  r += udajKv(p("datumDanovy"), formatujDatum(d.datumDanovy));
  r += udajKv(p("datumSplatnosti"), formatujDatum(d.datumSplatnosti), "zvyraznene");
  if (d.obdobie && (d.obdobie->od || d.obdobie->do_)) r += udajKv(p("obdobie"), obdobie(*d.obdobie));
  r += udajKv(p("mena"), escapujHtml(d.mena));
  if (d.menaDph && *d.menaDph != d.mena) r += udajKv(p("menaDph"), escapujHtml(d.menaDph));
  if (nenulove(d.kurz)) r += udajKv(p("kurz"), formatujCislo(d.kurz, 6));
  const auto& f = d.referencie;
  const std::pair<const char*, const Text*> referencie[] = {
      {"ref.kupujuci", &f.kupujuci},   {"ref.objednavka", &f.objednavka}, {"ref.predajnaObjednavka", &f.predajnaObjednavka},
      {"ref.zmluva", &f.zmluva},       {"ref.projekt", &f.projekt},       {"ref.dodaciList", &f.dodaciList},
      {"ref.prijemka", &f.prijemka},   {"ref.tender", &f.tender},         {"ref.nakladoveStredisko", &f.nakladoveStredisko}};
  for (const auto& [kluc, hodnota] : referencie) r += udajKv(p(kluc), escapujHtml(*hodnota));
  for (const auto& x : f.predchadzajuce)
    r += udajKv(p("ref.predchadzajuce"),
                escapujHtml(x.cislo) + (x.datum ? " (" + escapujHtml(formatujDatum(x.datum)) + ")" : ""));
  for (const auto& x : f.ine) r += udajKv(p("ref." + x.typ), escapujHtml(x.hodnota));
  for (const auto& x : d.extra)
    if (x.kluc != "formular") r += udajKv(p("extra." + x.kluc), escapujHtml(x.hodnota));
  return "<section class=\"udaje\">" + r + "</section>";
}

std::string polozky(const Doklad& d) {
  if (d.polozky.empty()) return {};
  bool jednotky = false, zlavy = false;
  std::size_t pocet = 0;
  for (const auto& l : d.polozky) {
    jednotky = jednotky || (l.jednotka && !l.jednotka->empty());
    zlavy = zlavy || nenulove(l.zlavaPercento) || !l.zlavyPrirazky.empty();
    pocet += !l.textovyRiadok.value_or(false);
  }
  std::string r = "<section class=\"blok\"><h3>" + escapujHtml(p("polozky")) + " <span class=\"muted mala\">(" +
                  std::to_string(pocet) + ")</span></h3><div class=\"tab-obal\"><table class=\"tabulka polozky\"><thead><tr>";
  r += "<th class=\"c\">" + escapujHtml(p("p.c")) + "</th><th>" + escapujHtml(p("p.nazov")) + "</th><th class=\"n\">" +
       escapujHtml(p("p.mnozstvo")) + "</th>";
  if (jednotky) r += "<th>" + escapujHtml(p("p.jednotka")) + "</th>";
  r += "<th class=\"n\">" + escapujHtml(p("p.jednCena")) + "</th>";
  if (zlavy) r += "<th class=\"n\">" + escapujHtml(p("p.zlava")) + "</th>";
  r += "<th class=\"n\">" + escapujHtml(p("p.dph")) + "</th><th class=\"n\">" + escapujHtml(p("p.suma")) +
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
    r += "<tr>" + bunka("c", p("p.c"), escapujHtml(l.cislo)) + "<td class=\"nazov\">" + popisPolozky(l) + "</td>";
    r += bunka("n", p("p.mnozstvo"), formatujCislo(l.mnozstvo));
    if (jednotky) r += bunka("mj", p("p.jednotka"), escapujHtml(ciselniky::jednotka(l.jednotka, jazyk())));
    r += bunka("n", p("p.jednCena"), formatujCenu(l.jednCena));
    if (zlavy) {
      std::string z;
      if (nenulove(l.zlavaPercento)) {
        z = percento(l.zlavaPercento);
      } else if (!l.zlavyPrirazky.empty()) {
        double s = 0;
        for (const auto& x : l.zlavyPrirazky) s += x.prirazka ? x.suma : -x.suma;
        z = suma(s);
      }
      r += bunka("n", p("p.zlava"), z);
    }
    std::string dph = "<td class=\"n\" data-l=\"" + escapujHtml(p("p.dph")) + "\"";
    if (const auto nazov = ciselniky::kategoriaDph(l.dphKategoria, jazyk()))
      dph += " title=\"" + escapujHtml(*nazov) + "\"";
    r += dph + ">" + bunkaDph(l.dphKategoria, l.dphSadzba) + "</td>";
    r += bunka("n suma", p("p.suma"), suma(l.suma)) + "</tr>";
  }
  return r + "</tbody></table></div></section>";
}

std::string zlavyDokladu(const Doklad& d) {
  if (d.zlavyPrirazky.empty()) return {};
  std::string r = "<section class=\"blok\">" + h3("zlavyPrirazky") +
                  "<div class=\"tab-obal\"><table class=\"tabulka\"><thead><tr><th></th><th>" + escapujHtml(p("dovod")) +
                  "</th><th class=\"n\">" + escapujHtml(p("zaklad")) + "</th><th class=\"n\">" + escapujHtml(p("percento")) +
                  "</th><th class=\"n\">" + escapujHtml(p("p.dph")) + "</th><th class=\"n\">" + escapujHtml(p("spolu")) +
                  "</th></tr></thead><tbody>";
  for (const auto& z : d.zlavyPrirazky) {
    std::string dovod = escapujHtml(dovodText(z.dovod, z.dovodKod));
    if (z.dovodKod) dovod += " <span class=\"muted\">(" + escapujHtml(*z.dovodKod) + ")</span>";
    r += "<tr><td>" + escapujHtml(p(z.prirazka ? "prirazka" : "zlava")) + "</td><td>" + dovod + "</td><td class=\"n\">" +
         suma(z.zaklad) + "</td><td class=\"n\">" + percento(z.percento) + "</td><td class=\"n\">" +
         bunkaDph(z.dphKategoria, z.dphSadzba) + "</td><td class=\"n\">" + (z.prirazka ? "" : kMinus) +
         escapujHtml(formatujSumu(z.suma, d.mena)) + "</td></tr>";
  }
  return r + "</tbody></table></div></section>";
}

std::string spodok(const Doklad& d) {
  std::string rekap = "<div class=\"rekap-obal\">";
  if (!d.rozpisDph.empty()) {
    rekap += h3("rekapitulacia") + "<div class=\"tab-obal\"><table class=\"tabulka rekap\"><thead><tr><th>" + escapujHtml(p("kategoria")) +
             "</th><th class=\"n\">" + escapujHtml(p("sadzba")) + "</th><th class=\"n\">" + escapujHtml(p("zakladDane")) +
             "</th><th class=\"n\">" + escapujHtml(p("dan")) + "</th><th class=\"n\">" + escapujHtml(p("spolu")) +
             "</th></tr></thead><tbody>";
    for (const auto& x : d.rozpisDph) {
      std::string kat;
      if (x.kategoria) {
        kat = "<b>" + escapujHtml(x.kategoria) + "</b> " + escapujHtml(ciselniky::kategoriaDph(x.kategoria, jazyk()));
      } else if (!nenulove(x.sadzba)) {
        kat = escapujHtml(p("bezDphKat"));
      }
      if (x.dovod || x.dovodKod) {
        std::string dovod = x.dovod.value_or("");
        if (x.dovodKod) dovod += (dovod.empty() ? "" : " ") + *x.dovodKod;
        if (!x.dovod)
          if (const auto n = ciselniky::dovodOslobodenia(x.dovodKod, jazyk())) dovod += " – " + *n;
        kat += "<div class=\"muted mala\">" + escapujHtml(dovod) + "</div>";
      }
      rekap += "<tr><td>" + kat + "</td><td class=\"n\">" + percento(x.sadzba) + "</td><td class=\"n\">" + suma(x.zaklad) +
               "</td><td class=\"n\">" + suma(x.dan) + "</td><td class=\"n\">" +
               suma(x.zaklad.value_or(0) + x.dan.value_or(0)) + "</td></tr>";
    }
    rekap += "</tbody></table></div>";
  }
  rekap += "</div>";

  const auto& s = d.sumy;
  std::string sumy;
  auto riadok = [&](const char* kluc, const Cislo& x, std::string_view mena, std::string_view trieda = {}) {
    sumy += "<div class=\"sum-r" + (trieda.empty() ? std::string() : " " + std::string(trieda)) + "\"><span>" +
            escapujHtml(p(kluc)) + "</span><span>" + escapujHtml(formatujSumu(x, mena)) + "</span></div>";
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

std::string platba(const Doklad& d) {
  const auto& pl = d.platba;
  if (!pl.sposobKod && !pl.sposobText && pl.ucty.empty() && !pl.vs && !pl.podmienky) return {};
  std::string r;
  std::string sposob = spoj({ciselniky::sposobPlatby(pl.sposobKod, jazyk()).value_or(""), pl.sposobText.value_or("")}, " – ");
  if (sposob.empty()) sposob = pl.sposobKod.value_or("");
  r += udajKv(p("sposobUhrady"), escapujHtml(sposob));
  for (const auto& u : pl.ucty) {
    if (u.iban) r += udajKv(p("iban"), "<span class=\"mono\">" + escapujHtml(skupinyIban(*u.iban)) + "</span>");
    if (u.cislo)
      r += udajKv(p("ucet"), "<span class=\"mono\">" + escapujHtml(*u.cislo + (u.kodBanky ? "/" + *u.kodBanky : "")) + "</span>");
    r += udajKv(p("bic"), escapujHtml(u.bic));
    r += udajKv(p("nazovUctu"), escapujHtml(u.nazov));
  }
  if (pl.vs) r += udajKv(p("vs"), "<b class=\"mono\">" + escapujHtml(pl.vs) + "</b>");
  r += udajKv(p("ks"), escapujHtml(pl.ks));
  r += udajKv(p("ss"), escapujHtml(pl.ss));
  if (pl.referencia != pl.vs) r += udajKv(p("referenciaPlatby"), escapujHtml(pl.referencia));
  r += udajKv(p("podmienky"), escapujSRiadkami(pl.podmienky));
  r += udajKv(p("karta"), escapujHtml(pl.karta));
  if (pl.inkaso) {
    r += udajKv(p("mandat"), escapujHtml(pl.inkaso->mandat));
    r += udajKv(p("ucetPlatitela"), escapujHtml(pl.inkaso->ucetPlatitela));
    r += udajKv(p("veritel"), escapujHtml(pl.inkaso->veritel));
  }
  if (d.sumy.naUhradu) r += udajKv(p("sum.naUhradu"), "<b>" + escapujHtml(formatujSumu(d.sumy.naUhradu, d.mena)) + "</b>");
  r += udajKv(p("datumSplatnosti"), formatujDatum(d.datumSplatnosti));
  std::string qr;
  if (const auto kod = platobnyKod(d))
    qr = "<figure class=\"qr\"><div class=\"qr-obr\">" + kod->svg +
         "</div><figcaption><b>PAY</b> by square<br><span class=\"muted mala\">" + escapujHtml(p("qrNepresne")) +
         "</span></figcaption></figure>";
  return "<section class=\"blok platba\"><div class=\"platba-udaje\">" + h3("platba") + r + "</div>" + qr + "</section>";
}

std::string poznamky(const Doklad& d) {
  if (d.poznamky.empty()) return {};
  std::string r = "<section class=\"blok\">" + h3("poznamky");
  for (const auto& x : d.poznamky) r += "<p class=\"poznamka\">" + escapujSRiadkami(x) + "</p>";
  return r + "</section>";
}

std::string prilohy(const Doklad& d) {
  if (d.prilohy.empty()) return {};
  std::string r = "<section class=\"blok prilohy-blok\">" + h3("prilohy") + "<ul class=\"prilohy\">";
  for (std::size_t i = 0; i < d.prilohy.size(); ++i) {
    const auto& a = d.prilohy[i];
    const std::string meno = a.nazovSuboru ? *a.nazovSuboru : a.id ? *a.id : "#" + std::to_string(i + 1);
    r += "<li><span class=\"pr-meno\">" + escapujHtml(meno) + "</span>";
    if (a.popis && a.popis != a.nazovSuboru) r += " <span class=\"muted\">" + escapujHtml(a.popis) + "</span>";
    if (a.mime) r += " <span class=\"stitok\">" + escapujHtml(a.mime) + "</span>";
    if (a.data || a.bajty) {
      const auto idx = std::to_string(i);
      r += " <span class=\"muted mala\">" + escapujHtml(formatujVelkost(a.bajty ? a.bajty->size() : a.data->size() * 3 / 4)) +
           "</span> <span class=\"bez-tlace\"><button class=\"tl maly\" data-akcia=\"priloha-otvor\" data-i=\"" + idx +
           "\">" + escapujHtml(p("otvorit")) + "</button> <button class=\"tl maly\" data-akcia=\"priloha-uloz\" data-i=\"" +
           idx + "\">" + escapujHtml(p("ulozit")) + "</button></span>";
    } else if (a.url) {
      r += " <span class=\"mono mala\">" + escapujHtml(a.url) + "</span>";
    } else {
      r += " <span class=\"muted mala\">" + escapujHtml(p("prilohaMimo")) + "</span>";
    }
    r += "</li>";
  }
  return r + "</ul></section>";
}

std::string paticka(const Doklad& d, const Zdroj& z) {
  std::string r = "<footer class=\"p-paticka\"><span>" + escapujHtml(p("tlacHlavicka")) + ": " +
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

std::string bunkaDph(const Text& kategoria, const Cislo& sadzba) {
  const std::string c = kategoria.value_or("");
  if (!sadzba && c.empty()) return {};
  if ((c == "E" || c == "AE" || c == "K" || c == "G" || c == "O") && (!sadzba || *sadzba == 0)) return escapujHtml(c);
  return formatujCislo(sadzba.value_or(0), 2) + " %";
}

std::string stranaNaHtml(std::string_view titulKluc, const Strana* s, std::string_view trieda) {
  if (!s || (!s->nazov && !s->adresa && !s->ico && !s->icDph)) return {};
  std::string r = "<section class=\"strana" + (trieda.empty() ? std::string() : " " + std::string(trieda)) + "\">" +
                  h3(titulKluc) + "<div class=\"strana-nazov\">" + escapujSRiadkami(s->nazov) + "</div>";
  if (s->obchodnyNazov) r += "<div class=\"strana-obch\">" + escapujSRiadkami(s->obchodnyNazov) + "</div>";
  if (s->adresa) {
    const auto& a = *s->adresa;
    std::vector<std::string> casti = a.riadky;
    casti.push_back(spoj({a.psc.value_or(""), a.mesto.value_or("")}, " "));
    casti.push_back(a.oblast.value_or(""));
    casti.push_back(nazovKrajiny(a.krajina, jazyk()).value_or(""));
    std::string adresa;
    for (const auto& c : casti) {
      if (c.empty()) continue;
      if (!adresa.empty()) adresa += "<br>";
      adresa += escapujHtml(c);
    }
    if (!adresa.empty()) r += "<div class=\"strana-adresa\">" + adresa + "</div>";
  }
  std::string ids;
  ids += udajKv(p("ico"), escapujHtml(s->ico));
  ids += udajKv(p("dic"), escapujHtml(s->dic));
  ids += udajKv(p("icDph"), escapujHtml(s->icDph));
  for (const auto& i : s->identifikatory)
    ids += udajKv(i.schema ? ciselniky::schema(i.schema).value_or(*i.schema) : p("kontakt"), escapujHtml(i.hodnota));
  if (s->endpoint) {
    std::string e = escapujHtml(s->endpoint->hodnota);
    if (s->endpoint->schema)
      e += " <span class=\"muted\">(" + escapujHtml(ciselniky::schema(s->endpoint->schema)) + ")</span>";
    ids += udajKv(p("endpoint"), s->endpoint->hodnota.empty() && !s->endpoint->schema ? "" : e);
  }
  ids += udajKv(p("registracia"), escapujHtml(s->registracia));
  if (s->kontakt) {
    ids += udajKv(p("kontakt"), escapujHtml(s->kontakt->meno));
    ids += udajKv(p("tel"), escapujHtml(s->kontakt->telefon));
    ids += udajKv(p("fax"), escapujHtml(s->kontakt->fax));
    ids += udajKv(p("email"), escapujHtml(s->kontakt->email));
  }
  ids += udajKv(p("web"), escapujHtml(s->web));
  if (!ids.empty()) r += "<div class=\"strana-ids\">" + ids + "</div>";
  return r + "</section>";
}

std::string popisPolozky(const Polozka& l) {
  std::vector<std::string> det;
  if (l.popis && *l.popis != l.nazov) det.push_back(escapujSRiadkami(l.popis));
  std::vector<std::string> kody;
  if (l.kodPredavajuci) kody.push_back(p("p.kod") + ": " + *l.kodPredavajuci);
  if (l.kodKupujuci) kody.push_back(*l.kodKupujuci);
  if (l.kodStandard)
    kody.push_back((l.kodStandard->schema ? ciselniky::schema(l.kodStandard->schema).value_or("") : "") + " " +
                   l.kodStandard->hodnota);
  if (!kody.empty()) det.push_back(escapujHtml(spoj(kody, " · ")));
  if (l.zakladMnozstva && *l.zakladMnozstva != 1)
    det.push_back(escapujHtml(preklad("p.zaKs", {{"n", formatujCislo(l.zakladMnozstva)},
                                                   {"mj", ciselniky::jednotka(l.jednotka, jazyk())}})));
  if (l.hrubaCena && nenulove(l.zlavaZCeny))
    det.push_back(escapujHtml(preklad("p.hruba", {{"c", formatujCenu(l.hrubaCena)}}) + " " + kMinus + " " +
                              formatujCenu(l.zlavaZCeny)));
  if (l.obdobie && (l.obdobie->od || l.obdobie->do_)) det.push_back(escapujHtml(p("p.obdobie") + ": " + obdobie(*l.obdobie)));
  if (l.objednavkaRiadok) det.push_back(escapujHtml(p("p.objRiadok") + ": " + *l.objednavkaRiadok));
  if (!l.klasifikacia.empty()) det.push_back(escapujHtml(p("p.klasif") + ": " + spoj(l.klasifikacia, ", ")));
  if (l.krajinaPovodu)
    det.push_back(escapujHtml(p("p.povod") + ": " + nazovKrajiny(l.krajinaPovodu, jazyk()).value_or(*l.krajinaPovodu)));
  for (const auto& a : l.atributy) det.push_back(escapujHtml(a.nazov + ": " + a.hodnota));
  for (const auto& z : l.zlavyPrirazky)
    det.push_back(escapujHtml(p(z.prirazka ? "prirazka" : "zlava") + ": " + dovodText(z.dovod, z.dovodKod) + " " +
                              (z.percento ? formatujCislo(z.percento) + " %" : "") + " " + (z.prirazka ? "+" : kMinus) +
                              formatujSumu(z.suma)));
  if (l.poznamka) det.push_back("<i>" + escapujSRiadkami(l.poznamka) + "</i>");
  std::string r = "<div class=\"pol-nazov\">" + escapujSRiadkami(l.nazov) + "</div>";
  if (!det.empty()) {
    r += "<div class=\"pol-det\">";
    for (std::size_t i = 0; i < det.size(); ++i) r += (i ? "<br>" : "") + det[i];
    r += "</div>";
  }
  return r;
}

std::string dokladNaHtml(const Doklad& d, const Zdroj& z, const std::vector<Upozornenie>& upozornenia) {
  std::string r = "<article class=\"papier\" data-druh=\"" + escapujHtml(d.druh) + "\">";
  r += hlavicka(d, upozornenia);
  r += "<div class=\"strany\">" + stranaNaHtml("dodavatel", &d.dodavatel, "dod") +
       stranaNaHtml("odberatel", &d.odberatel, "odb") + "</div>";
  const Strana* dodanie = d.dodanie && d.dodanie->strana ? &*d.dodanie->strana : nullptr;
  if (d.prijemcaPlatby || d.danovyZastupca || dodanie)
    r += "<div class=\"strany vedlajsie\">" +
         stranaNaHtml("prijemcaPlatby", d.prijemcaPlatby ? &*d.prijemcaPlatby : nullptr) +
         stranaNaHtml("danovyZastupca", d.danovyZastupca ? &*d.danovyZastupca : nullptr) +
         stranaNaHtml("miestoDodania", dodanie) + "</div>";
  r += udaje(d);
  r += polozky(d);
  r += zlavyDokladu(d);
  r += spodok(d);
  r += platba(d);
  r += poznamky(d);
  r += prilohy(d);
  r += paticka(d, z);
  return r + "</article>";
}

}  // namespace kvadrel
