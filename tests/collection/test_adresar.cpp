// The company directory against a plain reference build (one document after another in date order,
// every text normalised where it is needed, fields copied as they come) on the public corpus and on
// variants of it that exercise merges, detail changes, delivery places and dates of other shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "app/nacitanie.h"
#include "collection/adresar.h"
#include "collection/zbierka.h"
#include "reader/text.h"
#include "subory/vstupy.h"

using namespace kvadrel;

namespace {
// Returns the first address line, or "" when the party has no address or the address has no lines.
// Together with `mesto`, this gives the street and city used in keys, signatures and places.
std::string prvyRiadok(const Strana& s) { return s.adresa && !s.adresa->riadky.empty() ? s.adresa->riadky[0] : ""; }
std::string mesto(const Strana& s) { return s.adresa ? s.adresa->mesto.value_or("") : ""; }
// Overwrites only with a present, non-empty value, so a newer document with a blank field keeps
// the older value. A single space is not empty and is copied.
void prepis(std::string& ciel, const Text& hodnota) {
  if (hodnota && !hodnota->empty()) ciel = *hodnota;
}

// Builds the expected directory. Parties are taken from the roles in `role`, from documents in
// ascending issue-date order. A newer document overwrites details, and counts and turnover add up
// over all documents.
std::vector<Firma> referencia(std::vector<const Doklad*> doklady, const std::vector<std::string>& role) {
  auto datum = [](const Doklad* d) { return d->datumVystavenia.value_or(""); };
  // Undated documents compare as "" and come first. Equal dates keep input order, so reversing the
  // input changes which document wins a tie. Dates compare as text, which is chronological only
  // for year-month-day dates.
  std::stable_sort(doklady.begin(), doklady.end(), [&](const Doklad* a, const Doklad* b) { return datum(a) < datum(b); });
  auto ma = [&](const char* r) { return std::find(role.begin(), role.end(), r) != role.end(); };
  auto n = [](const std::string& t) { return normalizujNazov(Text(t)); };
  std::vector<Firma> firmy;
  // For each company, the set of distinct detail signatures it has appeared with.
  std::vector<std::set<std::string>> podpisy;
  // Company key to position in `firmy`. Positions stay valid because records are only appended
  // until the final sort.
  std::map<std::string, std::size_t> index;
  for (const auto* d : doklady) {
    // The amount due if set, otherwise the amount with VAT. When neither is set, the turnover
    // grows by 0.
    const Cislo suma = d->sumy.naUhradu ? d->sumy.naUhradu : d->sumy.sDph;
    // The third party is the delivery recipient, or null when the document has no delivery or the
    // delivery names no party.
    const std::pair<const Strana*, std::string> strany[] = {
        {&d->odberatel, "odberatel"},
        {&d->dodavatel, "dodavatel"},
        {d->dodanie && d->dodanie->strana ? &*d->dodanie->strana : nullptr, "prijemca"}};
    for (const auto& [s, rola] : strany) {
      if (!s || !ma(rola.c_str())) continue;
      // A recipient never becomes a company of its own; it is added as a delivery place of the
      // document's customer.
      if (rola == "prijemca") {
        const auto kOdb = klucFirmy(d->odberatel);
        if (!kOdb || !s->nazov || s->nazov->empty()) continue;
        const auto meno = normalizujNazov(s->nazov), ulica = n(prvyRiadok(*s)), obec = n(mesto(*s));
        // A recipient equal to the customer by normalised name, first street line and city is not
        // a place. The test builds this case with `Dodanie{d.odberatel}`.
        if (meno == normalizujNazov(d->odberatel.nazov) && ulica == n(prvyRiadok(d->odberatel)) &&
            obec == n(mesto(d->odberatel)))
          continue;
        // The customer must already have a record. Customers are listed first in `strany`, so with
        // "odberatel" in the roles the record exists. Without that role, the customer needs a
        // record from an earlier supplier appearance.
        if (!index.contains(*kOdb)) continue;
        auto& f = firmy[index[*kOdb]];
        // The place key is the normalised name, street and city joined by spaces. The postcode is
        // stored without spaces.
        Prevadzka p{meno + " " + ulica + " " + obec, std::string(*s->nazov), s->obchodnyNazov.value_or(""), prvyRiadok(*s), mesto(*s),
                    s->adresa ? text::bezMedzier(s->adresa->psc.value_or("")) : ""};
        // A place with the same key is replaced in its first position, so the latest document's
        // details win without reordering.
        auto it = std::find_if(f.prevadzky.begin(), f.prevadzky.end(), [&](const Prevadzka& x) { return x.kluc == p.kluc; });
        if (it != f.prevadzky.end()) *it = p;
        else f.prevadzky.push_back(p);
        continue;
      }
      const auto kluc = klucFirmy(*s);
      if (!kluc) continue;
      // The first sighting creates the record, with the name as given or "". Later fields come
      // only from documents that count as newest.
      if (!index.contains(*kluc)) {
        index[*kluc] = firmy.size();
        firmy.push_back({});
        firmy.back().kluc = *kluc;
        firmy.back().nazov = s->nazov.value_or("");
        podpisy.emplace_back();
      }
      auto& f = firmy[index[*kluc]];
      // Roles are kept once each, in order of first appearance.
      if (std::find(f.role.begin(), f.role.end(), rola) == f.role.end()) f.role.push_back(rola);
      ++f.pocet;
      f.obrat += suma.value_or(0);
      const auto& dat = d->datumVystavenia;
      // A document counts as newest when the company has no last date yet, when the document is
      // undated, or when its date is not before the last date. Example: last "2024-05-01" and
      // document "2024-03-01" give false, so it is counted but does not overwrite. This is
      // computed before the last date is updated.
      const bool najnovsi = !f.posledna || !dat || *dat >= *f.posledna;
      if (dat && !dat->empty()) {
        if (!f.prva || *dat < *f.prva) f.prva = dat;
        if (!f.posledna || *dat > *f.posledna) f.posledna = dat;
      }
      auto& p = podpisy[index[*kluc]];
      // The signature joins six normalised fields with a separator. Two addresses for one company
      // give two signatures, so zmeny is 1. Documents that are not newest add signatures too.
      p.insert(normalizujNazov(s->nazov) + "\x1F" + n(prvyRiadok(*s)) + "\x1F" + n(mesto(*s)) + "\x1F" +
               normalizujNazov(s->adresa ? s->adresa->psc : KratkyText()) + "\x1F" + normalizujNazov(s->dic) + "\x1F" +
               normalizujNazov(s->icDph));
      f.zmeny = p.size() - 1;
      if (!najnovsi) continue;
      prepis(f.nazov, s->nazov);
      // When normalisation yields nothing, the raw ICO text is stored instead.
      if (s->ico && !s->ico->empty()) f.ico = normalizujIco(*s->ico).value_or(std::string(*s->ico));
      prepis(f.dic, s->dic);
      prepis(f.icDph, s->icDph);
      if (s->adresa) {
        std::string ulica;
        // Address lines are joined with ", ". With no lines the street stays as before.
        for (const auto& r : s->adresa->riadky) ulica += (ulica.empty() ? "" : ", ") + r;
        prepis(f.ulica, ulica);
        prepis(f.mesto, s->adresa->mesto);
        if (s->adresa->psc) prepis(f.psc, text::bezMedzier(*s->adresa->psc));
        prepis(f.krajina, s->adresa->krajina);
      }
      if (s->kontakt) {
        prepis(f.kontaktOsoba, s->kontakt->meno);
        prepis(f.telefon, s->kontakt->telefon);
        prepis(f.fax, s->kontakt->fax);
        prepis(f.email, s->kontakt->email);
      }
      // Accounts come only from the supplier role. The first non-empty IBAN and the first
      // non-empty account number are chosen independently and may come from different accounts. An
      // empty list keeps the old values.
      if (rola == "dodavatel") {
        for (const auto& u : d->platba.ucty)
          if (u.iban && !u.iban->empty()) {
            f.iban = *u.iban;
            break;
          }
        for (const auto& u : d->platba.ucty)
          if (u.cislo && !u.cislo->empty()) {
            f.ucet = *u.cislo;
            break;
          }
      }
      // Assigned without the non-empty check, so a newest document without a trade name clears it.
      f.nazov2 = s->obchodnyNazov.value_or("");
    }
  }
  // Stable, so companies whose sort keys are equal keep their order of first appearance.
  std::stable_sort(firmy.begin(), firmy.end(),
                   [](const Firma& a, const Firma& b) { return klucTriedenia(a.nazov) < klucTriedenia(b.nazov); });
  return firmy;
}

// Every field, one line per record, so that a difference names the record and the field.
std::vector<std::string> opis(const std::vector<Firma>& firmy) {
  std::vector<std::string> r;
  for (const auto& f : firmy) {
    std::string s = f.kluc + " | " + f.nazov + " | " + f.nazov2 + " | " + f.ico + " | " + f.dic + " | " + f.icDph + " | " +
                    f.ulica + " | " + f.mesto + " | " + f.psc + " | " + f.krajina + " | " + f.kontaktOsoba + " | " +
                    f.telefon + " | " + f.fax + " | " + f.email + " | " + f.iban + " | " + f.ucet + " | pocet " +
                    std::to_string(f.pocet) + " | obrat " + std::to_string(f.obrat) + " | " + f.prva.value_or("-") +
                    " | " + f.posledna.value_or("-") + " | zmeny " + std::to_string(f.zmeny) + " | role";
    for (const auto& x : f.role) s += " " + x;
    // Places follow in stored order, so an ordering difference also shows as a mismatch.
    for (const auto& p : f.prevadzky)
      s += " | miesto " + p.kluc + " / " + p.nazov + " / " + p.nazov2 + " / " + p.ulica + " / " + p.mesto + " / " + p.psc;
    r.push_back(s);
  }
  return r;
}
}  // namespace

