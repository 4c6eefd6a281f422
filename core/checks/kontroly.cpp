/*
 * Validates a parsed Doklad and returns a list of Upozornenie, each carrying a level, a text key,
 * a rule code and parameters for the message. skontrolujDoklad builds a Kontrola, whose
 * constructor derives shared state first: whether the format follows EN 16931, whether any line is
 * nested, which lines count toward totals, and which VAT categories the breakdown lists. spusti
 * then runs the section checks in a fixed order, each appending to one vector. For formats outside
 * EN 16931 the BR- codes are cleared at the end. Helper functions round money to cents, compare
 * optional numbers with a tolerance, and check IBAN and IČO checksums.
 */
#include "checks/kontroly.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <set>

#include "reader/operacie.h"
#include "reader/text.h"

namespace kvadrel {

// The tiny addition nudges values lying just below a half-cent before rounding half up to two
// decimals, e.g. 12.344 gives 12.34 and 12.346 gives 12.35.
double zaokruhli(double x) { return std::floor((x + 0x1p-52) * 100 + 0.5) / 100; }

// Missing values count as 0; the total is rounded to cents.
double sucet(const std::vector<Cislo>& hodnoty) {
  double s = 0;
  for (const auto& h : hodnoty) s += h.value_or(0);
  return zaokruhli(s);
}

// A missing value on either side counts as a match, so absent amounts never raise a mismatch.
bool sedi(const Cislo& a, const Cislo& b, double t) { return !a || !b || std::fabs(*a - *b) <= t; }

HodnotaParametra hodnotaSpravy(const Cislo& x) {
  // A missing number is shown as a dash in messages; otherwise it is rounded to cents without the
  // nudge used by zaokruhli.
  if (!x) return std::string("—");
  return std::floor(*x * 100 + 0.5) / 100;
}

std::string dnesUtc() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char b[16];
  std::strftime(b, sizeof b, "%Y-%m-%d", &tm);
  return b;
}

// Spaces are removed and letters uppercased first. The first four characters are moved to the end,
// and each letter becomes two digits (A=10 … Z=35). The remainder mod 97 is taken digit by digit,
// so the int stays below 970. The number passes when the remainder is 1.
bool platnyIban(std::string_view vstup) {
  const auto s = text::velkeAscii(text::bezMedzier(vstup));
  if (s.size() < 14 || s.size() > 34) return false;
  auto pismeno = [](char c) { return c >= 'A' && c <= 'Z'; };
  auto cislica = [](char c) { return c >= '0' && c <= '9'; };
  if (!pismeno(s[0]) || !pismeno(s[1]) || !cislica(s[2]) || !cislica(s[3])) return false;
  for (std::size_t i = 4; i < s.size(); ++i)
    if (!pismeno(s[i]) && !cislica(s[i])) return false;
  const auto p = s.substr(4) + s.substr(0, 4);
  int n = 0;
  for (char c : p) {
    if (cislica(c)) {
      n = (n * 10 + (c - '0')) % 97;
    } else {
      const int v = c - 'A' + 10;
      n = (n * 10 + v / 10) % 97;
      n = (n * 10 + v % 10) % 97;
    }
  }
  return n == 1;
}

// The first seven digits get weights 8 down to 2. The check digit follows from sum mod 11:
// remainder 0 gives 1, remainder 1 gives 0, any other r gives 11−r. For example, sum 100 gives r=1
// and requires a last digit of 0.
bool platneIco(std::string_view vstup) {
  const auto s = text::bezMedzier(vstup);
  if (s.size() != 8 || !text::suCislice(s)) return false;
  int sum = 0;
  for (int i = 0; i < 7; ++i) sum += (8 - i) * (s[static_cast<std::size_t>(i)] - '0');
  const int r = sum % 11;
  const int kontrolna = r == 0 ? 1 : r == 1 ? 0 : 11 - r;
  return kontrolna == s[7] - '0';
}

