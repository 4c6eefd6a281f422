// The option table's records and what follows from them: parsing of GNU-style arguments, help, the
// man page and shell completion.
#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "present/jazyk.h"

namespace kvadrel::cli {

// One accepted value of an option and its shown text ("" when the value speaks for itself).
struct Hodnota {
  std::string meno, popis;
  std::vector<std::string> hodnoty = {};  // a "FIELD=" entry's closed set of values, for completion
};

struct Moznost {
  std::string_view dlha;                           // "--output"
  char kratka = 0;                                 // 'o', or 0
  std::string_view meta;                           // "FILE"; empty for a flag
  std::string_view pomoc;                          // text key
  std::vector<Hodnota> (*hodnoty)(Jazyk) = nullptr;  // the accepted values
  bool otvorene = false;  // the values describe forms the command checks itself (not a closed set)
};

struct Argumenty {
  std::vector<std::string> cesty;
  std::map<std::string, std::vector<std::string>, std::less<>> moznosti;  // long name -> values ("" for flags)
  Jazyk jazyk = Jazyk::en;
  bool ma(std::string_view m) const { return moznosti.contains(m); }
  std::optional<std::string> hodnota(std::string_view m) const {
    const auto it = moznosti.find(m);
    if (it == moznosti.end() || it->second.empty()) return std::nullopt;
    return it->second.back();
  }
  const std::vector<std::string>& vsetky(std::string_view m) const;
  bool tichy() const { return ma("--quiet"); }
};

struct Prikaz {
  std::string_view meno;
  std::string_view synopsa;  // after "kvadrel NAME"
  std::string_view popis;    // text key
  std::string_view priklad;  // a command line
  enum class Cesty { volitelne, vzorka, povinne } cesty = Cesty::povinne;
  std::vector<Moznost> moznosti;
  int (*spusti)(const Argumenty&);
  // The words a positional argument completes to; without it, file names.
  std::vector<std::string> (*slovaCiest)() = nullptr;
};

// The options every command takes after its own.
const std::vector<Moznost>& spolocneMoznosti();

// The language: --lang anywhere before "--" (checked, any letter case), else the locale.
// Nothing (with the message printed) for a refused value.
std::optional<Jazyk> jazykArgumentov(int argc, char** argv, int od);

// The value of a closed set that `vstup` names: the same text, else the one value equal to it in
// any letter case.
std::optional<std::string> vyberHodnotu(const std::vector<Hodnota>& hodnoty, std::string_view vstup);
std::string zoznamHodnot(const std::vector<Hodnota>& hodnoty);

// Parses the arguments after the command name; the error text when they are refused.
std::optional<std::string> parsuj(const Prikaz& p, int argc, char** argv, int od, Argumenty& a);

void pomocPrikazu(std::ostream& o, Jazyk jazyk, const Prikaz& p);
void pomocVseobecna(std::ostream& o, Jazyk jazyk, const std::vector<Prikaz>& prikazy);
void manualovaStranka(std::ostream& o, Jazyk jazyk, const std::vector<Prikaz>& prikazy, std::string_view verzia);
void doplnovanieBash(std::ostream& o, const std::vector<Prikaz>& prikazy);
void doplnovanieZsh(std::ostream& o, const std::vector<Prikaz>& prikazy);

}  // namespace kvadrel::cli
