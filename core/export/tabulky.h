// Tabular exports and the writers other exports share: CSV, UTF-8 with BOM, windows-1250, a minimal
// XLSX package and a stored ZIP container. Everything is built in memory as bytes.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "export/bunka.h"
#include "collection/adresar.h"
#include "intake/nacitanie.h"
#include "present/jazyk.h"

namespace kvadrel {

// The documents export: 29 columns, one row per entry (language-dependent texts in `jazyk`).
Tabulka riadkyDokladov(Jazyk jazyk, const std::vector<const Zaznam*>& zaznamy);

// The company directory export: 25 headers, then one row per record; the column widths of its sheet.
Tabulka riadkyAdresara(const std::vector<Firma>& firmy);
extern const int kSirkyStlpcovAdresara[25];

// Cells joined by ";", rows by CR LF; numbers with a decimal comma; quoted where needed.
std::string zostavCsv(const Tabulka& t);
std::string utf8SBom(std::string_view text);
// One byte per code point of the NFC text; unmappable characters fall back to their base letter or "?".
std::string kodujWin1250(std::string_view text);

struct Harok {
  std::string nazov;
  Tabulka riadky;
  std::vector<double> sirky;  // optional column widths in characters
};
std::string zostavXlsx(const std::vector<Harok>& harky);
std::string stlpecXlsx(std::size_t index);  // 0 -> A, 26 -> AA

struct SuborZipu {
  std::string cesta;
  std::string data;
  std::optional<std::tm> datum;  // local time; now when absent
};
// A stored (uncompressed) ZIP with UTF-8 names; nothing when it would exceed the format's limits.
std::optional<std::string> zapisZip(const std::vector<SuborZipu>& subory);

// The shortest decimal text of a number that reads back to the same double ("1389.8", "12").
std::string cisloNaText(double x);

}  // namespace kvadrel
