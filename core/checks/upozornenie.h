// One finding of the document checks: a level, a message key, a rule code and the message's
// parameters. Findings hold keys and raw values, never texts.
#pragma once

#include <map>     // parameters by name
#include <string>  // keys and values

namespace kvadrel {

struct Upozornenie {
  std::string uroven;  // "chyba", "varovanie", "info"
  std::string kluc;    // dictionary key of the message
  std::string kod;     // rule code, may be empty
  std::map<std::string, std::string> param;
};

}  // namespace kvadrel