namespace {

bool prazdne(const Text& t) { return !t || t->empty(); }
bool prazdne(const std::string& t) { return t.empty(); }
bool prazdne(const KratkyText& t) { return !t || t->empty(); }

class Kontrola {
 public:
  // pocitane_ keeps pointers into d.polozky, so the Doklad must outlive this object. Text-only
  // lines and lines marked outside the sum are left out of every line and total check.
  Kontrola(const Doklad& d, std::string_view dnes) : d_(d), dnes_(dnes) {
    // ZUGFeRD 1.0 predates EN 16931: its profiles need none of the EN's mandatory elements.
    en_ = d.format == "ubl" || d.format == "cii";
    for (const auto& l : d.polozky) {
      vnorene_ = vnorene_ || l.nadradeny.has_value();
      if (!l.textovyRiadok.value_or(false) && !l.mimoSuctu.value_or(false)) pocitane_.push_back(&l);
    }
    for (const auto& r : d.rozpisDph)
      if (!prazdne(r.kategoria)) kategorie_.insert(*r.kategoria);
  }

  std::vector<Upozornenie> spusti() {
    // An incomplete document yields one error and no other checks.
    if (d_.neuplny.value_or(false)) {
      pridaj(Uroven::chyba, "neuplny", "");
      return std::move(v_);
    }
    hlavicka();
    riadky();
    sumy();
    rozpis();
    identifikatoryDph();
    platba();
    peppol();
    slovenske("dod", d_.dodavatel);
    slovenske("odb", d_.odberatel);
    poznamky();
    // The checks still run, but outside EN formats their results lose the BR- code while keeping
    // the message key.
    if (!en_)
      for (auto& u : v_)
        if (u.kod.starts_with("BR-")) u.kod.clear();
    return std::move(v_);
  }

 private:
  // The returned reference is valid only until the next pridaj, which may reallocate v_.
  Upozornenie& pridaj(Uroven uroven, const char* kluc, std::string kod,
                      ParametreUpozornenia param = {}) {
    v_.push_back(Upozornenie{uroven, kluc, std::move(kod), std::move(param), {}});
    return v_.back();
  }

  // Category K uses "IC" in rule codes, e.g. BR-IC-08.
  static std::string kodKategorie(const std::string& g) { return g == "K" ? "IC" : g; }

  void hlavicka() {
    if (en_ && prazdne(d_.profil)) pridaj(Uroven::chyba, "chybaProfil", "BR-01");
    if (prazdne(d_.cislo)) pridaj(Uroven::chyba, "chybaCislo", "BR-02");
    if (prazdne(d_.datumVystavenia)) pridaj(Uroven::chyba, "chybaDatum", "BR-03");
    if (en_ && prazdne(d_.typKod)) pridaj(Uroven::chyba, "chybaTyp", "BR-04");
    if (prazdne(d_.mena)) pridaj(Uroven::chyba, "chybaMena", "BR-05");
    if (prazdne(d_.dodavatel.nazov)) pridaj(Uroven::chyba, "chybaNazovDod", "BR-06");
    if (prazdne(d_.odberatel.nazov)) pridaj(Uroven::chyba, "chybaNazovOdb", "BR-07");
    if (en_) {
      if (!d_.dodavatel.adresa) pridaj(Uroven::chyba, "chybaAdresaDod", "BR-08");
      else if (prazdne(d_.dodavatel.adresa->krajina)) pridaj(Uroven::chyba, "chybaKrajinaDod", "BR-09");
      if (!d_.odberatel.adresa) pridaj(Uroven::chyba, "chybaAdresaOdb", "BR-10");
      else if (prazdne(d_.odberatel.adresa->krajina)) pridaj(Uroven::chyba, "chybaKrajinaOdb", "BR-11");
      const auto& s = d_.sumy;
      if (!s.riadky) pridaj(Uroven::chyba, "chybaSuma", "BR-12", {{"pole", std::string("BT-106")}});
      if (!s.bezDph) pridaj(Uroven::chyba, "chybaSuma", "BR-13", {{"pole", std::string("BT-109")}});
      if (!s.sDph) pridaj(Uroven::chyba, "chybaSuma", "BR-14", {{"pole", std::string("BT-112")}});
      if (!s.naUhradu) pridaj(Uroven::chyba, "chybaSuma", "BR-15", {{"pole", std::string("BT-115")}});
    }
  }

