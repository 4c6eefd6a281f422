// Operations shared by every format reader: numbers, dates, identifiers, payment symbols,
// document kinds and the format label.
#pragma once

#include <string>
#include <string_view>

#include "reader/doklad.h"

namespace kvadrel {

// "1 234,56", "1.234,56", "12,5", "-0.50", "1e3"; absent when it is no finite decimal number.
Cislo parsujCislo(const Text& text);
Cislo parsujCislo(std::string_view text);
// "2024-01-15T10:00", "20240115", "5. 1. 2024" to "YYYY-MM-DD"; absent otherwise.
Text parsujDatum(const Text& text);

struct MoznostiIdentifikatora {
  bool holeCisloJeIco = false;  // a scheme-less 6-8 digit value is an IČO
  bool endpoint = false;        // electronic address: only the Slovak / Czech / VAT schemes count
};
// Puts one identifier into the party's IČO, DIČ, IČ DPH or its list of further identifiers.
void priradIdentifikator(Strana& strana, const Text& schema, std::string_view hodnota,
                         MoznostiIdentifikatora moznosti = {});

// The text without one leading "SK" (any case), trimmed at both ends.
std::string bezPredponySk(std::string_view s);

// Fills vs, ks and ss from the payment reference.
void platobneSymboly(Platba& platba);

// Document kind from a UNTDID 1001 type code; every credit note is "dobropis".
std::string druhZTypu(const KratkyText& typKod, bool dobropis);

// Payment means codes of a credit transfer (30, 31, 42, 58).
bool jePrevod(const KratkyText& sposobKod);

// The label that names a document's format (the same in both languages).
std::string nazovFormatu(const Doklad& doklad);

// A bank account text that looks like an IBAN: two letters, two digits, at least eight letters or
// digits (white space ignored).
bool vyzeraAkoIban(std::string_view ucet);

}  // namespace kvadrel