TEST(Adresar, RovnakyAkoReferencia) {
  Nacitavac n("2024-06-01");
  const auto nacitane = app::pridajVstupy(n, subory::vstupyZCiest({KVADREL_CORPUS})).polozky;
  std::vector<Doklad> zaklad;
  for (const auto& z : nacitane)
    if (z.doklad) zaklad.push_back(*z.doklad);
  // Skips the test when fewer than 20 documents were read from the corpus.
  if (zaklad.size() < 20) GTEST_SKIP() << "no corpus at " << KVADREL_CORPUS;
  // Variants: the same companies on more documents, with changed names, addresses, identifiers,
  // contacts and accounts, older and newer, undated, dated on the same day, and with delivery places.
  std::vector<Doklad> doklady = zaklad;
  for (std::size_t i = 0; i < zaklad.size(); ++i) {
    // Variant i starts from base document i*7 modulo the count, and i % 6 picks the kind of
    // change.
    auto d = zaklad[(i * 7) % zaklad.size()];
    switch (i % 6) {
      case 0: d.datumVystavenia.reset(); d.odberatel.nazov = "Iné meno " + std::to_string(i % 4); break;
      // A far-future date makes this document the newest for its companies, and its contact has a
      // blank second field.
      case 1: d.datumVystavenia = "2099-01-01"; d.odberatel.kontakt = Kontakt{std::string("Ján"), std::string(" "), {}, {}}; break;
      // The date is kept but made present, empty when it was missing.
      case 2: d.datumVystavenia = d.datumVystavenia.value_or("") ; d.odberatel.ico = "  "; d.odberatel.obchodnyNazov.reset(); break;
      case 3: d.datumVystavenia = "2000-05-05"; if (d.odberatel.adresa) d.odberatel.adresa->psc = " \u00a0"; break;
      case 4: d.dodavatel.nazov = "Dodávateľ " + std::to_string(i % 3); d.platba.ucty.clear(); break;
      case 5: d.odberatel.ico.reset(); d.odberatel.icDph.reset(); d.odberatel.dic.reset(); break;
    }
    // Overrides any date set by the switch above.
    if (i % 9 == 4) d.datumVystavenia = "0000-00-00";  // after "" and before every other date
    // Odd variants get a warehouse in Nitra, with 5 names and 3 streets.
    if (i % 2) {
      d.dodanie = Dodanie{Strana{}};
      d.dodanie->strana->nazov = "Sklad " + std::to_string(i % 5);
      d.dodanie->strana->adresa = Adresa{{"Skladová " + std::to_string(i % 3)}, "Nitra", "949 01", std::nullopt, "SK"};
    } else if (i % 4 == 0) {
      d.dodanie = Dodanie{d.odberatel};  // the customer itself: no place
    }
    doklady.push_back(std::move(d));
  }
  // Pointers into `doklady`, which is not resized afterwards. The date edits below are therefore
  // seen through `p`.
  std::vector<const Doklad*> p;
  for (const auto& d : doklady) p.push_back(&d);
  const std::vector<std::vector<std::string>> roly = {{"odberatel"},
                                                      {"odberatel", "dodavatel"},
                                                      {"odberatel", "dodavatel", "prijemca"},
                                                      {"dodavatel", "prijemca"},
                                                      {"odberatel", "prijemca"}};
  for (const auto& r : roly) {
    const auto ocakavane = opis(referencia(p, r));
    EXPECT_EQ(opis(zostavAdresar(p, r)), ocakavane) << r.size();
    // The reversed input checks that ties on equal dates are resolved the same way as in the
    // reference.
    auto obratene = p;
    std::reverse(obratene.begin(), obratene.end());
    EXPECT_EQ(opis(zostavAdresar(obratene, r)), opis(referencia(obratene, r))) << r.size();
  }
  // Dates of another shape: the documents are then ordered by their texts.
  for (std::size_t i = 0; i < doklady.size(); i += 5) doklady[i].datumVystavenia = "1." + std::to_string(i % 12 + 1) + ".2024";
  for (const auto& r : roly) EXPECT_EQ(opis(zostavAdresar(p, r)), opis(referencia(p, r))) << r.size();
}