  void riadky() {
    const auto profil = text::maleAscii(d_.profil.value_or(""));
    // Profiles containing "minimum" or "basicwl" and documents of druh "dodaci" may have no
    // counted lines. Elsewhere an empty list is an error in EN formats and a warning otherwise.
    if (pocitane_.empty() && profil.find("minimum") == std::string::npos &&
        profil.find("basicwl") == std::string::npos && d_.druh != "dodaci") {
      if (en_) pridaj(Uroven::chyba, "ziadnePolozky", "BR-16");
      else pridaj(Uroven::varovanie, "ziadnePolozky", "");
    }
    for (std::size_t i = 0; i < pocitane_.size(); ++i) {
      const auto& l = *pocitane_[i];
      // Messages name a line by its own ID, or else by its 1-based position among counted lines.
      const std::string r = !prazdne(l.cislo) ? std::string(*l.cislo) : std::to_string(i + 1);
      auto pr = [&](Uroven uroven, const char* kluc, const char* kod) { pridaj(uroven, kluc, kod, {{"r", r}}); };
      // The mandatory line-field rules are skipped whenever any line has a parent.
      if (en_ && !vnorene_) {
        if (prazdne(l.cislo)) pr(Uroven::chyba, "riadokBezId", "BR-21");
        if (!l.mnozstvo) pr(Uroven::chyba, "riadokBezMnozstva", "BR-22");
        if (prazdne(l.jednotka)) pr(Uroven::chyba, "riadokBezJednotky", "BR-23");
        if (!l.suma) pr(Uroven::chyba, "riadokBezSumy", "BR-24");
        if (prazdne(l.nazov)) pr(Uroven::chyba, "riadokBezNazvu", "BR-25");
        if (!l.jednCena) pr(Uroven::chyba, "riadokBezCeny", "BR-26");
        if (prazdne(l.dphKategoria)) pr(Uroven::chyba, "riadokBezKategorie", "BR-CO-04");
      }
      if (l.jednCena && *l.jednCena < 0) pr(Uroven::chyba, "zapornaCena", "BR-27");
      if (l.mnozstvo && l.jednCena && l.suma) {
        // A missing or zero base quantity counts as 1. For example, 3 × 9.99 gives 29.97; a 10%
        // discount gives 26.973; a charge of 1 gives 27.973, rounded to 27.97. The result is then
        // compared with the stated amount within 0.02, and a mismatch is only informational.
        const double zaklad = (l.zakladMnozstva && *l.zakladMnozstva != 0) ? *l.zakladMnozstva : 1;
        double x = *l.mnozstvo * *l.jednCena / zaklad;
        if (l.zlavaPercento && *l.zlavaPercento != 0) x = x * (1 - *l.zlavaPercento / 100);
        std::vector<Cislo> zp;
        for (const auto& z : l.zlavyPrirazky) zp.push_back(z.prirazka ? z.suma : -z.suma);
        x += sucet(zp);
        if (!sedi(zaokruhli(x), l.suma, 0.02))
          pridaj(Uroven::info, "riadokVypocet", "", {{"r", r}, {"ocak", hodnotaSpravy(zaokruhli(x))}, {"je", hodnotaSpravy(l.suma)}});
      }
    }
  }

