// One finding of the document checks: a level, a message key, a rule code and the message's
// parameters. Findings hold keys and raw values, never texts.
#pragma once

#include <map>      // parameters by name
#include <string>   // keys and values
#include <variant>  // a parameter is a text or a number

namespace kvadrel {

using HodnotaParametra = std::variant<std::string, double>;

// The level of a finding.
enum class Uroven { chyba, varovanie, info };

// "chyba", "varovanie" or "info": the level's name in JSON, in CSS classes and in dictionary keys.
constexpr const char* nazovUrovne(Uroven u) {
  return u == Uroven::chyba ? "chyba" : u == Uroven::varovanie ? "varovanie" : "info";
}

struct Upozornenie {
  Uroven uroven = Uroven::info;
  std::string kluc;    // the message is the dictionary entry "k." + kluc
  std::string kod;     // rule code, empty when none
  std::map<std::string, HodnotaParametra> param;
  std::string sada;    // the rule set of a second-level finding ("en16931", "peppol"), empty for the document checks
};

}  // namespace kvadrel
