// Code-list lookups: the label of a code in Slovak ("sk") or English (any other language value).
// Country names come from the locale data (`nazovKrajiny` in present/formatovanie.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "reader/doklad.h"

namespace kvadrel::ciselniky {

Text kategoriaDph(const Text& kod, std::string_view jazyk);       // unlisted: the code
Text typDokladu(const Text& kod, std::string_view jazyk);         // unlisted: absent
Text sposobPlatby(const Text& kod, std::string_view jazyk);       // unlisted: absent
std::string jednotka(const Text& kod, std::string_view jazyk);    // no code: ""; unlisted: the code
Text schema(const Text& kod);                                     // one label for both; unlisted: the code
Text dovodOslobodenia(const Text& kod, std::string_view jazyk);   // looked up lower-cased; unlisted: absent
Text dovodZlavy(const Text& kod, std::string_view jazyk);         // unlisted: absent
std::size_t pocetSchem();

}  // namespace kvadrel::ciselniky