  void sumy() {
    const auto& s = d_.sumy;
    std::vector<Cislo> ls, as, cs, vs;
    for (const auto* l : pocitane_) ls.push_back(l->suma);
    for (const auto& z : d_.zlavyPrirazky) (z.prirazka ? cs : as).push_back(z.suma);
    for (const auto& r : d_.rozpisDph) vs.push_back(r.dan);
    // L sums the counted line amounts, A the document allowances, C the document charges and V the
    // tax of each breakdown row.
    const double L = sucet(ls), A = sucet(as), C = sucet(cs), V = sucet(vs);
    auto nesedi = [&](const char* kluc, const char* kod, Cislo ocak, Cislo je) {
      pridaj(Uroven::chyba, kluc, kod, {{"ocak", hodnotaSpravy(ocak)}, {"je", hodnotaSpravy(je)}});
    };
    // These two-argument sedi calls use the tolerance default declared in the header.
    if (!pocitane_.empty() && s.riadky && !sedi(L, s.riadky)) nesedi("nesediRiadky", "BR-CO-10", L, s.riadky);
    if (en_) {
      if (!sedi(A, s.zlavy.value_or(0))) nesedi("nesediZlavy", "BR-CO-11", A, s.zlavy.value_or(0));
      if (!sedi(C, s.prirazky.value_or(0))) nesedi("nesediPrirazky", "BR-CO-12", C, s.prirazky.value_or(0));
      if (s.riadky && s.bezDph) {
        const double N = zaokruhli(*s.riadky - s.zlavy.value_or(0) + s.prirazky.value_or(0));
        if (!sedi(N, s.bezDph)) nesedi("nesediBezDph", "BR-CO-13", N, s.bezDph);
      }
    } else if (s.riadky && s.bezDph && !pocitane_.empty() && !sedi(s.riadky, s.bezDph)) {
      nesedi("nesediBezDph", "", s.riadky, s.bezDph);
    }
    if (!d_.rozpisDph.empty() && s.dph && !sedi(V, s.dph)) nesedi("nesediDph", "BR-CO-14", V, s.dph);
    if (s.bezDph && s.sDph) {
      const double W = zaokruhli(*s.bezDph + s.dph.value_or(0));
      if (!sedi(W, s.sDph)) nesedi("nesediSDph", "BR-CO-15", W, s.sDph);
    }
    if (s.sDph && s.naUhradu) {
      // The amount due is the gross total minus the paid amount plus rounding, with each missing
      // term taken as 0.
      const double D = zaokruhli(*s.sDph - s.uhradene.value_or(0) + s.zaokruhlenie.value_or(0));
      if (!sedi(D, s.naUhradu)) nesedi("nesediNaUhradu", "BR-CO-16", D, s.naUhradu);
    }
  }

  void rozpis() {
    if (en_ && d_.rozpisDph.empty()) pridaj(Uroven::chyba, "chybaRozpis", "BR-CO-18");
    static const std::set<std::string> celeJednotky{"HUF", "JPY", "ISK", "KRW", "CLP", "XOF", "XAF"};
    static const std::set<std::string> lubovolnaSadzba{"O", "E", "AE", "K", "G", "Z"};
    static const std::set<std::string> oslobodene{"E", "AE", "K", "G", "O"};
    // Currencies listed in celeJednotky get a tolerance of 1 on a row's tax; all others get 0.02.
    const double t = celeJednotky.contains(d_.mena) ? 1 : 0.02;
    for (const auto& r : d_.rozpisDph) {
      const std::string g = r.kategoria.value_or("");
      if (r.zaklad && r.sadzba && r.dan) {
        // The expected tax is base × rate / 100 in cents, e.g. 200 at 20 gives 40.00.
        const double T = zaokruhli(*r.zaklad * *r.sadzba / 100);
        if (!sedi(T, r.dan, t))
          pridaj(Uroven::chyba, "nesediDanSadzby", "BR-CO-17",
                 {{"kat", g}, {"sadzba", *r.sadzba}, {"ocak", hodnotaSpravy(T)}, {"je", hodnotaSpravy(r.dan)}});
      }
      if (!en_ || g.empty()) continue;
      const double sadzba = r.sadzba.value_or(0);
      // A line or allowance belongs to the row when its category matches and, except for
      // categories in lubovolnaSadzba, its rate equals the row's rate (missing counts as 0).
      auto patri = [&](const auto& kat, const auto& s) {
        return kat == g && (lubovolnaSadzba.contains(g) || s.value_or(0) == sadzba);
      };
      std::vector<Cislo> ls, cs, as;
      for (const auto* l : pocitane_)
        if (patri(l->dphKategoria, l->dphSadzba)) ls.push_back(l->suma);
      for (const auto& z : d_.zlavyPrirazky)
        if (patri(z.dphKategoria, z.dphSadzba)) (z.prirazka ? cs : as).push_back(z.suma);
      // The expected base is the row's lines plus charges minus allowances.
      const double B = zaokruhli(sucet(ls) + sucet(cs) - sucet(as));
      const auto riadkovKategorie = std::count_if(d_.rozpisDph.begin(), d_.rozpisDph.end(),
                                                  [&](const RiadokDph& x) { return x.kategoria == g; });
      // The base is checked only for a category listed once in the breakdown, or for S, and only
      // when no line is nested.
      if (!pocitane_.empty() && !vnorene_ && r.zaklad && (riadkovKategorie == 1 || g == "S") && !sedi(B, r.zaklad, 0.02))
        pridaj(Uroven::chyba, "nesediZakladKategorie", "BR-" + kodKategorie(g) + "-08",
               {{"kat", g}, {"sadzba", sadzba}, {"ocak", hodnotaSpravy(B)}, {"je", hodnotaSpravy(r.zaklad)}});
      // Exempt categories need a reason text or code and must carry zero tax.
      if (oslobodene.contains(g)) {
        if (prazdne(r.dovod) && prazdne(r.dovodKod))
          pridaj(Uroven::chyba, "chybaDovod", "BR-" + kodKategorie(g) + "-10", {{"kat", g}});
        if (r.dan.value_or(0) != 0) pridaj(Uroven::chyba, "nenulovaDan", "BR-" + kodKategorie(g) + "-09", {{"kat", g}});
      }
      if (g == "Z" && sadzba != 0) pridaj(Uroven::chyba, "nulovaSadzba", "BR-Z-05", {{"kat", g}});
    }
  }

