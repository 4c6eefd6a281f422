// The collection engine: search, filters, sorting, totals per currency, overview groupings and the
// filter panel's choices, all derived from the entries in load order.
#pragma once

#include <cstdint>
#include <deque>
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

// The derived view of a session's collection: the shown list and its totals, kept between answers and
// changed by work in proportion to what changed. Each sort order is kept over the whole collection
// (built on first use and again after entries were added), so a filter walks it in order instead of
// sorting its result; a search text that only grows narrows the previous result, and a text met a
// moment ago (deleting back) takes its remembered result; the totals are computed once per new list.
// The shown list is the same as `zoradPolozky(filtruj(zbierka, f, dnes), z)`. Between calls the
// collection may only grow at its end; anything else needs `resetuj`.
class OdvodenyPohlad {
 public:
  const std::vector<const Zaznam*>& zobrazene(const std::vector<const Zaznam*>& zbierka, const Filter& f,
                                              const Zoradenie& z, std::string_view dnes);
  // The totals per currency of the list the last `zobrazene` gave (as `spocitajSucty` of it).
  const Sucty& sucty();
  // Changes whenever the shown list may have changed (a key for what is derived from it).
  std::uint64_t generacia() const { return generacia_; }
  void resetuj();

 private:
  // What the totals read of an entry, in collection order, so that they never touch the documents.
  struct SumaZaznamu {
    double bezDph = 0, dph = 0, sDph = 0, znamienko = 1;
    std::uint32_t mena = 0;
    bool pocita = false;  // holds a complete document
  };
  struct Predosly {
    std::vector<std::string> tokeny;  // sorted, as the search text gives them
    std::vector<std::uint32_t> pozicie;
  };
  void pripojNove(const std::vector<const Zaznam*>& zbierka);
  const std::vector<std::uint32_t>& poradie(const std::vector<const Zaznam*>& zbierka, const Zoradenie& z);

  std::size_t pocet_ = 0;
  const Zaznam* prvy_ = nullptr;
  const Zaznam* posledny_ = nullptr;
  std::vector<SumaZaznamu> sumy_;
  // Each entry's search text: its kept keys', or built here for an entry without them.
  std::vector<std::string_view> hladanie_;
  std::deque<std::string> hladanieNaMieste_;
  std::vector<std::string> meny_;
  std::vector<std::pair<Zoradenie, std::vector<std::uint32_t>>> poradia_;
  bool platny_ = false;
  Filter filter_;
  Zoradenie zoradenie_;
  std::string dnes_;
  std::vector<std::uint32_t> pozicie_;  // the shown list as positions in the collection
  std::vector<const Zaznam*> zobrazene_;
  std::deque<Predosly> predosle_;       // recent results of other search texts, same everything else
  std::optional<Sucty> sucty_;
  std::uint64_t generacia_ = 0;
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
