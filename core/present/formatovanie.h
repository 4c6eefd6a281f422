// Formatters of raw values for a language (sk-SK or en-GB conventions of CLDR) and the
// HTML escaping that every renderer uses. Formatters are built once per locale and key and reused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "present/jazyk.h"
#include "reader/doklad.h"

namespace kvadrel {

// Two decimals; with a currency of three upper-case letters the locale's currency format
// ("1 234 567,89 €" with no-break spaces, "€1,234,567.89"). Absent: "".
std::string formatujSumu(Jazyk jazyk, const Cislo& x, std::string_view mena = {});
// The same through ICU's currency formatter alone, which formatujSumu matches byte for byte (the tests
// compare them); slower on the first amount of a process.
std::string formatujSumuIcu(Jazyk jazyk, const Cislo& x, std::string_view mena = {});
// 0 to `desatinne` decimals with grouping ("12,5", "3").
std::string formatujCislo(Jazyk jazyk, const Cislo& x, int desatinne = 4);
// 2 to 6 decimals with grouping.
std::string formatujCenu(Jazyk jazyk, const Cislo& x);
// "5. 3. 2025" (sk) or "05/03/2025" (en); a malformed date is returned unchanged.
std::string formatujDatum(Jazyk jazyk, const Text& datum);
// "1023 B", "1,5 kB", "2 MB".
std::string formatujVelkost(Jazyk jazyk, std::uint64_t bajty);
// CLDR region name in "sk" or English; an unknown or malformed code is returned as it is.
Text nazovKrajiny(const Text& kod, std::string_view jazyk);

std::string escapujHtml(std::string_view s);
inline std::string escapujHtml(const char* s) { return escapujHtml(std::string_view(s)); }
inline std::string escapujHtml(const std::string& s) { return escapujHtml(std::string_view(s)); }
inline std::string escapujHtml(const Text& s) { return s ? escapujHtml(std::string_view(*s)) : std::string(); }
// Escapes and turns line breaks (LF or CR LF) into <br>.
std::string escapujSRiadkami(std::string_view s);
inline std::string escapujSRiadkami(const char* s) { return escapujSRiadkami(std::string_view(s)); }
inline std::string escapujSRiadkami(const std::string& s) { return escapujSRiadkami(std::string_view(s)); }
inline std::string escapujSRiadkami(const Text& s) { return s ? escapujSRiadkami(std::string_view(*s)) : std::string(); }

}  // namespace kvadrel