  void identifikatoryDph() {
    if (!en_) return;
    const bool maIcDph = !prazdne(d_.dodavatel.icDph) || (d_.danovyZastupca && !prazdne(d_.danovyZastupca->icDph));
    // Only the first category present, in this order, is checked. At most one seller-ID error is
    // raised, and its code names that category.
    for (const char* g : {"S", "Z", "E", "AE", "K", "G"}) {
      if (!kategorie_.contains(g)) continue;
      if (!maIcDph && prazdne(d_.dodavatel.dic)) pridaj(Uroven::chyba, "chybaIcDphDod", "BR-" + kodKategorie(g) + "-02");
      break;
    }
    // When AE is present the code is BR-AE-02, even if K is present too.
    if ((kategorie_.contains("AE") || kategorie_.contains("K")) && prazdne(d_.odberatel.icDph) &&
        prazdne(d_.odberatel.dic))
      pridaj(Uroven::chyba, "chybaIcDphOdb", kategorie_.contains("AE") ? "BR-AE-02" : "BR-IC-02");
    if (kategorie_.contains("O")) {
      if (!prazdne(d_.dodavatel.icDph) || !prazdne(d_.odberatel.icDph)) pridaj(Uroven::chyba, "oSIcDph", "BR-O-02");
      if (kategorie_.size() > 1) pridaj(Uroven::chyba, "oZmiesane", "BR-O-11");
    }
    // Only the first line whose category is absent from the breakdown is reported.
    for (const auto* l : pocitane_) {
      if (!prazdne(l->dphKategoria) && !kategorie_.contains(std::string(*l->dphKategoria))) {
        pridaj(Uroven::chyba, "kategoriaBezRozpisu", "BR-CO-18", {{"kat", std::string(*l->dphKategoria)}});
        break;
      }
    }
  }

  void platba() {
    const auto& p = d_.platba;
    // When the payment means is one jePrevod accepts, at least one account must carry an IBAN or
    // an account number.
    if (jePrevod(p.sposobKod) &&
        std::none_of(p.ucty.begin(), p.ucty.end(), [](const Ucet& u) { return !prazdne(u.iban) || !prazdne(u.cislo); }))
      pridaj(Uroven::chyba, "prevodBezUctu", "BR-61");
    for (const auto& u : p.ucty)
      if (!prazdne(u.iban) && !platnyIban(*u.iban)) pridaj(Uroven::varovanie, "ibanNeplatny", "", {{"iban", std::string(*u.iban)}});
    // Credit notes, and documents with no positive amount due, need neither a due date nor payment
    // terms.
    if (en_ && d_.druh != "dobropis" && d_.sumy.naUhradu.value_or(0) > 0 && prazdne(d_.datumSplatnosti) &&
        prazdne(p.podmienky))
      pridaj(Uroven::chyba, "chybaSplatnost", "BR-CO-25");
    // Dates are compared as text, which matches date order only when both use the same YYYY-MM-DD
    // form.
    if (d_.datumSplatnosti && d_.datumVystavenia && *d_.datumSplatnosti < *d_.datumVystavenia)
      pridaj(Uroven::varovanie, "splatnostPredVystavenim", "");
  }

