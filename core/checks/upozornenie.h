// One finding of the document checks: a level, a message key, a rule code and the message's
// parameters. Findings hold keys and raw values, never texts.
#pragma once

#include <map>      // parameters by name
#include <string>   // keys and values
#include <variant>  // a parameter is a text or a number

namespace kvadrel {

using HodnotaParametra = std::variant<std::string, double>;

struct Upozornenie {
  std::string uroven;  // "chyba", "varovanie", "info"
  std::string kluc;    // the message is the dictionary entry "k." + kluc
  std::string kod;     // rule code, empty when none
  std::map<std::string, HodnotaParametra> param;
};

}  // namespace kvadrel
