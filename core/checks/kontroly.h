// The document checks: a quick plausibility check of totals, VAT breakdown, mandatory data,
// identifiers and payment data. Findings come in a fixed order; the document is not changed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "checks/upozornenie.h"
#include "reader/doklad.h"

namespace kvadrel {

// `dnes` is the reference date "YYYY-MM-DD" of the overdue note; empty means today in UTC.
std::vector<Upozornenie> skontrolujDoklad(const Doklad& doklad, std::string_view dnes = {});

// ISO 13616 with the MOD 97-10 check; white space ignored, letters in any case.
bool platnyIban(std::string_view iban);
// Slovak and Czech company ID (IČO): eight digits with a weighted check digit.
bool platneIco(std::string_view ico);

// The arithmetic of the rules.
double zaokruhli(double x);  // to cents, halves upwards
double sucet(const std::vector<Cislo>& hodnoty);
bool sedi(const Cislo& a, const Cislo& b, double tolerancia = 0.011);
HodnotaParametra hodnotaSpravy(const Cislo& x);  // "—" or the value to cents

// Today's date in UTC, "YYYY-MM-DD".
std::string dnesUtc();

}  // namespace kvadrel