  void peppol() {
    // Runs only for UBL with "peppol" in the profile; the search is case-sensitive.
    if (d_.format != "ubl" || d_.profil.value_or("").find("peppol") == std::string::npos) return;
    if (prazdne(d_.referencie.kupujuci) && prazdne(d_.referencie.objednavka))
      pridaj(Uroven::chyba, "chybaReferencia", "PEPPOL-EN16931-R003");
    if (!d_.dodavatel.endpoint) pridaj(Uroven::chyba, "chybaEndpoint", "PEPPOL-EN16931-R020", {{"kto", std::string("dod")}});
    if (!d_.odberatel.endpoint) pridaj(Uroven::chyba, "chybaEndpoint", "PEPPOL-EN16931-R010", {{"kto", std::string("odb")}});
    if (prazdne(d_.proces)) pridaj(Uroven::chyba, "chybaProces", "PEPPOL-EN16931-R001");
  }

  void slovenske(const std::string& kto, const Strana& s) {
    // An endpoint with scheme "0245" must carry exactly ten digits, whatever the party's country.
    if (s.endpoint && s.endpoint->schema == "0245" &&
        !(s.endpoint->hodnota.size() == 10 && text::suCislice(s.endpoint->hodnota)))
      pridaj(Uroven::chyba, "endpointDic", "SK-0245", {{"kto", kto}});
    // A party without an address or without a country is treated as Slovak.
    const bool slovenska = !s.adresa || !s.adresa->krajina || *s.adresa->krajina == "SK";
    if (!slovenska) return;
    // Only IDs starting with SK in any letter case are checked: after space removal they need SK
    // followed by ten digits, e.g. "SK 2020123456".
    if (s.icDph && text::zacinaBezVelkosti(*s.icDph, "SK")) {
      const auto bez = text::bezMedzier(*s.icDph);
      if (!(bez.size() == 12 && text::zacinaBezVelkosti(bez, "SK") && text::suCislice(std::string_view(bez).substr(2))))
        pridaj(Uroven::varovanie, "icDphFormat", "", {{"kto", kto}, {"v", std::string(*s.icDph)}});
    }
    if (!prazdne(s.ico) && !platneIco(*s.ico)) pridaj(Uroven::varovanie, "icoNeplatne", "", {{"kto", kto}, {"v", std::string(*s.ico)}});
    if (!prazdne(s.dic)) {
      std::string_view dic = *s.dic;
      // An SK prefix in any case is dropped before the ten-digit check.
      if (text::zacinaBezVelkosti(dic, "SK")) dic.remove_prefix(2);
      if (!(dic.size() == 10 && text::suCislice(dic))) pridaj(Uroven::varovanie, "dicFormat", "", {{"kto", kto}, {"v", std::string(*s.dic)}});
    }
  }

  void poznamky() {
    if (!prazdne(d_.dodavatel.ico) && !prazdne(d_.odberatel.ico) && *d_.dodavatel.ico == *d_.odberatel.ico)
      pridaj(Uroven::info, "rovnakeIco", "");
    // dnes_ is compared as text with a due date, so both must share the YYYY-MM-DD form that
    // dnesUtc produces.
    if ((en_ || d_.format == "isdoc" || d_.format == "zugferd1") && d_.druh != "dobropis" && d_.datumSplatnosti &&
        *d_.datumSplatnosti < dnes_ && d_.sumy.naUhradu.value_or(0) > 0)
      pridaj(Uroven::info, "poSplatnosti", "", {{"datum", std::string(*d_.datumSplatnosti)}});
    // Looks at all lines except text-only ones, including those outside the sum, unlike pocitane_.
    if (!en_ && std::any_of(d_.polozky.begin(), d_.polozky.end(), [](const Polozka& l) {
          return !l.textovyRiadok.value_or(false) && l.dphSadzba && *l.dphSadzba == 0 && prazdne(l.dphKategoria);
        }))
      pridaj(Uroven::info, "bezKategorie", "");
  }

  const Doklad& d_;
  std::string dnes_;
  bool en_ = false, vnorene_ = false;
  std::vector<const Polozka*> pocitane_;
  std::set<std::string> kategorie_;
  std::vector<Upozornenie> v_;
};

}  // namespace

std::vector<Upozornenie> skontrolujDoklad(const Doklad& doklad, std::string_view dnes) {
  // An empty dnes takes today's UTC date; passing a fixed date makes the overdue note repeatable.
  const std::string den = dnes.empty() ? dnesUtc() : std::string(dnes);
  return Kontrola(doklad, den).spusti();
}

}  // namespace kvadrel
