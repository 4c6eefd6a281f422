// The collection engine: search, filters, sorting, totals per currency, overview groupings and the
// filter panel's choices, all derived from the entries in load order.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "intake/nacitanie.h"
#include "present/jazyk.h"

namespace kvadrel {

// Unicode NFD, combining marks removed, lower case: "Žltý kôň" -> "zlty kon".
std::string normalizuj(std::string_view text);
// The entry's normalised search text.
std::string textNaHladanie(const Zaznam& z);
// The search text and sort keys of an entry, as the loader keeps them in `Zaznam::kluce`.
KluceZaznamu kluceZaznamu(const Zaznam& z);
// The counterparty: the supplier of a received backup document, else the customer.
const Strana* protistrana(const Zaznam& z);
// "ico:<digits>", "n:<normalised name>", or "" without counterparty.
std::string klucOdberatela(const Zaznam& z);
// "st.protistrana" when the collection holds a received backup document, else "st.odberatel".
std::string popisProtistrany(const std::vector<const Zaznam*>& zbierka);

// An entry has errors when it holds no document, failed to read, or has a finding of level error.
bool maChybu(const Zaznam& z);

struct Filter {
  std::string text;
  std::optional<std::string> rok, mesiac, od, do_, firma, druh, splatnost, format, smer, integrita, stav;
  std::optional<double> sumaOd, sumaDo;
  bool operator==(const Filter&) const = default;
};

struct Zoradenie {
  std::string stlpec = "datum";
  bool zostupne = true;
  bool operator==(const Zoradenie&) const = default;
};

// The header-click rule: the same column flips the direction; a new one starts descending for
// "datum", "sDph" and "bezDph", ascending otherwise.
Zoradenie klikNaStlpec(const Zoradenie& teraz, std::string_view stlpec);

std::vector<const Zaznam*> filtruj(const std::vector<const Zaznam*>& zaznamy, const Filter& f, std::string_view dnes);
std::vector<const Zaznam*> zoradPolozky(const std::vector<const Zaznam*>& zaznamy, const Zoradenie& z);

struct SuctyMeny {
  std::size_t pocet = 0;
  double bezDph = 0, dph = 0, sDph = 0;
};
// Currency code -> totals, in order of first occurrence ("" for documents without a currency).
using Sucty = std::vector<std::pair<std::string, SuctyMeny>>;
Sucty spocitajSucty(const std::vector<const Zaznam*>& zaznamy);

struct Skupina {
  std::string kluc, nazov;
  std::vector<const Zaznam*> polozky;
  Sucty sucty;
  std::optional<std::string> prva, posledna;
};
// "rok", "mesiac" or "firma".
std::vector<Skupina> zoskup(const std::vector<const Zaznam*>& zaznamy, std::string_view podla);
// "marec 2024" / "March 2024"; a key without a month as it is.
std::string nazovMesiaca(Jazyk jazyk, std::string_view kluc);

// The derived view, recomputed only when the filter, the sort or the number of entries changed.
class OdvodenyPohlad {
 public:
  const std::vector<const Zaznam*>& zobrazene(const std::vector<const Zaznam*>& zbierka, const Filter& f,
                                              const Zoradenie& z, std::string_view dnes);
  void resetuj() { podpis_.reset(); }

 private:
  struct Podpis {
    Filter filter;
    Zoradenie zoradenie;
    std::size_t pocet;
    std::string dnes;
    bool operator==(const Podpis&) const = default;
  };
  std::optional<Podpis> podpis_;
  std::vector<const Zaznam*> zobrazene_;
};

// The choices of the filter panel, computed over the whole collection.
struct VolbyFiltra {
  std::vector<std::string> roky;                               // newest first
  std::vector<std::string> mesiace;                            // of the chosen year, oldest first
  std::vector<std::pair<std::string, std::string>> firmy;      // key, label "name (count)"
  std::vector<std::string> druhy;                              // in the fixed order
  std::vector<std::string> formaty;                            // only when two or more
  bool zalohy = false;                                         // direction and integrity controls
  std::string popisFirmy;                                      // dictionary key of the company label
};
VolbyFiltra volbyFiltra(const std::vector<const Zaznam*>& zbierka, const Filter& f, bool nacitanaZaloha);

// Compares two texts by the Slovak collation with numeric ordering of digit runs.
int porovnajSk(std::string_view a, std::string_view b);
// "YYYY-MM-DD" as the number YYYYMMDD + 1 and "" as 0 (the same order as the texts), else none.
std::optional<std::uint32_t> cisliceDatumu(std::string_view datum);
// A sort key under that collation (byte-comparable).
std::string klucTriedenia(std::string_view text);

}  // namespace kvadrel
